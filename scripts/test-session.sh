#!/usr/bin/env bash
# Inside the X server: start a session bus of our own and an unlocked keyring in
# a throw-away home, then run CTest (or the command given after "--").
set -euo pipefail
cd "$(dirname "$0")/.."

# The session's bus activates nothing (scripts/test-bus.conf): a test meets only
# the services started here or by itself, never a desktop service that happens to
# be installed on the machine and would take a name a test's stand-in needs. The
# bus ends with the session.
if [ "${1:-}" != "--on-test-bus" ]; then
  exec dbus-run-session --config-file="$PWD/scripts/test-bus.conf" -- "$PWD/scripts/test-session.sh" --on-test-bus "$@"
fi
shift

scratch=$(mktemp -d)
held=""
trap '[ -z "$held" ] || kill "$held" 2>/dev/null; rm -rf "$scratch"' EXIT

export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" \
       XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/run"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# A password on stdin creates and unlocks the login keyring without a prompt
# (an empty one would ask through a dialog). It guards only this throw-away home.
# Started here, not by activation: it is the session's Secret Service.
eval "$(printf 'plenwick-test' | gnome-keyring-daemon --unlock --components=secrets --daemonize)"
export GNOME_KEYRING_CONTROL
export LIBGL_ALWAYS_SOFTWARE=1
# Every suite names the server it starts; a developer's own address must not
# send a test's program elsewhere.
unset PLENWICK_API_BASE_URL

# "-- <command>" runs that command in this session instead (the launch benchmark).
if [ "${1:-}" = "--" ]; then
  shift
  exec "$@"
fi
# An X server started without -noreset (as xvfb-run starts it) resets when its
# last client leaves, and drops a client that connected just then: a program a
# test starts as another program (or the test's own xwininfo) ends cannot open
# the display, and under load that window is wide. One idle client of our own
# keeps the server up as it is for the whole session; xprop's spy prints the
# property once it is connected, then waits for changes that never come.
if [ -n "${DISPLAY:-}" ] && command -v xprop >/dev/null; then
  coproc HOLD { exec xprop -root -spy _PLENWICK_TEST_SESSION 2>&1; }
  held=$HOLD_PID
  read -r -t 60 -u "${HOLD[0]}" _ || echo "test-session: no answer from the X server on $DISPLAY" >&2
fi
# At least four at a time: most suites spend their time waiting on a condition,
# so on a two-core machine two at a time left a core idle for half the run.
jobs=$(nproc)
[ "$jobs" -ge 4 ] || jobs=4
ctest --test-dir build/test --output-on-failure -j "$jobs" "$@"
