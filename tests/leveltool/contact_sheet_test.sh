#!/bin/sh
# The contact-sheet tool on the tutorial's pack, whose 5 x 5 boards are far
# narrower than their labels: every tile of the sheet must be at least as
# wide as its widest label, or neighbouring labels run into each other.
# Skipped (77) without ImageMagick or python3.
set -eu
tool="$1"
pack="$2"
for needed in python3 montage convert identify; do
  command -v "$needed" >/dev/null 2>&1 || { echo "no $needed: skipped"; exit 77; }
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
python3 "$tool" "$out" "$pack" >/dev/null
sheet="$out/$(basename "$pack").png"
# The sheet has four tiles a row, each with 12 px of border on both sides.
width=$(identify -format %w "$sheet")
tile=$((width / 4 - 24))
widest=0
for file in "$pack"/*.txt; do
  name=$(sed -n 's/^name: *//p' "$file" | head -n 1)
  columns=$(grep -E '^[#.]+$' "$file" | head -n 1 | tr -d '\n' | wc -c)
  rows=$(grep -cE '^[#.]+$' "$file")
  label="$(basename "$file" | cut -c1-2) $name (${columns}x$rows)"
  w=$(convert -pointsize 14 "label:$label" -format %w info:)
  [ "$w" -gt "$widest" ] && widest=$w
done
if [ "$tile" -lt "$widest" ]; then
  echo "tiles of $tile px under labels of up to $widest px: the labels overlap"
  exit 1
fi
echo "tiles of $tile px, labels of up to $widest px"
