#!/usr/bin/env bash
# Installs the Debian packages Quillbay needs that are not installed yet.
# Usage: tools/install-deps.sh [build|test]   (test also brings the test tools)
set -euo pipefail

build_packages=(
    g++ cmake ninja-build pkg-config python3
    qt6-base-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins qt6-wayland
    libcdio-dev libuchardet-dev libsndfile1-dev libavformat-dev libavcodec-dev libavutil-dev libpulse-dev libxcb1-dev libmount-dev libfontconfig-dev librsvg2-bin
    fonts-liberation2 fonts-comic-neue fonts-dejavu-core
)
test_packages=(
    googletest libgtest-dev libgmock-dev libbenchmark-dev clang-format-14
    xvfb x11-utils x11-apps xdotool trayer xcompmgr imagemagick fd-find
    dbus at-spi2-core python3 python3-xlib python3-dbus python3-gi python3-pyatspi
    pulseaudio pulseaudio-utils libcdio-utils flac wavpack ffmpeg libjmac-java
    desktop-file-utils appstream strace playerctl openbox xscreensaver xdg-utils
    dpkg-dev lintian man-db binutils time
    # Installed only to prove the test buses start none of a desktop's services.
    xdg-desktop-portal pcmanfm notification-daemon
)

wanted=("${build_packages[@]}")
if [ "${1:-build}" = test ]; then
    wanted+=("${test_packages[@]}")
fi

missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
