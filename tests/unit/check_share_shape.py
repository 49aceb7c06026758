#!/usr/bin/env python3
"""Only the file module turns a share path into a local one, and the build
holds it: each way a file outside it could try (the path mapping called
directly, kept in a variable, wrapped in a helper, reached through a
template, a derived class or the function's address, the drives folder
joined by hand from the mapping or from the configuration folder, the
log's old local path, the hand-off's path opened here, a folder's
descriptor, the folder walk's start) is compiled here as a file of the
program would be, and must fail to compile, for the reason named. The roads
the program is meant to take must compile, so that a failure cannot come
from the probe itself.

A few spellings no compiler refuses (an explicit instantiation, which is
exempt from access checks, takes a private member's address; a file may
declare the class again by hand; a held file read by the toolkit's own
readers): those the layer check must refuse, as a file of the program.

Usage: check_share_shape.py COMPILER FLAG...
"""
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

HEADERS = '''#include "Common/Files/ShareFiles.h"
#include "Common/Files/ShareHandOff.h"
#include "Common/Log/CLogWriter.h"
#include "platform/FolderWalk.h"
#include "platform/PathMap.h"
#include "platform/ShellOpen.h"
#include "platform/SystemPaths.h"
#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <wx/ffile.h>
#include <wx/textfile.h>
#include <wx/wfstream.h>
'''

PRIVATE = 'private'
# Refused by the layer check's rule, not by the compiler.
LAYER_RULE = None

# (what, body, the reason the compiler must give); a body is a file's text
# after the headers.
BYPASSES = [
    ('a raw open of the mapped path',
     'void F(const wxString& p) { wxFFile file(CPathMap::ToLocal(p), "wb"); }', PRIVATE),
    ('the mapped path kept in a variable first',
     'void F(const wxString& p) { const wxString local = CPathMap::ToLocal(p);\n'
     '    std::ofstream out(local.ToStdString()); }', PRIVATE),
    ('a helper that wraps the mapping',
     'wxString Local(const wxString& p) { return CPathMap::ToLocal(p); }\n'
     'void F(const wxString& p) { std::FILE* f = std::fopen(Local(p).fn_str(), "a"); (void)f; }', PRIVATE),
    ('open(O_CREAT) in a lambda',
     'void F(const wxString& p) { auto local = [&] { return CPathMap::ToLocal(p); };\n'
     '    ::open(local().fn_str(), O_CREAT | O_WRONLY, 0644); }', PRIVATE),
    ('a stream and a text file',
     'void F(const wxString& p) { wxFileOutputStream out(CPathMap::ToLocal(p)); wxTextFile t(CPathMap::ToLocal(p)); }',
     PRIVATE),
    ('std::filesystem', 'void F(const wxString& p) { std::filesystem::remove(CPathMap::ToLocal(p).ToStdString()); }',
     PRIVATE),
    ('the desktop opener', 'void F(const wxString& p) { IShellOpen::Instance()->Open(CPathMap::ToLocal(p), {}); }',
     PRIVATE),
    ('the function\'s address', 'wxString (*const kMap)(const wxString&) = &CPathMap::ToLocal;', PRIVATE),
    ('an unevaluated use', 'using Local = decltype(CPathMap::ToLocal(wxString()));', PRIVATE),
    ('a template handed the class',
     'template <class M> wxString L(const wxString& p) { return M::ToLocal(p); }\n'
     'wxString F(const wxString& p) { return L<CPathMap>(p); }', PRIVATE),
    ('a class derived from the mapping',
     'struct CMine : CPathMap { static wxString L(const wxString& p) { return ToLocal(p); } };', PRIVATE),
    ('the mapping split in two',
     'void F(const wxString& p) { wxString root, rest; CPathMap::Split(p, root, rest); }', PRIVATE),
    ('the drives folder joined by hand',
     'wxString F() { return CPathMap::DrivesRoot() + "/S/ads/4711/logo.jpg"; }', PRIVATE),
    ('the mapped folders', 'void F() { (void)CPathMap::MappedFolders(); }', PRIVATE),
    ('the folder walk\'s own locating',
     'struct CWalkMine : CFolderWalk { static void L(const wxString& p) { std::string r; std::vector<std::string> s;\n'
     '    Locate(p, r, s); } };', PRIVATE),
    ('the log\'s local path', 'wxString F() { return CLogWriter::Get()->GetLocalPath(); }', 'GetLocalPath'),
    ('an explicit instantiation taking the function\'s address',
     'using Fn = wxString (*)(const wxString&);\n'
     'template <Fn M> struct Rob { friend Fn Stolen() { return M; } };\n'
     'Fn Stolen();\ntemplate struct Rob<&CPathMap::ToLocal>;\n'
     'void F(const wxString& p) { std::FILE* f = std::fopen(Stolen()(p).fn_str(), "ab"); (void)f; }', LAYER_RULE),
    ('the mapping declared again by hand',
     'class CPathMap { public: static wxString ToLocal(const wxString&); };\n'
     'void F(const wxString& p) { std::FILE* f = std::fopen(CPathMap::ToLocal(p).fn_str(), "ab"); (void)f; }',
     LAYER_RULE),
    # The hand-off's result, meant for other programs, opened here.
    ('the hand-off\'s path opened for writing',
     'void F(const wxString& p) { wxFFile file(ShareHandOffPath(p), "w"); }', 'CShareHandOff'),
    ('the hand-off\'s path kept as text first',
     'void F(const wxString& p) { const wxString local = ShareHandOffPath(p); (void)local; }', 'CShareHandOff'),
    ('the hand-off\'s inside', 'wxString F(const CShareHandOff& h) { return h.m_local; }', PRIVATE),
    ('a hand-off made by hand', 'void F() { const CShareHandOff h(wxString("/srv/share/x")); (void)h; }', PRIVATE),
    # A folder's descriptor, for an openat of one's own without O_NOFOLLOW.
    ('a folder\'s descriptor',
     'void F(const wxString& p) { const CShareFolder folder = CShareFolder::Open(p);\n'
     '    ::openat(folder.Descriptor(), "x", O_WRONLY | O_CREAT, 0644); }', 'Descriptor'),
    # The walk's start, whose parts joined again open in one call.
    ('the folder walk\'s start',
     'void F(const wxString& p) { int root = -1; std::vector<std::string> parts;\n'
     '    if (CFolderWalk::Start(p, root, parts)) ::openat(root, parts[0].c_str(), O_WRONLY | O_CREAT, 0644); }',
     PRIVATE),
    # The drives folder spelled again beside the path mapping's.
    ('the drives folder spelled from the configuration folder',
     'void F() { wxFFile file(CSystemPaths::UserConfigFolder() + "/drives/S/ads/x", "w"); }', PRIVATE),
    ('a folder\'s descriptor turned back into a path',
     'void F(const wxString& p) { wxString name; const CShareFolder folder = CShareFolder::OpenParent(p, name);\n'
     '    std::FILE* f = std::fopen(wxString::Format("/proc/self/fd/%d/%s", 3, name).fn_str(), "ab");\n'
     '    (void)f; }', LAYER_RULE),
    # The held file is the share's own; read raw, it escapes the intake's bounds.
    ('a held file opened by a raw reader',
     'void F(const wxString& p) { const CShareFileReader held(p); wxFFile file(held.Name(), "rb"); }', LAYER_RULE),
    ('a held file copied by the toolkit',
     'void F(const wxString& p) { wxCopyFile(CShareFileReader(p).Name(), "/tmp/x"); }', LAYER_RULE),
]

# What code outside the module is meant to do; it must compile.
ROADS = '''void F(const wxString& p)
{
    CPathMap::SetTable({{"S:\\\\", "/srv/share"}});
    CPathMap::SetDrivesRoot("/tmp/drives");
    wxString name;
    const CShareFolder folder = CShareFolder::OpenParent(p, name);
    std::string bytes;
    folder.Read(name, bytes);
    ShareCopyFile(p, p + "2");
    const CShareFileReader held(p);
    std::string head;
    held.ReadHead(head, 8);
    const CShareHandOff local = ShareHandOffPath(p);
    if (!local.IsRefused())
        OpenHandOff(local);
    OpenHandOff(ShareViewCopy(p));
    LaunchHandOff(ShareHandOffPath(p), {});
    ShowHandOffFolder(ShareHandOffPath(p));
    (void)ShareBlockOf(p, ShareEntry::File);
    (void)CFolderWalk::Open(p, false);
    (void)CSystemPaths::TempFolder();
    (void)CLogWriter::Get()->GetPath();
}
'''


def compile_text(compiler, flags, folder, name, text):
    """`text` compiled as a file of the program: its path, the exit code and
    the compiler's complaints."""
    source = os.path.join(folder, name + '.cpp')
    with open(source, 'w') as f:
        f.write(text)
    done = subprocess.run([compiler, *flags, '-fsyntax-only', source], capture_output=True, text=True)
    return source, done.returncode, done.stderr


def probe_file(bodies):
    """One file holding every probe, each in a namespace of its own, and the
    lines each spans: parsing the headers for each probe on its own cost
    more than a minute of a test run. The compiler goes on past an access
    error, so each probe still gets its own errors, once its limit on
    errors is lifted (clang stops after 20, and the probes after that would
    seem to compile)."""
    text = HEADERS
    spans = []
    for i, body in enumerate(bodies):
        first = text.count('\n') + 1
        text += 'namespace probe%d {\n%s\n}\n' % (i, body)
        spans.append((first, text.count('\n')))
    return text, spans


def errors_by_probe(source, stderr, spans):
    """The complaints about each probe: each message at one of its lines
    with the notes that follow it (those may point into the headers)."""
    found = [None] * len(spans)
    current = None
    prefix = source + ':'
    for line in stderr.splitlines():
        if line.startswith(prefix):
            number = line[len(prefix):].split(':', 1)[0]
            if not number.isdigit():
                current = None  # "In function ...": the context of what follows
                continue
            current = next((i for i, (first, last) in enumerate(spans) if first <= int(number) <= last), None)
            if current is not None and found[current] is None and ' error: ' in line:
                found[current] = ''
        if current is not None and found[current] is not None:
            found[current] += line + '\n'
    return found


def main():
    compiler, flags = sys.argv[1], sys.argv[2:]
    version = subprocess.run([compiler, '--version'], capture_output=True, text=True).stdout
    flags = [*flags, '-ferror-limit=0' if 'clang' in version else '-fmax-errors=0']
    failures = []
    tried = [(what, body, reason) for what, body, reason in BYPASSES if reason is not LAYER_RULE]
    text, spans = probe_file([body for _, body, _ in tried])
    with tempfile.TemporaryDirectory() as folder, ThreadPoolExecutor(max_workers=2) as pool:
        road = pool.submit(compile_text, compiler, flags, folder, 'roads', HEADERS + ROADS + '\n')
        probes = pool.submit(compile_text, compiler, flags, folder, 'bypasses', text)
        _, code, errors = road.result()
        if code != 0:
            failures.append('the module\'s own roads do not compile (the probe is wrong):\n' + errors)
        for what, body, reason in BYPASSES:
            bypass = 'src/printlist/Bypass.cpp'
            if reason is LAYER_RULE and not (check_layers.friend_errors(bypass, HEADERS + body) or
                                             check_layers.raw_reader_errors(bypass, HEADERS + body)):
                failures.append(f'{what}: the layer check lets it through, a bypass of the file module')
        source, code, errors = probes.result()
        for (what, _, reason), own in zip(tried, errors_by_probe(source, errors, spans)):
            if own is None:
                failures.append(f'{what}: compiles, a bypass of the file module')
            elif reason not in own:
                failures.append(f'{what}: fails, but not for "{reason}":\n{own}')
    for failure in failures:
        print(failure)
    print(f'{len(BYPASSES)} bypasses tried, {len(failures)} problems')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
