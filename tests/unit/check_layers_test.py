#!/usr/bin/env python3
"""Cases for the layer check: each builds a small tree and names the errors it must report."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402
from tree_cases import run_tree_cases  # noqa: E402

CASES = [
    ('clean tree', {
        'Common/Base/Value.h': '#include <wx/string.h>\n#include <wx/filename.h>\n',
        'src/dblayer/Rows.h': '#include "Common/Base/Value.h"\nint CountRows();\n',
        'src/dblayer/Rows.cpp': '#include "Rows.h"\nint CountRows() { return 0; }\n',
        'src/search/Model.h': '#include "src/dblayer/Rows.h"\n',
        'src/search/ui/Pane.h': '#include "../Model.h"\n#include <wx/window.h>\n',
        'src/shell/ui/Frame.cpp': '#include "src/search/ui/Pane.h"\n#include <wx/frame.h>\n',
        'src/pch_gui.h': '#include <wx/wx.h>\n',
    }, []),
    ('relative include up a layer', {
        'src/search/Model.h': 'int Model();\n',
        'src/dblayer/Fetch.cpp': '#include "../search/Model.h"\n',
    }, ['src/dblayer/Fetch.cpp includes src/search/Model.h, a layer above it']),
    ('three-area cycle', {
        'src/dblayer/A.h': '#include "src/lists/B.h"\n',
        'src/lists/B.h': '#include "src/search/C.h"\n',
        'src/search/C.h': '#include "src/dblayer/A.h"\n',
    }, ['round a cycle: src/dblayer -> src/lists -> src/search -> src/dblayer']),
    ('cycle inside one layer', {
        'src/search/a/A.h': '#include "src/search/b/B.h"\n',
        'src/search/b/B.h': '#include "src/search/c/C.h"\n',
        'src/search/c/C.h': '#include "src/search/a/A.h"\n',
    }, ['round a cycle: src/search/a -> src/search/b -> src/search/c -> src/search/a']),
    ('GUI header outside ui/', {
        'src/search/Model.cpp': '#include <wx/string.h>\n#include <wx/bitmap.h>\n',
    }, ['src/search/Model.cpp includes <wx/bitmap.h>, a windowing header, outside ui/']),
    ('GUI precompiled header above the lowest window', {
        'src/shell/ui/Frame.h': '',
        'src/pch_gui.h': '#include "src/shell/ui/Frame.h"\n',
    }, ['src/pch_gui.h includes src/shell/ui/Frame.h, a layer above it']),
    ('header without windows defined by a window', {
        'src/printlist/Pane.h': 'void InstallList();\n',
        'src/printlist/ui/View.cpp': '#include "src/printlist/Pane.h"\n#include "src/shell/ui/Frame.h"\n'
                                     'void InstallList() {}\n',
        'src/shell/ui/Frame.h': '',
        'src/shell/ui/App.cpp': '#include "src/printlist/Pane.h"\nvoid Start() { InstallList(); }\n',
    }, ['src/printlist/Pane.h is defined in src/printlist/ui/View.cpp, a window',
        'src/printlist/ui/View.cpp includes src/shell/ui/Frame.h, a layer above it',
        'round a cycle: src/printlist/ui -> src/shell/ui -> src/printlist/ui']),
    ('member used below the layer that defines it', {
        'Common/Prefs/Prefs.h': 'class CPrefs {\npublic:\n    void LoadFromDb();\n};\n',
        'Common/Db/PrefsRows.cpp': '#include "Common/Prefs/Prefs.h"\nvoid CPrefs::LoadFromDb() {}\n',
        'Common/Prefs/Start.cpp': '#include "Common/Prefs/Prefs.h"\nvoid Start(CPrefs& p) { p.LoadFromDb(); }\n',
    }, ['Common/Prefs/Start.cpp uses LoadFromDb, declared in Common/Prefs/Prefs.h but defined above it in Common/Db/PrefsRows.cpp']),
    ('SQL in a window', {
        'src/components/ui/ImportDlg.cpp': 'const char* const kContext =\n    "select A.id as COL1 "\n'
                                           '    "from aoadinfo A";\n',
        'src/actions/ui/ResizeDlg.cpp': 'void OnOK() { RunWriteQuery(sql); }\n',
        'src/Dialogs/Lookup.cpp': 'void Load() { RunListQuery(q, names); }\n',
        'Common/DialogCommon/Pick.cpp': 'const char* k = "DELETE FROM KV_X WHERE ID = 1";\n',
    }, ['src/components/ui/ImportDlg.cpp holds SQL', 'src/actions/ui/ResizeDlg.cpp calls RunWriteQuery',
        'src/Dialogs/Lookup.cpp calls RunListQuery', 'Common/DialogCommon/Pick.cpp holds SQL']),
    ('a window that sends to the service itself, directly or through a header', {
        'webservice/WsOperations.h': 'int WsDoDatabaseWrite(const char* url, const std::string& sql, bool& u);\n',
        'webservice/CWsCallContext.h': 'bool WsCallsAbandoned();\n',
        'Common/Db/Sends.h': '#include "webservice/WsOperations.h"\n',
        'src/printlist/ui/Mark.cpp': '#include "webservice/WsOperations.h"\nvoid M() { WsDoDatabaseWrite(u, s, b); }\n',
        'src/Dialogs/Save.cpp': '#include "Common/Db/Sends.h"\n',
        'src/customers/ui/Lookup.cpp': 'void L() { RunProcedure(ReadingProcedure::ExternalCategory, v); }\n',
        'src/shell/ui/Wait.cpp': '#include "webservice/CWsCallContext.h"\n',
        'src/dblayer/Write.cpp': '#include "Common/Db/Sends.h"\nvoid W() { WsExecuteProcedureRequest(u, c, o, &r); }\n',
        'Common/Db/WriteResult.cpp': 'void S() { WsExecuteProcedureRequest(u, c, o, &r); }\n',
    }, ['src/printlist/ui/Mark.cpp reaches webservice/WsOperations.h', 'src/Dialogs/Save.cpp reaches webservice/WsOperations.h',
        'src/customers/ui/Lookup.cpp calls RunProcedure', 'src/printlist/ui/Mark.cpp calls WsDoDatabaseWrite away',
        'src/dblayer/Write.cpp calls WsExecuteProcedureRequest away']),
    ('words of SQL in captions, and SQL below the windows', {
        'src/printlist/ui/View.cpp': 'auto t = _("Select Launch Application"); auto d = _("Delete this Search");\n'
                                     'auto u = _("Update from the server");\n',
        'src/components/ImportAdContext.cpp': 'const char* k = "select A.id from aoadinfo A";\n'
                                              'void Load() { RunFourValueQuery(k, a, b, c, d); }\n',
    }, []),
    ('a friend of the path mapping defined in its home, and used elsewhere', {
        'platform/PathMap.h': 'class CPathMap {\n    friend class CFolderWalk;\n'
                              '    friend wxString ShareHandOffPath(const wxString& path);\n'
                              '    friend class CProgIds;\n    friend class CPathMapFixture;\n};\n',
        'platform/FolderWalk.h': 'class CFolderWalk {\npublic:\n    static int Open(const wxString& p);\n};\n',
        'platform/FolderWalk.cpp': 'int CFolderWalk::Open(const wxString& p)\n{\n    return -1;\n}\n',
        'Common/Files/ShareHandOff.cpp': 'wxString ShareHandOffPath(const wxString& path)\n{\n    return path;\n}\n',
        'src/components/Open.cpp': 'void O(const wxString& p)\n{\n    Open(ShareHandOffPath(p));\n'
                                   '    CFolderWalk::Open(p);\n}\n',
    }, []),
    ('a file that takes a friend\'s name, or opens the access keywords', {
        'src/printlist/Restart.cpp': 'class CFolderWalk\n{\npublic:\n    static wxString L(const wxString& p) '
                                     '{ return CPathMap::ToLocal(p); }\n};\n',
        'src/components/Thumbs.cpp': 'wxString ShareHandOffPath(const wxString& p)\n{\n    return CPathMap::ToLocal(p);\n}\n',
        'src/importing/Out.cpp': '#define private public\n#include "platform/PathMap.h"\n',
        'src/panes/Walk.cpp': 'struct CPathMapFixture {};\n',
        'src/printlist/Open.cpp': 'bool OpenHandOff(const CShareHandOff& f, const std::vector<wxString>& a)\n{\n'
                                  '    return wxFFile(f.m_local, "w").IsOpened();\n}\n',
        'src/panes/Prefs.cpp': 'class CReadPrefs\n{\npublic:\n    static wxString D() '
                               '{ return CSystemPaths::UserConfigFolder() + "/drives"; }\n};\n',
    }, ['src/printlist/Restart.cpp defines CFolderWalk, a friend of CPathMap',
        'src/components/Thumbs.cpp defines ShareHandOffPath, a friend of CPathMap',
        'src/importing/Out.cpp redefines "private"', 'src/panes/Walk.cpp defines CPathMapFixture',
        'src/printlist/Open.cpp defines OpenHandOff, a friend of the file module',
        'src/panes/Prefs.cpp defines CReadPrefs, a friend of the file module']),
    ('the mapping named where the compiler does not check access, or declared again by hand', {
        'src/printlist/Rob.cpp': 'using Fn = wxString (*)(const wxString&);\n'
                                 'template <Fn F> struct Rob { friend Fn Stolen() { return F; } };\n'
                                 'template struct Rob<&CPathMap::ToLocal>;\n',
        'src/panes/Own.cpp': 'class CPathMap\n{\npublic:\n    static wxString ToLocal(const wxString&);\n};\n',
        'src/importing/Paste.cpp': '#define JOIN(a, b) \\\n    a##b\nJOIN(CPath, Map)::ToLocal(p);\n',
        'src/shell/Start.cpp': 'void S()\n{\n    CPathMap::SetTable(t);\n    CPathMap :: SetDrivesRoot(d);\n}\n',
        'src/importing/Fd.cpp': 'auto p = wxString::Format("/proc/self/fd/%d/%s", folder.Descriptor(), name);\n',
        'Common/Log/Fd.cpp': 'const char* k = "/dev/fd/";\n',
        'Common/Files/Reader.cpp': 'auto p = wxString::Format("/proc/self/fd/%d", fd);\n',
    }, ['src/printlist/Rob.cpp names CPathMap other than', 'src/panes/Own.cpp names CPathMap other than',
        'src/importing/Paste.cpp pastes tokens', 'src/importing/Fd.cpp turns a descriptor into a path',
        'Common/Log/Fd.cpp turns a descriptor into a path']),
    ('a friend the check does not know', {
        'platform/PathMap.h': 'class CPathMap {\n    friend class CFolderWalk;\n    friend class CMine;\n};\n',
    }, ['CMine is not both a friend of CPathMap and in FRIEND_HOMES', 'ShareHandOffPath is not both']),
    ('a raw reader of outside data away from the intake', {
        'src/components/Head.cpp': 'void H(const wxString& p) { wxFile file(p); char b[8]; file.Read(b, 8); }\n',
        'src/printlist/Crc.cpp': 'unsigned C(const char* p) { FILE* f = std::fopen(p, "rb"); return f != nullptr; }\n',
        'src/panes/ui/Show.cpp': 'void S(const wxString& p)\n{\n    wxImage image;\n    image.LoadFile(p, wxBITMAP_TYPE_ANY);\n}\n',
        'src/search/ui/Icon.cpp': 'wxBitmap B() { return wxBitmap(wxString("x.png"), wxBITMAP_TYPE_PNG); }\n',
        'src/importing/Unpack.cpp': 'void U(wxInputStream& in) { wxZipInputStream zip(in); }\n',
        'src/actions/Fetch.cpp': 'void F(int fd) { char b[4]; ::recv(fd, b, 4, 0); }\n',
        'Common/Text/Copy.cpp': 'void C(const wxString& a, const wxString& b) { wxCopyFile(a, b); }\n',
        'src/components/Tiff.cpp': 'void T(const char* p) { TIFF* t = TIFFOpen(p, "r"); (void)t; }\n',
        'src/customers/Xml.cpp': 'void X(const char* p) { tinyxml2::XMLDocument doc; doc.LoadFile(p); }\n',
        'src/shell/Read.cpp': 'void R(const char* p) { std::ifstream in(p); }\n',
        'src/internetads/Open.cpp': 'int O(const char* p) { return ::open(p, O_RDONLY); }\n',
        'src/allads/ui/Pane.h': 'class CPane\n{\n    wxImage m_picture;\n};\n',
        'src/allads/ui/Pane.cpp': '#include "Pane.h"\nvoid CPane::Show(const wxString& p) { m_picture.LoadFile(p); }\n',
        'src/search/ui/Logo.cpp': 'wxImage L(const wxString& path) { return wxImage(path); }\n',
        'src/shell/ui/Splash.cpp': 'wxImage S(wxInputStream& in)\n{\n    wxImage shown(in);\n    return shown;\n}\n',
        'src/prefs/Folders.cpp': 'void L(const wxString& p) { wxDir dir(p); }\n',
        'src/printlist/Names.cpp': 'void N(DIR* d) { while (dirent* e = readdir(d)) {} }\n',
    }, ['src/allads/ui/Pane.cpp calls m_picture.LoadFile', 'src/search/ui/Logo.cpp makes wxImage(path',
        'src/shell/ui/Splash.cpp makes wxImage shown(in', 'src/prefs/Folders.cpp uses wxDir',
        'src/printlist/Names.cpp uses readdir(','src/components/Head.cpp uses wxFile, the toolkit', 'src/printlist/Crc.cpp uses std::fopen(',
        'src/panes/ui/Show.cpp calls image.LoadFile', 'src/search/ui/Icon.cpp uses wxBitmap(',
        'src/importing/Unpack.cpp uses wxZipInputStream', 'src/actions/Fetch.cpp uses ::recv(',
        'Common/Text/Copy.cpp uses wxCopyFile(', 'src/components/Tiff.cpp uses TIFFOpen(',
        'src/customers/Xml.cpp calls doc.LoadFile', 'src/shell/Read.cpp uses std::ifstream',
        'src/internetads/Open.cpp uses ::open(']),
    ('a raw reader by another name: a large-file or unqualified call, a stream of a template, the toolkit\'s '
     'other picture, text and XML readers, a folder walk', {
        'src/components/Open64.cpp': 'int O(const char* p) { FILE* f = fopen64(p, "rb"); return ::open64(p, O_RDONLY); }\n',
        'src/components/Bare.cpp': '#include <unistd.h>\nint R(int fd, char* b) { return read(fd, b, 8); }\n',
        'src/components/Sock.cpp': '#include <sys/socket.h>\nint R(int fd, char* b) { return recv(fd, b, 8, 0); }\n',
        'src/components/Vec.cpp': 'int V(int fd, iovec* v) { return ::preadv(fd, v, 1, 0); }\n',
        'src/components/Chars.cpp': 'int C(FILE* f) { return fgetc(f); }\n',
        'src/components/Basic.cpp': 'void B(const char* p) { std::basic_ifstream<char> in(p); }\n',
        'src/components/Buf.cpp': 'void B(const char* p) { std::filebuf b; b.open(p, std::ios::in); }\n',
        'src/components/Icons.cpp': 'void I(const wxString& p) { wxIconBundle icons(p, wxBITMAP_TYPE_ANY); }\n',
        'src/components/Svg.cpp': 'void S(const wxString& p) { auto b = wxBitmapBundle::FromSVGFile(p, wxSize(16, 16)); }\n',
        'src/components/Probe.cpp': 'bool P(const wxString& p) { return wxImage::CanRead(p); }\n',
        'src/components/ui/Note.cpp': 'void N(wxTextCtrl* text, const wxString& p) { text->LoadFile(p); }\n',
        'src/components/Doc.cpp': 'void D(const wxString& p) { wxXmlDocument doc; doc.Load(p); }\n',
        'src/components/Walk.cpp': 'void W(const char* p) { nftw(p, Seen, 8, 0); }\n',
        'src/components/Png.cpp': 'void P(png_image* i, const char* p) { png_image_begin_read_from_file(i, p); }\n',
        'src/components/Send.cpp': 'void S(int in, int out) { ::sendfile(out, in, nullptr, 100); }\n',
        'src/components/Get.cpp': 'void G() { CURL* web = curl_easy_init(); (void)web; }\n',
    }, ['src/components/Open64.cpp uses fopen64(', 'src/components/Bare.cpp uses read(', 'src/components/Sock.cpp uses recv(',
        'src/components/Vec.cpp uses ::preadv(', 'src/components/Chars.cpp uses fgetc(', 'src/components/Basic.cpp uses std::basic_ifstream',
        'src/components/Buf.cpp uses std::filebuf', 'src/components/Icons.cpp uses wxIconBundle', 'src/components/Svg.cpp uses wxBitmapBundle::FromSVGFile',
        'src/components/Probe.cpp uses wxImage::CanRead', 'src/components/ui/Note.cpp calls text->LoadFile', 'src/components/Doc.cpp uses wxXmlDocument',
        'src/components/Walk.cpp uses nftw(', 'src/components/Png.cpp uses png_image_begin_read_from_file(', 'src/components/Send.cpp uses ::sendfile(',
        'src/components/Get.cpp uses curl_easy_init']),
    ('readers in the intake and of the program\'s own files; writes; the program\'s own LoadFile', {
        'Common/Files/Web.cpp': 'void F(int fd) { char b[4]; ::recv(fd, b, 4, 0); }\n',
        'Common/Graphics/Jpeg.cpp': 'void J(jpeg_decompress_struct* c) { jpeg_read_header(c, TRUE); }\n',
        'Common/DialogCommon/ImageLoading.cpp': 'void L(wxInputStream& s) { wxImage image; image.LoadFile(s); }\n',
        'src/importing/JobJacketPacket.cpp': 'void U(wxInputStream& in) { wxZipInputStream zip(in); }\n',
        'Common/Prefs/Config.cpp': 'void C(const char* p) { FILE* f = std::fopen(p, "rb"); (void)f; }\n',
        'platform/Registry.cpp': 'void R(const wxString& p) { wxFFile file(p, "rb"); }\n',
        'src/panes/Temp.cpp': 'void W(const wxString& p)\n{\n    wxFFile file(p, "wb");\n'
                              '    FILE* f = std::fopen(p.fn_str(), "ab");\n'
                              '    ::open(p.fn_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);\n}\n',
        'src/components/ui/Drop.cpp': 'void D(CImportDlg& dialog, const wxImage& image)\n{\n'
                                      '    dialog.LoadFile(path, id, server, user, ads, false);\n'
                                      '    wxBitmap shown(image);\n    wxImage blank(4, 4);\n'
                                      '    if (wxDir::Exists(folder)) return;\n'
                                      '    const auto text = _("Could not open (read) the file");\n}\n',
        'src/components/ui/Save.cpp': 'void S(wxImage& rgb, const wxString& p) { rgb.SaveFile(p, wxBITMAP_TYPE_JPEG); }\n',
        'tests/unit/Probe.cpp': 'void P(const char* p) { std::ifstream in(p); }\n',
        'src/components/Rows.cpp': 'void R(Select& s) { auto read = [](const Rows& r) { return r.size(); }; read(s.Rows()); '
                                   'auto thread = std::thread(Work); std::string line; std::getline(in, line); }\n',
    }, []),
    ('a drop target or a drag round the drop gate', {
        'src/components/ui/Drop.h': '#include <wx/dnd.h>\nclass CDrop : public wxFileDropTarget {};\n',
        'src/printlist/ui/Drag.cpp': 'void D(wxDropSource& source) { source.DoDragDrop(wxDrag_AllowMove); }\n',
        'src/panes/ui/Target.h': 'class CTarget : public   wxDropTarget {};\n',
        'src/panes/ui/Gated.h': '#include "Common/DialogCommon/DropGate.h"\n'
                                '// not a wxTextDropTarget of its own\n'
                                'class CGated : public CGatedDropTarget<wxTextDropTarget> {};\n',
        'Common/DialogCommon/DropGate.h': 'template <class T> class CGatedDropTarget : public T {};\n'
                                          'inline int Drag(wxDropSource& s) { return s.DoDragDrop(0); }\n',
    }, ['src/components/ui/Drop.h uses public wxFileDropTarget round the drop gate',
        'src/printlist/ui/Drag.cpp uses DoDragDrop( round the drop gate',
        'src/panes/ui/Target.h uses public   wxDropTarget round the drop gate']),
    ('a text, frame or radio box round the control-name helper', {
        'src/search/ui/Pane.cpp': 'void P(wxWindow* p) { new wxStaticText(p, wxID_ANY, "Ad Number"); }\n',
        'src/prefs/ui/Page.cpp': 'void G(wxWindow* p) { auto* s = new wxStaticBoxSizer( wxVERTICAL, p, "Files"); }\n',
        'src/prefs/ui/Roles.cpp': 'void R(wxWindow* p) { new wxRadioBox (p, 1, "Role", pos, size, 2, c, 1, 0); }\n',
        'src/panes/ui/Note.h': 'class CNote : public wxStaticText {};\n',
        'src/shell/ui/Fine.cpp': '#include "Common/DialogCommon/ControlNames.h"\n'
                                 '// not a new wxStaticText(p) of its own\n'
                                 'void F(wxWindow* p, wxWindow* c) { LabelFor(c, "Name"); new CPlainText(p, 1, "x"); '
                                 'new wxStaticBoxSizer(new CGroupBox(p, 1, "t"), wxVERTICAL); GroupSizer(wxVERTICAL, p); }\n',
        'Common/DialogCommon/ControlNames.h': 'class CFieldLabel : public wxStaticText {};\n',
        'Common/DialogCommon/ControlNames.cpp': 'void L(wxWindow* p) { new wxStaticText(p, 1, "x"); }\n',
        'tests/gui/Probe.cpp': 'void T(wxWindow* p) { new wxStaticText(p, 1, "x"); }\n',
    }, ['src/search/ui/Pane.cpp makes new wxStaticText( round the control-name helper',
        'src/prefs/ui/Page.cpp makes wxStaticBoxSizer( wxVERTICAL round the control-name helper',
        'src/prefs/ui/Roles.cpp makes new wxRadioBox ( round the control-name helper',
        'src/panes/ui/Note.h makes public wxStaticText round the control-name helper']),
    ('service time through the workstation\'s zone', {
        'src/printlist/Cells.cpp': 'wxString Text(const wxDateTime& d) { return d.Format("%c"); }\n',
        'src/search/Days.cpp': 'wxDateTime Next(const wxDateTime& d) { return d + wxDateSpan::Days(1); }\n',
        'src/search/Labels.cpp': 'int Day(const wxDateTime& d) { return d.GetDay(); }\n',
        'Common/Db/Rows.cpp': 'void Read(wxDateTime& d, const wxString& t) { d.ParseFormat(t, "%Y-%m-%d"); }\n',
        'src/shell/ui/Print.cpp': 'wxString Stamp() { return wxDateTime::Now().FormatDate(); }\n',
        'src/components/Import.cpp': 'void Times(wxFileName& f, wxDateTime* m) { f.GetTimes(nullptr, m, nullptr); }\n',
        'src/search/ui/Panel.cpp': 'void Make() { m_from = new wxDatePickerCtrl(this, 1, m_model.from); }\n',
    }, ['src/printlist/Cells.cpp uses .Format("', 'src/search/Days.cpp uses wxDateSpan', 'src/search/Labels.cpp uses .GetDay(',
        'Common/Db/Rows.cpp uses .ParseFormat(', 'src/shell/ui/Print.cpp uses wxDateTime::Now(',
        'src/shell/ui/Print.cpp uses .FormatDate(', 'src/components/Import.cpp uses .GetTimes(',
        'src/search/ui/Panel.cpp makes a date control without']),
    ('wall times kept on the service\'s calendar', {
        'src/printlist/Cells.cpp': '// d.Format("%c") would name the workstation\'s zone\n'
                                   'wxString Text(const wxDateTime& d) { return WallTime::Format(d, "%c"); }\n'
                                   'wxString Title() { return wxString::Format("%d rows", 3); }\n',
        'src/search/ui/Panel.cpp': 'void Make() { m_from = new wxDatePickerCtrl(this, 1, WallTime::ToControlDay(f)); }\n'
                                   'void Take() { f = WallTime::FromControlDay(m_from->GetValue()); }\n',
        'Common/Log/Writer.cpp': 'int Today() { return wxDateTime::Now().GetWeekDay(); }\n',
    }, []),
    ('area without a layer', {
        'src/newarea/Thing.h': '',
    }, ['src/newarea/Thing.h: its folder has no layer']),
]


class CheckLayersTest(unittest.TestCase):
    def test_cases(self):
        run_tree_cases(self, CASES, check_layers.check)


if __name__ == '__main__':
    unittest.main()
