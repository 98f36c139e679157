#!/usr/bin/env bash
# The construction's speed side by side: in process, quanvex's construction
# (files included) beside qhull's half-space intersection of the same planes,
# from the Google Benchmark program; then "quanvex build" as whole processes
# for the 6-face cube, the 36-face garnet, a 100-face crystal and 99 faces
# through one corner, beside an empty program and "quanvex --version". Given
# another build's program too, times both, so that a change to what the
# program loads or does can be weighed.
#   scripts/time_construction.sh [BUILD_DIR] [OTHER_PROGRAM]
# Whole-process times need hyperfine (Debian package hyperfine); without it
# they are skipped. Run it when the machine is otherwise quiet.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(cd "${1:-$root/build/test}" && pwd)
programs=("$build_dir/shell/quanvex")
if [ -n "${2:-}" ]; then programs+=("$(realpath "$2")"); fi
bench=$build_dir/bench/quanvex_bench

if [ -x "$bench" ]; then
  "$bench" --benchmark_filter='BM_Build(HundredFace|HundredFacesOnOne|Example/(CUBE|GARNET))|BM_Qhull' \
      --benchmark_min_time=1
fi

if ! command -v hyperfine > /dev/null; then
  echo "hyperfine not found: whole-process times skipped"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$root"/examples/SHAPE/CUBE.IND "$root"/examples/SHAPE/GARNET.IND .
python3 "$root/scripts/timing_crystals.py"   # HUNDRED.IND and APEX.IND
commands=("$(command -v true)")
for arguments in "--version" "build CUBE.IND" "build GARNET.IND" "build HUNDRED.IND"; do
  for program in "${programs[@]}"; do
    commands+=("$program $arguments")
  done
done
hyperfine -N --warmup 20 --runs 200 --output=null "${commands[@]}"
apex=()
for program in "${programs[@]}"; do apex+=("$program build APEX.IND"); done
hyperfine -N --warmup 2 --runs 20 --output=null "${apex[@]}"
