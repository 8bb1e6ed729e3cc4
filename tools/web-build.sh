#!/usr/bin/env bash
# Builds the web version into build-web/ (index.html, tressrun.js, tressrun.wasm, tressrun.data,
# the app manifest, its icons and the service worker that keeps them for offline play): Debian's
# Emscripten, Bullet compiled to WebAssembly from Debian's own source package, the game with
# emcmake and the assets packed into the page's data. A second run rebuilds only what changed.
# Intermediate files live in build/web/.
#   tools/web-build.sh            build
#   tools/web-build.sh --serve    build, then serve build-web/ to the local network on port 8080
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
work=$root/build/web
out=$root/build-web
jobs=$(nproc)

# Debian's Emscripten needs its shared node modules (acorn) on node's path.
export NODE_PATH=/usr/share/nodejs

install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "web-build: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo_cmd=(sudo)
  fi
  echo "web-build: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

install_packages emscripten cmake ninja-build dpkg-dev xz-utils python3 g++ \
  libglm-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core

# Header-only libraries come from Debian's packages; only these directories are put on the
# WebAssembly include path, never /usr/include itself (its C library is the desktop's).
mkdir -p "$work/include"
for dir in glm nlohmann stb; do
  ln -sfn "/usr/include/$dir" "$work/include/$dir"
done

# Bullet's source, from Debian's package of the very version the desktop links, out of the
# archive this system installs it from. apt reads a sources list and keeps its index in a
# temporary directory, so the system's own apt configuration and state are untouched.
bullet_src=$work/bullet-src
if [ ! -f "$bullet_src/src/btBulletDynamicsCommon.h" ]; then
  version=$(dpkg-query -W -f='${source:Version}' libbullet-dev 2>/dev/null || true)
  # "500 URI SUITE/COMPONENT ARCH Packages" for the archive that has the package.
  read -r archive suite component < <(apt-cache policy libbullet-dev |
    awk '$2 ~ /^(https?|file):/ && $3 ~ /\// { split($3, s, "/"); print $2, s[1], s[2]; exit }') || true
  if [ -z "${archive:-}" ]; then
    echo "web-build: no apt archive offers libbullet-dev; run apt-get update first" >&2
    exit 1
  fi
  apt_dir=$(mktemp -d)
  trap 'rm -rf "$apt_dir"' EXIT
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d" \
    "$apt_dir/source"
  echo "deb-src $archive $suite $component" >"$apt_dir/sources.list"
  apt_options=(-qq -o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d" -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=$(id -un)")
  echo "web-build: fetching Bullet's source package${version:+ $version}"
  apt-get "${apt_options[@]}" update
  (cd "$apt_dir/source" && apt-get "${apt_options[@]}" source "bullet${version:+=$version}" >/dev/null)
  rm -rf "$bullet_src"
  mkdir -p "$work"
  mv "$(find "$apt_dir/source" -mindepth 1 -maxdepth 1 -type d -name 'bullet-*' | head -1)" "$bullet_src"
fi

# The three libraries the game uses, single precision as Debian's default build.
bullet_build=$work/bullet
if [ ! -f "$bullet_build/src/BulletDynamics/libBulletDynamics.a" ]; then
  echo "web-build: building Bullet for WebAssembly"
  emcmake cmake -S "$bullet_src" -B "$bullet_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DUSE_DOUBLE_PRECISION=OFF -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_PYBULLET=OFF -DUSE_GLUT=OFF -DINSTALL_LIBS=OFF >/dev/null
  cmake --build "$bullet_build" -j"$jobs" --target LinearMath BulletCollision BulletDynamics
fi

# The game; the link packs assets/ and the UI font into tressrun.data.
game_build=$work/game
if [ ! -f "$game_build/build.ninja" ]; then
  emcmake cmake -S "$root" -B "$game_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTRESSRUN_BUILD_TESTS=OFF -DTRESSRUN_BUILD_BENCH=ON \
    -DTRESSRUN_WEB_INCLUDE="$work/include" -DTRESSRUN_WEB_BULLET_SOURCE="$bullet_src" \
    -DTRESSRUN_WEB_BULLET_BUILD="$bullet_build" >/dev/null
fi
cmake --build "$game_build" -j"$jobs" --target tressrun

# The home-screen icons, drawn by the desktop icon's own tool (built for this machine).
web_src=$root/src/platform/backend/web
icon_tool=$work/make_icon
if [ ! -x "$icon_tool" ] || [ "$root/tools/icon/make_icon.cpp" -nt "$icon_tool" ]; then
  c++ -std=c++20 -O2 "$root/tools/icon/make_icon.cpp" -lstb -o "$icon_tool"
fi

mkdir -p "$out"
cp "$game_build/tressrun.html" "$out/index.html"
for f in tressrun.js tressrun.wasm tressrun.data; do cp "$game_build/$f" "$out/$f"; done
cp "$web_src/manifest.webmanifest" "$out/"
for size in 192 512; do "$icon_tool" "$out/icon-$size.png" $size; done
python3 "$root/tools/web_seal.py" "$out" "$web_src/sw.js"
total=0
for f in tressrun.js tressrun.wasm tressrun.data; do
  size=$(stat -c %s "$out/$f")
  gz=$(gzip -9 -c "$out/$f" | wc -c)
  total=$((total + size))
  printf 'web-build: %-14s %9d bytes, %9d gzipped\n' "$f" "$size" "$gz"
done
awk -v t="$total" 'BEGIN { printf "web-build: total          %9d bytes (%.2f MiB)\n", t, t / 1048576 }'
echo "web-build: wrote $out"

if [ "${1:-}" = "--serve" ]; then
  address=$(hostname -I 2>/dev/null | awk '{print $1}')
  echo "web-build: open http://localhost:8080/ here, or http://${address:-<this machine>}:8080/ on a phone on the same network"
  exec python3 -m http.server 8080 --directory "$out"
fi
