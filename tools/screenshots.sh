#!/usr/bin/env bash
# Makes the README's screenshots with the game itself, off-screen at 1280 x 720: it plays flows of
# tests/e2e/screens/ (each run by ctest too) and keeps the picture FLOW.png that flow FLOW takes: the
# home menu, the garage, a level with its finish gate ahead, the result panel, an off-road mission at
# its passenger gate and a Hunting level of the dinosaur mode.
# usage: tools/screenshots.sh [GAME] [FLOW...]   (default build/bin/game; home garage level result offroad dino)
set -euo pipefail
cd "$(dirname "$0")/.."
game=$(realpath "${1:-build/bin/game}")
shift || true
flows=("$@")
[ ${#flows[@]} -gt 0 ] || flows=(home garage level result offroad dino)
out=$PWD/docs/screenshots
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for flow in "${flows[@]}"; do
  script=$PWD/tests/e2e/screens/$flow.e2e
  if [ ! -f "$script" ]; then
    echo "screenshots: no flow tests/e2e/screens/$flow.e2e" >&2
    exit 1
  fi
  run=$tmp/run-$flow
  mkdir -p "$run"
  eval "extra=($(sed -n 's/^# args: //p' "$script" | head -1))"
  (cd "$run" && "$game" --headless --render --width 1280 --height 720 --data-dir "$run" --assets "$OLDPWD/assets" \
     --log-level error --script "$script" "${extra[@]}")
  cp "$run/$flow.png" "$out/$flow.png"
  echo "wrote docs/screenshots/$flow.png"
done
