#!/usr/bin/env bash
# Builds the library and runs the whole test suite.
#   scripts/test.sh             the normal build, in build/
#   scripts/test.sh --sanitize  the same suite under AddressSanitizer and
#                               UndefinedBehaviorSanitizer, in build-sanitize/
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

dir=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-sanitize
  flags=(-DCMAKE_BUILD_TYPE=Debug -DPSDEVICE_SANITIZE=ON)
  # The first report aborts the test that made it. The install test runs a
  # host built without sanitizers against this library, so the runtime is
  # not first in its list of libraries: that order is allowed.
  export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:verify_asan_link_order=0
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp"
fi
cmake -S . -B "$dir" -G Ninja "${flags[@]}" -DPSDEVICE_BUILD_BENCH=ON >/dev/null
cmake --build "$dir" -j"$(nproc)"
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
