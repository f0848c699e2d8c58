#!/usr/bin/env bash
# Checks that every tracked C++ source is formatted as the project's
# .clang-format says, by the clang-format Debian 12 ships (major version 14).
# Other major versions lay some constructs out differently, so their verdict
# is not the project's: with only such a version installed the check is
# skipped with a message. With none installed it fails, since
# tools/install-deps.sh test installs it.
set -euo pipefail
cd "$(dirname "$0")/.."
pinned=14
other=""
for candidate in "clang-format-$pinned" clang-format; do
    command -v "$candidate" >/dev/null || continue
    major=$("$candidate" --version | sed -n 's/.*clang-format version \([0-9]*\)\..*/\1/p')
    if [ "$major" = "$pinned" ]; then
        if ! git ls-files -z '*.cpp' '*.h' | xargs -0 "$candidate" --dry-run --Werror; then
            echo "check-format: the sources above are not formatted; run $candidate -i on them" >&2
            exit 1
        fi
        echo "check-format: every tracked source is formatted ($candidate, version $major)"
        exit 0
    fi
    other="$candidate is version ${major:-unknown}"
done
if [ -n "$other" ]; then
    echo "check-format: SKIPPED: the format is pinned to clang-format $pinned (Debian 12), and $other; install clang-format-$pinned to check it" >&2
    exit 0
fi
echo "check-format: clang-format is not installed; run tools/install-deps.sh test" >&2
exit 1
