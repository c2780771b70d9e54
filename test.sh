#!/usr/bin/env bash
# Builds ZELT and runs every test, a few window tests also under valgrind,
# then runs them again in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer (which also replays the committed fuzz corpora).
# Installs missing Debian packages first. ZELT_WERROR=ON in the environment
# (as CI sets it) makes any warning of our own code fail the builds.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh valgrind
jobs=$(nproc)

werror=${ZELT_WERROR:-OFF}

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELT_BUILD_TESTS=ON \
  -DZELT_BUILD_BENCH=ON -DZELT_WERROR="$werror"
cmake --build build
ctest --test-dir build --output-on-failure --timeout 120 -j "$jobs"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELT_BUILD_TESTS=ON \
  -DZELT_SANITIZE=ON -DZELT_WERROR="$werror"
cmake --build build-sanitize
ctest --test-dir build-sanitize --output-on-failure --timeout 300 -j "$jobs"
