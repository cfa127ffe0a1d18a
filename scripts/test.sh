#!/usr/bin/env bash
# Sets up, checks that no layer of src/ includes a later one, builds with tests,
# and runs every test under a private D-Bus session with an unlocked keyring (a
# real Secret Service) and an X server for drawing (scripts/test-session.sh
# brings the bus and the keyring). Prints the build's wall time at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/check-layers.sh

build_time() {
  printf 'Build wall time: %dm %02ds\n' $(($1 / 60)) $(($1 % 60))
}

started=$SECONDS
status=0
scripts/build.sh test || status=$?
built=$((SECONDS - started))
if [ "$status" -ne 0 ]; then
  build_time "$built"
  exit "$status"
fi

xvfb-run -a -s "-screen 0 1920x1080x24" scripts/test-session.sh "$@" || status=$?
build_time "$built"
exit "$status"
