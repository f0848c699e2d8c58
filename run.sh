#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts Quillbay.
# With no CD drive on the machine and no QUILLBAY_CD set, it plays a small
# generated demo disc image instead, so the player has something to show.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh build
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLBAY_TESTS=OFF >/dev/null
cmake --build build-release
if [ -z "${QUILLBAY_CD:-}" ] && ! ls /dev/sr[0-9]* /dev/cdrom >/dev/null 2>&1; then
    demo=build-release/demo-disc.cue
    [ -f "$demo" ] || python3 tools/make-cd-image.py "$demo" 30 45 20 >/dev/null
    echo "No CD drive found: playing the demo disc image $demo"
    export QUILLBAY_CD="$PWD/$demo"
fi
exec build-release/src/app/quillbay "$@"
