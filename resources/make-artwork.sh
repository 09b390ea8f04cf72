#!/usr/bin/env bash
# Regenerates the program's pictures in this folder from scratch.
# Needs ImageMagick 6 (convert) and the DejaVu fonts. The random textures use
# fixed seeds, so a rerun gives the same pictures.
#
#   background.jpg   600 x 602  light grey paper texture behind all windows
#   placeholder.jpg 1710 x 1710 shown in an empty slot and printed in its place
#   icon.png          32 x 32   window icon (disc with its sleeve)
#   icon-256.png     256 x 256  the same design for the desktop entry
#   icon-N.png        N x N     the desktop entry's icon at 16, 22, 24, 48, 64 and 128
#   weblink.gif       20 x 20   globe for the web-site link
#   logo.jpg         120 x 59   product logo for the About window
set -euo pipefail

out=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# One core is enough and leaves the other to the rest of the machine.
export MAGICK_THREAD_LIMIT=1

font=DejaVu-Sans
fontBold=DejaVu-Sans-Bold
blue='#1f5a96'
navy='#102a4a'
orange='#f0a23b'

# Iridescent compact disc on a transparent 512 x 512 canvas.
# $1 = output, $2 $3 = centre, $4 = radius, $5 = outline width.
disc() {
    local o=$1 cx=$2 cy=$3 r=$4 w=$5
    local hub=$((r * 36 / 100)) hole=$((r * 15 / 100))
    convert -size 512x512 xc:white \
        -channel R -fx "q=atan2(j-$cy,i-$cx); 0.79+0.12*cos(2*q+0.6)+0.08*cos(3*q)" \
        -channel G -fx "q=atan2(j-$cy,i-$cx); 0.80+0.12*cos(2*q+0.6)+0.08*cos(3*q+2.1)" \
        -channel B -fx "q=atan2(j-$cy,i-$cx); 0.85+0.12*cos(2*q+0.6)+0.08*cos(3*q+4.2)" +channel \
        -fill 'rgba(236,240,245,0.9)' -draw "circle $cx,$cy $((cx + hub)),$cy" \
        -fill none -stroke 'rgba(120,130,140,0.9)' -strokewidth $((w / 2 + 1)) \
        -draw "circle $cx,$cy $((cx + hub)),$cy" \
        -stroke '#46515c' -strokewidth "$w" \
        -draw "circle $cx,$cy $((cx + r - w / 2)),$cy" \
        -draw "circle $cx,$cy $((cx + hole + w / 2)),$cy" \
        \( -size 512x512 xc:black -fill white -draw "circle $cx,$cy $((cx + r)),$cy" \
        -fill black -draw "circle $cx,$cy $((cx + hole)),$cy" \) \
        -alpha off -compose copy_opacity -composite "$o"
}

# The icon design at 512 x 512: a blue sleeve with the disc half out of it.
# $1 = output, $2 = line width (thicker for the small icon so it survives).
iconArt() {
    local o=$1 w=$2
    disc disc.png 330 270 176 "$w"
    convert disc.png -alpha extract -blur 0x10 -background black -alpha shape \
        -channel A -evaluate multiply 0.45 +channel shadow.png
    convert -size 512x512 gradient:'#3f86cc'-'#153a66' \
        \( -size 512x512 xc:black -fill white -draw "roundrectangle 20,60 372,412 28,28" \) \
        -alpha off -compose copy_opacity -composite -compose over \
        -fill none -stroke 'rgba(255,255,255,0.35)' -strokewidth "$w" \
        -draw "roundrectangle 44,84 348,388 14,14" \
        -stroke none -fill "$orange" -draw "rectangle 44,318 190,$((318 + w * 2 + 6))" \
        -fill none -stroke "$navy" -strokewidth "$w" \
        -draw "roundrectangle $((20 + w / 2)),$((60 + w / 2)) $((372 - w / 2)),$((412 - w / 2)) 28,28" \
        sleeve.png
    convert -size 512x512 xc:none sleeve.png -composite \
        shadow.png -geometry -8+12 -composite disc.png -composite "$o"
}

# --- background.jpg: calm paper grain, light enough for black text -------------
convert -size 600x602 -seed 5 plasma:grey50-grey50 -colorspace gray -blur 0x10 \
    -auto-level +level 88%,92% \
    \( -size 600x602 xc:gray50 -seed 3 +noise Gaussian -colorspace gray -blur 0x0.5 \
    -auto-level +level 20%,80% \) \
    -compose softlight -composite -depth 8 -quality 92 "$out/background.jpg"

# --- icons ---------------------------------------------------------------------
iconArt icon-fine.png 8
iconArt icon-bold.png 16
convert icon-fine.png -filter Lanczos -resize 256x256 -depth 8 -strip "$out/icon-256.png"
convert icon-bold.png -filter Lanczos -resize 32x32 -depth 8 -strip "$out/icon.png"
# The desktop's icon theme sizes (32 is icon.png, 256 icon-256.png): the bold outline where the
# fine one would blur away.
for size in 16 22 24 48; do
    convert icon-bold.png -filter Lanczos -resize ${size}x$size -depth 8 -strip "$out/icon-$size.png"
done
for size in 64 128; do
    convert icon-fine.png -filter Lanczos -resize ${size}x$size -depth 8 -strip "$out/icon-$size.png"
done

# --- weblink.gif: a small globe -----------------------------------------------
convert -size 160x160 xc:none \
    -fill '#2f78c4' -stroke none -draw "circle 80,80 80,8" \
    -fill none -stroke white -strokewidth 8 -draw "ellipse 80,80 30,72 0,360" \
    -draw "line 8,80 152,80" -draw "line 14,50 146,50" -draw "line 14,110 146,110" \
    -stroke "$navy" -strokewidth 12 -draw "circle 80,80 80,10" \
    -filter Lanczos -resize 20x20 globe.png
# GIF has on/off transparency only: blend the soft edge into the window grey
# and keep the corners transparent so the texture shows around the globe.
convert globe.png -background '#e4e4e4' -flatten globe-flat.png
convert globe.png -alpha extract -threshold 30% globe-mask.png
convert globe-flat.png globe-mask.png -alpha off -compose copy_opacity -composite \
    -strip "$out/weblink.gif"

# --- placeholder.jpg: logo and the hint to click --------------------------------
# The 342 x 342 design drawn five times as large, so that an empty slot prints as sharply as a
# photo (some 360 pixels per inch on a 12 cm cover); the slot shows it scaled down.
placeholderArt() {
    local s=$1 o=$2
    convert -size $((342 * s))x$((342 * s)) gradient:'#fbfcfe'-'#dfe6ee' \
        -fill none -stroke '#9fb2c6' -strokewidth $((3 * s)) \
        -draw "stroke-dasharray $((12 * s)) $((8 * s)) roundrectangle $((9 * s)),$((9 * s)) $((332 * s)),$((332 * s)) $((18 * s)),$((18 * s))" \
        \( icon-big.png -filter Lanczos -resize $((150 * s))x$((150 * s)) \) \
        -geometry +$((96 * s))+$((92 * s)) -compose over -composite \
        -stroke none -gravity north -font "$fontBold" -pointsize $((62 * s)) -fill "$navy" \
        -annotate +0+$((18 * s)) 'Sleevit' \
        -gravity south -font "$fontBold" -pointsize $((26 * s)) -fill '#23313f' \
        -annotate +0+$((54 * s)) 'Click here' \
        -font "$font" -pointsize $((23 * s)) -annotate +0+$((24 * s)) 'to load a picture' \
        -strip -quality 93 "$o"
}
iconArt icon-big.png 10
placeholderArt 5 "$out/placeholder.jpg"

# --- logo.jpg: badge for the About window ----------------------------------------
convert -size 120x59 gradient:'#ffffff'-'#e3e9f0' \
    \( icon-fine.png -filter Lanczos -resize 46x46 \) -geometry +3+6 -compose over -composite \
    -font "$fontBold" -pointsize 17 -fill "$navy" -annotate +51+27 'Sleevit' \
    -fill "$orange" -draw "rectangle 52,32 116,33" \
    -font DejaVu-Sans-Condensed -pointsize 10 -fill '#23313f' -annotate +52+46 'CD covers' \
    -fill none -stroke '#9fb2c6' -strokewidth 1 -draw "rectangle 0,0 119,58" \
    -strip -quality 95 "$out/logo.jpg"
