#!/usr/bin/env bash
# Measures the processor use of an idle window: the window demo and the viewer
# itself (on a copy of the bundled examples) are each left alone, and their
# user and system time over five seconds is read from /proc. Prints the share
# of one core for each; a window waiting for the user should stay below 3 %.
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

report() {   # NAME TICKS
  awk -v name="$1" -v t="$2" -v hz="$ticks_per_second" \
    'BEGIN { printf "%s: %.2f %% of one core while idle (%d ticks of 1/%d s in 5 s)\n", name, 100 * t / (5 * hz), t, hz }'
}

idle_ticks() {   # PID: its processor ticks over five idle seconds
  local before after
  before=$(cpu_ticks "$1")
  sleep 5
  after=$(cpu_ticks "$1")
  echo $((after - before))
}

# The demo and the viewer are started, found by their window titles and left
# alone for a second before measuring. The viewer is measured twice: with its
# file chooser open at the start, and in its command loop once the first
# crystal (the first name of the list) is open.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$build_dir/tests/window_demo" "$scratch" >/dev/null 2>&1 &
pid=$!
timeout 20 xdotool search --sync --onlyvisible --name "^QUANVEX window demo$" >/dev/null
sleep 1
report "window demo" "$(idle_ticks "$pid")"
kill "$pid"; wait "$pid" 2>/dev/null || true

if [ -x "$build_dir/shell/quanvex" ]; then
  cp -r "$root/examples" "$scratch/examples"
  cd "$scratch/examples"
  "$build_dir/shell/quanvex" --scale 1 >/dev/null 2>&1 &
  pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name "^QUANVEX$" | head -1)
  sleep 1
  report "quanvex, file chooser open" "$(idle_ticks "$pid")"
  xdotool mousemove --window "$window" 90 98 click 1
  sleep 3
  report "quanvex, command loop waiting for a click" "$(idle_ticks "$pid")"
  kill "$pid"; wait "$pid" 2>/dev/null || true
fi
