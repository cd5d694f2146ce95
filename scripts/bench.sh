#!/usr/bin/env bash
# Builds the benchmark (Release, in build-bench/) and runs it. Arguments go to
# the benchmark, e.g. --benchmark_filter=lines. PSDEVICE_BENCH_SCALE=0.01
# shrinks every scene for a quick look; docs/benchmarks.md explains the output.
# build-bench/bench/psdevice_encoder_compare weighs the compressors of figures' images.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPSDEVICE_BUILD_BENCH=ON \
  -DPSDEVICE_BUILD_TESTS=OFF -DPSDEVICE_BUILD_TOOLS=OFF >/dev/null
cmake --build build-bench --target psdevice_bench psdevice_encoder_compare
exec build-bench/bench/psdevice_bench "$@"
