#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what an installed
# program needs: the files in their freedesktop places, a valid desktop
# entry, and the batch tool finding the installed guide.
# usage: install_check.sh BUILD_FOLDER
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
for file in bin/tesselo3 bin/tesselo3-cli \
    share/applications/tesselo3.desktop \
    share/icons/hicolor/scalable/apps/tesselo3.svg \
    share/icons/hicolor/16x16/apps/tesselo3.png share/icons/hicolor/48x48/apps/tesselo3.png \
    share/icons/hicolor/256x256/apps/tesselo3.png \
    share/tesselo3/Materials/Float.jpg \
    share/tesselo3/examples/demo.spc share/tesselo3/examples/demo.spca \
    share/tesselo3/guide/en/index.html share/tesselo3/guide/ru/index.html \
    share/doc/tesselo3/README.md; do
  if [ ! -f "$prefix/$file" ]; then
    echo "missing after install: $file"
    fail=1
  fi
done
# Every picture the guide shows is installed with it.
for language in en ru; do
  page="$prefix/share/tesselo3/guide/$language/index.html"
  [ -f "$page" ] || continue
  for image in $(grep -o 'src="images/[^"]*"' "$page" | sed 's/src="//; s/"$//'); do
    if [ ! -f "$prefix/share/tesselo3/guide/$language/$image" ]; then
      echo "guide ($language) shows a missing picture: $image"
      fail=1
    fi
  done
done

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/tesselo3.desktop" || fail=1
fi

"$prefix/bin/tesselo3" --version | grep -q '^tesselo3 [0-9]' || { echo "tesselo3 --version"; fail=1; }
if ! "$prefix/bin/tesselo3-cli" --help | grep -qF "$prefix/share/tesselo3/guide/en/index.html"; then
  echo "the installed batch tool does not name the installed guide"
  fail=1
fi
exit $fail
