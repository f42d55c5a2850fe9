#!/usr/bin/env bash
# Makes the Debian package from the build, as ./build.sh deb does, into a folder of the tests'.
#   package_build.sh BUILD-FOLDER OUTPUT-FOLDER
set -euo pipefail
source "$(dirname "$0")/lib.sh"
build=$1 output=$2
need cpack dpkg-deb dpkg-shlibdeps
rm -rf "$output"
cpack --config "$build/CPackConfig.cmake" -B "$output" >"$build/package_build.log" 2>&1 ||
  fail "cpack failed: $(tail -5 "$build/package_build.log")"
ls "$output"/veltor_*.deb >/dev/null || fail "cpack made no .deb"
