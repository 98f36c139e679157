#!/bin/sh
# Regenerates the pictures of the README from the bundled examples:
#   docs/make_pictures.sh [PATH-TO-quanvex]     (default: build/shell/quanvex)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
program=${1:-"$here/../build/shell/quanvex"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"   # the construction leaves its scratch files where it runs
"$program" build "$here/../examples/SHAPE/QUARTZ.IND" --clinographic --labels --mode shaded \
    --image "$here/quartz.png" --size 600 --scale-bar >/dev/null
"$program" build "$here/../examples/SHAPE/QUARTZ.IND" --class 32 --stereogram "$here/quartz-stereogram.png" \
    --zones --size 600 >/dev/null
# The paper net as a PNG page: written as PDF, drawn by Ghostscript.
"$program" build "$here/../examples/SHAPE/QUARTZ.IND" --net "$work/quartz-net.pdf" >/dev/null
gs -q -dSAFER -dBATCH -dNOPAUSE -r60 -sDEVICE=png16m -sOutputFile="$here/quartz-net.png" "$work/quartz-net.pdf"
"$program" build "$here/../examples/SHAPE/FLUORITE.IND" --twin-axis 1,1,1 --clinographic --labels --mode colours \
    --image "$here/fluorite-twin.png" --size 600 >/dev/null
# A gold particle on a substrate (Winterbottom): surface energies in J/m^2, roughly.
"$program" wulff --cell 4.078,4.078,4.078,90,90,90 --energy 1,0,0=1.63 --energy 1,1,1=1.28 --energy 1,1,0=1.70 \
    --interface 1,1,1=-0.4 --labels --mode colours --image "$here/gold-on-substrate.png" --size 600 >/dev/null
