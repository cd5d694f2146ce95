#!/usr/bin/env bash
# Builds the library and psdraw, draws examples/showcase.scene into
# showcase.eps and renders its preview showcase.png through Ghostscript.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target psdraw
build/tools/psdraw examples/showcase.scene -o showcase.eps --png showcase.png
echo "wrote showcase.eps and showcase.png"
