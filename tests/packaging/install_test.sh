#!/usr/bin/env bash
# cmake --install into a temporary prefix: every file in its place, and the installed tree, moved
# elsewhere as a whole, runs from another folder as the build's binary does, its window included.
#   install_test.sh BUILD-FOLDER SOURCE-FOLDER MODULE-FOLDER
# MODULE-FOLDER is where the window module goes, relative to the prefix.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
source "$here/lib.sh"
build=$(realpath "$1") source=$(realpath "$2") moduleFolder=$3
make_scratch

cmake --install "$build" --prefix "$scratch/prefix" >"$scratch/install.txt" ||
  fail "cmake --install failed: $(tail -3 "$scratch/install.txt")"
prefix=$scratch/prefix
[ -x "$prefix/bin/veltor" ] || fail "no bin/veltor"
[ -f "$prefix/$moduleFolder/veltor-window.so" ] || fail "no $moduleFolder/veltor-window.so"
gzip -dc "$prefix/share/man/man1/veltor.1.gz" | cmp -s - "$build/veltor.1" ||
  fail "share/man/man1/veltor.1.gz is not the manual page"
cmp -s "$prefix/share/applications/veltor.desktop" "$source/packaging/veltor.desktop" ||
  fail "no share/applications/veltor.desktop"
cmp -s "$prefix/share/bash-completion/completions/veltor" "$source/packaging/veltor.bash" ||
  fail "no share/bash-completion/completions/veltor"
cmp -s "$prefix/share/doc/veltor/README.md" "$source/README.md" || fail "no share/doc/veltor/README.md"
icons=0
for icon in "$prefix"/share/icons/hicolor/*/apps/veltor.png; do
  size=$(basename "$(dirname "$(dirname "$icon")")")
  # The width and height in the PNG header, 16 bytes in.
  read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$icon")
  actual="$(((w0 << 24) | (w1 << 16) | (w2 << 8) | w3))x$(((h0 << 24) | (h1 << 16) | (h2 << 8) | h3))"
  [ "$actual" = "$size" ] || fail "the icon in $size is $actual"
  icons=$((icons + 1))
done
[ "$icons" -ge 6 ] || fail "the icon comes in only $icons sizes"

mv "$prefix" "$scratch/moved"
"$here/run_installed.sh" "$scratch/moved/bin/veltor" "$build/veltor" \
  "$scratch/moved/$moduleFolder/veltor-window.so"
