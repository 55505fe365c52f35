#!/usr/bin/env bash
# Makes the README's screenshots with the game itself, off-screen at 1280 x 720: the flows of
# tests/e2e/screens/ that end on the home menu, the garage, a level with its finish gate ahead and the
# result panel.
# usage: tools/screenshots.sh [GAME] [FLOW...]   (default build/bin/game; home garage level result)
set -euo pipefail
cd "$(dirname "$0")/.."
game=$(realpath "${1:-build/bin/game}")
shift || true
flows=("$@")
[ ${#flows[@]} -gt 0 ] || flows=(home garage level result)
out=$PWD/docs/screenshots
mkdir -p "$out"
for flow in "${flows[@]}"; do
  script=$PWD/tests/e2e/screens/$flow.e2e
  tmp=$(mktemp -d)
  args=$(sed -n 's/^# args: //p' "$script" | head -1)
  # shellcheck disable=SC2086
  (cd "$tmp" && "$game" --headless --render --width 1280 --height 720 --data-dir "$tmp" --assets "$OLDPWD/assets" \
     --log-level error --script "$script" $args)
  cp "$tmp/$flow.png" "$out/$flow.png"
  rm -rf "$tmp"
  echo "wrote docs/screenshots/$flow.png"
done
