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

# Every primitive direction with indices from -2 to 2 and two more (100 faces),
# as the in-process benchmark builds it.
python3 - > HUNDRED.IND <<'PY'
from math import gcd
faces = []
for h in range(-2, 3):
    for k in range(-2, 3):
        for l in range(-2, 3):
            if (h, k, l) != (0, 0, 0) and gcd(gcd(abs(h), abs(k)), abs(l)) == 1:
                faces.append((h, k, l))
faces += [(3, 1, 0), (-3, -1, 0)]
print("1.2 1.0 0.8 90 100 90\r\n%d\r" % len(faces))
for i, (h, k, l) in enumerate(faces):
    print("%d %d %d %f %d\r" % (h, k, l, 1.0 + 0.05 * (abs(h) + abs(k) + abs(l)), i % 16))
PY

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
