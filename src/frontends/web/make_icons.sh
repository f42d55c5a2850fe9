#!/usr/bin/env bash
# Makes the web page's icons and its picture for link previews from the program's own picture,
# as packaging/make_icons.sh makes the desktop's: the cross at reset, rendered headless, cut to a
# square around it, its lines thickened and scaled down; the preview is the perspective view.
#   src/frontends/web/make_icons.sh VELTOR-BINARY [FOLDER]   (default: src/frontends/web/icons)
# Needs ImageMagick (the tests' packages).
set -euo pipefail
binary=$1
folder=${2:-$(dirname "$0")/icons}
mkdir -p "$folder"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$binary" --keys='{Enter}' --video-memory=512 --png="$work/reset.png" >/dev/null
crop=300
for size in 192 512; do
  radius=$(awk -v crop=$crop -v size="$size" 'BEGIN { r = crop / size * 0.55; printf "%.1f", r < 1 ? 1 : r }')
  convert "$work/reset.png" -crop ${crop}x${crop}+$((320 - crop / 2))+$((240 - crop / 2)) +repage \
    -morphology Dilate "Disk:$radius" -filter Lanczos -resize "${size}x${size}" -strip \
    -colors 16 "png8:$folder/icon-$size.png"
done
"$binary" --keys='{Enter}P112233' --png="$folder/share.png" >/dev/null
echo "wrote the web icons and the preview picture into $folder"
