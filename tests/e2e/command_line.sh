#!/usr/bin/env bash
# Bad command lines and script numbers each give one clear error and a failing exit code; `--seconds 0`
# runs the script's set-up and stops. usage: command_line.sh GAME ASSETS
set -u
game=$1 assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

script() {  # script NAME LINE... : writes a script file, prints its path
  local f="$work/$1.e2e"
  shift
  printf '%s\n' "$@" >"$f"
  echo "$f"
}

# check EXIT STDERR-TEXT ARGS... : the game with ARGS must exit with EXIT and say STDERR-TEXT
check() {
  local want=$1 text=$2
  shift 2
  mkdir -p "$work/data"
  "$game" --headless --assets "$assets" --log-level error "$@" >"$work/stdout" 2>"$work/stderr"
  local rc=$?
  if [ "$rc" -ne "$want" ] || ! grep -qF -- "$text" "$work/stderr"; then
    echo "FAIL: game $* -> exit $rc (want $want), stderr:" >&2
    sed 's/^/    /' "$work/stderr" >&2
    echo "    (want it to contain: $text)" >&2
    failures=$((failures + 1))
  fi
}

d=(--data-dir "$work/data")
# Options: CLI11 exits 105 on an invalid value.
for v in nan NaN -nan inf -inf -1 -0.5 1e999 abc 3s ""; do
  check 105 "--seconds: must be a number of seconds, 0 or more" "${d[@]}" --seconds "$v"
done
for v in -1 18446744073709551616 99999999999999999999999 1.5 0x10 seed ""; do
  check 105 "--seed: must be a whole number from 0 to 18446744073709551615" "${d[@]}" --seed "$v" --seconds 0
done
check 0 "no simulated time" "${d[@]}" --seed 18446744073709551615 --seconds 0
check 105 "--data-dir: must name a folder" --data-dir "" --seconds 0
check 105 "--music-dir: must name a folder" "${d[@]}" --music-dir "" --seconds 0
check 0 "no simulated time" "${d[@]}" --music-dir "$work/no such folder" --seconds 0
mkdir -p "$work/a folder"
check 1 "a folder, not a script" "${d[@]}" --script "$work/a folder"
check 1 "cannot open the script" "${d[@]}" --script "$work/missing.e2e"

# --seconds 0: the set-pref lines run and are saved, the first scene loads, nothing after runs.
setup=$(script setup 'set-pref int Tcoins 7' 'set-pref string Name "Zero time"' 'expect-scene Nowhere')
check 0 "no simulated time" "${d[@]}" --script "$setup" --seconds 0 --dump-prefs
grep -qF '"Tcoins": 7' "$work/stdout" || { echo "FAIL: --seconds 0 did not keep the set-up's settings" >&2; failures=$((failures + 1)); }

# Stored keys and strings that are not valid UTF-8 are escaped in the dump, which stays valid JSON.
printf 'set-pref string "bad\xff key" "caf\xc3\xa9 \xc3 \xed\xa0\x80 \\" \x01"\nset-pref float Spin 0\n' >"$work/bytes.e2e"
check 0 "no simulated time" --data-dir "$work/bytes" --script "$work/bytes.e2e" --seconds 0 --dump-prefs
if ! python3 -c '
import json, sys
d = json.load(open(sys.argv[1]))
assert d["bad\\xff key"] == "caf\u00e9 \\xc3 \\xed\\xa0\\x80 \" \u0001", d
' "$work/stdout"; then
  echo "FAIL: --dump-prefs of bytes that are not UTF-8:" >&2
  cat "$work/stdout" >&2
  failures=$((failures + 1))
fi

# Script numbers that are not finite are errors, read before anything runs.
for line in 'wait nan' 'wait inf' 'wait-until-scene Home nan' 'expect-timescale nan' 'expect-timescale inf' \
            'expect-speed-above nan' 'expect-near Car nan 0 1' 'expect-near Car 0 0 inf' 'hold throttle nan' \
            'drive-to 0 0 nan' 'set-pref float Volume nan' 'set-pref float Volume 1e39' 'touch nan 5' 'touch 1e300 5'; do
  s=$(script bad "frames 1" "$line")
  check 1 "bad.e2e:2:" "${d[@]}" --script "$s"
done

# The permission stand-in's answers: a known permission and answer each.
for line in 'permission CAMERA granted' 'permission storage granted' 'permission STORAGE yes' 'permission PHONE'; do
  s=$(script bad "$line")
  check 1 "bad.e2e:1:" "${d[@]}" --script "$s"
done

# The service configuration is optional: without it the built-in hosts serve and nothing is an error; a
# malformed one is one clear error naming it, and the game starts all the same.
mkdir -p "$work/nocfg/config"
for entry in "$assets"/*; do [ "$(basename "$entry")" = config ] || ln -s "$entry" "$work/nocfg/"; done
for entry in "$assets"/config/*; do [ "$(basename "$entry")" = services.json ] || ln -s "$entry" "$work/nocfg/config/"; done
"$game" --headless --assets "$work/nocfg" --data-dir "$work/nocfg-data" --log-level info --seconds 1 >/dev/null 2>"$work/stderr"
if [ $? -ne 0 ] || grep -q '^\[error\].*services.json' "$work/stderr" || ! grep -qF 'no service configuration' "$work/stderr"; then
  echo "FAIL: an assets folder without config/services.json:" >&2; sed 's/^/    /' "$work/stderr" >&2
  failures=$((failures + 1))
fi
printf '{"timeHosts": [1, 2' >"$work/nocfg/config/services.json"
"$game" --headless --assets "$work/nocfg" --data-dir "$work/badcfg-data" --log-level error --seconds 1 >/dev/null 2>"$work/stderr"
rc=$?
if [ $rc -ne 0 ] || [ "$(grep -c 'services.json' "$work/stderr")" -ne 1 ]; then
  echo "FAIL: a malformed config/services.json (exit $rc) should give one error:" >&2; sed 's/^/    /' "$work/stderr" >&2
  failures=$((failures + 1))
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures command-line checks failed" >&2
  exit 1
fi
echo "all command-line checks passed"
