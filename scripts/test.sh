#!/usr/bin/env bash
# Sets everything up, builds QUANVEX and runs every test twice: once in a
# normal build and once with AddressSanitizer and UndefinedBehaviorSanitizer,
# then fuzzes the file readers for a while. Window tests run under a virtual X
# server. The build folders are build/test, build/asan and build/fuzz.
# Each suite prints its summary and, whole, the output of any test that failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

run_suite() {
  local build_dir=$1
  shift
  "$root/scripts/build.sh" "$build_dir" -DQUANVEX_WERROR=ON "$@"
  local log="$build_dir/ctest.log" status=0
  (cd "$build_dir" && xvfb-run -a -s "-screen 0 1280x1024x24" \
      ctest --output-on-failure -j "$(nproc)") >"$log" 2>&1 || status=$?
  # The line of each passing test and the start of each test are left out.
  grep -Ev '^ *(Start +[0-9]+: |[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$)' "$log" || true
  return $status
}

echo "== normal build =="
# Line tables are all the debug information the tests need, and quicker to build.
run_suite "$root/build/test" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
echo "== sanitizer build =="
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
run_suite "$root/build/asan" -DQUANVEX_SANITIZE=ON -DQUANVEX_BENCHMARKS=OFF
echo "== fuzzing =="
"$root/scripts/fuzz.sh" 10 "$root/build/fuzz"
echo "All tests passed."
