#!/usr/bin/env bash
# Makes the README's screenshots with the game itself, off-screen: the home menu, an Arrival level, an
# off-road mission at its passenger gate and a Hunting level of the dinosaur mode.
# usage: tools/screenshots.sh [GAME]   (default build/bin/game)
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/bin/game}
out=docs/screenshots
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

cat >"$tmp/home.e2e" <<SCRIPT
wait-until-scene Home 30
wait 0.5
screenshot "$PWD/$out/home.png"
SCRIPT

cat >"$tmp/city.e2e" <<SCRIPT
set-pref int CityMode 1
set-pref int ArrivalLevelID 0
set-pref int ArrivalHelp 1
set-pref float SuspenFront 0.3
set-pref float SuspenRear 0.3
frames 3
hold throttle 3
screenshot "$PWD/$out/city.png"
SCRIPT

cat >"$tmp/offroad.e2e" <<SCRIPT
set-pref string MODE Challange
set-pref int CityMode 5
set-pref int Levelno 1
set-pref int SELECTED_BUS 2
set-pref float SuspenFront 0.3
set-pref float SuspenRear 0.3
frames 3
drive-to -855.0 -287.3 110
hold brake 2
wait 1.6
screenshot "$PWD/$out/offroad.png"
SCRIPT

cat >"$tmp/dino.e2e" <<SCRIPT
set-pref int IsInTutorial 0
set-pref int CityMode 7
set-pref int LevelDinoHunting 0
frames 3
hold throttle 2
hold handbrake 1.5
screenshot "$PWD/$out/dino.png"
SCRIPT

"$game" --headless --render --width 1280 --height 720 --data-dir "$tmp/home" --log-level error --script "$tmp/home.e2e"
"$game" --headless --render --width 1280 --height 720 --data-dir "$tmp/city" --log-level error --scene Play2 \
  --script "$tmp/city.e2e"
"$game" --headless --render --width 1280 --height 720 --data-dir "$tmp/offroad" --log-level error --scene "level all" \
  --script "$tmp/offroad.e2e"
"$game" --headless --render --width 1280 --height 720 --data-dir "$tmp/dino" --log-level error --scene Dino \
  --script "$tmp/dino.e2e"
echo "wrote $out/home.png, $out/city.png, $out/offroad.png and $out/dino.png"
