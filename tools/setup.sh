#!/usr/bin/env bash
# Installs the Debian packages the build, the games and the tests need, when any is missing.
# As root it runs apt-get; otherwise it prints the command to run and stops.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config git clang libclang-rt-14-dev
  libsdl2-dev libsdl2-ttf-dev libfreetype-dev zlib1g-dev libflac-dev libglm-dev libbz2-dev
  liballegro5-dev liballegro-image5-dev liballegro-ttf5-dev liballegro-audio5-dev liballegro-acodec5-dev
  libvorbis-dev libx11-dev
  libgl1-mesa-dev libgl1-mesa-dri
  libgtest-dev libgmock-dev libbenchmark-dev libstb-dev
  xvfb xauth fonts-dejavu-core fonts-freefont-ttf locales
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with:  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
