#!/usr/bin/env bash
# Builds the page into build-web/site/ (index.html, the core as WebAssembly,
# the shipped schemes and the compressed restore model) with Debian's
# emscripten; serve that folder from any static host, for instance:
#   python3 -m http.server -d build-web/site
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh emscripten
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELT_BUILD_GUI=OFF \
  -DZELT_BUILD_TESTS=OFF
cmake --build build-web -j "${ZELT_JOBS:-2}"
echo "Site: build-web/site/index.html"
