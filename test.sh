#!/usr/bin/env bash
# Builds ZELT and runs every test. Installs missing Debian packages first.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELT_BUILD_TESTS=ON
cmake --build build
ctest --test-dir build --output-on-failure --timeout 120 -j "$(nproc)"
