#!/usr/bin/env bash
# Installs what is missing, builds Tesselo 3 and runs every test.
set -euo pipefail
source "$(dirname "$0")/tools/setup.sh"
tesselo_install_packages
tesselo_build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$TESSELO_BUILD" --output-on-failure -j2
