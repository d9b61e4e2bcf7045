#!/usr/bin/env bash
# Runs one test command (CTest's launcher for every test) with an X display, a home folder and a
# temporary folder of its own: tests that run in parallel then never share a pointer, a keyboard
# focus, windows, the user's preset folder or a temporary file. The display is a private Xvfb as
# large as the largest window (1920x1248).
set -u

home=$(mktemp -d "${TMPDIR:-/tmp}/fenro-test-home.XXXXXX")
displayFile="$home/.display"
mkdir "$home/tmp"
Xvfb -displayfd 3 -screen 0 1920x1280x24 -nolisten tcp -nolisten unix-abstract 3>"$displayFile" \
    >/dev/null 2>&1 &
server=$!

cleanup() { kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$home"; }
trap cleanup EXIT

# Xvfb writes its display number once it accepts clients.
for _ in $(seq 1 200); do
    [ -s "$displayFile" ] && break
    kill -0 "$server" 2>/dev/null || { echo "run-isolated: Xvfb did not start" >&2; exit 1; }
    sleep 0.05
done
[ -s "$displayFile" ] || { echo "run-isolated: Xvfb gave no display number" >&2; exit 1; }

DISPLAY=":$(tr -d '\n' < "$displayFile")" HOME="$home" TMPDIR="$home/tmp" "$@"
