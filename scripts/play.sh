#!/usr/bin/env bash
# Sets up, builds and runs the game: in a window when there is a display, otherwise headless for ten
# simulated seconds. Extra arguments go to the game instead (see `build/bin/game --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh game  # the game alone; scripts/test.sh builds the rest
if [ "$#" -eq 0 ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then set -- --headless --seconds 10; fi
exec build/bin/game "$@"
