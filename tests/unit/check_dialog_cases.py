#!/usr/bin/env python3
"""Fails when a dialog the program makes is missing from the windowed tests.

Every dialog is fitted to the screen's work area as it shows, and the
windowed tests that hold it (the fit on the smallest screen, the first open
in a fresh program, Escape and Enter, the names a screen reader hears) walk
one list of every dialog: kDialogs in tests/gui/src/shell/ui/DialogCases.h.
So:

- every dialog class of the program (derived from a dialog of the toolkit)
  that the program makes is made in that list, or by the fit test itself;
- every dialog of the toolkit's own that the program makes is made in that
  list, or is one of the kinds below, each shown by the test named.

It prints each member and where it is shown.
"""
import os
import re
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..'))
SOURCES = ('src', 'Common')
CASES = 'tests/gui/src/shell/ui/DialogCases.h'
FIT_TEST = 'tests/gui/src/shell/ui/DialogFitGuiTest.cpp'
# The toolkit's dialogs the program makes outside the list, and the test
# that shows each as the program does.
TOOLKIT_SHOWN = {
    'wxTextEntryDialog': FIT_TEST + ' (EveryTextPromptShowsWholeAndAnswersItsKeys)',
    'wxGenericMessageDialog': FIT_TEST + ' (EveryBoxShowsItsTitleWhole)',
    'wxProgressDialog': FIT_TEST + ' (EveryProgressBoxShowsWholeAndCancelsOnEscape)',
    'wxDialog': 'tests/gui/src/shell/ui/RenderWaitGuiTest.cpp (the wait\'s window)',
    # Laid out by GTK itself, which fits them to the screen.
    'wxFileDialog': 'GTK\'s own file chooser',
    'wxDirDialog': 'GTK\'s own folder chooser',
    'wxMessageDialog': 'GTK\'s own message box',
}
# Calls that make a toolkit dialog of their own.
TOOLKIT_CALLS = {'wxGetTextFromUser': 'wxTextEntryDialog', 'wxGetPasswordFromUser': 'wxPasswordEntryDialog',
                 'wxMessageBox': 'wxMessageDialog', 'wxGetSingleChoice': 'wxSingleChoiceDialog',
                 'wxGetSingleChoiceIndex': 'wxSingleChoiceDialog', 'wxGetMultipleChoices': 'wxMultiChoiceDialog',
                 'wxGetNumberFromUser': 'wxNumberEntryDialog', 'wxDirSelector': 'wxDirDialog',
                 'wxFileSelector': 'wxFileDialog', 'wxGetColourFromUser': 'wxColourDialog',
                 'wxGetFontFromUser': 'wxFontDialog'}
TOOLKIT_DIALOG = re.compile(r'^wx\w*(?:Dialog|Wizard)$')


def read(path):
    with open(os.path.join(ROOT, path), encoding='utf-8', errors='replace') as src:
        return strip_comments(src.read())


def sources():
    for top in SOURCES:
        for folder, _, files in os.walk(os.path.join(ROOT, top)):
            for f in sorted(files):
                if f.endswith(('.cpp', '.h')):
                    path = os.path.relpath(os.path.join(folder, f), ROOT)
                    yield path, read(path)


def strip_comments(text):
    text = re.sub(r'/\*.*?\*/', '', text, flags=re.S)
    text = re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)
    return re.sub(r'//[^\n]*', '', text)


def made(text, kinds):
    """(kind, offset) of each `new kind(`, `make_unique<kind>(` or `kind name(`."""
    names = '|'.join(sorted(kinds, key=len, reverse=True))
    pattern = re.compile(r'(?:\bnew\s+(%s)\s*[({]|make_unique<\s*(%s)\s*>|^\s*(?:const\s+)?(%s)\s+\w+\s*[({])'
                         % (names, names, names), re.M)
    for match in pattern.finditer(text):
        yield next(g for g in match.groups() if g), match.start()


def main():
    texts = dict(sources())
    bases = {}
    for path, text in texts.items():
        for name, base in re.findall(r'class\s+(\w+)\s*(?:final\s*)?:\s*(?:public|protected|private)\s+(\w+)', text):
            bases[name] = (base, path)

    def toolkit_root(kind):
        while kind in bases:
            kind = bases[kind][0]
        return kind if TOOLKIT_DIALOG.match(kind) else None

    own = {name for name in bases if toolkit_root(name)}
    derived_from = {bases[name][0] for name in own}

    # What the program makes: its own dialogs, and the toolkit's.
    members = {}
    toolkit_kinds = set(re.findall(r'\bwx\w*(?:Dialog|Wizard)\b', ' '.join(texts.values())))
    toolkit_kinds = {k for k in toolkit_kinds if TOOLKIT_DIALOG.match(k) and not k.endswith('DialogData')}
    for path, text in sorted(texts.items()):
        for kind, at in made(text, own | toolkit_kinds):
            members.setdefault(kind, '%s:%d' % (path, text.count('\n', 0, at) + 1))
        for call, kind in TOOLKIT_CALLS.items():
            for match in re.finditer(r'\b%s\s*\(' % call, text):
                members.setdefault(kind, '%s:%d' % (path, text.count('\n', 0, match.start()) + 1))
    # A dialog class that is no other's base is a dialog, wherever it is made.
    for name in sorted(own - derived_from):
        members.setdefault(name, bases[name][1])

    # Functions of the program that make a dialog and return it.
    names = '|'.join(sorted(own | toolkit_kinds, key=len, reverse=True))
    factories = {}
    for text in texts.values():
        for unique, raw, name in re.findall(r'(?:unique_ptr<\s*(%s)\s*>|\b(%s)\s*\*)\s+(\w+)\s*\([^;{]*\)\s*\{'
                                            % (names, names), text):
            factories[name] = unique or raw
    cases = read(CASES)
    in_cases = {kind for kind, _ in made(cases, own | toolkit_kinds)}
    in_cases |= {kind for name, kind in factories.items() if re.search(r'\b%s\s*\(' % name, cases)}
    in_fit_test = {kind for kind, _ in made(read(FIT_TEST), own | toolkit_kinds)}
    failures = []
    for kind, where in sorted(members.items()):
        if kind in in_cases:
            print('%s: %s is a case of kDialogs (%s)' % (where, kind, CASES))
        elif kind in in_fit_test and kind in own:
            print('%s: %s is shown by %s' % (where, kind, FIT_TEST))
        elif kind in TOOLKIT_SHOWN and kind not in own:
            print('%s: %s is shown by %s' % (where, kind, TOOLKIT_SHOWN[kind]))
        else:
            failures.append('%s: the dialog %s is in no windowed test: add it to kDialogs in %s'
                            % (where, kind, CASES))

    # A scan that finds no member has lost track of the dialogs.
    if len(members) < 20:
        failures.append('only %d dialogs found in the sources' % len(members))
    for failure in failures:
        print(failure)
    print('%d dialogs, %d failures' % (len(members), len(failures)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
