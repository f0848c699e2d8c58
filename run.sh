#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts Quillbay.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh build
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLBAY_TESTS=OFF >/dev/null
cmake --build build-release
exec build-release/src/app/quillbay "$@"
