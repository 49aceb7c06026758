#!/usr/bin/env python3
"""Fails when a file uses a name that a project header declares without
including that header (directly or through the headers it includes).

The build compiles a few files at a time in one unit, so a file that forgets
an include still compiles there when a file batched before it includes the
header; a plain build, as a developer or a packager runs it, then fails. This
check finds such files without compiling them.

A name counts as used where it stands on its own: not after "." or "->" or
"::" (a member), and not where the file declares it itself. It counts as
visible when it appears anywhere in the file's include closure (the headers
precompiled into every target belong to it), so a member named like a free
function of some other header is no use of that header. The names a header
declares are those of its namespace level: classes, structs, unions and
enums with their enumerators, type aliases, free functions, variables and
macros.

The toolkit's and the system's names count too (see Toolkit): a file must
reach a header that declares each global one it uses through its own
includes, not through the precompiled headers. What a name check cannot see
is a member reached through a pointer whose class only a declaration names
(`m_label->SetLabel(...)` with `class wxStaticText;`), except through a
call: a function whose declarations return a pointer to a toolkit class
makes a call of it that is dereferenced or compared (`Note()->GetLabel()`,
`child == frame->GetToolBar()`) a use of the whole class. A toolkit header of a port's own folder (`<wx/generic/msgdlgg.h>`)
that does not compile alone must come after a header that includes it.
"""
import os
import re
import shlex
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_layers import (  # noqa: E402
    HEADER_ENDINGS, INCLUDE, reachable, resolve, run_check, sources as layered_sources)

TOPS = ('tracelog', 'platform', 'webservice', 'Common', 'src', 'tests', 'bench')
# Compiled into every file of their targets.
PRECOMPILED = ('Common/pch.h', 'src/pch_gui.h', 'tests/support/TestPch.h')
# The service's interface description, read by the code generator only; the
# code includes what it generates from it.
NOT_INCLUDED = ('webservice/kestrovan.h',)
# The message code the build generates from it, by the toolkit headers it includes.
GENERATED = {'soapH.h': ('stdsoap2.h',)}

# Comments, then string and character literals (raw strings first).
COMMENT_OR_LITERAL = re.compile(
    r'/\*.*?\*/|//[^\n]*|R"([^(\s]*)\(.*?\)\1"|"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'', re.DOTALL)
DIRECTIVE = re.compile(r'^[ \t]*#.*?(?<!\\)$', re.MULTILINE | re.DOTALL)
DEFINE = re.compile(r'^[ \t]*#[ \t]*define[ \t]+(\w+)', re.MULTILINE)
TOKEN = re.compile(r'->|::|[A-Za-z_]\w*|\d[\w.]*|[^\s\w]')
KEYWORDS = {
    'alignas', 'alignof', 'auto', 'bool', 'break', 'case', 'catch', 'char', 'class', 'const', 'constexpr',
    'const_cast', 'continue', 'decltype', 'default', 'delete', 'do', 'double', 'dynamic_cast', 'else', 'enum',
    'explicit', 'extern', 'false', 'final', 'float', 'for', 'friend', 'goto', 'if', 'inline', 'int', 'long',
    'mutable', 'namespace', 'new', 'noexcept', 'nullptr', 'operator', 'override', 'private', 'protected',
    'public', 'register', 'reinterpret_cast', 'return', 'short', 'signed', 'sizeof', 'static', 'static_assert',
    'static_cast', 'struct', 'switch', 'template', 'this', 'thread_local', 'throw', 'true', 'try', 'typedef',
    'typeid', 'typename', 'union', 'unsigned', 'using', 'virtual', 'void', 'volatile', 'wchar_t', 'while',
}


def is_word(token):
    return token[0].isalpha() or token[0] == '_'


def code_of(text):
    """The text without comments and literals; directives kept apart."""
    text = COMMENT_OR_LITERAL.sub(lambda m: ' ' if m.group(0)[0] == '/' else '""', text)
    return DIRECTIVE.sub('', text), DEFINE.findall(text)


def declarations(tokens):
    """Names defined at namespace level, and the enumerators of unscoped enums
    there. A class only declared ("class X;") is defined elsewhere."""
    return {name for name, _, _, forward in declared_at(tokens) if not forward}


def declared_at(tokens):
    """The names of declarations() and of classes only declared, each as
    (name, position of the token that ends its declaration, whether it is
    inside a named namespace, whether it is only a class's declaration)."""
    names = []
    # Each open brace: 'ns' (namespace) or 'linkage' (extern "C"): their
    # contents are at namespace level; 'enum' (enumerators), 'type' or 'block'
    # (closed to us).
    stack = []
    closed = 0  # entries of the stack that are not namespaces
    named = 0  # entries of the stack that are named namespaces
    statement = []
    pending = None  # what the next '{' opens
    for i, tok in enumerate(tokens):
        level = closed == 0
        if tok == '{':
            kind = pending or 'block'
            if level:
                # A type's or namespace's name, or the function or variable
                # before a body or a brace initialiser.
                names.extend((name, i, named > 0, False) for name in statement_names(statement, kind))
            stack.append(kind)
            closed += kind not in ('ns', 'linkage')
            named += kind == 'ns'
            statement, pending = [], None
        elif tok == '}':
            if stack:
                kind = stack.pop()
                closed -= kind not in ('ns', 'linkage')
                named -= kind == 'ns'
            statement, pending = [], None
        elif closed == 1 and stack[-1] == 'enum':
            if is_word(tok) and tokens[i - 1] in ('{', ','):
                names.append((tok, i, named > 0, False))
        elif level:
            if tok == ';':
                head = without_template_head(statement)
                forward = bool(head) and head[0] in ('class', 'struct', 'union', 'enum') and '(' not in head
                names.extend((name, i, named > 0, forward)
                             for name in statement_names(head, 'type' if forward else None))
                statement, pending = [], None
                continue
            statement.append(tok)
            if tok == 'namespace':
                pending = 'ns'
            elif tok == 'extern' and i + 1 < len(tokens) and tokens[i + 1] == '"':  # a literal is ""
                pending = 'linkage'
            elif tok == 'enum' and pending is None:
                # A scoped enum's enumerators stay inside it.
                scoped = i + 1 < len(tokens) and tokens[i + 1] in ('class', 'struct')
                pending = 'type' if scoped else 'enum'
            elif tok in ('class', 'struct', 'union') and pending is None:
                pending = 'type'
            elif tok == '(' and pending in ('type', 'enum'):
                # A function returning a class type ("struct X f(") opens a body.
                pending = None
    return names


def statement_names(statement, kind):
    """The name a declaration statement introduces (none when it has none)."""
    statement = without_template_head(statement)
    words = [t for t in statement if is_word(t)]
    if not words:
        return set()
    if kind in ('type', 'enum', 'ns'):
        # "class X", "struct X : Base", "enum class X : int", "namespace X".
        for key in ('class', 'struct', 'union', 'enum', 'namespace'):
            if key in statement:
                after = statement[statement.index(key) + 1:]
                after = [t for t in after if t not in ('class', 'struct', 'final')]
                if after and is_word(after[0]) and after[0] not in KEYWORDS:
                    return {after[0]}
        return set()
    if statement[0] in ('using',):
        # "using X = ...": an alias; "using namespace"/"using ns::X" declare nothing new here.
        if len(statement) > 2 and statement[2] == '=':
            return {statement[1]}
        return set()
    if statement[0] == 'typedef':
        return {typedef_name(statement)} - KEYWORDS - {None}
    if statement[0] in ('friend', 'static_assert', 'return'):
        return set()
    # A function (the name before its first parenthesis, outside templates'
    # angle brackets) or a variable (the name before "=", "{", "[" or the end).
    depth = 0
    for index, tok in enumerate(statement):
        if tok == '<':
            depth += 1
        elif tok == '>':
            depth = max(0, depth - 1)
        elif depth == 0 and tok in ('(', '=', '[') and index > 0:
            name = statement[index - 1]
            if tok == '(' and name == 'operator':
                return set()
            if is_word(name) and name not in KEYWORDS:
                if index > 1 and statement[index - 2] == '::':
                    return set()  # a member defined out of its class
                return {name}
            return set()
    if len(words) >= 2 and words[-1] not in KEYWORDS and statement[-1] == words[-1]:
        if len(statement) > 1 and statement[-2] == '::':
            return set()
        return {words[-1]}
    return set()


def typedef_name(statement):
    """The name a typedef gives: "typedef int (*Name)(int b);", "typedef int
    Name(int);", "typedef char Name[4];", "typedef struct X Name;"."""
    for index, tok in enumerate(statement):
        if tok == '[':
            return statement[index - 1] if is_word(statement[index - 1]) else None
        if tok == '(':
            inner = statement[index + 1:index + 4]
            if inner and inner[0] in ('*', '&'):
                names = [t for t in statement[index + 1:] if is_word(t) or t == ')']
                return names[0] if names and names[0] != ')' else None
            if len(inner) == 3 and is_word(inner[0]) and inner[1:] == [')', '(']:
                return inner[0]
            return statement[index - 1] if is_word(statement[index - 1]) else None
    words = [t for t in statement if is_word(t)]
    return words[-1]


def without_template_head(statement):
    """The statement after its "template <...>" (whose parameters it does not declare here)."""
    while len(statement) > 1 and statement[0] == 'template' and statement[1] == '<':
        depth = 0
        for index, tok in enumerate(statement[1:], 1):
            depth += tok == '<'
            depth -= tok == '>'
            if depth == 0:
                break
        statement = statement[index + 1:]
    return statement


# GoogleTest's macros name their cases: (positions of the arguments that are
# new names, not uses).
TEST_MACROS = {'TEST': (0, 1), 'TEST_F': (1,), 'TEST_P': (1,), 'TYPED_TEST': (1,), 'TYPED_TEST_P': (1,),
               'INSTANTIATE_TEST_SUITE_P': (0,), 'TYPED_TEST_SUITE': (), 'REGISTER_TYPED_TEST_SUITE_P': ()}
TYPE_WORDS = {'auto', 'bool', 'char', 'double', 'float', 'int', 'long', 'short', 'signed', 'unsigned', 'void',
              'wchar_t', 'class', 'struct', 'union', 'enum', 'namespace', 'typename', 'using', 'operator'}


def test_name(tokens, i):
    """The token at i is an argument of a test macro that names a case."""
    position, j = 0, i - 1
    while j > 0 and tokens[j] != '(':
        if tokens[j] == ',':
            position += 1
        elif tokens[j] in (')', ';', '{', '}'):
            return False
        j -= 1
    return j > 0 and position in TEST_MACROS.get(tokens[j - 1], ())


def scan(tokens):
    """The names the code uses on their own, and every name it declares
    anywhere (members, parameters, enumerators and locals too). Where a name
    may be either, it counts as declared: the check misses a use rather than
    report one that is not. Apart: the names that may be called where they
    may be declared ("a && f(x)"), and those used otherwise than before "*"
    or "&" (a class's declaration is not enough for them)."""
    used, declared, maybe, whole = set(), set(), set(), set()
    enum_braces, braces, enum_next = [], 0, False
    for i, tok in enumerate(tokens):
        if tok == '{':
            braces += 1
            if enum_next:
                enum_braces.append(braces)
            enum_next = False
            continue
        if tok == '}':
            if enum_braces and enum_braces[-1] == braces:
                enum_braces.pop()
            braces -= 1
            continue
        if tok == ';':
            enum_next = False
        if tok == 'enum':
            enum_next = True
        if not is_word(tok) or tok in KEYWORDS:
            continue
        prev = tokens[i - 1] if i > 0 else ';'
        if prev in ('.', '->', '::'):
            continue
        if prev in ('(', ',') and test_name(tokens, i):
            declared.add(tok)
            continue
        after = tokens[i + 1] if i + 1 < len(tokens) else ';'
        if prev in ('*', '&') and after == '(' and tokens[i - 2] in ('*', '&', '=', '(', ',', '!', '|', '?', ':'):
            # "a && f(x)", "x = *f(y)": a call, or a function returning a
            # pointer or reference.
            maybe.add(tok)
        elif (enum_braces and enum_braces[-1] == braces and prev in ('{', ',')) or prev in TYPE_WORDS or \
                (prev == ',' and after in (',', ';', '=', '[')) or \
                prev in ('>', '*', '&', '~') or (is_word(prev) and prev not in KEYWORDS):
            declared.add(tok)
        else:
            used.add(tok)
            if after not in ('*', '&'):
                whole.add(tok)
    return used, declared, maybe, whole


# The toolkit's and the system's headers. The precompiled headers bring many of
# them into every file of a target, so a file that uses a toolkit name without
# its header compiles there and fails in a build without them (as packagers
# and clang-based tools build). Once per run, one unit that includes every
# such header the project names is preprocessed with the build's flags; each
# namespace-level name and macro belongs to the header that declares it, and
# a header reaches what its own #include lines name. A file must reach, from
# its own includes and its project headers' (not the precompiled ones), a
# header that declares each toolkit name it uses.
LINE_MARKER = re.compile(r'# (\d+) "((?:[^"\\]|\\.)*)"((?: \d)*)$')
INCLUDE_ANY = re.compile(r'^[ \t]*#[ \t]*include(?:_next)?[ \t]*([<"])([^">]+)[">]', re.MULTILINE)
# What only decorates a declaration: dropped with its parenthesised argument.
DECORATIONS = {'__attribute__', '__attribute', '__declspec', '__asm__', '__asm', 'asm', 'alignas', '_Alignas',
               '__alignof__'}
DROPPED = {'__extension__', '__restrict', '__restrict__', '__inline', '__inline__', '__volatile__'}


def toolkit_flags():
    """The compiler and the flags the build compiles the project's files
    with, when the build does not name them."""
    cxx = os.environ.get('CXX') or 'c++'
    flags = ['-std=c++17']
    for command in (['wx-config', '--cxxflags'],
                    ['pkg-config', '--cflags', 'gtk+-3.0'], ['pkg-config', '--cflags', 'tinyxml2'],
                    ['pkg-config', '--cflags', 'gsoapssl++'], ['pkg-config', '--cflags', 'libsecret-1']):
        try:
            done = subprocess.run(command, capture_output=True, text=True, check=False)
        except OSError:
            continue
        if done.returncode == 0:
            flags += shlex.split(done.stdout)
    return [cxx], flags


class Toolkit:
    """The names the toolkit's and the system's headers declare, and which
    header reaches which."""

    def __init__(self, headers, compiler=None):
        self.owners, self.forwards, self.edges, self.memo = {}, {}, {}, {}
        self.returns, self.parents, self.alone = {}, {}, {}
        self.compiler = compiler
        self.search = []
        if not headers:
            return
        cxx, flags = self.compiler = compiler or toolkit_flags()
        self.search = search_path(cxx, flags)
        # The standard library first: some C headers expect it before them.
        order = sorted(headers, key=lambda h: ('.' in h, '/' in h, h.split('/')[0] in ('X11', 'gtk', 'glib.h'), h))
        unit = ''.join(f'#if __has_include(<{h}>)\n#include <{h}>\n#endif\n' for h in order)
        # -dD keeps the macros' definitions, -dI every include taken.
        done = subprocess.run(cxx + flags + ['-E', '-dD', '-dI', '-w', '-x', 'c++', '-'], input=unit,
                              capture_output=True, text=True, check=False)
        if done.returncode != 0:
            raise RuntimeError('the toolkit headers did not preprocess:\n' + done.stderr[-3000:])
        self.read(done.stdout)
        # A declaration or macro another header made first is skipped where it
        # is made again under "#ifndef" (glibc's types, glib's TRUE): a name
        # belongs to each header whose own text declares it.
        for header in self.edges:
            try:
                with open(header, encoding='utf-8', errors='replace') as f:
                    code, defined = code_of(f.read())
            except OSError:
                continue
            found = TOKEN.findall(code)
            found, _ = undecorated(found, found)
            names = {name for name, _, scoped, forward in declared_at(found) if not scoped and not forward}
            for name in (names | set(defined)) & self.owners.keys():
                self.owners[name].add(header)

    def read(self, text):
        """Takes the preprocessed unit's names, macros and includes."""
        files, tokens, sites = [], [], []
        index, real = {}, {}
        current = None
        chunk = []

        def flush():
            if chunk and current is not None:
                code = COMMENT_OR_LITERAL.sub(lambda m: ' ' if m.group(0)[0] == '/' else '""', ''.join(chunk))
                found = TOKEN.findall(code)
                tokens.extend(found)
                sites.extend([index[current]] * len(found))
            chunk.clear()

        for line in text.splitlines(keepends=True):
            if not line.startswith('#'):
                if current is not None:
                    chunk.append(line)
                continue
            marker = LINE_MARKER.match(line.rstrip('\n'))
            if marker:
                flush()
                name = marker.group(2)
                if name not in real:
                    real[name] = None if name.startswith('<') or name == '-' else os.path.realpath(name)
                current = real[name]
                if current is not None and current not in index:
                    index[current] = len(files)
                    files.append(current)
                    self.edges.setdefault(current, set())
                continue
            if current is None:
                continue
            define = DEFINE.match(line)
            if define:
                self.owners.setdefault(define.group(1), set()).add(current)
            include = INCLUDE_ANY.match(line)
            if include:
                # Also an include of a header already read, which the
                # preprocessor does not enter again.
                after = current if 'include_next' in line.split('<')[0].split('"')[0] else None
                found = self.resolve(include.group(1), include.group(2), current, after)
                if found:
                    self.edges[current].add(found)
                    self.parents.setdefault(found, set()).add(current)
        flush()
        tokens, sites = undecorated(tokens, sites)
        add_returns(self.returns, tokens)
        for name, at, scoped, forward in declared_at(tokens):
            # Names in a namespace are used qualified, or are a class's
            # members named alike: only the global ones are looked for.
            if not scoped:
                (self.forwards if forward else self.owners).setdefault(name, set()).add(files[sites[at]])

    def resolve(self, bracket, name, including=None, after=None):
        """The header an include in `including` names; `after`: an
        "#include_next" there, which looks in the folders after its own."""
        search = self.search
        if after is not None:
            folder = os.path.dirname(after)
            own = [i for i, base in enumerate(search) if base == folder or folder.startswith(base + os.sep)]
            if own:
                search = search[max(own, key=lambda i: len(search[i])) + 1:]
        elif bracket == '"' and including:
            search = [os.path.dirname(including)] + search
        for base in search:
            path = os.path.join(base, name)
            if os.path.isfile(path):
                return os.path.realpath(path)
        return None

    def compiles_alone(self, name):
        """Whether a file holding only `#include <name>` compiles."""
        if name not in self.alone:
            cxx, flags = self.compiler
            done = subprocess.run(cxx + flags + ['-fsyntax-only', '-w', '-x', 'c++', '-'],
                                  input=f'#include <{name}>\n', capture_output=True, text=True, check=False)
            self.alone[name] = done.returncode == 0
        return self.alone[name]

    def reached(self, starts):
        """Every header the given ones reach, themselves included."""
        key = frozenset(starts)
        if key not in self.memo:
            seen, todo = set(), list(starts)
            while todo:
                header = todo.pop()
                if header not in seen:
                    seen.add(header)
                    todo.extend(self.edges.get(header, ()))
            self.memo[key] = seen
        return self.memo[key]

    def include_name(self, header):
        """How a file names the header: its shortest path below a search
        folder; for a port's own header ("wx/gtk/window.h") the public one that
        includes it ("wx/window.h")."""
        names = [os.path.relpath(header, base) for base in self.search
                 if header.startswith(os.path.realpath(base) + os.sep)]
        if not names:
            return header
        name = min(names, key=len)
        parts = name.split('/')
        if len(parts) == 3:
            public = self.resolve('<', parts[0] + '/' + parts[2])
            if public and header in self.edges.get(public, ()):
                name = parts[0] + '/' + parts[2]
        return '<' + name + '>'



VALUE_WORDS = {'auto', 'bool', 'char', 'double', 'float', 'int', 'long', 'short', 'signed', 'unsigned', 'void',
               'wchar_t'}


def add_returns(returns, tokens):
    """The classes each function's declarations return a pointer to
    ("wxToolBar* GetToolBar(...)"); None for what may be a declaration
    returning anything else ("int GetSelection()", "wxString& Name()")."""
    for j in [j for j, tok in enumerate(tokens) if tok == '(' and j > 0]:
        name, prev = tokens[j - 1], tokens[j - 2] if j > 1 else ';'
        if not is_word(name) or name in KEYWORDS:
            continue
        if prev == '*':
            kind, before = (tokens[j - 3], tokens[j - 4]) if j > 3 else (';', ';')
            if is_word(kind) and kind not in KEYWORDS and before != '::':
                returns.setdefault(name, set()).add(kind)
        elif prev in ('&', '>') or prev in VALUE_WORDS or (is_word(prev) and prev not in KEYWORDS):
            returns.setdefault(name, set()).add(None)


def dereferenced_calls(tokens, returning):
    """The functions of `returning` whose call's result the code
    dereferences ("->") or compares ("=="): what it reaches through the
    result (or turns it into, a base class's pointer) needs the whole class."""
    found = set()
    for i, tok in enumerate(tokens):
        if tok not in returning or i + 1 >= len(tokens) or tokens[i + 1] != '(':
            continue
        prev = tokens[i - 1] if i > 0 else ';'
        if prev in TYPE_WORDS or prev in ('*', '&') or (is_word(prev) and prev not in KEYWORDS):
            continue  # a declaration
        depth, k = 0, i + 1
        while k < len(tokens):
            depth += tokens[k] == '('
            depth -= tokens[k] == ')'
            if depth == 0:
                break
            k += 1
        j = i - 1
        while j > 1 and tokens[j] in ('.', '->') and is_word(tokens[j - 1]):
            j -= 2
        # "==" and "!=" are two tokens each.
        if tokens[k + 1:k + 2] == ['->']:
            found.add((tok, '->'))
        elif tokens[k + 1:k + 3] in (['=', '='], ['!', '=']) or \
                (j > 0 and tokens[j - 1:j + 1] in (['=', '='], ['!', '='])):
            found.add((tok, '=='))
    return found


def search_path(cxx, flags):
    """The folders the compiler looks in for <...> includes, in its order."""
    done = subprocess.run(cxx + flags + ['-E', '-v', '-x', 'c++', '-'], input='', capture_output=True, text=True,
                          check=False)
    folders, inside = [], False
    for line in done.stderr.splitlines():
        if line.startswith('#include <...> search starts here:'):
            inside = True
        elif line.startswith('End of search list.'):
            break
        elif inside:
            folders.append(os.path.realpath(line.strip().split(' (')[0]))
    return folders


def undecorated(tokens, sites):
    """The stream without attributes, asm labels and the like, which would
    otherwise stand where a declaration's name is looked for."""
    kept_tokens, kept_sites = [], []
    i, n = 0, len(tokens)
    while i < n:
        tok = tokens[i]
        if tok in DECORATIONS and i + 1 < n and tokens[i + 1] == '(':
            depth, i = 0, i + 1
            while i < n:
                depth += tokens[i] == '('
                depth -= tokens[i] == ')'
                i += 1
                if depth == 0:
                    break
            continue
        if tok == '[' and i + 1 < n and tokens[i + 1] == '[':
            depth = 0
            while i < n:
                depth += tokens[i] == '['
                depth -= tokens[i] == ']'
                i += 1
                if depth == 0:
                    break
            continue
        if tok not in DROPPED:
            kept_tokens.append(tok)
            kept_sites.append(sites[i])
        i += 1
    return kept_tokens, kept_sites


def check(root, compiler=None):
    files = list(layered_sources(root, TOPS))
    resolved, tokens, declared, known, used, words, angled = {}, {}, {}, {}, {}, {}, {}
    used_toolkit, whole, forwards, include_lines = {}, {}, {}, {}
    for rel in files:
        with open(os.path.join(root, rel), encoding='utf-8', errors='replace') as f:
            text = f.read()
        includes = include_lines[rel] = INCLUDE.findall(text)
        resolved[rel] = [t for t in (resolve(root, rel, b, n) for b, n in includes) if t]
        angled[rel] = {n for b, n in includes if b == '<'} | {
            h for b, n in includes if b == '"' for h in GENERATED.get(n, ())}
        code, macros = code_of(text)
        tokens[rel] = TOKEN.findall(code)
        found = declared_at(tokens[rel])
        declared[rel] = {name for name, _, _, forward in found if not forward} | set(macros)
        forwards[rel] = {name for name, _, _, forward in found if forward}
        used[rel], anywhere, maybe, whole[rel] = scan(tokens[rel])
        known[rel] = declared[rel] | anywhere | maybe
        # Toolkit names are many and short: one that may be a call is looked for.
        used_toolkit[rel] = (used[rel] | maybe) - declared[rel] - anywhere
        words[rel] = {t for t in tokens[rel] if is_word(t)} | set(macros)

    owners = {}
    for rel in files:
        if rel.endswith(HEADER_ENDINGS) and rel not in NOT_INCLUDED:
            for name in declared[rel]:
                owners.setdefault(name, set()).add(rel)
    toolkit = Toolkit(set().union(*angled.values()) if angled else set(), compiler)
    # The toolkit classes a function's declarations return a pointer to,
    # project's and toolkit's alike. A call dereferenced is one of those
    # returning a pointer; a call compared may be any. One that may return a
    # class of the project's is left alone, one that returns several toolkit
    # classes needs the whole of one of them.
    returns = {name: set(classes) for name, classes in toolkit.returns.items()}
    for rel in files:
        if rel.endswith(HEADER_ENDINGS):
            add_returns(returns, tokens[rel])
    returning = {}
    for name, classes in returns.items():
        pointers = classes - {None}
        if pointers and all(c in toolkit.owners and c not in owners for c in pointers):
            returning[(name, '->')] = sorted(pointers)
            if None not in classes:
                returning[(name, '==')] = sorted(pointers)
    starts = {}

    def toolkit_start(rel):
        if rel not in starts:
            starts[rel] = {h for h in (toolkit.resolve('<', n) for n in angled[rel]) if h}
        return starts[rel]

    closures = {}

    def closure(rel):
        if rel not in closures:
            closures[rel] = reachable(resolved, rel)
        return closures[rel]

    always = set()
    for pch in PRECOMPILED:
        if pch in resolved:
            always |= {pch} | closure(pch)
    errors = []
    for rel in files:
        if rel in NOT_INCLUDED:
            continue
        visible = set()
        for header in closure(rel) | always:
            visible |= words[header]
        missing = {}
        reached = None
        for name in sorted(used[rel] - known[rel] - visible):
            homes = owners.get(name, set()) - {rel}
            if homes:
                missing[name] = sorted(homes)
        # A toolkit name a project header merely mentions (a pointer member)
        # is no declaration of it: only the toolkit's headers reached count.
        for name in sorted(used_toolkit[rel] & toolkit.owners.keys()):
            if name in owners:
                continue
            if reached is None:
                reached = toolkit.reached(set().union(*(toolkit_start(h) for h in closure(rel) | {rel})))
            homes = toolkit.owners[name]
            if name not in whole[rel]:
                # A class's declaration is enough for a pointer or a reference.
                if any(name in forwards[h] for h in closure(rel) | {rel}):
                    continue
                homes = homes | toolkit.forwards.get(name, set())
            if not homes & reached:
                missing[name] = sorted({toolkit.include_name(h) for h in toolkit.owners[name]})
        for call in sorted(dereferenced_calls(tokens[rel], {name for name, _ in returning}) & returning.keys()):
            classes = returning[call]
            if reached is None:
                reached = toolkit.reached(set().union(*(toolkit_start(h) for h in closure(rel) | {rel})))
            if not any(toolkit.owners[c] & reached for c in classes):
                missing[' or '.join(classes)] = sorted({toolkit.include_name(h) for c in classes
                                                        for h in toolkit.owners[c]})
        for name in sorted(missing):
            errors.append(f'{rel} uses {name} without including {" or ".join(missing[name])}')
    def project_reach(rel, bracket, name):
        """The toolkit headers an include of a project header brings."""
        header = resolve(root, rel, bracket, name)
        if not header:
            return set()
        return set().union(*(toolkit_start(h) for h in closure(header) | {header}))

    errors += port_headers_first(include_lines, toolkit, project_reach)
    return errors


def port_headers_first(includes, toolkit, project_reach):
    """A file that includes a header of a port's own folder, which does not
    compile alone, must include before it a header that includes it.
    `includes`: each file's include lines, in order."""
    errors = []
    for rel, lines in includes.items():
        for at, (bracket, name) in enumerate(lines):
            if bracket != '<' or name.count('/') < 2:
                continue
            header = toolkit.resolve('<', name)
            if not header or not toolkit.parents.get(header):
                continue
            before = set()
            for b, n in lines[:at]:
                before |= {toolkit.resolve(b, n)} - {None} if b == '<' else project_reach(rel, b, n)
            if not toolkit.reached(frozenset(before)) & toolkit.parents[header] and not toolkit.compiles_alone(name):
                parents = sorted({toolkit.include_name(h) for h in toolkit.parents[header]})
                errors.append(f'{rel} includes <{name}>, which needs {" or ".join(parents)} included before it')
    return errors


def main():
    # After the tree: the compiler and the flags the build compiles with (by
    # default those wx-config and pkg-config give).
    compiler = ([sys.argv[2]], sys.argv[3:]) if len(sys.argv) > 2 else None
    return run_check(lambda root: check(root, compiler), 'names used without their header')


if __name__ == '__main__':
    sys.exit(main())
