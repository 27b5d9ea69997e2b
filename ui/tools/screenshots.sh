#!/usr/bin/env bash
# Renders docs/screenshot-start.png and docs/screenshot-play.png from the built game.
#   ui/tools/screenshots.sh [BUILD_DIR]     (default build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
cmake --build "$build" --target glim_screenshots >/dev/null
mkdir -p docs
"$build/ui/tools/glim_screenshots" docs
