#!/usr/bin/env bash
# Draws every scene in examples/ and fuzz/corpus/scene with this tree's psdraw
# and with the psdraw of a reference commit, and reports each scene whose
# document (or exit status) differs. Exit status 0 when none does.
#   scripts/compare-output.sh [COMMIT]      reference commit (default 4926115)
#   REFERENCE_PSDRAW=PATH scripts/compare-output.sh
#                                           use a psdraw already built instead
set -euo pipefail
cd "$(dirname "$0")/.."
reference=${1:-4926115}
work=$(mktemp -d)
cleanup() {
  if [ -d "$work/tree" ]; then git worktree remove --force "$work/tree" >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs" --target psdraw >/dev/null
current=build/tools/psdraw

if [ -n "${REFERENCE_PSDRAW:-}" ]; then
  old=$REFERENCE_PSDRAW
else
  # The reference is built in a worktree of its own, outside this tree.
  git worktree add --detach "$work/tree" "$reference" >/dev/null 2>&1
  cmake -S "$work/tree" -B "$work/tree/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$work/tree/build" -j"$jobs" --target psdraw >/dev/null
  old=$work/tree/build/tools/psdraw
fi

# This tree's psdraw writes a figure unless asked for a page; psdraw before
# --page was known writes pages only. Pages are compared.
page_option() {
  if "$1" --help 2>/dev/null | grep -q -- '--page'; then echo --page; fi
}
current_page=$(page_option "$current")
old_page=$(page_option "$old")

# Draws one scene; prints the exit status, then the document if one was written.
draw() {
  local psdraw=$1 scene=$2 out=$3 page=$4
  rm -f "$out"
  local status=0
  "$psdraw" "$scene" $page -o "$out" >/dev/null 2>&1 || status=$?
  echo "exit $status"
  if [ -f "$out" ]; then cat "$out"; fi
}

compared=0
differing=0
for scene in examples/*.scene fuzz/corpus/scene/*; do
  [ -f "$scene" ] || continue
  draw "$current" "$scene" "$work/new.eps" "$current_page" >"$work/new.txt"
  draw "$old" "$scene" "$work/old.eps" "$old_page" >"$work/old.txt"
  compared=$((compared + 1))
  if ! cmp -s "$work/new.txt" "$work/old.txt"; then
    differing=$((differing + 1))
    echo "differs: $scene"
    diff "$work/old.txt" "$work/new.txt" | head -n 10 || true
  fi
done
echo "$compared scenes compared with $reference, $differing differ"
[ "$differing" -eq 0 ]
