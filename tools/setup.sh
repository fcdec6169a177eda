#!/usr/bin/env bash
# Installs the Debian packages the build needs (only the missing ones) and builds
# Tesselo 3 into ./build with two jobs. Sourced by run.sh and test.sh.
set -euo pipefail

TESSELO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TESSELO_BUILD="${TESSELO_BUILD:-$TESSELO_ROOT/build}"

TESSELO_PACKAGES=(
  cmake g++ pkg-config ninja-build
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-translations-l10n libjpeg62-turbo-dev nlohmann-json3-dev
  libxlsxwriter-dev libzint-dev poppler-utils zbar-tools
  xvfb xauth fonts-liberation imagemagick
  python3-markdown desktop-file-utils
)

tesselo_install_packages() {
  local missing=()
  local p
  for p in "${TESSELO_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo="sudo"
    else
      echo "Tesselo 3 needs these Debian packages: ${missing[*]}" >&2
      echo "Install them as root (apt-get install ${missing[*]}) and start again." >&2
      return 1
    fi
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if ! $sudo apt-get install -y -q "${missing[@]}"; then
    $sudo apt-get update -q
    $sudo apt-get install -y -q "${missing[@]}"
  fi
}

tesselo_build() {
  # ccache, where a developer has it, makes rebuilds across checkouts cheap; CI builds without it.
  local launcher=()
  if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$TESSELO_ROOT" -B "$TESSELO_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
  cmake --build "$TESSELO_BUILD" -j2
}
