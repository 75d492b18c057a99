#!/usr/bin/env bash
# Takes the README's screenshots of both programs on the demo catalogue under a
# private X server and writes them to docs/screenshots/ (needs the build of
# scripts/setup.sh and the package xvfb, which setup.sh installs).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KATALOG_BUILD_DIR:-$here/build}"
out="${1:-$here/docs/screenshots}"

cmake --build "$build" --target screenshot_tour
# Software rendering: a private X server has no GPU.
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:-} --disable-gpu"
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1280x800x24" "$build/packaging/screenshots/screenshot_tour" "$out"
