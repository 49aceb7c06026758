#!/usr/bin/env python3
"""Fails when an include runs up a layer, folders include each other round a
cycle, code without windows includes a windowing header, a window holds SQL
or reaches the service's operations, a file takes the name of a friend of the path mapping (CPathMap) away from
that friend's home, or a raw reader of files, streams, sockets, archives or pictures reads away from the intake
(INTAKE_HOMES) and the places that keep the program's own files, a window makes a text, frame or radio box
round the helper that names each control by its own label (CONTROL_NAME_HOMES), or a time is read, written or
stepped in the workstation's time zone away from the wall-time module (WALL_TIME_HOMES).

Every folder has a layer (LAYERS, bottom to top). A file may include its own
layer and anything below it. Windowed code (ui/ folders, src/Dialogs,
Common/DialogCommon, the precompiled GUI header and the program's main) may be
included only by windowed code, and only windowed code may include a wx header
that needs wxCore: the rest links wxBase alone.

A header may declare what a file above it defines (a class whose database
members live with the database): only files at or above that file may use
those names, and a header without windows may not be defined by a window.

Includes are resolved as the compiler does: "X.h" beside the including file
first, then from the project root. Cycles of any length between folders fail,
whether the includes run through headers or through the files that define them.
"""
import os
import re
import sys

# Bottom to top; one line per layer. The order of the areas under src/ is the
# one README.md's layout section gives: keep the two together.
LAYERS = [
    ['tracelog'],
    ['platform'],
    ['webservice'],
    # Common/pch.h is compiled into every core library, so it sits at their bottom.
    ['Common/Base', 'Common/pch.h'],
    ['Common/Log'],
    ['Common/Text'],
    ['Common/Files', 'Common/Graphics'],
    ['Common/Prefs'],
    ['Common/RefData'],
    ['Common/Db'],
    ['Common/Session'],
    # The GUI precompiled header is compiled into all windowed code, the lowest of
    # which is Common/DialogCommon.
    ['Common/DialogCommon', 'src/pch_gui.h'],
    ['src/dblayer'],
    ['src/lists'],
    ['src/search'],
    ['src/dialogmodels'],
    ['src/Dialogs'],
    ['src/layoutapps'],
    ['src/actions'],
    # The customer picker serves the component-import dialogs.
    ['src/customers'],
    ['src/components'],
    ['src/importing'],
    ['src/panes'],
    ['src/printlist'],
    ['src/internetads'],
    ['src/allads'],
    ['src/prefs'],
    ['src/shell'],
    ['src/KestrovanMain.cpp'],
]

TOPS = ('tracelog', 'platform', 'webservice', 'Common', 'src')
# Headers only the database layers include: the hold of failure boxes while a
# write's outcome is settled. A road tells its write's outcome through the one
# write result.
DB_LAYER_ONLY = {'Common/Db/HeldWebserviceError.h': ('Common/Db/', 'src/dblayer/')}
SOURCE_ENDINGS = ('.h', '.hpp', '.c', '.cc', '.cpp', '.inl')
HEADER_ENDINGS = ('.h', '.hpp', '.inl')
GUI_PLACES = ('src/Dialogs', 'Common/DialogCommon', 'src/pch_gui.h', 'src/KestrovanMain.cpp')

# wx headers that wxBase (and wxNet) provide. Any other wx/ header needs
# wxCore: add a header here only after checking that it is in a base library.
WX_BASE = {
    'any', 'app', 'apptrait', 'archive', 'arrstr', 'base64', 'buffer', 'chartype', 'clntdata',
    'cmdargs', 'cmdline', 'confbase', 'config', 'crt', 'datetime', 'datstrm', 'debug', 'defs',
    'dir', 'dynlib', 'event', 'evtloop', 'ffile', 'file', 'fileconf', 'filefn', 'filename',
    'filesys', 'fs_zip', 'hashmap', 'hashset', 'iconloc', 'init', 'intl', 'language', 'list',
    'log', 'longlong', 'math', 'mimetype', 'module', 'mstream', 'object', 'platinfo', 'process',
    'regex', 'scopedptr', 'sharedptr', 'sckaddr', 'sckstrm', 'secretstore', 'snglinst', 'socket',
    'sstream', 'stdpaths', 'stdstream', 'stopwatch', 'strconv', 'stream', 'string', 'tarstrm',
    'textfile', 'thread', 'timer', 'tokenzr', 'tracker', 'translation', 'txtstrm', 'unichar',
    'uri', 'url', 'utils', 'variant', 'vector', 'version', 'weakref', 'wfstream', 'wxchar',
    'wxcrt', 'wxprec', 'xlocale', 'zipstrm', 'zstream',
    'protocol/ftp', 'protocol/http', 'protocol/protocol',
}

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^">]+)[">]', re.MULTILINE)
COMMENT = re.compile(r'/\*.*?\*/|//[^\n]*', re.DOTALL)
CLASS_BODY = re.compile(r'\b(?:class|struct)\s+(?:\w+\s+)?(\w+)\s*(?:final\s*)?(?::[^;{]*)?\{')
# Declarations and definitions at the start of a line: namespace-level ones.
FREE_DECLARATION = re.compile(r'^[A-Za-z_][\w:<>,\t *&]*[\t *&](\w+)\s*\(([^;{}()]*(?:\([^;{}()]*\)[^;{}()]*)*)\)\s*(?:noexcept\s*)?;',
                              re.MULTILINE)
DEFINITION = re.compile(r'^(?:[A-Za-z_][\w:<>,\t *&]*[\t *&])?([A-Za-z_][\w:]*)\s*\(([^;{}()]*(?:\([^;{}()]*\)[^;{}()]*)*)\)'
                        r'\s*(?:const\s*)?(?:noexcept\s*)?(?::[^;{]*)?\{', re.MULTILINE)
NOT_NAMES = {'if', 'for', 'while', 'switch', 'return', 'sizeof', 'operator', 'defined'}
# A window holds no SQL and runs none: its area's root folder does.
STRING_RUN = re.compile(r'(?:"(?:[^"\\\n]|\\.)*"\s*)+')
SQL_TEXT = re.compile(r'\bselect\b.*\bfrom\b|\binsert\s+into\b|\bupdate\s+\w+\s+set\b|\bdelete\s+from\b',
                      re.IGNORECASE | re.DOTALL)
# Only the file module turns a share path into a local one. The build holds
# that: CPathMap keeps the mapping to its friends, and
# tests/unit/check_share_shape.py compiles each way round it, which must fail.
# What no compiler sees is a file that takes a friend's name for itself, or
# redefines the access keywords: each friend is defined in its home only.
# Nor does it see the mapping's name in an explicit instantiation (exempt from
# access checks, so one can take a private member's address) or in a class
# declared again by hand: away from the mapping's own files and its friends'
# homes, CPathMap is named only to set its table and its drives folder, and no
# macro pastes tokens, which could spell the name where no check reads it.
PATH_MAP = 'platform/PathMap.h'
# The configuration folder names the mapping as the one friend that spells its drives folder.
PATH_MAP_HOMES = ('platform/PathMap.h', 'platform/PathMap.cpp', 'platform/SystemPaths.h')
PATH_MAP_NAMED = re.compile(r'\bCPathMap\b(?!\s*::\s*(?:SetTable|SetDrivesRoot)\s*\()')
TOKEN_PASTE = re.compile(r'^[ \t]*#[ \t]*define\b[^\n]*##', re.MULTILINE)
# A folder's descriptor turned back into a path (/proc/self/fd/N/name) would
# follow a link at the name: only the file module and the platform, which
# hold the descriptors, speak of those folders.
DESCRIPTOR_PATH = re.compile(r'/proc/|/dev/fd\b')
DESCRIPTOR_HOMES = ('Common/Files/', 'platform/', 'tests/')
FRIEND_HOMES = {
    'CFolderWalk': ('platform/FolderWalk.h', 'platform/FolderWalk.cpp'),
    'ShareHandOffPath': ('Common/Files/ShareHandOff.h', 'Common/Files/ShareHandOff.cpp'),
    'CProgIds': ('platform/ProgIds.h', 'platform/ProgIds.cpp'),
    'CPathMapFixture': ('tests/support/LocalPaths.cpp',),
}
# The friends of the other parts the file module keeps to itself: the
# hand-off's inside (its opener, launcher and file manager), the folder walk's
# start, and the configuration folder that holds the drives' folders. Each is
# defined in its home only, as the friends of the path mapping are.
_HAND_OFF = ('Common/Files/ShareHandOff.h', 'Common/Files/ShareHandOff.cpp')
MODULE_FRIEND_HOMES = {
    'ShareViewCopy': _HAND_OFF,
    'OpenHandOff': _HAND_OFF,
    'OpenHandOffWatched': _HAND_OFF,
    'OpenHandOffWithDocument': _HAND_OFF,
    'LaunchHandOff': _HAND_OFF,
    'ShowHandOffFolder': _HAND_OFF,
    'LocateGhostscript': ('Common/Graphics/CGhostscript.h', 'Common/Graphics/CGhostscript.cpp'),
    'ShareBlockOf': ('Common/Files/ShareFiles.h', 'Common/Files/ShareFiles.cpp'),
    'CFileRegistry': ('platform/FileRegistry.h', 'platform/FileRegistry.cpp'),
    'CReadPrefs': ('Common/Prefs/CReadPrefs.h', 'Common/Prefs/CReadPrefs.cpp', 'Common/Prefs/PrefsState.h',
                   'Common/Session/CReadPrefsDbSettings.cpp', 'Common/Session/ComponentFolders.cpp',
                   'Common/Db/SettingsLoaders.cpp'),
}
FRIEND = re.compile(r'\bfriend\s+(?:class\s+(\w+)|[^;(]*?\b(\w+)\s*\()')
ACCESS_MACRO = re.compile(r'^[ \t]*#[ \t]*(?:define|undef)[ \t]+(private|protected|public|class|struct|friend)\b',
                          re.MULTILINE)
# A window sends nothing to the service itself: a write goes through its
# area's RunWrite, with the way its road settles a lost answer, and the
# service's operations are out of a window's reach, through any header.
SERVICE_OPERATIONS = 'webservice/WsOperations.h'
# Below the windows too, a statement or a procedure goes to the service only
# from the runners' own files: the write runner, and the procedure call that
# reads.
SERVICE_CALL_HOMES = {
    'WsDoDatabaseWrite': ('Common/Db/CDbSelect.cpp',),
    'WsExecuteProcedureRequest': ('Common/Db/WriteResult.cpp', 'Common/Db/StoredProcedures.cpp'),
}
SERVICE_CALL = re.compile(r'\b(' + '|'.join(SERVICE_CALL_HOMES) + r')\s*\(')
QUERY_RUNNER = re.compile(r'\b(?:Run\w*Query|Append\w*Query|RunAndRead|RunWrite|RunProcedure|DeleteRows)\s*\(|\bCDbSelect\b')
# What comes in from outside (a server's answer, a user's or customer's
# file, a dropped file, an archive's entry, what Ghostscript draws) is read
# through the intake, which bounds it: the file module (the server connection
# under the FTP and web downloads, the share's held and bounded reads and
# copies), the picture probes and Ghostscript, the windows' one picture
# decoder, and the job jacket's archive reader. The toolkit's and the
# libraries' raw readers of files, streams, sockets, archives and pictures
# are refused elsewhere.
INTAKE_HOMES = ('Common/Files/', 'Common/Graphics/', 'Common/DialogCommon/ImageLoading.cpp',
                'src/importing/JobJacketPacket.cpp')
# Files that are the program's own or the system's, not from outside, read
# where they are kept: each with why it is not outside data.
OWN_FILE_READERS = {
    'tracelog/': 'the trace log',
    'platform/': 'the registry file, lock files, /proc and the program\'s own local peers',
    'webservice/': 'the service\'s transport, which has its own wait and time-out',
    'Common/Log/': 'the log',
    'Common/Prefs/': 'the preference and configuration files',
    'Common/DialogCommon/CImageUtils.cpp': 'the desktop\'s own icon for a file type',
    'src/shell/ResultExports.cpp': 'the export script installed beside the program',
}
RAW_READERS = [
    ('a file opened by the C library or the system',
     re.compile(r'(?<![\w.>])(?:std\s*::\s*|::\s*)?(?:(?:fopen|fdopen|freopen|popen|open|openat|creat|mmap)(?:64)?|'
                r'openat2)\s*\(')),
    ('a raw read of a descriptor or a socket',
     re.compile(r'::\s*(?:read|pread|pread64|readv|preadv|preadv2|recv|recvfrom|recvmsg|recvmmsg)\s*\(|'
                r'(?<![\w.>])(?:std\s*::\s*)?(?:fread|fgets|fgetc|getc|fgetws|fscanf|vfscanf|getdelim)\s*\(')),
    ('the toolkit\'s or the standard library\'s file, stream, archive or network reader',
     re.compile(r'\b(?:wxFile(?!\s*::)|wxFFile|wxTextFile|wxFileInputStream|wxFFileInputStream|wxFileStream|wxFFileStream|'
                r'wxZipInputStream|wxTarInputStream|wxZlibInputStream|wxFileSystem|wxFSFile|wxFileConfig|wxURL|'
                r'wxHTTP|wxFTP|wxSocketClient|wxSocketBase|wxIconBundle|wxXmlDocument|curl_easy_init|curl_multi_init|'
                r'(?:std\s*::\s*)?(?:basic_)?(?:i?fstream|filebuf))\b|'
                r'\bwxBitmapBundle\s*::\s*From\w*File\b|\bwxImage\s*::\s*(?:CanRead|GetImageCount)\b')),
    ('a raw folder listing, whose names come from outside',
     re.compile(r'(?<![\w.>])(?:::\s*)?(?:opendir|fdopendir|readdir|scandir)\s*\(|\bwxDir\b(?!\s*::\s*Exists)|'
                r'\bwxFind(?:First|Next)File\s*\(|\b(?:recursive_)?directory_iterator\b|'
                r'(?<![\w.>])(?:::\s*)?(?:glob|ftw|nftw|fts_open|scandirat|getdents(?:64)?)\s*\(')),
    ('a raw copy of a file',
     re.compile(r'\bwxCopyFile\s*\(|\bfilesystem\s*::\s*copy\w*\s*\(|'
                r'(?<![\w.>])(?:::\s*)?(?:sendfile(?:64)?|copy_file_range|splice)\s*\(')),
    ('a picture or archive library\'s reader',
     re.compile(r'\b(?:jpeg_read_header|jpeg_create_decompress|jpeg_stdio_src|jpeg_mem_src|TIFFOpen\w*|'
                r'TIFFClientOpen\w*|TIFFFdOpen|png_create_read_struct|png_read_\w+|png_image_begin_read_\w+|'
                r'gzopen|gzdopen|gzread|'
                r'inflateInit\w*|inflate|uncompress2?)\s*\(')),
    ('the toolkit\'s picture reader',
     re.compile(r'\b(?:wxImage|wxBitmap|wxIcon|wxCursor|wxAnimation)\s*(?:\w+\s*)?[({][^;{}]*?\bwxBITMAP_TYPE_\w+|'
                r'\b(?:wxImage|wxBitmap|wxIcon|wxCursor)\s*(?:\w+\s*)?[({]\s*"')),
]
SYSTEM_READ_HEADERS = re.compile(r'#\s*include\s*<(?:unistd|sys/socket|sys/uio)\.h>')
BARE_SYSTEM_READ = re.compile(r'(?<![\w.>:])(?:read|pread|pread64|readv|preadv|recv|recvfrom|recvmsg)\s*\(')
# Writes of the program's own files are not reads: a C or toolkit file opened
# with a mode that writes, or a file opened for writing only.
WRITE_OPEN = re.compile(r'\b(?:wxFFile\s+\w+\s*\(|wxFFile\s*\(|fopen\s*\()[^;]*?,\s*"[wa][^"]*"\s*\)|'
                        r'(?<![\w.>])(?:::\s*)?open(?:at)?\s*\((?=[^;]*\bO_WRONLY\b)[^;]*\)')
# LoadFile of a picture, icon, XML document or text file declared in the file.
LOADABLE = re.compile(r'\b(?:wxImage|wxBitmap|wxIcon|wxCursor|wxAnimation|(?:tinyxml2\s*::\s*)?XMLDocument|'
                      r'wxTextFile|wxTextCtrl|wxRichTextCtrl|wxStyledTextCtrl|wxHtmlWindow)\s*[&*]?\s+(\w+)\s*[;=({,)]')
STRING_LITERAL = re.compile(r'"(?:[^"\\\n]|\\.)*"')
# A picture made from a name or a stream, without a reader's type: its
# one argument is declared in the file as a text or an input stream.
PICTURE_FROM = re.compile(r'\b(?:wxImage|wxBitmap|wxIcon|wxCursor)\s*(?:\w+\s*)?[({]\s*(\w+)\s*[,)}]')
NAME_OR_STREAM = re.compile(r'\b(?:wxString|\w*InputStream)\s*[&*]?\s*(\w+)\s*[;=({,)]')


def loadables(text):
    """Names the text declares as a picture, icon, XML document or text file."""
    return set(LOADABLE.findall(STRING_LITERAL.sub('""', text)))


def raw_reader_errors(rel, text, members=frozenset()):
    """A raw reader of outside data away from the intake and the program's own files; `members`, the
    loadables the headers it includes declare."""
    if rel.startswith(INTAKE_HOMES) or rel.startswith(tuple(OWN_FILE_READERS)) or rel.startswith('tests/'):
        return []
    # A message's words are no reader ("could not open (...)").
    code = STRING_LITERAL.sub('""', WRITE_OPEN.sub(' ', text))
    errors = []
    for what, pattern in RAW_READERS:
        found = pattern.search(code)
        if found:
            errors.append(f'{rel} uses {found.group(0).strip()[:40]}, {what}, away from the intake '
                          f'(outside data is read through Common/Files, Common/Graphics or '
                          f'Common/DialogCommon/ImageLoading.h)')
    # Called bare, the system's read is a name a file may give its own
    # helpers too: it is the system's where its header is included.
    if SYSTEM_READ_HEADERS.search(text):
        bare = BARE_SYSTEM_READ.search(code)
        if bare:
            errors.append(f'{rel} uses {bare.group(0).strip()[:40]}, a raw read of a descriptor or a socket, away '
                          f'from the intake (outside data is read through Common/Files, Common/Graphics or '
                          f'Common/DialogCommon/ImageLoading.h)')
    sources = set(NAME_OR_STREAM.findall(code))
    for made in PICTURE_FROM.finditer(code):
        if made.group(1) in sources:
            errors.append(f'{rel} makes {made.group(0).rstrip("(){}, ")} from a name or a stream, the toolkit\'s '
                          f'picture reader, away from the intake')
            break
    names = loadables(code) | set(members)
    if names:
        load = re.search(r'\b(?:' + '|'.join(sorted(names)) + r')\s*(?:\.|->)\s*LoadFile\s*\(', code)
        if load:
            errors.append(f'{rel} calls {load.group(0).rstrip("( ")}, the toolkit\'s or the XML library\'s '
                          f'reader of a file, away from the intake')
    return errors


def layer_of(path):
    """Index into LAYERS of a project-relative path, or None when it has none."""
    for index, prefixes in enumerate(LAYERS):
        for prefix in prefixes:
            if path == prefix or path.startswith(prefix + '/'):
                return index
    return None


def is_gui(path):
    return '/ui/' in '/' + path or any(path == p or path.startswith(p + '/') for p in GUI_PLACES)


def layer_name(index):
    return LAYERS[index][0]


def sources(root, tops=TOPS):
    for top in tops:
        for dirpath, dirnames, names in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for name in sorted(names):
                if name.endswith(SOURCE_ENDINGS):
                    yield os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, '/')


def resolve(root, including, bracket, name):
    """The project-relative path an include names, or None when it is not ours."""
    candidates = []
    if bracket == '"':
        candidates.append(os.path.join(os.path.dirname(including), name))
    candidates.append(name)
    for candidate in candidates:
        rel = os.path.normpath(candidate).replace(os.sep, '/')
        if rel.startswith('../'):
            continue
        if os.path.isfile(os.path.join(root, rel)):
            return rel
    return None


def read(root, rel):
    with open(os.path.join(root, rel), encoding='utf-8', errors='replace') as f:
        return COMMENT.sub('', f.read())


def arity(params):
    """How many parameters a parameter list has (overloads differ by it, as a rule)."""
    depth, count, seen = 0, 1, False
    for c in params:
        if c in '<([':
            depth += 1
        elif c in '>)]':
            depth -= 1
        elif c == ',' and depth == 0:
            count += 1
        if not c.isspace():
            seen = True
    return count if seen and params.strip() != 'void' else 0


def declared(text):
    """Names of the classes a header defines and (name, arity) of the free functions it declares."""
    classes = set(CLASS_BODY.findall(text))
    functions = {(name, arity(params)) for name, params in FREE_DECLARATION.findall(text) if name not in NOT_NAMES}
    return classes, functions


def defined(text):
    """(class, member) of the members a source file defines, and (name, arity) of its free functions."""
    members, functions = set(), set()
    for qualified, params in DEFINITION.findall(text):
        parts = qualified.split('::')
        if parts[-1] in NOT_NAMES:
            continue
        if len(parts) > 1:
            members.add((parts[-2], parts[-1]))
        else:
            functions.add((parts[-1], arity(params)))
    return members, functions


def find_cycles(edges):
    """One cycle through each group of folders that reach each other, smallest name first."""
    reach = {}
    for start in edges:
        seen, todo = set(), [start]
        while todo:
            for child in edges.get(todo.pop(), ()):
                if child not in seen:
                    seen.add(child)
                    todo.append(child)
        reach[start] = seen
    cycles, done = [], set()
    for start in sorted(edges):
        if start in done or start not in reach[start]:
            continue
        group = {m for m in reach[start] if start in reach.get(m, ())}
        done |= group
        # The shortest way back to the start shows the cycle plainly.
        previous, frontier = {start: None}, [start]
        while previous[start] is None and frontier:
            following = []
            for node in frontier:
                for child in sorted(edges.get(node, ())):
                    if child == start and previous.get(start) is None:
                        previous[start] = node
                    elif child in group and child not in previous:
                        previous[child] = node
                        following.append(child)
            frontier = following
        path, node = [start], previous[start]
        while node != start:
            path.insert(0, node)
            node = previous[node]
        cycles.append([start] + path)
    return cycles


def reachable(resolved, rel):
    """Every project header a file includes, directly or through other headers."""
    seen, todo = set(), list(resolved.get(rel, ()))
    while todo:
        header = todo.pop()
        if header not in seen:
            seen.add(header)
            todo.extend(resolved.get(header, ()))
    return seen


# Every drop target of the program goes through the one drop gate, which
# refuses a drop while a modal box is open or other work runs, and the
# program's own drag is started there too (its drop is the drag's work).
DROP_GATE_HOMES = ('Common/DialogCommon/DropGate.h', 'Common/DialogCommon/DropGate.cpp')
RAW_DROP = re.compile(r'\bpublic\s+wx(?:File|Text)?DropTarget\b|\bDoDragDrop\s*\(')


def drop_gate_errors(rel, text):
    """A drop target or a drag that goes round the drop gate."""
    if rel in DROP_GATE_HOMES or rel.startswith('tests/'):
        return []
    found = RAW_DROP.search(COMMENT.sub('', text))
    if not found:
        return []
    return [f'{rel} uses {found.group(0).strip()[:40]} round the drop gate (derive from CGatedDropTarget, drag '
            f'with DragOut: Common/DialogCommon/DropGate.h)']


# A screen reader tells a control by the label the window shows for it. The
# toolkit names a control after the text, frame or radio box made just before
# it among its siblings, so windows make their texts, frames and radio boxes
# through one helper, whose kinds name no control by their place.
CONTROL_NAME_HOMES = ('Common/DialogCommon/ControlNames.h', 'Common/DialogCommon/ControlNames.cpp')
RAW_LABEL = re.compile(r'\bnew\s+wx(?:StaticText|StaticBox|RadioBox)\s*\(|\bpublic\s+wx(?:StaticText|StaticBox|RadioBox)\b|'
                       r'\bwxStaticBoxSizer\s*\(\s*(?:wxVERTICAL|wxHORIZONTAL|orient)\b')


def control_name_errors(rel, text):
    """A text, frame or radio box made round the control-name helper."""
    if rel in CONTROL_NAME_HOMES or rel.startswith('tests/'):
        return []
    found = RAW_LABEL.search(COMMENT.sub('', text))
    if not found:
        return []
    return [f'{rel} makes {" ".join(found.group(0).split())[:40]} round the control-name helper (a label names its '
            f'control by its place: use CFieldLabel, CPlainText, GroupSizer or CRadioBox, '
            f'Common/DialogCommon/ControlNames.h)']
# The times the program holds are the service's wall times (platform/WallTime.h).
# The toolkit's own readers, writers, fields and calendar steps of a wxDateTime
# work in the workstation's time zone, and would move a service time by it (a
# time in the workstation's spring-forward hour an hour later, a day picked
# near midnight another day): they are refused away from the wall-time module.
# The logs keep the workstation's own calendar, and a file's times become the
# service's where they are read.
WALL_TIME_HOMES = ('platform/WallTime.cpp', 'platform/Clock.cpp', 'platform/FileTimes.cpp', 'Common/Log/', 'tracelog/')
ZONE_CALLS = [
    ('a date\'s text in the workstation\'s zone (WallTime::Format)',
     re.compile(r'(?:\.|->)\s*Format(?:Date|Time|ISODate|ISOTime|ISOCombined)?\s*\(\s*[^)\s]|'
                r'(?:\.|->)\s*Format(?:Date|Time|ISODate|ISOTime|ISOCombined)\s*\(')),
    ('a date read in the workstation\'s zone (WallTime::Parse)',
     re.compile(r'(?:\.|->)\s*Parse(?:Format|Date|DateTime|ISODate|ISOTime|ISOCombined|Rfc822Date|Time)\s*\(')),
    ('a date\'s fields or calendar step in the workstation\'s zone (WallTime::Fields, Day, AddDays, DayNumber)',
     re.compile(r'(?:\.|->)\s*(?:GetYear|GetMonth|GetDay|GetHour|GetMinute|GetSecond|GetWeekDay|GetTm|GetDateOnly|'
                r'GetDayOfYear|GetWeekOfYear|GetWeekOfMonth|GetJDN|GetJulianDayNumber|GetModifiedJulianDayNumber|'
                r'GetRataDie|GetTicks|ResetTime|IsSameDate|IsDST|SetDay|SetMonth|SetYear|SetHour|SetMinute|'
                r'SetSecond|SetToWeekDay\w*|SetToLastMonthDay|SetToCurrent|MakeTimezone|MakeFromTimezone|'
                r'ToTimezone|FromTimezone|MakeUTC|ToUTC|MakeFromUTC|FromUTC|MakeGMT|ToGMT)\s*\(|'
                r'\bwxDateSpan\b|\bwxDateTime\s*::\s*(?:Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)\b')),
    ('the workstation\'s clock or calendar (CClock::Now, WallTime.h)',
     re.compile(r'\bwxDateTime\s*::\s*(?:Now|UNow|Today|GetTimeNow|GetCurrentYear|GetCurrentMonth)\s*\(|'
                r'(?<![\w.>])(?:std\s*::\s*|::\s*)?(?:localtime(?:_r)?|mktime|timelocal)\s*\(')),
    ('a file\'s times in the workstation\'s zone (GetFileTimesOnServiceClock)',
     re.compile(r'(?:\.|->)\s*GetTimes\s*\(|\b(?:wxFileModificationTime|GetModificationTime)\s*\(')),
]


# A date control shows and gives a day of the workstation's calendar: a window
# that makes one hands it wall days and takes them back through the module.
DATE_CONTROL = re.compile(r'\bnew\s+wx(?:Generic)?(?:DatePickerCtrl|CalendarCtrl)\b')


def wall_time_errors(rel, text):
    """A service time converted through the workstation's zone, away from the wall-time module."""
    if rel.startswith(WALL_TIME_HOMES) or rel.startswith('tests/'):
        return []
    code = STRING_LITERAL.sub('""', COMMENT.sub('', text))
    errors = []
    for what, pattern in ZONE_CALLS:
        found = pattern.search(code)
        if found:
            errors.append(f'{rel} uses {found.group(0).strip()[:40]}, {what}: a time the program holds is the '
                          f'service\'s wall time (platform/WallTime.h)')
    if DATE_CONTROL.search(code) and not ('WallTime::ToControlDay' in code and 'WallTime::FromControlDay' in code):
        errors.append(f'{rel} makes a date control without WallTime::ToControlDay and FromControlDay: its days are '
                      f'the workstation\'s calendar\'s')
    return errors


def friend_errors(rel, text):
    """A friend of the path mapping defined away from its home, or the access keywords redefined."""
    errors = []
    macro = ACCESS_MACRO.search(text)
    if macro:
        errors.append(f'{rel} redefines "{macro.group(1)}", which would open what CPathMap keeps to the file module')
    defined_here = set(CLASS_BODY.findall(text))
    for qualified, _ in DEFINITION.findall(text):
        parts = qualified.split('::')
        defined_here.add(parts[0] if len(parts) > 1 else parts[-1])
    for name, homes in FRIEND_HOMES.items():
        if name in defined_here and rel not in homes:
            errors.append(f'{rel} defines {name}, a friend of CPathMap, away from its home ({homes[0]})')
    for name, homes in MODULE_FRIEND_HOMES.items():
        if name in defined_here and rel not in homes and not rel.startswith('tests/'):
            errors.append(f'{rel} defines {name}, a friend of the file module\'s own parts, away from its home '
                          f'({homes[0]})')
    if rel not in PATH_MAP_HOMES and not any(rel in homes for homes in FRIEND_HOMES.values()):
        if PATH_MAP_NAMED.search(text):
            errors.append(f'{rel} names CPathMap other than to set its table or its drives folder')
        if TOKEN_PASTE.search(text.replace('\\\n', ' ')):
            errors.append(f'{rel} pastes tokens in a macro, which could spell CPathMap where no check reads it')
    if not rel.startswith(DESCRIPTOR_HOMES) and DESCRIPTOR_PATH.search(text):
        errors.append(f'{rel} turns a descriptor into a path (/proc, /dev/fd), which follows a link at its name')
    return errors


def check(root):
    errors = []
    files = list(sources(root))
    texts = {rel: read(root, rel) for rel in files}
    if PATH_MAP in texts:
        befriended = {klass or function for klass, function in FRIEND.findall(texts[PATH_MAP])}
        for name in sorted(befriended ^ set(FRIEND_HOMES)):
            errors.append(f'{PATH_MAP}: {name} is not both a friend of CPathMap and in FRIEND_HOMES of check_layers.py')
    resolved = {}
    for rel in files:
        mine = layer_of(rel)
        if mine is None:
            errors.append(f'{rel}: its folder has no layer (add it to LAYERS in check_layers.py and to README.md)')
            continue
        gui = is_gui(rel)
        targets = resolved[rel] = []
        if gui:
            for run in STRING_RUN.findall(texts[rel]):
                literal = re.sub(r'"\s*"', '', run.strip())
                if SQL_TEXT.search(literal):
                    errors.append(f'{rel} holds SQL ({literal[:40]}...), a window: move it to its area\'s root folder')
                    break
            runner = QUERY_RUNNER.search(texts[rel])
            if runner:
                errors.append(f'{rel} calls {runner.group(0).rstrip("( ")}, a query runner, in a window')
        errors.extend(friend_errors(rel, texts[rel]))
        errors.extend(drop_gate_errors(rel, texts[rel]))
        errors.extend(control_name_errors(rel, texts[rel]))
        errors.extend(wall_time_errors(rel, texts[rel]))
        if not rel.startswith('webservice/'):
            for name in sorted(set(SERVICE_CALL.findall(COMMENT.sub('', texts[rel])))):
                if rel not in SERVICE_CALL_HOMES[name]:
                    errors.append(f'{rel} calls {name} away from its runner ({SERVICE_CALL_HOMES[name][0]})')
        for bracket, name in INCLUDE.findall(texts[rel]):
            if name.startswith('wx/'):
                header = name[len('wx/'):]
                if header.endswith('.h'):
                    header = header[:-2]
                if not gui and header not in WX_BASE:
                    errors.append(f'{rel} includes <{name}>, a windowing header, outside ui/')
                continue
            target = resolve(root, rel, bracket, name)
            if target is None:
                continue
            theirs = layer_of(target)
            if theirs is None:
                errors.append(f'{rel} includes {target}, which has no layer')
                continue
            targets.append(target)
            if target in DB_LAYER_ONLY and not rel.startswith(DB_LAYER_ONLY[target]):
                errors.append(f'{rel} includes {target}, which only the database layers include')
            if theirs > mine:
                errors.append(f'{rel} includes {target}, a layer above it '
                              f'({layer_name(theirs)} is above {layer_name(mine)})')
            if is_gui(target) and not gui:
                errors.append(f'{rel} includes {target}, a window, outside ui/')

    declared_loadables = {}
    for rel in resolved:
        if not rel.startswith(INTAKE_HOMES + tuple(OWN_FILE_READERS)):
            members = set()
            for header in reachable(resolved, rel):
                if header not in declared_loadables:
                    declared_loadables[header] = loadables(texts[header])
                members |= declared_loadables[header]
            errors.extend(raw_reader_errors(rel, texts[rel], members))
        if is_gui(rel) and SERVICE_OPERATIONS in reachable(resolved, rel):
            errors.append(f'{rel} reaches {SERVICE_OPERATIONS}, the service\'s operations, in a window: '
                          f'its area\'s root folder sends')

    # A header may declare what a file above it defines (a class with some
    # members kept where the database is); whoever uses those names links
    # against that file, so a use from below it is an upward link.
    above = []
    for rel in resolved:
        if rel.endswith(HEADER_ENDINGS):
            continue
        members, functions = None, None
        for header in reachable(resolved, rel):
            if not (layer_of(rel) > layer_of(header) or (is_gui(rel) and not is_gui(header))):
                continue
            if members is None:
                members, functions = defined(texts[rel])
            classes, declarations = declared(texts[header])
            names = {m for c, m in members if c in classes} | {n for n, _ in functions & declarations}
            if not names:
                continue
            above.append((header, rel, names))
            if is_gui(rel) and not is_gui(header):
                errors.append(f'{header} is defined in {rel}, a window: code without windows cannot link it')
    users = {}
    for header, definer, names in above:
        pattern = re.compile(r'\b(?:' + '|'.join(sorted(names)) + r')\b')
        for rel, text in texts.items():
            if rel in (header, definer) or rel not in resolved:
                continue
            if header not in reachable(resolved, rel):
                continue
            used = pattern.search(text)
            if not used:
                continue
            users.setdefault(rel, set()).add(definer)
            if layer_of(definer) > layer_of(rel) or (is_gui(definer) and not is_gui(rel)):
                errors.append(f'{rel} uses {used.group(0)}, declared in {header} but defined above it in {definer}')

    edges = {}
    for rel, targets in resolved.items():
        a = os.path.dirname(rel)
        for target in targets:
            b = os.path.dirname(target)
            if a != b:
                edges.setdefault(a, set()).add(b)
        for definer in users.get(rel, ()):
            if a != os.path.dirname(definer):
                edges.setdefault(a, set()).add(os.path.dirname(definer))
    for cycle in find_cycles(edges):
        errors.append('folders include each other round a cycle: ' + ' -> '.join(cycle))
    return sorted(set(errors))


def run_check(check_tree, what):
    """Checks the tree named on the command line (the project by default) and prints what it found."""
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..'))
    errors = check_tree(root)
    for e in errors:
        print(e)
    print(f'{len(errors)} {what}')
    return 1 if errors else 0


def main():
    return run_check(check, 'layering errors')


if __name__ == '__main__':
    sys.exit(main())
