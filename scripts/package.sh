#!/usr/bin/env bash
# Makes the Debian package of QUANVEX with CPack into dist/, then unpacks it
# and runs the packaged program: its --version, and its build command on a
# packaged example, with a picture and a glTF model from the packaged picture
# module, and its forms command from the packaged space-group module. Checks that the packaged man page renders without warnings.
#   scripts/package.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$root/build/package}
"$root/scripts/setup.sh"
# Installed under /usr, the Python module goes to lib/python3/dist-packages.
"$root/scripts/build.sh" "$build_dir" -DCMAKE_BUILD_TYPE=Release -DQUANVEX_TESTS=OFF -DQUANVEX_BENCHMARKS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr
mkdir -p "$root/dist"
(cd "$build_dir" && cpack -G DEB -B "$root/dist" >/dev/null)
rm -rf "$root/dist/_CPack_Packages"
package=$(ls -t "$root"/dist/quanvex_*.deb | head -1)
echo "Made $package"
dpkg-deb -f "$package" Package Version Architecture Depends

# The package's program runs from the unpacked tree.
check=$(mktemp -d)
trap 'rm -rf "$check"' EXIT
dpkg-deb -x "$package" "$check/root"
program="$check/root/usr/bin/quanvex"
version=$("$program" --version)
expected="quanvex $(sed -n 's/^project(quanvex VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
if [ "$version" != "$expected" ]; then
  echo "The packaged program says \"$version\", not \"$expected\"" >&2
  exit 1
fi
mkdir "$check/work"
counts=$(cd "$check/work" && "$program" build "$check/root/usr/share/quanvex/examples/SHAPE/QUARTZ.IND" \
           --png quartz.png --image quartz.svg --glb quartz.glb)
if [ "$counts" != "18 faces, 18 present, 32 vertices" ] || [ "$(ls "$check/work" | tr '\n' ' ')" != "quartz.glb quartz.png quartz.svg " ]; then
  echo "The packaged program's build gave \"$counts\" and left: $(ls "$check/work")" >&2
  exit 1
fi
# The space-group module: the cube's form {100} in m-3m has its six faces.
faces=$("$program" forms "$check/root/usr/share/quanvex/examples/SHAPE/CUBE.IND" --class m-3m | sed -n 2p | tr -d '\r ')
if [ "$faces" != "6" ]; then
  echo "The packaged program's forms gave \"$faces\" faces, not 6" >&2
  exit 1
fi
# The structure module: urea's file gives its space group and habit.
structureCounts=$("$program" build "$check/root/usr/share/quanvex/examples/urea.cif" --bfdh 5 2>/dev/null)
if [ "$structureCounts" != "22 faces, 14 present, 16 vertices" ]; then
  echo "The packaged program built \"$structureCounts\" from urea.cif" >&2
  exit 1
fi
# The Python module of the package finds the package's modules: urea's habit again.
module=$(ls "$check/root"/usr/lib/python3/dist-packages/quanvex.cpython-*.so)
pythonCounts=$(cd "$check/work" && PYTHONPATH="$(dirname "$module")" /usr/bin/python3 -W ignore -c \
  "import quanvex; print('%d faces, %d present, %d vertices' % quanvex.habit('$check/root/usr/share/quanvex/examples/urea.cif', forms=5).counts)")
if [ "$pythonCounts" != "22 faces, 14 present, 16 vertices" ]; then
  echo "The packaged Python module built \"$pythonCounts\" from urea.cif" >&2
  exit 1
fi
for file in usr/share/man/man1/quanvex.1 usr/lib/python3/dist-packages/quanvex.pyi usr/share/applications/quanvex.desktop \
            usr/share/mime/packages/quanvex.xml usr/share/icons/hicolor/48x48/apps/quanvex.png \
            usr/lib/quanvex/libquanvex_window.so usr/lib/quanvex/libquanvex_pictures.so \
            usr/lib/quanvex/libquanvex_spacegroups.so usr/lib/quanvex/libquanvex_structures.so \
            usr/lib/quanvex/libquanvex_workbench.so usr/share/applications/quanvex-workbench.desktop \
            usr/share/doc/quanvex/copyright; do
  if [ ! -f "$check/root/$file" ]; then
    echo "The package lacks /$file" >&2
    exit 1
  fi
done
warnings=$(MANWIDTH=80 man -l --warnings "$check/root/usr/share/man/man1/quanvex.1" 2>&1 >/dev/null || true)
if [ -n "$warnings" ]; then
  echo "The man page renders with warnings:" >&2
  echo "$warnings" >&2
  exit 1
fi
echo "The packaged quanvex runs: $version; $counts"
