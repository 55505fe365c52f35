#!/usr/bin/env bash
# Sets up, builds and runs the game. Extra arguments go to the game (see `build/bin/game --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if [ "$#" -eq 0 ]; then set -- --headless --seconds 10; fi
exec build/bin/game "$@"
