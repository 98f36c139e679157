#!/usr/bin/env bash
# Times "quanvex measure --json" as whole processes: the bundled examples in
# one run, a 100-face crystal (beside "quanvex build" of it, which is the
# construction alone), and a collection of 1100 descriptions in one run.
#   scripts/time_measure.sh [BUILD_DIR]
# Uses hyperfine when it is installed, else bash's time over 10 runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$root/build}
program=$build_dir/shell/quanvex
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p SHAPE many
cp "$root"/examples/SHAPE/*.IND SHAPE/
for n in $(seq 1 100); do
  for f in SHAPE/*.IND; do cp "$f" "many/$n-$(basename "$f")"; done
done

python3 "$root/scripts/timing_crystals.py"   # HUNDRED.IND, the 100-face crystal

commands=(
  "$program measure SHAPE/*.IND --json"
  "$program build HUNDRED.IND"
  "$program measure HUNDRED.IND --json"
  "$program measure many/*.IND --json"
)
if command -v hyperfine > /dev/null; then
  hyperfine --warmup 2 --runs 10 --output=null "${commands[@]}"
else
  for c in "${commands[@]}"; do
    echo "$c"
    time (for i in $(seq 10); do eval "$c" > /dev/null; done)
  done
fi
