#!/usr/bin/env python3
"""Fails when the program names an image file that Images/ does not hold.

Every image the program loads is named by a quoted file name in the sources
(the loaders take the name and look in the images folder), so a scan of the
sources finds them all; a missing file would only show as a blank picture.
"""
import os
import re
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..'))
NAME = re.compile(r'"([A-Za-z0-9_.\- ]+\.(?:gif|png|bmp|ico|jpg|jpeg|xpm))"', re.IGNORECASE)
SOURCES = ('src', 'Common')


def named_images():
    names = {}
    for top in SOURCES:
        for folder, _, files in os.walk(os.path.join(ROOT, top)):
            for f in files:
                if not f.endswith(('.cpp', '.h')):
                    continue
                path = os.path.join(folder, f)
                with open(path, encoding='utf-8', errors='replace') as src:
                    for number, line in enumerate(src, 1):
                        for name in NAME.findall(line):
                            names.setdefault(name, '%s:%d' % (os.path.relpath(path, ROOT), number))
    return names


def main():
    names = named_images()
    images = os.path.join(ROOT, 'Images')
    missing = [(name, where) for name, where in sorted(names.items())
               if not os.path.isfile(os.path.join(images, name)) or os.path.getsize(os.path.join(images, name)) == 0]
    for name, where in missing:
        print('%s: no image file Images/%s' % (where, name))
    # A scan that finds nothing has lost track of the loaders.
    if len(names) < 10:
        print('only %d image names found in the sources' % len(names))
        return 1
    print('%d image names, %d missing' % (len(names), len(missing)))
    return 1 if missing else 0


if __name__ == '__main__':
    sys.exit(main())
