#!/usr/bin/env bash
# A longer fuzzing run than the test suite's: scripts/fuzz.sh [TARGET...] [--seconds S] (default: every
# target, 600 s each, one after another). The corpus grows in build/fuzz-corpus/TARGET/corpus and is
# kept between runs; a failing input is left in build/fuzz-corpus/TARGET/artifacts/ and the run stops.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=600
targets=()
while (($#)); do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
cmake --build build --target fuzz_targets -j"${JOBS:-6}"
if ((${#targets[@]} == 0)); then
  for bin in build/fuzz/bin/fuzz_*; do targets+=("${bin##*/fuzz_}"); done
fi
for t in "${targets[@]}"; do
  # The same seeds, regressions and flags as the suite's run of this target.
  flags=$(ctest --test-dir build -R "^fuzz\.$t\$" --show-only=json-v1 |
          python3 -c 'import json,sys; t=json.load(sys.stdin)["tests"][0]
print(" ".join(v for p in t["properties"] if p["name"] == "ENVIRONMENT" for v in p["value"]))
print("\n".join(t["command"][5:]))')
  env_line=$(head -1 <<<"$flags")
  mapfile -t dirs < <(tail -n +2 <<<"$flags")
  echo "fuzz: $t for $seconds s"
  env "$env_line" bash tests/fuzz/run_fuzz.sh "build/fuzz/bin/fuzz_$t" "$seconds" "build/fuzz-corpus/$t" "${dirs[@]}"
done
