#!/usr/bin/env bash
# The files the game reads at its start, each replaced by something that is not a file it can read: a
# named pipe (a blocking read would wait for ever), a pipe a writer holds open, a folder, a link to
# /dev/zero (endless), or a file over its size cap. Every start ends in time, without an abort, with
# exactly one error naming the file; without the build list there is no scene to start, so that run
# fails cleanly (exit 1), and every other run plays on (exit 0).
# usage: outside_files.sh GAME ASSETS
set -u
game=$1 assets=$(cd "$2" && pwd)
work=$(mktemp -d)
holders=()
cleanup() {
  for pid in "${holders[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
runs=0

# assets_with FILE KIND: makes $root an assets folder whose FILE (relative to it) is replaced by KIND.
# The file's own folder is a copy, everything else links to the shipped assets.
assets_with() {
  local file=$1 kind=$2
  root="$work/assets-$runs"
  local folder=${file%%/*}
  mkdir -p "$root"
  for entry in "$assets"/*; do [ "$(basename "$entry")" = "$folder" ] || ln -s "$entry" "$root/"; done
  cp -r "$assets/$folder" "$root/$folder"
  rm -rf "${root:?}/$file"
  case $kind in
    pipe) mkfifo "$root/$file" ;;
    held-pipe)
      mkfifo "$root/$file"
      # Open for reading and writing, so it never blocks and the pipe always has a writer.
      sleep 600 <>"$root/$file" >/dev/null 2>&1 &
      holders+=($!)
      ;;
    folder) mkdir "$root/$file" ;;
    zero) ln -s /dev/zero "$root/$file" ;;
    huge) { printf '{"big": "'; head -c $((2 * 1024 * 1024)) /dev/zero | tr '\0' x; printf '"}'; } >"$root/$file" ;;
  esac
}

# check FILE KIND EXIT TEXT ARGS...: the game started on assets with FILE replaced by KIND must exit
# with EXIT within 20 s and print exactly one error line naming FILE, and that line must say TEXT.
check() {
  local file=$1 kind=$2 want=$3 text=$4
  shift 4
  runs=$((runs + 1))
  assets_with "$file" "$kind"
  timeout -s KILL 20 "$game" --headless --assets "$root" --data-dir "$work/data-$runs" --log-level error \
    --seconds 1 "$@" >/dev/null 2>"$work/stderr"
  local rc=$?
  local name
  name=$(basename "$file")
  local named
  named=$(grep -F -- "$name" "$work/stderr" | grep -E '^(\[error\]|game: )' | grep -c -F -- "$text")
  local all
  all=$(grep -c -F -- "$name" "$work/stderr")
  if [ "$rc" -ne "$want" ] || [ "$named" -ne 1 ] || [ "$all" -ne 1 ]; then
    local why="exit $rc (want $want)"
    [ "$rc" -eq 137 ] && why="hung: killed after 20 s"
    [ "$rc" -gt 128 ] && [ "$rc" -ne 137 ] && why="died of signal $((rc - 128))"
    echo "FAIL: $file as $kind: $why, $named error lines naming it and saying '$text' (want 1):" >&2
    sed 's/^/    /' "$work/stderr" >&2
    failures=$((failures + 1))
  fi
}

for kind in pipe held-pipe folder; do
  what="a named pipe, not a regular file"
  [ "$kind" = folder ] && what="a folder, not a file"
  check config/services.json "$kind" 0 "$what"
  check config/remote_config.json "$kind" 0 "$what"
  check scenes/build.json "$kind" 1 "$what"
  check navmesh/Dino.nav "$kind" 0 "$what" --scene Dino
done
what="a device, not a regular file"
check config/services.json zero 0 "$what"
check config/remote_config.json zero 0 "$what"
check scenes/build.json zero 1 "$what"
# A link in the mesh folder may not lead out of it.
check navmesh/Dino.nav zero 0 "leads outside its folder" --scene Dino
# Over the caps: the remote values (where a 100 MB value once loaded), the service configuration, the
# build list.
what="larger than 1048576 bytes"
check config/remote_config.json huge 0 "$what"
check config/services.json huge 0 "$what"
check scenes/build.json huge 1 "$what"

if [ "$failures" -gt 0 ]; then
  echo "$failures of $runs starts with a bad outside file failed" >&2
  exit 1
fi
echo "all $runs starts with a bad outside file ended with one error"
