#!/usr/bin/env bash
# Makes the README's pictures with the program itself: scripts/make_pictures.sh BINARY OUTDIR
# (./build.sh pictures runs it with build/veltor and docs).
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 BINARY OUTDIR" >&2
  exit 2
fi
binary=$1
out=$2
mkdir -p "$out"

# A few turns in three planes, then two in the plane of the scene's own XW.
turns='111111222225555577'

picture() {
  local name=${1/,/-}
  shift
  "$binary" "$@" --png="$out/$name" >/dev/null
}

picture flat-reset.png --keys='{Enter}'
picture flat-turned.png --keys="$turns"
picture perspective.png --keys="P$turns"
picture binocular-flat.png --keys="B$turns"
picture binocular-perspective.png --keys="BP$turns"
picture cga.png --keys="$turns" --adapter=cga
picture binocular-cross-eyed.png --keys="BP$turns" --binocular=cross-eyed

# Each built-in object after the same turns, without the axes.
for object in 5-cell tesseract 16-cell 24-cell 120-cell 600-cell duoprism:5,7; do
  picture "object-${object/:/-}.png" --keys="O$turns" --object="$object"
done

# Slices (C) after turns that keep w, so that each solid is seen turned in three-space: the
# tesseract's cube (the tesseract under it hidden by it), the 24-cell's cuboctahedron and the
# cross's seven cubes (those two without the object under them, V); and --depth.
slice='11111112222222'
picture slice-tesseract.png --keys="OC$slice" --object=tesseract
picture slice-24-cell.png --keys="OCV$slice" --object=24-cell
picture slice-cross.png --keys="OCV$slice"
picture depth.png --keys="O$turns" --depth

# The movie's first run: 179 steps about XW from the starting position, at the monitor's pace in
# frames of 2 centiseconds, which web browsers show as long as they say.
run=$(printf '1%.0s' $(seq 179))
"$binary" --keys="$run" --gif="$out/movie-run.gif" >/dev/null

ls -l "$out"
