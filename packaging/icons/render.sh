#!/usr/bin/env bash
# Renders the hicolor PNG sizes of both application icons from their SVGs.
# Run after changing an SVG (needs rsvg-convert: apt-get install librsvg2-bin);
# the PNGs are committed, so the build itself needs no SVG renderer.
set -euo pipefail
cd "$(dirname "$0")"
for svg in *.svg; do
  id="${svg%.svg}"
  for size in 16 24 32 48 64 128 256; do
    mkdir -p "hicolor/${size}x${size}/apps"
    rsvg-convert -w "$size" -h "$size" "$svg" -o "hicolor/${size}x${size}/apps/$id.png"
  done
done
