#!/usr/bin/env bash
# Installs what the build, the tests and the standalone need on Debian 12.
#
# JUCE comes from Debian's juce-modules-source 7.0.5. Its package metadata depends on the whole
# webkit, gtk and curl stack, which this build never uses (no web browser, no curl), so the two
# JUCE packages are unpacked into .deps/juce instead of installed, unless they are already installed.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    build-essential cmake pkg-config ccache
    libasound2-dev libfreetype-dev libfontconfig1-dev libx11-dev libxext-dev libxrandr-dev
    libxinerama-dev libxcursor-dev libpng-dev libjpeg-dev zlib1g-dev
    libflac-dev libvorbis-dev libogg-dev
    # JACK headers for the standalone's JACK support; jackd2 runs the JACK test's own server
    libjack-jackd2-dev jackd2
    libgtest-dev
    xvfb xauth
    # The standalone smoke test finds, photographs and closes the program's window.
    xdotool imagemagick
    # Inter draws the interface; Liberation Sans (then Nimbus Sans) stands in for "Helvetica Neue"
    # (knob, waveform display, mixer labels).
    fonts-dejavu-core fonts-inter fonts-liberation2 fonts-urw-base35
)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
if [ "${#missing[@]}" -gt 0 ]; then
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

juce_prefix="$PWD/.deps/juce"
if installed juce-modules-source || [ -f "$juce_prefix/.unpacked" ]; then
    exit 0
fi

echo "Unpacking Debian's JUCE 7.0.5 modules into .deps/juce" >&2
rm -rf "$juce_prefix"
mkdir -p "$juce_prefix"
download=$(mktemp -d)
chmod 777 "$download" # apt downloads as its own unprivileged user
trap 'rm -rf "$download"' EXIT
(cd "$download" && apt-get download -q juce-modules-source juce-modules-source-data >/dev/null) || {
    $sudo apt-get update -qq
    (cd "$download" && apt-get download -q juce-modules-source juce-modules-source-data >/dev/null)
}
for deb in "$download"/*.deb; do dpkg-deb -x "$deb" "$juce_prefix"; done

# The package's CMake files name their own absolute paths: point them at the unpacked copy.
for f in "$juce_prefix"/usr/lib/*/cmake/JUCE-*/*.cmake; do
    sed -i -e "s|\"/usr/share/juce/|\"$juce_prefix/usr/share/juce/|g" \
           -e "s|\"/usr/lib/\([a-z0-9_-]*\)/juce/|\"$juce_prefix/usr/lib/\1/juce/|g" \
           -e "s|\"/usr/lib/\([a-z0-9_-]*\)/cmake/JUCE|\"$juce_prefix/usr/lib/\1/cmake/JUCE|g" "$f"
done
touch "$juce_prefix/.unpacked"
