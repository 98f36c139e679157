#!/usr/bin/env bash
# A long fuzzing campaign, apart from the test command's short runs: the
# targets are built with clang and libFuzzer but without the sanitizers, for
# speed, and each is run on its kept corpus (fuzz/corpus/<target>, seeded as
# scripts/fuzz.sh seeds) until it has run RUNS inputs or SECONDS have passed.
# The corpus each run grew is merged back into fuzz/corpus/<target> (smallest
# inputs that keep the coverage), then every input of it is replayed under
# AddressSanitizer and UndefinedBehaviorSanitizer (the build scripts/fuzz.sh makes).
#   scripts/fuzz_campaign.sh [RUNS] [SECONDS] [TARGET...]
# Defaults: 10000000 runs, 36000 s, fuzz_crystal fuzz_forms fuzz_enumeration, all at once.
# Inputs that break a target are left in the work directory it names; once the
# fault is mended, keep each in fuzz/regressions/<target>/.
# Each run adds a line per target to fuzz/corpus/campaigns.tsv (when, the
# commit fuzzed, the target, the inputs run, how it ended), so that the inputs
# run on the kept corpora add up across campaigns.
set -euo pipefail
shopt -s nullglob
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-10000000}
seconds=${2:-36000}
shift 2 || shift $#
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_crystal fuzz_forms fuzz_enumeration)
plain=$root/build/fuzz-plain
sanitized=$root/build/fuzz

CC=clang CXX=clang++ cmake -S "$root" -B "$plain" -DQUANVEX_FUZZ=ON -DQUANVEX_TESTS=OFF -DQUANVEX_BENCHMARKS=OFF \
    -DQUANVEX_PYTHON=OFF -DQUANVEX_WERROR=ON >/dev/null
cmake --build "$plain" -j "$(nproc)" --target "${targets[@]}"
CC=clang CXX=clang++ cmake -S "$root" -B "$sanitized" -DQUANVEX_FUZZ=ON -DQUANVEX_SANITIZE=ON -DQUANVEX_TESTS=OFF \
    -DQUANVEX_BENCHMARKS=OFF -DQUANVEX_PYTHON=OFF -DQUANVEX_WERROR=ON >/dev/null
cmake --build "$sanitized" -j "$(nproc)" --target "${targets[@]}"

record=$root/fuzz/corpus/campaigns.tsv
[ -f "$record" ] || printf 'ended (UTC)\tcommit\ttarget\tinputs run\tresult\n' >"$record"
commit=$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)
git -C "$root" diff --quiet HEAD -- . ':!fuzz/corpus' 2>/dev/null || commit="$commit+changes"
work=$(mktemp -d "${TMPDIR:-/tmp}/quanvex-campaign.XXXXXX")
pids=()
export TMPDIR=$work/tmp
mkdir -p "$TMPDIR"
echo "work directory: $work"

for target in "${targets[@]}"; do
  kept=$root/fuzz/corpus/$target
  mkdir -p "$kept" "$work/$target/corpus" "$work/$target/artifacts"
  cp "$kept"/* "$root/fuzz/seeds/$target"/* "$work/$target/corpus/" 2>/dev/null || true
  case $target in
    fuzz_crystal|fuzz_enumeration) cp "$root"/examples/SHAPE/*.IND "$work/$target/corpus/" ;;
  esac
  "$plain/fuzz/$target" -runs="$runs" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$work/$target/artifacts/" "$work/$target/corpus" \
      >"$work/$target/log" 2>&1 &
  pids+=("$!")
done
# Each fuzzer's own exit code (an interrupted run, SIGINT, ends with 72 and keeps its corpus).
codes=()
for pid in "${pids[@]}"; do
  code=0
  wait "$pid" || code=$?
  codes+=("$code")
done

status=0
for index in "${!targets[@]}"; do
  target=${targets[$index]}
  code=${codes[$index]}
  echo "== $target: exit $code; $(grep -E '^stat::number_of_executed_units' "$work/$target/log" || echo 'no count')"
  grep -E '^Done' "$work/$target/log" || true
  result="no fault"
  [ "$code" != 72 ] || result="no fault (stopped early)"
  if [ "$code" != 0 ] && [ "$code" != 72 ]; then
    echo "$target broke: inputs in $work/$target/artifacts"; tail -40 "$work/$target/log"; status=1
    result="broke (exit $code)"
  fi
  # The grown corpus, merged back into the kept one.
  kept=$root/fuzz/corpus/$target
  mkdir -p "$work/$target/merged"
  "$plain/fuzz/$target" -merge=1 "$work/$target/merged" "$work/$target/corpus" >"$work/$target/merge.log" 2>&1
  rm -f "$kept"/*
  cp "$work/$target/merged"/* "$kept/" 2>/dev/null || true
  echo "   corpus kept: $(ls "$kept" | wc -l) inputs"
  # Every kept input once more under the sanitizers.
  if ! "$sanitized/fuzz/$target" -runs=0 "$kept" >"$work/$target/replay.log" 2>&1; then
    echo "$target fails under the sanitizers on its corpus:"; tail -40 "$work/$target/replay.log"; status=1
    result="$result; its corpus fails under the sanitizers"
  else
    echo "   replayed under the sanitizers: $(grep -cE '^#' "$work/$target/replay.log" || true) log lines, no fault"
  fi
  inputs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target/log" | tail -1)
  printf '%s\t%s\t%s\t%s\t%s\n' "$(date -u '+%Y-%m-%d %H:%M')" "$commit" "$target" "${inputs:-0}" "$result" >>"$record"
done
[ $status -ne 0 ] || rm -rf "$work"
exit $status
