#!/usr/bin/env python3
"""Fails when a window that shows rows could be without the held-input rule.

A click or key given to a list, tree or grid while the window waits is held
and goes, once the work is over, to the row it was given to as the user saw
it (Common/DialogCommon/HeldInput.h). The rule lives in two shared places,
which no window has to join: the program's list control registers its rows
for every list made of it, and the held input reads the toolkit's own kinds
(ToolkitRows in Common/DialogCommon/HeldRows.cpp). So:

- every list, tree or grid the program makes (a `new` of the class, or a
  class derived from it) is of a kind one of them names;
- only the list control registers rows: a window that does it itself is a
  rule joined per window, which the next window would forget.

It prints each member and where it gets the rule.
"""
import os
import re
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..'))
SOURCES = ('src', 'Common')
LIST_CONTROL = 'CKvListCtrl'
LIST_CONTROL_SOURCE = 'src/lists/ui/CKvListCtrl.cpp'
TOOLKIT_READER = 'Common/DialogCommon/HeldRows.cpp'
# Every class of the toolkit that shows rows, a grid or items the user picks
# (a drop-down's keys pick its entries, a notebook's tabs its pages).
ROW_KINDS = ('wxNotebook', 'wxListCtrl', 'wxListView', 'wxGenericListCtrl', 'wxTreeCtrl', 'wxGenericTreeCtrl', 'wxTreeListCtrl',
             'wxListBox', 'wxCheckListBox', 'wxRearrangeList', 'wxEditableListBox', 'wxVListBox', 'wxHtmlListBox',
             'wxSimpleHtmlListBox', 'wxGrid', 'wxDataViewCtrl', 'wxDataViewListCtrl', 'wxDataViewTreeCtrl',
             'wxGenericDirCtrl', 'wxFileCtrl', 'wxChoice', 'wxComboBox', 'wxBitmapComboBox')
# A class the toolkit derives from another it names: it gets that one's rule.
TOOLKIT_BASES = {'wxCheckListBox': 'wxListBox', 'wxRearrangeList': 'wxCheckListBox', 'wxListView': 'wxListCtrl',
                 'wxComboBox': 'wxChoice', 'wxBitmapComboBox': 'wxComboBox'}


def sources():
    for top in SOURCES:
        for folder, _, files in os.walk(os.path.join(ROOT, top)):
            for f in sorted(files):
                if f.endswith(('.cpp', '.h')):
                    path = os.path.join(folder, f)
                    with open(path, encoding='utf-8', errors='replace') as src:
                        yield os.path.relpath(path, ROOT), src.read()


def strip_comments(text):
    text = re.sub(r'/\*.*?\*/', '', text, flags=re.S)
    return re.sub(r'//[^\n]*', '', text)


def toolkit_kinds_read():
    with open(os.path.join(ROOT, TOOLKIT_READER), encoding='utf-8') as src:
        return set(re.findall(r'dynamic_cast<(wx\w+)\*>', strip_comments(src.read())))


def main():
    texts = {path: strip_comments(text) for path, text in sources()}
    read = toolkit_kinds_read()

    def rule_of(kind):
        while kind not in read and kind in TOOLKIT_BASES:
            kind = TOOLKIT_BASES[kind]
        return kind if kind in read else None

    # Classes of the program derived from a row kind or from the list control.
    derived = {}
    for path, text in texts.items():
        for name, base in re.findall(r'class\s+(\w+)\s*(?:final\s*)?:\s*(?:public|protected|private)\s+(\w+)', text):
            if base in ROW_KINDS or base == LIST_CONTROL:
                derived[name] = (base, path)

    failures = []
    members = []
    kinds = '|'.join(ROW_KINDS + (LIST_CONTROL,) + tuple(derived))
    made = re.compile(r'\bnew\s+(%s)\s*[({]' % kinds)
    for path, text in sorted(texts.items()):
        for match in made.finditer(text):
            kind = match.group(1)
            line = text.count('\n', 0, match.start()) + 1
            members.append((path, line, kind))
    # The classes themselves, for one made where the scan above does not see
    # it (a factory of another spelling).
    for name, (base, path) in sorted(derived.items()):
        members.append((path, 0, name))

    def where(kind):
        if kind == LIST_CONTROL or derived.get(kind, (None,))[0] == LIST_CONTROL:
            return 'the list control (%s)' % LIST_CONTROL_SOURCE
        base = derived[kind][0] if kind in derived else kind
        toolkit = rule_of(base)
        return 'the held input, as a %s (%s)' % (toolkit, TOOLKIT_READER) if toolkit else None

    for path, line, kind in members:
        rule = where(kind)
        at = '%s:%d' % (path, line) if line else path
        if rule is None:
            failures.append('%s: a %s is of no kind the held input or the list control names rows of' % (at, kind))
        else:
            print('%s: %s gets the rule from %s' % (at, kind, rule))

    # The list control is the only window that registers its rows.
    for path, text in sorted(texts.items()):
        if path in (LIST_CONTROL_SOURCE, 'Common/DialogCommon/HeldInput.cpp', 'Common/DialogCommon/HeldInput.h'):
            continue
        for match in re.finditer(r'\bCHeldInput\s*::\s*SetRows\s*\(|\b(?:SetClickTarget|SetRowKeys)\s*\(', text):
            line = text.count('\n', 0, match.start()) + 1
            failures.append('%s:%d: a window registers its own rows; the shared list control or the held '
                            'input\'s reading of the toolkit\'s kinds gives every window the rule' % (path, line))

    # A scan that finds no member has lost track of the controls.
    if len(members) < 10:
        failures.append('only %d lists, trees and grids found in the sources' % len(members))
    for failure in failures:
        print(failure)
    print('%d lists, trees and grids, %d failures' % (len(members), len(failures)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
