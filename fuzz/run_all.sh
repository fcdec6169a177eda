#!/usr/bin/env bash
# Runs every fuzz target, one after the other, for SECONDS each (default 600)
# at the lowest priority with one job, and prints the executions of each.
# Usage: fuzz/run_all.sh [SECONDS] [BUILD_DIR]   (BUILD_DIR default: build-fuzz)
set -euo pipefail
seconds="${1:-600}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${2:-$root/build-fuzz}"
work="${FUZZ_WORK:-$root/fuzz-work}"

# target, its seed folder, the largest input worth trying
targets=(
  "project_pair_fuzz project_pair 40000"
  "text_import_fuzz text_import 8192"
  "previous_project_fuzz previous_project 8192"
  "clipboard_fuzz clipboard 4096"
  "app_data_fuzz app_data 16384"
  "material_picture_fuzz material_picture 8192"
  "layout_file_fuzz layout 20000"
  "dxf_fuzz dxf 8192"
)

mkdir -p "$work/artifacts"
for entry in "${targets[@]}"; do
  read -r target seeds maxlen <<<"$entry"
  corpus="$work/corpus/$target"
  mkdir -p "$corpus"
  cp -n "$root/fuzz/seeds/$seeds"/* "$corpus/" 2>/dev/null || true
  log="$work/$target.log"
  status=0
  nice -n 19 "$build/fuzz/$target" -max_total_time="$seconds" -max_len="$maxlen" \
    -artifact_prefix="$work/artifacts/$target-" "$corpus" >"$log" 2>&1 || status=$?
  runs="$(grep -o 'Done [0-9]* runs' "$log" | tail -1 | grep -o '[0-9]*' || true)"
  if [ -z "$runs" ]; then
    runs="$(grep -o '^#[0-9]*' "$log" | tail -1 | tr -d '#' || true)"
  fi
  echo "$target: ${runs:-?} executions in ${seconds} s, exit status $status"
done
