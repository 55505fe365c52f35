#!/usr/bin/env bash
# Makes the README's screenshots with the game itself, off-screen at 1280 x 720: the flows of
# tests/e2e/screens/ that end on the home menu, the garage, a level with its finish gate ahead and the
# result panel, an off-road mission at its passenger gate and a Hunting level of the dinosaur mode.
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

cat >"$tmp/offroad.e2e" <<SCRIPT
# args: --scene "level all"
set-pref string MODE Challange
set-pref int CityMode 5
set-pref int Levelno 1
set-pref int SELECTED_BUS 2
set-pref float SuspenFront 0.3
set-pref float SuspenRear 0.3
frames 3
tap HUD/DoorButton
tap HUD/DoorButton
drive-to -855.0 -287.3 110
hold brake 2
wait 0.2
screenshot offroad.png
SCRIPT

cat >"$tmp/dino.e2e" <<SCRIPT
# args: --scene Dino
set-pref int IsInTutorial 0
set-pref int CityMode 7
set-pref int LevelDinoHunting 0
frames 3
hold throttle 2
hold handbrake 1.5
screenshot dino.png
SCRIPT

for flow in "${flows[@]}"; do
  script=$PWD/tests/e2e/screens/$flow.e2e
  [ -f "$script" ] || script=$tmp/$flow.e2e
  run=$tmp/run-$flow
  mkdir -p "$run"
  eval "extra=($(sed -n 's/^# args: //p' "$script" | head -1))"
  (cd "$run" && "$game" --headless --render --width 1280 --height 720 --data-dir "$run" --assets "$OLDPWD/assets" \
     --log-level error --script "$script" "${extra[@]}")
  cp "$run/$flow.png" "$out/$flow.png"
  echo "wrote docs/screenshots/$flow.png"
done
