#!/usr/bin/env bash
# Sets up, checks that no layer of src/ includes a later one, builds with tests,
# and runs every test under a private D-Bus session with an unlocked keyring (a
# real Secret Service) and an X server for drawing.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/check-layers.sh
scripts/build.sh test

exec dbus-run-session -- xvfb-run -a -s "-screen 0 1920x1080x24" scripts/test-session.sh "$@"
