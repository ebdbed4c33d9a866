#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, only when some are missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ binutils
    libgtest-dev libgmock-dev
    binutils-mingw-w64-i686 g++-mingw-w64-i686
    can-utils tshark python3-can python3-serial
    libfltk1.3-dev libx11-dev fonts-liberation2
    xvfb icewm xdotool x11-utils imagemagick fontconfig
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
