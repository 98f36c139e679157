#!/usr/bin/env bash
# Installs every Debian package QUANVEX needs to build, run and test.
# Run as root on Debian 12; does nothing when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  ghostscript xvfb xauth xdotool openbox
  console-data console-setup-linux
  clang libclang-rt-14-dev
  libcli11-dev libsymspg-dev nlohmann-json3-dev
  libcairo2-dev libtinygltf-dev libqhull-dev
  gemmi-dev tao-pegtl-dev libstb-dev
  admesh assimp-utils librsvg2-bin
  dpkg-dev file man-db groff-base
  pybind11-dev python3-dev python3-numpy python3-pytest python3-dask python3-distributed python3-scipy
  python3-spglib python3-pil python3-ase python3-gemmi python3-pymatgen
  hyperfine
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
