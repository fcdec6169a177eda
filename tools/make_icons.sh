#!/usr/bin/env bash
# Draws the PNG sizes of the program's icon from data/icons/tesselo3.svg
# (ImageMagick). Run after changing the drawing; the PNGs are kept in git.
set -euo pipefail
cd "$(dirname "$0")/../data/icons"
mkdir -p png
for size in 16 32 48 64 128 256; do
  convert -background none -density 384 tesselo3.svg -resize "${size}x${size}" -strip "png/tesselo3-$size.png"
done
