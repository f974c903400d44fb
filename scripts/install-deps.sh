#!/usr/bin/env bash
# Installs the Debian packages the build, the tools and the tests need,
# only those that are missing. Runs as root or through sudo.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang pkg-config
  libsdl2-dev libx11-dev libepoxy-dev libstb-dev libpugixml-dev zlib1g-dev libminizip-dev
  liblzo2-dev libboost-dev libopenal-dev libvorbis-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  x11-xserver-utils
  libfreetype-dev fonts-dejavu-core librsvg2-bin
  xvfb xdotool imagemagick openbox wmctrl i3-wm xfwm4 x11-utils weston libclang-rt-14-dev ccache
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
