# Sourced by the scripts that install packages. `with_package_lock COMMAND...` runs apt-get or
# dpkg once the package system's locks are free, waiting for them for some minutes: on a fresh
# Debian machine the daily upgrades hold them in the first minutes, and another install may be
# running. Past the limit it says which processes held them, and fails.
#
# PACKAGE_LOCK_TIMEOUT: the seconds to wait (default 600).
# PACKAGE_LOCKS: the lock files, space-separated (default the system's own).

package_lock_timeout=${PACKAGE_LOCK_TIMEOUT:-600}
read -ra package_locks <<<"${PACKAGE_LOCKS:-/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock}"

# The processes that hold one of the locks, one line each: the lock, the process id and its
# command line. apt and dpkg lock with fcntl(), which /proc/locks lists by the file's inode.
package_lock_holders() {
  local lock inode pid
  for lock in "${package_locks[@]}"; do
    [[ -e $lock ]] || continue
    inode=$(stat -c %i "$lock")
    for pid in $(awk -v inode="$inode" '$2 != "->" { split($6, id, ":"); if (id[3] == inode) print $5 }' /proc/locks | sort -u); do
      echo "$lock: process $pid: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
    done
  done
}

# Runs the command once no process holds a lock, and again should it fail while one does,
# which is the lock taken between the look and the command; within the limit.
with_package_lock() {
  local deadline=$((SECONDS + package_lock_timeout)) holders status said=
  while :; do
    holders=$(package_lock_holders)
    if [[ -z $holders ]]; then
      "$@" && return 0
      status=$?
      holders=$(package_lock_holders)
      [[ -n $holders ]] || return $status
    fi
    if ((SECONDS >= deadline)); then
      echo "$(basename "$0"): the package lock was still held after ${package_lock_timeout} s, by:" >&2
      echo "$holders" >&2
      return 1
    fi
    if [[ -z $said ]]; then
      echo "$(basename "$0"): waiting up to ${package_lock_timeout} s for the package lock, held by:" >&2
      echo "$holders" >&2
      said=1
    fi
    sleep 1
  done
}
