#!/usr/bin/env bash
# Sets up, builds and runs VELTOR on Debian 12.
#   ./build.sh run [OPTION]...   install what is missing, build, start the viewer
#   ./build.sh test              install what is missing, build, run every test
#   ./build.sh bench             build and run the benchmarks
#   ./build.sh pictures          remake the pictures in docs/
#   ./build.sh deb               build the Debian package build-release/veltor_VERSION_ARCH.deb
#   ./build.sh web [--build-only] build the web page into build-web/site/ and serve it on
#                                http://127.0.0.1:8000/ until Ctrl-C
set -euo pipefail
cd "$(dirname "$0")"

# What building needs, and what the tests need besides.
BUILD_PACKAGES=(g++ cmake ninja-build pkg-config libpng-dev zlib1g-dev libsdl2-dev libgif-dev
  libgtest-dev libbenchmark-dev scdoc)
# What making the Debian package needs besides; the tests check the package and what it installs.
PACKAGE_PACKAGES=(dpkg-dev file)
TEST_PACKAGES=(xvfb xauth xdotool x11-xkb-utils imagemagick x11-utils tmux xterm mlterm kitty libsixel-bin
  libsixel-dev procps clang libclang-rt-14-dev "${PACKAGE_PACKAGES[@]}" lintian desktop-file-utils man-db groff-base bash-completion
  python3 librsvg2-bin)
# The web page, and its tests in Chromium.
WEB_PACKAGES=(emscripten cmake ninja-build)
WEB_TEST_PACKAGES=(chromium)

install_missing() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# build DIR [CMAKE_OPTION]... [-- TARGET...]: configures DIR once, then builds the targets named
# (everything without a name).
build() {
  local dir=$1
  shift
  local options=() targets=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    options+=("$1")
    shift
  done
  [ $# -gt 0 ] && shift
  for target in "$@"; do targets+=(--target "$target"); done
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTOR_WERROR=ON \
      "${options[@]}"
  fi
  cmake --build "$dir" "${targets[@]}"
}

# npm, for the browser tests' packages: Debian's, unless a node of its own is installed with its
# npm (installing Debian's npm over that one breaks both).
install_npm() {
  if [ -x /usr/bin/npm ] || command -v npm >/dev/null 2>&1; then return 0; fi
  install_missing npm
}

build_web() {
  install_missing "${WEB_PACKAGES[@]}"
  # emscripten's JavaScript tools find Debian's node modules also through a node not from Debian.
  export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
  if [ ! -f build-web/build.ninja ]; then
    emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel
  fi
  cmake --build build-web
}

# The browser tests: the page in Debian's Chromium, its pictures against the native build's.
web_tests() {
  install_missing "${WEB_TEST_PACKAGES[@]}"
  install_npm
  build_web
  (cd page-tests && { [ node_modules/.package-lock.json -nt package-lock.json ] || npm ci --no-audit --no-fund; } &&
    node --test)
}

# The package, the benchmarks and the first run of the tests: a Release build, optimised across
# files, beside the development build in build/ (which is not, for a quick edit loop).
RELEASE_OPTIONS=(-DCMAKE_BUILD_TYPE=Release)

command=${1:-run}
[ $# -gt 0 ] && shift
case "$command" in
  run)
    install_missing "${BUILD_PACKAGES[@]}"
    # The program and its window module alone; the tests and benchmarks wait for the test command.
    build build -- veltor
    exec ./build/veltor "$@"
    ;;
  test)
    install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    results=$(mktemp)
    trap 'rm -f "$results"' EXIT
    build build-release "${RELEASE_OPTIONS[@]}"
    ctest --test-dir build-release --output-on-failure -j "$(nproc)" | tee -a "$results"
    echo "== The tests again built with clang"
    CXX=clang++ build build-clang
    ctest --test-dir build-clang --output-on-failure -j "$(nproc)" | tee -a "$results"
    echo "== The tests again with AddressSanitizer and UndefinedBehaviorSanitizer"
    build build-sanitize -DVELTOR_SANITIZE=ON -DVELTOR_BENCHMARKS=OFF
    ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)" -E '^Soak\.' |
      tee -a "$results"
    echo "== Fuzzing each target for ${VELTOR_FUZZ_SECONDS:-60} seconds"
    CXX=clang++ build build-fuzz -DVELTOR_FUZZ=ON -DVELTOR_TESTS=OFF -DVELTOR_BENCHMARKS=OFF
    scripts/run_fuzzers.sh build-fuzz/fuzz "${VELTOR_FUZZ_SECONDS:-60}"
    echo "== The web page in Chromium"
    # Its pictures are held against the program's own, the one the first suite tested.
    VELTOR_BINARY=$PWD/build-release/veltor web_tests | tee -a "$results"
    # Every run passed whole (a failure has stopped the script): the tests of all, in one line.
    passed=$(grep -oE 'tests failed out of [0-9]+|^# pass [0-9]+' "$results" |
      awk '{n += $NF} END {print n}')
    echo "tests: $passed passed, 0 failed"
    ;;
  bench)
    install_missing "${BUILD_PACKAGES[@]}"
    build build-release "${RELEASE_OPTIONS[@]}" -- veltor_bench veltor_plain_bench
    ./build-release/bench/veltor_bench "$@"
    ./build-release/bench/veltor_plain_bench "$@"
    ;;
  pictures)
    install_missing "${BUILD_PACKAGES[@]}"
    build build -- veltor
    scripts/make_pictures.sh build/veltor docs
    ;;
  deb)
    install_missing "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
    build build-release "${RELEASE_OPTIONS[@]}"
    cpack --config build-release/CPackConfig.cmake -B build-release
    ;;

  web)
    build_web
    [ "${1:-}" = "--build-only" ] && exit 0
    exec node page-tests/serve.mjs build-web/site 8000
    ;;
  *)
    echo "usage: ./build.sh run|test|bench|pictures|deb|web [--build-only]" >&2
    exit 2
    ;;
esac
