#!/usr/bin/env bash
# Installs the Debian 12 packages that the build, the tests and the standalone need.
set -euo pipefail

packages=(
    build-essential cmake pkg-config ccache
    juce-modules-source juce-modules-source-data
    libasound2-dev libfreetype-dev libfontconfig1-dev libx11-dev libxext-dev libxrandr-dev
    libxinerama-dev libxcursor-dev libpng-dev libjpeg-dev zlib1g-dev
    libflac-dev libvorbis-dev libogg-dev
    libgtest-dev
    xvfb xauth fonts-dejavu-core fonts-inter
    alsa-utils
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ "${#missing[@]}" -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
