#!/usr/bin/env bash
# Makes the README's screenshots with the game itself, off-screen at 1280 x 720: it plays flows of
# tests/e2e/screens/ (each run by ctest too) and keeps the picture FLOW.png that flow FLOW takes: the
# home menu, both garages, a city level by day and by night, the result and fail boxes, an off-road mission
# at its passenger gate, the off-road free drive, a Hunting level of the dinosaur mode and its fail box;
# then stitches them into one sheet, docs/screenshots/sheet.png (tools/contact_sheet.py).
# usage: tools/screenshots.sh [GAME] [FLOW...]   (default build/bin/game and the flows of FLOWS below)
set -euo pipefail
cd "$(dirname "$0")/.."
game=$(realpath "${1:-build/bin/game}")
shift || true
flows=("$@")
FLOWS=(home garage offroad_garage level city_night result fail offroad offroad_free_drive dino dino_time_up_fail)
[ ${#flows[@]} -gt 0 ] || flows=("${FLOWS[@]}")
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

# The sheet: every picture of this run, captioned with what it shows.
declare -A caption=([home]="Home" [garage]="City garage" [offroad_garage]="Off-road garage"
  [level]="City level, day" [city_night]="City level, night" [result]="City result box" [fail]="City fail box"
  [offroad]="Off-road mission" [offroad_free_drive]="Off-road free drive" [dino]="Dinosaur level"
  [dino_time_up_fail]="Dinosaur fail box")
items=()
for flow in "${flows[@]}"; do
  items+=("$out/$flow.png" "${caption[$flow]:-$flow}")
done
python3 tools/contact_sheet.py "$out/sheet.png" --columns 3 --cell 640x360 "${items[@]}"
