#!/usr/bin/env bash
# Makes the program's icon in the hicolor theme's sizes from its own picture: the cross at reset,
# rendered headless on the VGA's 640x480 screen, cut to a square around it and scaled down, its
# lines thickened so that they stay visible at the small sizes.
#   packaging/make_icons.sh VELTOR-BINARY [FOLDER]   (default: packaging/icons)
# Needs ImageMagick (the tests' packages).
set -euo pipefail
binary=$1
folder=${2:-$(dirname "$0")/icons}
sizes=(16 22 24 32 48 64 128 256)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$binary" --keys='{Enter}' --video-memory=512 --png="$work/reset.png" >/dev/null
# The cross spans 240 pixels around the screen's centre (320, 240).
crop=300
for size in "${sizes[@]}"; do
  radius=$(awk -v crop=$crop -v size="$size" 'BEGIN { r = crop / size * 0.55; printf "%.1f", r < 1 ? 1 : r }')
  mkdir -p "$folder/hicolor/${size}x${size}/apps"
  convert "$work/reset.png" -crop ${crop}x${crop}+$((320 - crop / 2))+$((240 - crop / 2)) +repage \
    -morphology Dilate "Disk:$radius" -filter Lanczos -resize "${size}x${size}" -strip \
    "png:$folder/hicolor/${size}x${size}/apps/veltor.png"
done
echo "wrote ${#sizes[@]} icons into $folder/hicolor"
