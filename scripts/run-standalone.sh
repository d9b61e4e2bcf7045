#!/usr/bin/env bash
# Installs what is needed, builds the standalone synthesiser and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh FenroSynth_Standalone
app="build/FenroSynth_artefacts/Release/Standalone/FENRO SYNTHESIZER"
if [ -n "${DISPLAY:-}" ]; then
    exec "$app" "$@"
else
    echo "No display found: starting under a virtual X server (xvfb-run)." >&2
    exec xvfb-run -a "$app" "$@"
fi
