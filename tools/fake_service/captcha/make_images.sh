#!/bin/sh
# Draws the stand-in's click-captcha pictures once; the PNGs are committed and
# compiled into the stand-in (see ../CMakeLists.txt). Needs ImageMagick and the
# Noto Sans CJK fonts. Run from anywhere:  tools/fake_service/captcha/make_images.sh
#
# master.png (300 x 220): five characters scattered over a soft landscape; the
# user clicks three of them in the order the thumb names.
# thumb.png (120 x 40): the three characters to click, in order.
set -eu
cd "$(dirname "$0")"
FONT=Noto-Sans-CJK-SC-Bold

# Background: a sky-to-meadow gradient, two hills and a sun, slightly blurred.
convert -size 300x220 gradient:'#cfe8ff'-'#fdf3dc' \
  -fill '#ffe7a3' -draw 'circle 246,44 246,72' \
  -fill '#b9dfc4' -draw 'ellipse 70,235 170,85 0,360' \
  -fill '#9fd2b0' -draw 'ellipse 250,245 150,80 0,360' \
  -fill '#ffffffb0' -draw 'ellipse 80,50 42,14 0,360' -draw 'ellipse 112,42 30,12 0,360' \
  -blur 0x1.2 bg.tmp.png

# Characters: text, colour, centre x, centre y, rotation (degrees).
glyph() {
  convert -background none -fill "$2" -stroke '#ffffff' -strokewidth 1.5 -font "$FONT" \
    -pointsize 40 label:"$1" -rotate "$5" "g$6.tmp.png"
  convert bg.tmp.png "g$6.tmp.png" -gravity center -geometry "+$(($3 - 150))+$(($4 - 110))" \
    -composite bg.tmp.png
}
glyph 云 '#2f6fd6'  64  70 -14 1
glyph 测 '#d9534f' 238 150  12 2
glyph 量 '#7b4cc2' 150 118  -6 3
glyph 电 '#e08a1e' 210  58  18 4
glyph 表 '#1f9a7a'  88 168  -20 5
convert bg.tmp.png -depth 8 -strip -define png:compression-level=9 master.png

# Thumb: the three targets, in click order.
convert -size 120x40 xc:'#f4f6fa' -font "$FONT" -pointsize 24 -gravity center \
  -fill '#2f6fd6' -annotate -36+0 云 \
  -fill '#d9534f' -annotate +0+0 测 \
  -fill '#7b4cc2' -annotate +36+0 量 \
  -depth 8 -strip -define png:compression-level=9 thumb.png
rm -f ./*.tmp.png
