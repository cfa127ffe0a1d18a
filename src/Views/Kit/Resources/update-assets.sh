#!/usr/bin/env bash
# Rebuilds the vendored fonts, icons and brand marks from their npm packages.
# Needs npm, Debian's python3-fonttools and node. Run by hand; never at build time.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
npm init -y >/dev/null
npm install --no-audit --no-fund --legacy-peer-deps \
  geist@1.10.0 lucide-static@1.87.0 simple-icons@16.37.0 \
  @fontsource/newsreader@5.3.0 @fontsource/bricolage-grotesque@5.3.0 >/dev/null
m=$work/node_modules

# Fonts: Geist's static TTFs as they are; fontsource's WOFF subsets merged into TrueType.
g=$m/geist/dist/fonts
for w in Regular Medium SemiBold Bold; do
  cp "$g/geist-sans/Geist-$w.ttf" "$g/geist-mono/GeistMono-$w.ttf" "$here/fonts/"
done
cp "$m/geist/LICENSE.txt" "$here/fonts/LICENSE-Geist.txt"
cp "$m/@fontsource/newsreader/LICENSE" "$here/fonts/LICENSE-Newsreader.txt"
cp "$m/@fontsource/bricolage-grotesque/LICENSE" "$here/fonts/LICENSE-BricolageGrotesque.txt"
/usr/bin/python3 - "$m/@fontsource" "$here/fonts" <<'PY'
import sys
from fontTools.ttLib import TTFont
from fontTools.merge import Merger
src, out = sys.argv[1], sys.argv[2]
def convert(pkg, weight, target, style=None):
    parts = []
    for sub in ('latin', 'latin-ext'):
        f = TTFont(f'{src}/{pkg}/files/{pkg}-{sub}-{weight}-normal.woff')
        f.flavor = None
        path = f'{target}.{sub}.ttf'
        f.save(path)
        parts.append(path)
    merged = Merger().merge(parts)
    if style:
        # Static instances call each weight a family of its own; group them.
        family = merged['name'].getDebugName(1).replace(' ' + style, '')
        merged['name'].setName(family, 16, 3, 1, 0x409)
        merged['name'].setName(style, 17, 3, 1, 0x409)
    merged.save(f'{out}/{target}')
convert('newsreader', 400, 'Newsreader-Regular.ttf')
convert('newsreader', 500, 'Newsreader-Medium.ttf', 'Medium')
convert('bricolage-grotesque', 400, 'BricolageGrotesque-Regular.ttf')
PY

# Icons: the ones already here, refreshed; currentColor becomes black (tinted at draw time).
for f in "$here"/icons/lucide/*.svg; do
  n=$(basename "$f")
  sed -e 's/currentColor/#000000/g' -e '/<!--.*-->/d' -e '/<!--/,/-->/d' "$m/lucide-static/icons/$n" > "$f"
done
cp "$m/lucide-static/LICENSE" "$here/icons/lucide/LICENSE"

# Brand marks from the package; our own marks are left as they are.
s=$m/simple-icons
cp "$s/icons/linear.svg" "$here/brands/brand-linear.svg"
cp "$s/icons/github.svg" "$here/brands/brand-github.svg"
cp "$s/icons/google.svg" "$here/brands/brand-google.svg"
cp "$s/icons/googlecalendar.svg" "$here/brands/brand-google-calendar.svg"
cp "$s/icons/googlecalendar.svg" "$here/brands/brand-gcal.svg"
cp "$s/LICENSE.md" "$here/brands/LICENSE-simple-icons.md"
cp "$s/DISCLAIMER.md" "$here/brands/DISCLAIMER-simple-icons.md"
