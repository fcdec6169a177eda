#!/usr/bin/env bash
# Installs what is missing, builds and starts Tesselo 3.
set -euo pipefail
source "$(dirname "$0")/tools/setup.sh"
tesselo_install_packages
tesselo_build

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: the Tesselo 3 window cannot be shown on this machine."
  demo="$TESSELO_ROOT/examples/demo.spc"
  if [ -x "$TESSELO_BUILD/tesselo3-cli" ] && [ -f "$demo" ]; then
    echo "Running the batch tool on the demonstration project instead:"
    exec "$TESSELO_BUILD/tesselo3-cli" run "$demo"
  fi
  echo "Start it where a display is available, or under Xvfb:"
  echo "  xvfb-run -a $TESSELO_BUILD/tesselo3"
  exit 0
fi
exec "$TESSELO_BUILD/tesselo3" "$@"
