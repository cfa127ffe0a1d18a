#!/usr/bin/env bash
# Builds the screenshot tool and draws scenes, light and dark, into build/shots/.
#   scripts/shots.sh                 every scene
#   scripts/shots.sh kit-gallery …   the named scenes
# Extra options for the tool go after "--", e.g. scripts/shots.sh kit-gallery -- --size 1200x900
set -euo pipefail
cd "$(dirname "$0")/.."

scenes=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do scenes+=(--scene "$1"); shift; done
[ "${1:-}" = "--" ] && shift

scripts/setup.sh
scripts/build.sh test >/dev/null
mkdir -p build/shots
# Mesa's software OpenGL, so shader effects draw as on a desktop.
export LIBGL_ALWAYS_SOFTWARE=1
# On the tests' bus, which activates nothing: the desktop's settings (a portal's
# appearance or motion preference) never reach the pictures.
exec dbus-run-session --config-file="$PWD/scripts/test-bus.conf" -- \
  xvfb-run -a -s "-screen 0 2560x1600x24" build/test/bin/plenwick-shots "${scenes[@]}" --out build/shots "$@"
