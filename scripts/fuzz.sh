#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each for SECONDS
# (default 60), one after the other, in one process each:
#   fuzz_device  host calls on one device, decoded from the input
#   fuzz_scene   psdraw scene text, parsed and drawn
#   fuzz_image   psdraw's image readers (PNG, PBM), fed a file's bytes
#   scripts/fuzz.sh [SECONDS]
# Each starts from the committed seeds in fuzz/corpus/<target> and keeps what
# it finds in build-fuzz/corpus/<target>. An input that crashes, leaks, hangs
# or writes a document that fails the check is saved as
# build-fuzz/findings/<target>-*, and the script exits with 1. The figures of
# each run (executions, corpus, time) are printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

seconds=${1:-60}
dir=build-fuzz
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DPSDEVICE_BUILD_FUZZ=ON -DPSDEVICE_BUILD_TESTS=OFF -DPSDEVICE_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" -j"$(nproc)" --target fuzz_device fuzz_scene fuzz_image

mkdir -p "$dir/findings"
failed=0
summary=()
for target in device scene image; do
  corpus="$dir/corpus/$target"
  log="$dir/fuzz-$target.log"
  mkdir -p "$corpus"
  echo "fuzz_$target: ${seconds} s"
  status=0
  # A bitmap or text several thousand pixels long is drawn within a second
  # even with the sanitizers; ten seconds for one input is a hang. Image
  # files get room for a few compressed rows more.
  max_len=8192
  [ "$target" = image ] && max_len=65536
  "$dir/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len="$max_len" -print_final_stats=1 -artifact_prefix="$dir/findings/$target-" \
    "$corpus" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  # The corpus as the fuzzer last counted it: inputs and their size.
  corp=$(grep -o 'corp: [0-9]*/[0-9]*[a-zA-Z]*' "$log" | tail -1 | cut -d' ' -f2)
  inputs=${corp%%/*}
  size=${corp#*/}
  if [ "$status" -ne 0 ]; then
    failed=1
    echo "fuzz_$target found a fault (exit $status); see $log and $dir/findings/"
    tail -n 30 "$log"
  fi
  summary+=("fuzz_$target: ${runs:-0} executions in ${seconds} s (${speed:-0}/s), corpus ${inputs:-0} inputs (${size:-0}), ${coverage:-0} edges covered, exit ${status}")
done
printf '%s\n' "${summary[@]}"
exit "$failed"
