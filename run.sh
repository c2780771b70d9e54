#!/usr/bin/env bash
# Builds ZELT and starts it; arguments are passed on to the program.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
exec build/src/ui/zelt "$@"
