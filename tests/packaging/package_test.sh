#!/usr/bin/env bash
# The Debian package: its name and control fields, its dependencies as dpkg-shlibdeps found them
# (SDL2 among them), its files all under /usr with the copyright file (MIT for the program, their
# own terms for the card fonts) and the changelog, and, unpacked into a temporary folder, a
# program that runs as the build's does, its window included.
#   package_test.sh PACKAGE-FOLDER VELTOR-BINARY MODULE-FOLDER
set -euo pipefail
here=$(dirname "$(realpath "$0")")
source "$here/lib.sh"
built=$(realpath "$2") moduleFolder=$3
need dpkg-deb dpkg-parsechangelog
make_scratch
packages=("$1"/veltor_*.deb)
if [ ${#packages[@]} -ne 1 ] || [ ! -f "${packages[0]}" ]; then fail "not one package in $1"; fi
deb=${packages[0]}

version=$("$built" --version | sed -n '1s/^veltor //p')
architecture=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "veltor_${version}_$architecture.deb" ] ||
  fail "the package is $(basename "$deb"), not veltor_${version}_$architecture.deb"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = veltor ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version '$(field Version)' is not the program's $version"
[ "$(field Architecture)" = "$architecture" ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = math ] || fail "Section is '$(field Section)'"
[ "$(field Priority)" = optional ] || fail "Priority is '$(field Priority)'"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^@\>]+\>$ ]] || fail "Maintainer is '$(field Maintainer)'"
description=$(field Description)
[ "$(wc -l <<<"$description")" -ge 3 ] || fail "the description has no long part"
[ "$(awk '{ if (length > 80) print }' <<<"$description")" = "" ] || fail "description lines over 80"

# Computed from the binaries: every library the program and its window link, with a version.
depends=$(field Depends)
IFS=',' read -ra entries <<<"$depends"
for library in libc6 libstdc++6 libpng16-16 libsdl2-2.0-0; do
  found=
  for entry in "${entries[@]}"; do [[ ${entry# } == "$library (>= "*")" ]] && found=1; done
  [ -n "$found" ] || fail "Depends lacks $library with its version: $depends"
done

dpkg-deb -x "$deb" "$scratch/root"
outside=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -v -e '^\./usr/' -e '^\./$' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
doc=$scratch/root/usr/share/doc/veltor
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$doc/copyright" || fail "no machine-readable copyright file"
# The program is under the MIT licence, its text in the file; the card fonts keep their own terms.
awk -v RS= '/^Files: \*\n/ && /\nLicense: MIT$/' "$doc/copyright" | grep -q . ||
  fail "the copyright file does not put Files: * under License: MIT"
awk -v RS= '/^License: MIT\n/ && /Permission is hereby granted/' "$doc/copyright" | grep -q . ||
  fail "the copyright file lacks the MIT licence's text"
awk -v RS= '/^Files: src\/pc\/card_fonts.cpp\n/ && /Bolkhovityanov/' "$doc/copyright" |
  grep -q . || fail "the copyright file lacks the card fonts' terms"
[ "$(dpkg-parsechangelog -l "$doc/changelog.gz" -S Version 2>/dev/null)" = "$version" ] ||
  fail "the changelog's version is not $version"
[ -f "$scratch/root/usr/share/man/man1/veltor.1.gz" ] || fail "no manual page"
[ -f "$scratch/root/usr/share/applications/veltor.desktop" ] || fail "no desktop entry"
[ -f "$scratch/root/usr/share/icons/hicolor/48x48/apps/veltor.png" ] || fail "no icon"
[ -f "$scratch/root/usr/share/bash-completion/completions/veltor" ] || fail "no completion"

"$here/run_installed.sh" "$scratch/root/usr/bin/veltor" "$built" \
  "$scratch/root/usr/$moduleFolder/veltor-window.so"
