#!/usr/bin/env bash
# Remakes the screenshots of the user guide (docs/guide/images/<language>/)
# from the real program under Xvfb, after a change to the windows. Builds
# the small driver program first (with two jobs).
#   tools/make_guide_screenshots.sh [BUILD_FOLDER]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
cmake --build "$build" -j2 --target guide_screens
for language in en ru; do
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$build/tools/guide_screens" "$language" "$root/examples" "$root/docs/guide/images/$language"
done
