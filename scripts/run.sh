#!/usr/bin/env bash
# Sets up, builds (Release), starts the local stand-in server on localhost:3000
# unless something already answers there, and launches Plenwick against it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/build.sh release

bin=build/release/bin
server_pid=""
if ! curl -s -o /dev/null --max-time 2 http://localhost:3000/; then
  data=${XDG_DATA_HOME:-$HOME/.local/share}/plenwick-devserver
  "$bin/plenwick-devserver" --port 3000 --data "$data" &
  server_pid=$!
  trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; wait 2>/dev/null || true' EXIT
  for _ in $(seq 1 50); do
    curl -s -o /dev/null --max-time 1 http://localhost:3000/ && break
    sleep 0.1
  done
fi

"$bin/plenwick" "$@"
