#!/bin/sh
# Makes docs/workbench.png, the README's picture of the workbench, from the
# program itself: the window with the bundled quartz, labels on, the
# stereogram pane beside it, drawn on Qt's offscreen platform.
#   docs/make_workbench_picture.sh [BUILD-DIR]     (default: build; the tests must be built in it)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-"$here/../build"}" && pwd)
cmake --build "$build" -j2 --target workbench_picture >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"   # the construction leaves its scratch files where it runs
QT_QPA_PLATFORM=offscreen "$build/shell/workbench_picture" "$here/../examples/SHAPE/QUARTZ.IND" "$here/workbench.png"
