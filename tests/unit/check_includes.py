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
"""
import os
import re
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
    names = set()
    # Each open brace: 'ns' (namespace, extern "C": its contents are at
    # namespace level), 'enum' (enumerators), 'type' or 'block' (closed to us).
    stack = []
    closed = 0  # entries of the stack that are not namespaces
    statement = []
    pending = None  # what the next '{' opens
    for i, tok in enumerate(tokens):
        level = closed == 0
        if tok == '{':
            kind = pending or 'block'
            if level:
                # A type's or namespace's name, or the function or variable
                # before a body or a brace initialiser.
                names.update(statement_names(statement, kind))
            stack.append(kind)
            closed += kind != 'ns'
            statement, pending = [], None
        elif tok == '}':
            if stack:
                closed -= stack.pop() != 'ns'
            statement, pending = [], None
        elif closed == 1 and stack[-1] == 'enum':
            if is_word(tok) and tokens[i - 1] in ('{', ','):
                names.add(tok)
        elif level:
            if tok == ';':
                if not (statement and statement[0] in ('class', 'struct', 'union', 'enum') and '(' not in statement):
                    names.update(statement_names(statement, None))
                statement, pending = [], None
                continue
            statement.append(tok)
            if tok == 'namespace' or (tok == 'extern' and i + 1 < len(tokens) and tokens[i + 1] == '""'):
                pending = 'ns'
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
        return {words[-1]} if words[-1] not in KEYWORDS else set()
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
    report one that is not."""
    used, declared = set(), set()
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
        if (enum_braces and enum_braces[-1] == braces and prev in ('{', ',')) or prev in TYPE_WORDS or \
                prev in ('>', '*', '&', '~') or (is_word(prev) and prev not in KEYWORDS):
            declared.add(tok)
        else:
            used.add(tok)
    return used, declared


def check(root):
    files = list(layered_sources(root, TOPS))
    resolved, tokens, declared, known, used, words = {}, {}, {}, {}, {}, {}
    for rel in files:
        with open(os.path.join(root, rel), encoding='utf-8', errors='replace') as f:
            text = f.read()
        resolved[rel] = [t for t in (resolve(root, rel, b, n) for b, n in INCLUDE.findall(text)) if t]
        code, macros = code_of(text)
        tokens[rel] = TOKEN.findall(code)
        declared[rel] = declarations(tokens[rel]) | set(macros)
        used[rel], anywhere = scan(tokens[rel])
        known[rel] = declared[rel] | anywhere
        words[rel] = {t for t in tokens[rel] if is_word(t)} | set(macros)

    owners = {}
    for rel in files:
        if rel.endswith(HEADER_ENDINGS) and rel not in NOT_INCLUDED:
            for name in declared[rel]:
                owners.setdefault(name, set()).add(rel)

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
        visible = set(known[rel])
        for header in closure(rel) | always:
            visible |= words[header]
        missing = {}
        for name in used[rel] - visible:
            homes = owners.get(name, set()) - {rel}
            if homes:
                missing[name] = homes
        for name in sorted(missing):
            errors.append(f'{rel} uses {name} without including {" or ".join(sorted(missing[name]))}')
    return errors


def main():
    return run_check(check, 'names used without their header')


if __name__ == '__main__':
    sys.exit(main())
