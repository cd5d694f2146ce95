#!/usr/bin/env bash
# Installs what building, testing and previewing need, where it is missing.
set -euo pipefail

need=()
command -v cmake >/dev/null 2>&1 || need+=(cmake)
command -v ninja >/dev/null 2>&1 || need+=(ninja-build)
command -v g++ >/dev/null 2>&1 || need+=(g++)
command -v gs >/dev/null 2>&1 || need+=(ghostscript)
# pdftoppm: the tests open figures converted to PDF in a second renderer.
command -v pdftoppm >/dev/null 2>&1 || need+=(poppler-utils)
command -v pkg-config >/dev/null 2>&1 || need+=(pkg-config)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
[ -f /usr/include/gmock/gmock.h ] || need+=(libgmock-dev)
[ -f /usr/include/png.h ] || need+=(libpng-dev)
[ -f /usr/include/zlib.h ] || need+=(zlib1g-dev)
[ -f /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)
[ -f /usr/include/cairo/cairo-ps.h ] || need+=(libcairo2-dev)
command -v clang++ >/dev/null 2>&1 || need+=(clang)
command -v localedef >/dev/null 2>&1 || need+=(locales)
# The programs the figure tests hand documents to, as users do.
command -v epstool >/dev/null 2>&1 || need+=(epstool)
command -v pdfinfo >/dev/null 2>&1 || need+=(poppler-utils)
/usr/bin/python3 -c 'import PIL' >/dev/null 2>&1 || need+=(python3-pil)

if [ ${#need[@]} -gt 0 ]; then
  echo "setup: installing ${need[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}" >/dev/null
fi
