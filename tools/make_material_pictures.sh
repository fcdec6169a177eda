#!/usr/bin/env bash
# Draws the material pictures that come with an installation
# (data/Materials/*.jpg, ImageMagick): the glass kinds a shop stocks most.
# Each file name, up to its first full stop, is the material's name. The
# JPEGs are kept in git; run this only to redraw them.
set -euo pipefail
cd "$(dirname "$0")/../data/Materials"
streaks=(-stroke white -strokewidth 3 -draw "line 10,50 34,14" -draw "line 22,54 46,18")
picture() {  # name, base colour, drawing options...
  local name=$1 colour=$2
  shift 2
  convert -size 64x64 "xc:$colour" "$@" -quality 90 -strip "$name.jpg"
}
picture Float '#cfe9f2' "${streaks[@]}"
picture LowE '#d6e8d0' "${streaks[@]}" -fill none -stroke '#9bb58f' -strokewidth 2 -draw "rectangle 2,2 61,61"
picture Bronze '#b08b62' "${streaks[@]}"
picture Grey '#8d9399' "${streaks[@]}"
picture Satin '#e8eef0' -attenuate 0.6 +noise Gaussian -blur 0x1
picture Mirror '#b9c2c8' -fill '#e9eef1' -draw "polygon 0,40 40,0 64,0 0,64" "${streaks[@]}"
picture Laminated '#c4e1ec' -fill none -stroke '#7fa8b8' -strokewidth 2 -draw "line 0,21 63,21" -draw "line 0,42 63,42"
