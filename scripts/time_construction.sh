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
python3 - <<'PY'
from math import gcd, cos, sin, pi
# Every primitive direction with indices from -2 to 2 and two more (100
# faces), as the in-process benchmark builds it.
faces = []
for h in range(-2, 3):
    for k in range(-2, 3):
        for l in range(-2, 3):
            if (h, k, l) != (0, 0, 0) and gcd(gcd(abs(h), abs(k)), abs(l)) == 1:
                faces.append((h, k, l))
faces += [(3, 1, 0), (-3, -1, 0)]
with open("HUNDRED.IND", "w", newline="") as out:
    out.write("1.2 1.0 0.8 90 100 90\r\n%d\r\n" % len(faces))
    for i, (h, k, l) in enumerate(faces):
        out.write("%d %d %d %f %d\r\n" % (h, k, l, 1.0 + 0.05 * (abs(h) + abs(k) + abs(l)), i % 16))
# A pyramid of 99 faces on one apex and its base.
with open("APEX.IND", "w", newline="") as out:
    out.write("1 1 1 90 90 90\r\n100\r\n")
    for s in range(99):
        out.write("%.6f %.6f 1 1 %d\r\n" % (cos(2 * pi * s / 99), sin(2 * pi * s / 99), s % 16))
    out.write("0 0 -1 1 15\r\n")
PY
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
