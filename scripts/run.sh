#!/usr/bin/env bash
# Builds the library and its example host, writes hello.eps and renders it to
# hello.png through Ghostscript.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target hello_device
build/hello_device hello.eps
gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=png16m -r150 -sOutputFile=hello.png hello.eps
echo "wrote hello.png"
