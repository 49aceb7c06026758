#!/bin/sh
# Draws the drop dialog's "Component Associations" header icon (two linked
# rings) with ImageMagick. Run from this folder.
set -e
convert -size 16x16 xc:none -fill '#2f5f9f' -draw 'circle 5,8 5,4' -draw 'circle 11,8 11,4' \
    -fill white -draw 'line 5,8 11,8' Association.gif
