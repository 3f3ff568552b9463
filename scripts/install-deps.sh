#!/usr/bin/env bash
# Installs the Debian packages of the named groups that are missing: build, gui, test,
# guitest, package, cross (the aarch64 cross build run under qemu), fuzz (clang with
# libFuzzer; dconf's and GLib's compilers for its seeds), bench, screenshot (scripts/screenshot.sh).
set -euo pipefail

declare -A groups=(
  [build]="g++ cmake ninja-build python3"
  [gui]="qt6-base-dev qt6-qpa-plugins libglib2.0-dev pkg-config gsettings-desktop-schemas fonts-dejavu-core libxcb1-dev qt6-base-private-dev libfontconfig-dev"
  [guitest]="xvfb openbox metacity xfwm4 mutter kwin-x11 kwin-style-breeze imagemagick weston xwayland qt6-wayland wmctrl xdotool at-spi2-core python3-pyatspi python3-gi dbus x11-utils libglib2.0-bin dconf-gsettings-backend dconf-service dconf-cli qt6-translations-l10n orca speech-dispatcher procps"
  [test]="libgtest-dev libgmock-dev libmpfr-dev libgmp-dev clang-format git locales"
  [package]="dpkg-dev desktop-file-utils appstream file groff-base"
  [cross]="g++-aarch64-linux-gnu qemu-user googletest"
  [fuzz]="clang libclang-rt-dev dconf-cli libglib2.0-bin"
  # Benchmarks: Google Benchmark; for start-up, a minimal Qt window timed under Xvfb, its first
  # frame seen through the Damage extension, and GNOME's region in a dconf database.
  [bench]="libbenchmark-dev time qt6-base-dev libx11-dev libxdamage-dev xvfb openbox x11-utils dbus libglib2.0-bin gsettings-desktop-schemas dconf-gsettings-backend dconf-cli"
  [screenshot]="imagemagick"
)

wanted=()
for group in "$@"; do
  [[ -v "groups[$group]" ]] || { echo "install-deps: unknown group '$group'" >&2; exit 2; }
  read -ra packages <<<"${groups[$group]}"
  wanted+=("${packages[@]}")
done

missing=()
for package in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [[ $status == installed ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
# shellcheck source=package-lock.sh
source "$(dirname "$0")/package-lock.sh"
echo "Installing: ${missing[*]}"
with_package_lock "${sudo[@]}" apt-get update -qq
with_package_lock "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
