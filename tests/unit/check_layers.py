#!/usr/bin/env python3
"""Fails when an include runs up a layer or a folder includes one that includes it back.

Layers, bottom to top, as the build links them; a file may include its own folder
and anything below it.
"""
import os
import re
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..'))

RANKS = [
    ('tracelog', 0), ('platform', 1), ('webservice', 2),
    ('Common/pch.h', 3), ('Common/Base', 3), ('Common/Log', 4), ('Common/Text', 5),
    ('Common/Files', 6), ('Common/Graphics', 6), ('Common/Prefs', 7),
    ('Common/RefData', 8), ('Common/Db', 9), ('Common/Session', 10),
    ('Common/DialogCommon', 12), ('src/Dialogs', 12),
]


def rank(path):
    for prefix, r in RANKS:
        if path == prefix or path.startswith(prefix + '/'):
            return r
    if path.startswith('src/'):
        parts = path.split('/')
        if 'ui' in parts[:-1]:
            return 12
        if len(parts) == 2:
            return 13 if path.endswith('.cpp') else 11  # the program's main, shared headers
        return 11
    return None


def folder(path):
    return os.path.dirname(path)


def main():
    errors = []
    edges = {}
    for top in ('tracelog', 'platform', 'webservice', 'Common', 'src'):
        for dirpath, _, names in os.walk(os.path.join(ROOT, top)):
            for name in names:
                if not name.endswith(('.h', '.cpp', '.c')):
                    continue
                full = os.path.join(dirpath, name)
                rel = os.path.relpath(full, ROOT)
                with open(full, encoding='utf-8', errors='replace') as f:
                    text = f.read()
                for inc in re.findall(r'#include "([^"]+)"', text):
                    if not os.path.exists(os.path.join(ROOT, inc)):
                        continue
                    a, b = rank(rel), rank(inc)
                    if a is None or b is None:
                        continue
                    if b > a:
                        errors.append(f'{rel} includes {inc}, a layer above it')
                    fa, fb = folder(rel), folder(inc)
                    if fa != fb:
                        edges.setdefault(fa, set()).add(fb)
    for a, targets in edges.items():
        for b in targets:
            if a in edges.get(b, set()) and a < b:
                errors.append(f'{a} and {b} include each other')
    for e in sorted(errors):
        print(e)
    print(f'{len(errors)} layering errors')
    return 1 if errors else 0


if __name__ == '__main__':
    sys.exit(main())
