#!/usr/bin/env bash
# Runs one journey (tests/journeys/<name>.py); it brings its own X server.
#
# The program talks to the stand-in at localhost:3000 and takes its sign-in
# redirects on fixed loopback ports, as a user's copy does: each journey runs in
# a network namespace of its own, where those ports are its alone, so journeys
# run side by side with each other and with a stand-in a developer keeps on
# port 3000. Inside it, scripts/test-session.sh gives the journey its own
# session bus, keyring and throw-away home.
#
# usage: run-journey.sh <folder of plenwick and plenwick-devserver> <journey.py>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

if [ "${1:-}" = "--in-namespace" ]; then
  shift
  ip link set lo up
  exec "$root/scripts/test-session.sh" -- /usr/bin/python3 "$@"
fi

[ $# -ge 2 ] || { echo "usage: $0 <folder of plenwick and plenwick-devserver> <journey.py>" >&2; exit 2; }
PLENWICK_JOURNEY_BIN=$(cd "$1" && pwd)
export PLENWICK_JOURNEY_BIN
journey=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
shift 2
for tool in Xvfb xdotool /usr/libexec/at-spi-bus-launcher /usr/libexec/at-spi2-registryd; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (scripts/setup.sh installs it)"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
  { echo "SKIP: python3-pyatspi is missing (scripts/setup.sh installs it)"; exit 77; }

# A mount namespace of its own too: a journey may mount a small file system
# (a full disk) where only it sees it.
if unshare --map-root-user --net --mount true 2>/dev/null && command -v ip >/dev/null; then
  exec unshare --map-root-user --net --mount -- "$0" --in-namespace "$journey" "$@"
fi

# No namespace to be had (a container that forbids them): take turns on this
# machine's own ports, and step aside when something else holds the stand-in's.
exec 9>"${TMPDIR:-/tmp}/plenwick-journeys.lock"
flock 9
if (exec 3<>/dev/tcp/127.0.0.1/3000) 2>/dev/null; then
  echo "SKIP: port 3000 is taken and no network namespace can be made for the journey"
  exit 77
fi
exec "$root/scripts/test-session.sh" -- /usr/bin/python3 "$journey" "$@"
