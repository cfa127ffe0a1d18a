#!/usr/bin/env bash
# Sets up, builds (Release), starts the local stand-in server on localhost:3000
# unless something already answers there, and launches Plenwick against it.
# With PLENWICK_API_BASE_URL set, the program talks to that server instead; when
# it names a port of this machine (http://localhost:4100) and nothing answers
# there, the stand-in is started on that port.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/build.sh release

bin=build/release/bin
server=${PLENWICK_API_BASE_URL:-http://localhost:3000}
port=""
if [[ "$server" =~ ^http://(localhost|127\.0\.0\.1)(:([0-9]+))?/?$ ]]; then
  port=${BASH_REMATCH[3]:-80}
fi
server_pid=""
if [ -n "$port" ] && ! curl -s -o /dev/null --max-time 2 "$server/"; then
  data=${XDG_DATA_HOME:-$HOME/.local/share}/plenwick-devserver
  [ "$port" = 3000 ] || data="$data-$port"
  "$bin/plenwick-devserver" --port "$port" --data "$data" &
  server_pid=$!
  trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; wait 2>/dev/null || true' EXIT
  for _ in $(seq 1 50); do
    curl -s -o /dev/null --max-time 1 "$server/" && break
    sleep 0.1
  done
fi
echo "Plenwick talks to $server"

# Register the program as the handler of plenwick: links (the browser pages
# after a connect attempt link back into it) in the user's applications folder.
apps=${XDG_DATA_HOME:-$HOME/.local/share}/applications
icons=${XDG_DATA_HOME:-$HOME/.local/share}/icons
program="$PWD/$bin/plenwick"
case "$program" in
  *[\"\`\$\\\|\&]*)
    echo "Not registering plenwick: links: a .desktop file cannot hold the path $program" >&2 ;;
  *)
    mkdir -p "$apps" "$icons"
    cp -r src/Resources/icons/hicolor "$icons/"
    # The repository's entry, run from this build instead of an installed copy.
    sed "s|^Exec=.*|Exec=\"$program\" %u|" src/Resources/app.plenwick.Plenwick.desktop \
      > "$apps/app.plenwick.Plenwick.desktop"
    update-desktop-database "$apps" ||
      echo "update-desktop-database failed; plenwick: links may not reach Plenwick" >&2
    xdg-mime default app.plenwick.Plenwick.desktop x-scheme-handler/plenwick ||
      echo "xdg-mime failed; plenwick: links may not reach Plenwick" >&2 ;;
esac

"$bin/plenwick" "$@"
