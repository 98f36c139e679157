#!/usr/bin/env bash
# Sets everything up, builds QUANVEX and runs every test twice: once in a
# normal build and once with AddressSanitizer and UndefinedBehaviorSanitizer.
# Window tests run under a virtual X server.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

run_suite() {
  local build_dir=$1
  shift
  "$root/scripts/build.sh" "$build_dir" -DQUANVEX_WERROR=ON "$@"
  (cd "$build_dir" && xvfb-run -a -s "-screen 0 1280x1024x24" \
      ctest --output-on-failure -j "$(nproc)")
}

echo "== normal build =="
run_suite "$root/build-test"
echo "== sanitizer build =="
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
run_suite "$root/build-asan" -DQUANVEX_SANITIZE=ON -DQUANVEX_BENCHMARKS=OFF
echo "== fuzzing =="
"$root/scripts/fuzz.sh" 20 "$root/build-fuzz"
echo "All tests passed."
