#!/usr/bin/env bash
# Ghostscript's time to interpret and render each vector scene's document:
# the device's figure against cairo's EPS, each rendered on a page the size
# of its box (-dEPSCrop; without it an EPS lands on the default sheet and
# most of a large drawing is never rasterised). Best of RUNS runs (default 3)
# at DPI (default 72). Prints a Markdown table.
#   scripts/gs-times.sh [PEER]   PEER: figure (default) or device (the page)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPSDEVICE_BUILD_BENCH=ON \
  -DPSDEVICE_BUILD_TESTS=OFF -DPSDEVICE_BUILD_TOOLS=OFF >/dev/null
cmake --build build-bench --target psdevice_bench >/dev/null
bench=build-bench/bench/psdevice_bench
peer=${1:-figure}
runs=${RUNS:-3}
dpi=${DPI:-72}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# The shortest of the runs, in milliseconds.
render_ms() {
  local best=""
  for _ in $(seq "$runs"); do
    local start end ms
    start=$(date +%s%N)
    gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=ppmraw -r"$dpi" \
      -sOutputFile=/dev/null "$1" >/dev/null 2>&1
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000000 ))
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

echo "| scene | $peer (ms) | cairo (ms) | $peer / cairo |"
echo "|---|---|---|---|"
for scene in lines polygons circles text; do
  "$bench" --write "$scene" "$peer" "$dir/$scene-$peer.eps" >/dev/null
  "$bench" --write "$scene" cairo "$dir/$scene-cairo.eps" >/dev/null
  ours=$(render_ms "$dir/$scene-$peer.eps")
  theirs=$(render_ms "$dir/$scene-cairo.eps")
  echo "| $scene | $ours | $theirs | $(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.2f", a / b }') |"
done
