#!/usr/bin/env bash
# Runs COMMAND in a D-Bus session of its own with GSettings on dconf, whose service the bus
# starts on the first write and which keeps the settings in a scratch configuration folder.
# The service takes its folders from the bus's environment, so they are set before the bus
# starts, and the user's own settings are never touched.
# Usage: in_private_dconf.sh COMMAND [ARGUMENT...]
set -euo pipefail
scratch=$(mktemp -d "${TMPDIR:-/tmp}/interpolation-dconf-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
export XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch/runtime HOME=$scratch
unset GSETTINGS_BACKEND DCONF_PROFILE
dbus-run-session -- "$@"
