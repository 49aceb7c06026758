#!/bin/sh
# Draws the quick search panel's Search, Save and Clear buttons and their
# disabled forms with ImageMagick. Run from this folder.
set -e
for spec in "gosearch:#2a6f2a" "savesearch:#2a4f8f" "clearsearch:#8f2a2a"; do
    name=${spec%%:*}
    colour=${spec#*:}
    convert -size 32x32 xc:none -fill "$colour" -draw "roundrectangle 2,2 29,29 6,6" \
        -fill white -draw "circle 13,13 13,6" -fill "$colour" -draw "circle 13,13 13,9" \
        -stroke white -strokewidth 3 -draw "line 18,18 26,26" "$name.gif"
    convert "$name.gif" -colorspace Gray -fill '#bbbbbb' -colorize 50% "${name}Disabled.gif"
done
