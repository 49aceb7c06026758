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

# The toolkit's and the system's names: those of the headers a file reaches
# through its own includes and its project headers', never through the
# precompiled headers.
TOOLKIT_CASES = [
    ('toolkit names only the precompiled header brings', {
        'Common/pch.h': '#pragma once\n#include <wx/wxcrt.h>\n#include <wx/arrstr.h>\n#include <wx/translation.h>\n',
        'Common/Db/SqlText.cpp': '#include <wx/string.h>\n'
                                 'bool Digit(const wxString& s) { return !s.empty() && wxIsdigit(s[0]); }\n'
                                 'bool Both(const wxString& s) { return s.size() > 1 && wxIsdigit(s[1]); }\n',
        'Common/Files/ImageFolder.h': '#pragma once\n#include <wx/string.h>\n'
                                      'wxArrayString ImageFolderCandidates(const wxString& path);\n',
        'src/search/SavedSearch.cpp': '#include <wx/string.h>\nwxString Title() { return _("Saved"); }\n',
    }, ['Common/Db/SqlText.cpp uses wxIsdigit without including <wx/wxcrt.h>',
        'Common/Files/ImageFolder.h uses wxArrayString without including <wx/arrstr.h>',
        'src/search/SavedSearch.cpp uses _ without including <wx/translation.h>']),
    ('toolkit names of headers included, directly, through a project header or the system\'s own', {
        'Common/Files/ImageFolder.h': '#pragma once\n#include <wx/arrstr.h>\n'
                                      'wxArrayString ImageFolderCandidates(const wxString& path);\n',
        'Common/Files/ImageFolder.cpp': '#include "Common/Files/ImageFolder.h"\n#include <wx/wxcrt.h>\n'
                                        '#include <cstdint>\n'
                                        'wxArrayString ImageFolderCandidates(const wxString& p)\n'
                                        '{ wxArrayString a; int32_t n = wxIsdigit(p[0]); a.Add(p); return a; }\n',
    }, []),
    ('pointers to declared classes, namespace members, locals named as C functions', {
        'src/lists/ui/Note.h': '#pragma once\nclass wxStaticText;\nwxStaticText* MakeNote();\n',
        'src/lists/ui/Note.cpp': '#include "src/lists/ui/Note.h"\n#include <wx/string.h>\n#include <cmath>\n'
                                 '#include <filesystem>\n'
                                 'struct Files { wxString user, log; };\n'
                                 'void Keep(wxStaticText* note, const wxArrayString& names);\n'
                                 'bool There(const std::filesystem::path& p) { using namespace std::filesystem;'
                                 ' return exists(status(p)); }\n',
    }, []),
    ('a class only declared where the file needs the whole of it', {
        'src/shell/ui/CAboutDlg.cpp': '#include <wx/dialog.h>\n'
                                      'void Lay(wxDialog* d) { d->SetSizer(new wxBoxSizer(wxVERTICAL)); }\n',
        # The toolkit's names are those of the headers the project includes somewhere.
        'src/shell/ui/CMainFrame.cpp': '#include <wx/sizer.h>\n',
    }, ['src/shell/ui/CAboutDlg.cpp uses wxBoxSizer without including <wx/sizer.h>']),
    # No line names the class: a call's result, dereferenced or compared.
    ('a class reached only through a call\'s result', {
        'src/prefs/ui/CPrefsDlg.h': '#pragma once\n#include <wx/dialog.h>\nclass wxStaticText;\n'
                                    'class CPrefsDlg : public wxDialog { public: wxStaticText* GetNote() const; };\n',
        # A namesake returning a value does not hide the pointer's class.
        'src/prefs/PrefsRules.h': '#pragma once\n#include <wx/string.h>\n'
                                  'struct CPrefsRules { const wxString& GetNote() const; };\n',
        'tests/gui/PrefsTest.cpp': '#include "src/prefs/ui/CPrefsDlg.h"\n#include <wx/frame.h>\n'
                                   'bool Note(CPrefsDlg& d) { return d.GetNote()->GetLabel().empty(); }\n'
                                   'bool Bar(wxFrame* f, wxWindow* w) { return w == f->GetToolBar(); }\n',
        'tests/gui/PrefsFine.cpp': '#include "src/prefs/ui/CPrefsDlg.h"\n#include <wx/stattext.h>\n'
                                   '#include <wx/toolbar.h>\n'
                                   'bool Note(CPrefsDlg& d) { return d.GetNote()->GetLabel().empty(); }\n'
                                   'bool Bar(wxFrame* f, wxWindow* w) { return w == f->GetToolBar(); }\n',
    }, ['tests/gui/PrefsTest.cpp uses wxStaticText without including <wx/stattext.h>',
        'tests/gui/PrefsTest.cpp uses wxToolBar or wxToolBarBase without including <wx/tbarbase.h> or '
        '<wx/toolbar.h>']),
    ('a port\'s header that needs its public one first', {
        'src/shell/ui/BoxText.h': '#pragma once\n#include <wx/msgdlg.h>\n',
        'tests/gui/BoxTest.cpp': '#include <wx/generic/msgdlgg.h>\n#include <wx/msgdlg.h>\n',
        'tests/gui/BoxFine.cpp': '#include <wx/msgdlg.h>\n#include <wx/generic/msgdlgg.h>\n',
        'tests/gui/BoxThrough.cpp': '#include "src/shell/ui/BoxText.h"\n#include <wx/generic/msgdlgg.h>\n',
    }, ['tests/gui/BoxTest.cpp includes <wx/generic/msgdlgg.h>, which needs <wx/msgdlg.h> included before it']),
]


class CheckIncludesTest(unittest.TestCase):
    def test_cases(self):
        run_tree_cases(self, CASES, check_includes.check, exact=True)

    def test_toolkit_cases(self):
        run_tree_cases(self, TOOLKIT_CASES, check_includes.check, exact=True)


if __name__ == '__main__':
    unittest.main()
