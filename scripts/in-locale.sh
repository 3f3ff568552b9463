#!/usr/bin/env bash
# Runs a command in one locale, named by LANG alone (every LC_ variable and LANGUAGE unset), as
# a user of that locale runs it: the suite must give the same verdicts in a comma locale as in
# C, whichever locales the machine has.
#
#   scripts/in-locale.sh LOCALE COMMAND [ARGUMENT...]   e.g. ru_RU.UTF-8 ./test.sh
#
# Should the machine not have the locale, it is generated (from the `locales` package, installed
# when missing) into build/locales, where the C library finds it through LOCPATH beside the
# machine's own locale folder: no root is needed, and the machine stays as it was.
set -euo pipefail

if (($# < 2)); then
  echo "usage: $0 LOCALE COMMAND [ARGUMENT...]" >&2
  exit 2
fi
locale=$1
shift
root=$(cd "$(dirname "$0")/.." && pwd)

for variable in $(compgen -v LC_); do
  unset "$variable"
done
unset LANGUAGE
export LANG=$locale

# True when the C library can set the locale: `locale` complains on standard error otherwise.
known() {
  [[ -z $(locale 2>&1 >/dev/null) ]]
}

if ! known; then
  if [[ ! $locale =~ ^([A-Za-z_@]+)\.(UTF-8|utf8)$ ]]; then
    echo "$0: the machine has no locale $locale, and only a UTF-8 one is generated" >&2
    exit 1
  fi
  folder=$root/build/locales
  export LOCPATH=$folder:/usr/lib/locale
  if ! known; then
    # Standard output is the command's alone; tests running side by side generate it once.
    "$root/scripts/install-deps.sh" test >&2
    mkdir -p "$folder"
    exec 9>"$folder/.lock"
    flock 9
    if ! known; then
      localedef -i "${BASH_REMATCH[1]}" -f UTF-8 "$folder/$locale"
      known || { echo "$0: $locale generated into $folder but not usable" >&2; exit 1; }
      echo "$0: $locale generated into $folder" >&2
    fi
    exec 9>&-
  fi
fi
exec "$@"
