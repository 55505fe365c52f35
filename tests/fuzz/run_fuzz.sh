#!/usr/bin/env bash
# Runs one libFuzzer target for a bounded time: run_fuzz.sh BINARY SECONDS WORKDIR CORPUS-DIR...
# ($FUZZ_FLAGS adds the target's own libFuzzer flags, such as -max_len).
# New inputs go to WORKDIR/corpus (never into the source tree), a failing input to WORKDIR/artifacts/.
# Exits non-zero on any finding (a crash, a sanitizer report, a timeout, running out of memory).
set -euo pipefail
bin=$1 seconds=$2 work=$3
shift 3
extra=${FUZZ_FLAGS:-}
if [ ! -x "$bin" ]; then
  echo "run_fuzz: $bin is missing; build the fuzz targets first (cmake --build build)" >&2
  exit 1
fi
mkdir -p "$work/corpus" "$work/artifacts"
rm -f "$work"/artifacts/*
dirs=()
for d in "$@"; do [ -d "$d" ] && dirs+=("$d"); done
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# shellcheck disable=SC2086  # extra holds several flags
if "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$work/artifacts/" $extra "$work/corpus" "${dirs[@]}"; then
  exit 0
fi
echo "run_fuzz: $(basename "$bin") found a failing input:" >&2
ls -l "$work/artifacts" >&2
echo "Reproduce with: $bin $work/artifacts/<file>; commit the input under tests/fuzz/regressions/ once mended." >&2
exit 1
