#!/usr/bin/env bash
# Sets everything up, builds QUANVEX and starts the viewer on the bundled
# examples. Without a display it plays a short scripted demo instead and says
# where its pictures went.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build" -DQUANVEX_TESTS=OFF -DQUANVEX_BENCHMARKS=OFF
cd "$root/examples"
mkdir -p PS
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$root/build/shell/quanvex" "$@"
fi
echo "No display found: playing the scripted demo instead."
"$root/build/shell/quanvex" --play demo.play
echo "The demo's pictures are in $root/examples: demo-1-chooser.png ... demo-5-colours.png"
echo "The program is $root/build/shell/quanvex; sudo cmake --install $root/build puts it on the PATH."
