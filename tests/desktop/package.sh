#!/usr/bin/env bash
# Usage: package.sh BUILD_DIR APP_ID WITH_WINDOW QT_VERSION
# Builds the Debian package of BUILD_DIR, checks its files and fields, unpacks it into a
# scratch root and runs the unpacked interpolate. In CI as root it also installs the
# package on the machine and purges it again, when that touches nothing already there.
set -euo pipefail
build=$1
id=$2
with_window=$3
qt_version=$4
here=$(cd "$(dirname "$0")" && pwd)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  fail "cpack could not build the package"
fi
debs=("$scratch"/out/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}
echo "built $(basename "$deb")"

# Exactly these files, and nothing else: a stray install rule shows up here.
expected=(
  ./usr/bin/interpolate
  ./usr/share/doc/interpolation/copyright
  ./usr/share/man/man1/interpolate.1.gz
)
if [[ $with_window == 1 ]]; then
  expected+=(
    ./usr/bin/interpolation
    ./usr/lib/interpolation/libinterpolation-region-gnome.so
    ./usr/share/applications/"$id".desktop
    ./usr/share/icons/hicolor/32x32/apps/"$id".png
    ./usr/share/icons/hicolor/scalable/apps/"$id".svg
    ./usr/share/man/man1/interpolation.1.gz
    ./usr/share/metainfo/"$id".metainfo.xml
  )
fi
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$scratch/files"
printf '%s\n' "${expected[@]}" | sort >"$scratch/expected"
diff -u "$scratch/expected" "$scratch/files" || fail "the package holds other files than expected"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == interpolation ]] || fail "package name is '$(field Package)'"
[[ $(field Section) == math ]] || fail "section is '$(field Section)'"
[[ -n $(field Maintainer) && -n $(field Description) ]] || fail "no maintainer or description"
[[ $(field Maintainer) != *example.* && -z $(field Homepage) ]] ||
  fail "a placeholder maintainer or home page: '$(field Maintainer)', '$(field Homepage)'"
depends=$(field Depends)
echo "Depends: $depends"
needed=(libc6 libstdc++6)
# The GNOME region watch module brings GLib's.
[[ $with_window == 1 ]] && needed+=(libqt6widgets6 libglib2.0-0)
for library in "${needed[@]}"; do
  [[ ", $depends," == *", $library ("* ]] || fail "Depends lacks a versioned $library"
done

# The screen reader watch reaches Qt's accessibility bridge through Qt's private interfaces,
# which hold only for the Qt the program was built with. Debian's Qt names its private ABI
# as a virtual package for this (qt6-base-abi in Qt 6.4, qt6-base-private-abi later), which
# dpkg-shlibdeps adds for the private symbols the program links.
if [[ $with_window == 1 ]]; then
  private_abi=$(dpkg -I "$deb" | sed -n 's/^ Depends: //p' | tr ',' '\n' | sed 's/^ *//' |
    grep -E '^qt6-base-(private-)?abi ' || true)
  [[ $private_abi == *" (= $qt_version)" ]] ||
    fail "Depends lacks Qt's private ABI of the Qt built with, $qt_version: '$depends'"
fi

root=$scratch/root
dpkg -x "$deb" "$root"
result=$("$root/usr/bin/interpolate" 0 5 10 0 100)
[[ $result == 50 ]] || fail "the unpacked interpolate printed '$result', not 50"
zcat "$root/usr/share/man/man1/interpolate.1.gz" | "$here/silent.sh" groff -k -Tutf8 -man -ww -z

# The copyright file is Debian's machine-readable format, its code under the GPL 3 or later.
copyright=$root/usr/share/doc/interpolation/copyright
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
awk '/^Files: \*$/ { files = 1; next } files && /^License:/ { print $2; exit }' "$copyright" |
  grep -qx 'GPL-3+' || fail "the copyright file does not put the code under GPL-3+"
grep -qx 'License: GPL-3+' "$copyright" && grep -q '/usr/share/common-licenses/GPL-3' "$copyright" ||
  fail "the copyright file lacks the GPL-3+ licence paragraph"

if [[ $with_window == 1 ]]; then
  "$here/silent.sh" desktop-file-validate "$root/usr/share/applications/$id.desktop"
  metainfo=$root/usr/share/metainfo/$id.metainfo.xml
  grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" &&
    grep -q '<metadata_license>CC0-1.0</metadata_license>' "$metainfo" ||
    fail "the AppStream entry lacks its licences"
  appstreamcli validate-tree --no-net --strict "$root" >"$scratch/tree.log" 2>&1 ||
    { cat "$scratch/tree.log"; fail "appstreamcli validate-tree"; }
  file -b "$root/usr/share/icons/hicolor/32x32/apps/$id.png" |
    grep -q '^PNG image data, 32 x 32, 4-bit colormap' || fail "the icon is not 32x32 in 16 colours"
fi

if [[ ${CI:-} != true || $(id -u) -ne 0 ]]; then
  echo "installed into a scratch root; the system install runs in CI as root"
  exit 0
fi
# One run of the suite at a time installs, runs and purges the package: another's purge would
# take it away under this one.
exec 8>/tmp/interpolation-system-install.lock
flock -w 300 8 || fail "another run of the suite held the system install for 300 s"
if dpkg-query -W -f='${db:Status-Status}' interpolation 2>/dev/null | grep -q installed; then
  echo "interpolation is already installed here: system install skipped"
  exit 0
fi
for path in "${expected[@]}"; do
  [[ ! -e ${path#.} ]] || { echo "${path#.} exists already: system install skipped"; exit 0; }
done
# Another install, or the daily upgrades, may hold the package lock: waited for, five minutes
# at most, within the test's own limit.
# shellcheck source=../../scripts/package-lock.sh
PACKAGE_LOCK_TIMEOUT=${PACKAGE_LOCK_TIMEOUT:-300} source "$here/../../scripts/package-lock.sh"
trap 'with_package_lock dpkg --purge interpolation >/dev/null 2>&1 || true; rm -rf "$scratch"' EXIT
with_package_lock dpkg -i "$deb"
result=$(/usr/bin/interpolate 0 5 10 0 100)
[[ $result == 50 ]] || fail "the installed interpolate printed '$result', not 50"
if [[ $with_window == 1 ]]; then
  "$here/silent.sh" desktop-file-validate "/usr/share/applications/$id.desktop"
fi
with_package_lock dpkg --purge interpolation
for path in "${expected[@]}"; do
  [[ ! -e ${path#.} ]] || fail "${path#.} is left after purging"
done
dpkg-query -W interpolation >/dev/null 2>&1 && fail "dpkg still knows the package after purging"
echo "installed on the system, ran, purged cleanly"
