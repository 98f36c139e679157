#!/usr/bin/env bash
# Builds the fuzz targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every kept input that once broke something,
# then fuzzes each target for a while on a copy of its seeds.
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [BUILD_DIR]
# Inputs that break a target are left in the work directory it names; once
# the fault is mended, keep each in fuzz/regressions/<target>/.
set -euo pipefail
shopt -s nullglob
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
build_dir=${2:-$root/build/fuzz}
targets=(fuzz_numbers fuzz_crystal fuzz_enumeration fuzz_shape_file fuzz_settings fuzz_script fuzz_forms fuzz_structure)

if ! command -v clang++ >/dev/null; then
  echo "clang++ not found: fuzzing skipped"
  exit 0
fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build_dir" -DQUANVEX_FUZZ=ON -DQUANVEX_SANITIZE=ON \
    -DQUANVEX_TESTS=OFF -DQUANVEX_BENCHMARKS=OFF -DQUANVEX_WERROR=ON >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
work=$(mktemp -d "${TMPDIR:-/tmp}/quanvex-fuzz.XXXXXX")
# The targets make their scratch directories under TMPDIR: all go with the work.
export TMPDIR=$work/tmp
mkdir -p "$TMPDIR"

# Seeds: the hand-made ones, the bundled examples and the test data.
seed() {
  local target=$1
  shift
  mkdir -p "$work/corpus/$target"
  if [ $# -gt 0 ]; then
    cp "$@" "$work/corpus/$target/"
  fi
}
for target in "${targets[@]}"; do
  seed "$target" "$root/fuzz/seeds/$target"/*
done
seed fuzz_crystal "$root"/examples/SHAPE/*.IND
seed fuzz_enumeration "$root"/examples/SHAPE/*.IND
seed fuzz_settings "$root"/examples/quanvex.cfg
seed fuzz_structure "$root"/tests/data/structures/*
for data in "$root"/tests/data/*; do
  case "$data" in
    *.IND|*.ind) seed fuzz_crystal "$data"; seed fuzz_enumeration "$data" ;;
    *.SHP|*.shp) seed fuzz_shape_file "$data" ;;
    *.cfg) seed fuzz_settings "$data" ;;
    *.play) seed fuzz_script "$data" ;;
  esac
done

status=0
for target in "${targets[@]}"; do
  binary="$build_dir/fuzz/$target"
  if [ -n "$(find "$root/fuzz/regressions/$target" -type f ! -name 'README*' 2>/dev/null)" ]; then
    echo "== $target: kept inputs =="
    if ! "$binary" $(find "$root/fuzz/regressions/$target" -type f ! -name 'README*') \
        >"$work/$target.kept.log" 2>&1; then
      echo "$target fails on a kept input:"; tail -40 "$work/$target.kept.log"; status=1
    fi
  fi
  echo "== $target: fuzzing ${seconds} s =="
  mkdir -p "$work/artifacts/$target"
  if "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$work/artifacts/$target/" "$work/corpus/$target" \
      >"$work/$target.log" 2>&1; then
    grep -E "^(Done|stat::number_of_executed_units)" "$work/$target.log" || true
  else
    echo "$target broke: inputs in $work/artifacts/$target"; tail -60 "$work/$target.log"
    status=1
  fi
done

if [ $status -eq 0 ]; then
  rm -rf "$work"
  echo "Fuzzing found nothing."
fi
exit $status
