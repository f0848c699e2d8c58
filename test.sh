#!/usr/bin/env bash
# Installs what is missing, checks the sources' format, builds with
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test: unit
# and widget tests on the offscreen platform, desktop tests under Xvfb
# servers they start.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh test
tools/check-format.sh
jobs=$(nproc)
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLBAY_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600
