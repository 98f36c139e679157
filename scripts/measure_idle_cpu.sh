#!/usr/bin/env bash
# Measures the processor use of an idle window: the window demo (and the
# viewer itself, waiting in its file chooser on the bundled examples) is
# started, left alone for a second, and then its user and system time over
# five seconds is read from /proc. Prints the share of one core for each.
#   scripts/measure_idle_cpu.sh [BUILD_DIR]
# Runs under a virtual X server when no display is set.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$root/build}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build_dir"
fi

ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() {   # utime + stime of a process, all its threads included
  awk '{ print $14 + $15 }' "/proc/$1/stat"
}

measure() {   # NAME WINDOW_TITLE COMMAND...
  local name=$1 title=$2
  shift 2
  "$@" >/dev/null 2>&1 &
  local pid=$!
  timeout 20 xdotool search --sync --onlyvisible --name "$title" >/dev/null
  sleep 1
  local before after
  before=$(cpu_ticks "$pid")
  sleep 5
  after=$(cpu_ticks "$pid")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v name="$name" -v t="$((after - before))" -v hz="$ticks_per_second" \
    'BEGIN { printf "%s: %.2f %% of one core while idle (%d ticks of 1/%d s in 5 s)\n", name, 100 * t / (5 * hz), t, hz }'
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
measure "window demo" "QUANVEX window demo" "$build_dir/tests/window_demo" "$scratch"
if [ -x "$build_dir/shell/quanvex" ]; then
  cp -r "$root/examples" "$scratch/examples"
  (cd "$scratch/examples" && measure "quanvex (file chooser open)" "QUANVEX" "$build_dir/shell/quanvex")
fi
