#!/usr/bin/env bash
# Runs one end-to-end script (and its `.then*.e2e` follow-ups) through the headless game on a fresh data folder.
# A script may say `# args: ...` on a line of its own to pass options to the game, and
# `# expect-exit: N` to expect another exit code than 0 (with `# expect-stderr: TEXT`).
# E2E_ARGS adds options to every run. The game runs in the data folder, so screenshots a script takes by a
# relative name go there and are removed with it.
# usage: run_e2e.sh GAME ASSETS SCRIPT [SCRIPT...]
set -u
game=$1; assets=$2; shift 2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for script in "$@"; do
  args=$(sed -n 's/^# args: //p' "$script" | head -1)
  want=$(sed -n 's/^# expect-exit: //p' "$script" | head -1)
  want_err=$(sed -n 's/^# expect-stderr: //p' "$script" | head -1)
  echo "== $(basename "$script") $args"
  # The line is split as the shell would, so a scene name with a blank can be quoted.
  eval "extra=($args)"
  # shellcheck disable=SC2086
  (cd "$data" && exec "$game" --headless --data-dir "$data" --assets "$assets" --log-level warning --script "$script" \
     "${extra[@]}" ${E2E_ARGS:-} 2>"$data/stderr")
  rc=$?
  cat "$data/stderr" >&2
  if [ "$rc" -ne "${want:-0}" ]; then
    echo "$(basename "$script"): exit code $rc, expected ${want:-0}" >&2
    exit 1
  fi
  if [ -n "$want_err" ] && ! grep -qF -- "$want_err" "$data/stderr"; then
    echo "$(basename "$script"): stderr does not contain: $want_err" >&2
    exit 1
  fi
done
