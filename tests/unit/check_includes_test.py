#!/usr/bin/env python3
"""Cases for the include check: each builds a small tree and names the errors it must report."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_includes  # noqa: E402
from tree_cases import run_tree_cases  # noqa: E402

PANES = ('#pragma once\nenum KvDetailPage\n{\n    kDetailOrderInfo,\n    kDetailSearch\n};\n'
         'struct KvShellServices { int count; };\nclass CPane;\nvoid ShowPage(int page);\n'
         'const int kPageCount = 2;\n#define KV_PAGES 2\n')

CASES = [
    ('names of a header it includes, directly or through another', {
        'src/shell/ui/ShellPanes.h': PANES,
        'src/shell/ui/Sheet.h': '#include "ShellPanes.h"\n',
        'tests/gui/SheetTest.cpp': '#include "src/shell/ui/Sheet.h"\n'
                                   'void Run() { ShowPage(kDetailSearch + kPageCount + KV_PAGES); }\n',
    }, []),
    ('enumerator, function, type, constant and macro of a header it does not include', {
        'src/shell/ui/ShellPanes.h': PANES,
        'tests/gui/MenuTest.cpp': 'void Run()\n{\n    ShowPage(kDetailSearch);\n    KvShellServices s;\n'
                                  '    int n = kPageCount + KV_PAGES;\n}\n',
    }, ['tests/gui/MenuTest.cpp uses ShowPage without including src/shell/ui/ShellPanes.h',
        'tests/gui/MenuTest.cpp uses kDetailSearch without',
        'tests/gui/MenuTest.cpp uses KvShellServices without', 'tests/gui/MenuTest.cpp uses kPageCount without',
        'tests/gui/MenuTest.cpp uses KV_PAGES without']),
    ('members, its own names, scoped enumerators, forward declarations, comments and text', {
        'src/shell/ui/ShellPanes.h': PANES + 'enum class Mode { Quiet, Loud };\n',
        'src/lists/View.h': 'class CView\n{\npublic:\n    void ShowPage(int page);\n    int count;\n};\n',
        'src/lists/View.cpp': '#include "View.h"\nclass CPane;\n'
                              'namespace { int kDetailSearch = 3; }\n'
                              'void CView::ShowPage(int page) { count = page + kDetailSearch; }\n'
                              'void Other(CView& v, CPane* p) { v.ShowPage(1); v.count = 0; }\n'
                              '// ShowPage(kDetailOrderInfo) as a comment\n'
                              'const char* k = "KvShellServices";\nenum class Tone { Quiet };\n'
                              'void Hush() { Tone t = Tone::Quiet; }\n',
    }, []),
    ('names of a test case are not uses', {
        'src/shell/ui/ShellPanes.h': PANES,
        'tests/unit/PagesTest.cpp': 'TEST(ShowPage, kDetailSearch) {}\n',
    }, []),
]


class CheckIncludesTest(unittest.TestCase):
    def test_cases(self):
        run_tree_cases(self, CASES, check_includes.check, exact=True)


if __name__ == '__main__':
    unittest.main()
