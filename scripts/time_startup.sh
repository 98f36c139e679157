#!/usr/bin/env bash
# Times the program's start as whole processes: --version, and build of the
# bundled cube and garnet (no outputs), beside /bin/true, in a copy of the
# bundled examples. Given a second program (another build's), times both, so
# that a change to what the program loads can be weighed.
#   scripts/time_startup.sh [BUILD_DIR] [OTHER_PROGRAM]
# Needs hyperfine; run it when the machine is otherwise quiet.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(cd "${1:-$root/build}" && pwd)
programs=("$build_dir/shell/quanvex")
if [ -n "${2:-}" ]; then programs+=("$(realpath "$2")"); fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$root/examples/." "$work/"
cd "$work"

commands=(/bin/true)
for arguments in "--version" "build SHAPE/CUBE.IND" "build SHAPE/GARNET.IND"; do
  for program in "${programs[@]}"; do
    commands+=("$program $arguments")
  done
done
hyperfine -N --warmup 20 --runs 200 --output=null "${commands[@]}"
