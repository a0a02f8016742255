#!/usr/bin/env bash
# Renders the PNG sizes of the icon from its SVG. The PNGs are kept in the tree, so a build
# needs no SVG renderer; run this again after changing the SVG (needs rsvg-convert, from
# Debian's librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 32 48 64 128 256; do
    mkdir -p "icons/${size}x${size}"
    rsvg-convert -w "$size" -h "$size" io.github.wendrift.Wendrift.svg \
        -o "icons/${size}x${size}/io.github.wendrift.Wendrift.png"
done
