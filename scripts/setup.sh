#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then configures and builds into build/:
# everything, or only the targets named (scripts/setup.sh game builds just the game).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev nlohmann-json3-dev
          libfmt-dev libspdlog-dev libcli11-dev libbullet-dev librecast-dev libcurl4-openssl-dev python3
          libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libepoxy-dev libpng-dev libgl1-mesa-dri libegl-mesa0
          fonts-dejavu-core xvfb xauth
          vorbis-tools lame
          clang libclang-rt-14-dev libfuzzer-14-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

build_type=${BUILD_TYPE:-RelWithDebInfo}
cmake -S . -B build -DCMAKE_BUILD_TYPE="$build_type" ${CMAKE_ARGS:-} >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build -j"$(nproc)" "${targets[@]}"
