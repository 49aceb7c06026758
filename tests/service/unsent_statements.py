#!/usr/bin/env python3
"""Lists the client's SQL texts that no test sent, per dialect.

Run the service tests with KV_SQL_TRACE_DIR=FOLDER (the test service then
appends every client statement it receives to FOLDER/oracle.sql or
FOLDER/sqlserver.sql, one JSON text a line), then:

    python3 tests/service/unsent_statements.py FOLDER [--check]

(--clear FOLDER empties it for the next run; CTest does both around the
service tests, see tests/CMakeLists.txt.)

A client text is a run of adjacent string literals in src/ or Common/ that
has the shape of a statement (a select with a column list, an insert into,
an update ... set, a delete from); labels such as "Select All Ads" are not.
Each text belongs to the dialects it is sent in: a branch of a condition on
the dialect (`IsOracleDialect ? a : b`, `if (!IsOracleDialect) { ... }`), a
constant named for one dialect, or words only one dialect's database takes
say which; a `Replace` made on it for one dialect gives that dialect its
rewritten form. A text counts as sent in a dialect when a statement received
in that dialect holds it up to its first placeholder ("^1") or its first 60
characters, whitespace and case aside.

Prints the unsent texts per dialect as FILE:LINE and the text's beginning;
with --check, ends with status 1 when any is unsent (or no statement was
received at all)."""

import bisect
import json
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
DIALECTS = ("oracle", "sqlserver")
HEAD = 60

# ---- The C++ sources as tokens ------------------------------------------------

TOKEN = re.compile(r"""
    (?P<space>\s+)
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<raw>(?:u8|[uUL])?R"(?P<delim>[^()\\\s]{0,16})\((?P<rawbody>.*?)\)(?P=delim)")
  | (?P<string>(?:u8|[uUL])?"(?P<body>(?:[^"\\\n]|\\.)*)")
  | (?P<char>(?:u8|[uUL])?'(?:[^'\\\n]|\\.)*')
  | (?P<word>[A-Za-z_]\w*)
  | (?P<number>\.?\d(?:[\w.']|[eEpP][+-])*)
  | (?P<op>::|->|\|\||&&|[-+*/%&|^!=<>]=|<<|>>|\+\+|--|.)
""", re.X | re.S)

ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "\\": "\\", '"': '"', "'": "'", "0": "\0"}


def unescape(body):
    return re.sub(r"\\(.)", lambda m: ESCAPES.get(m.group(1), m.group(1)), body)


class Token:
    __slots__ = ("kind", "text", "line", "value")

    def __init__(self, kind, text, line, value=None):
        self.kind, self.text, self.line, self.value = kind, text, line, value


def tokens_of(source):
    out = []
    line = 1
    for match in TOKEN.finditer(source):
        kind = match.lastgroup
        text = match.group(0)
        if kind in ("raw", "string"):
            value = match.group("rawbody") if kind == "raw" else unescape(match.group("body"))
            out.append(Token("string", text, line, value))
        elif kind not in ("space", "comment"):
            out.append(Token(kind, text, line))
        line += text.count("\n")
    return drop_directives(out)


def drop_directives(tokens):
    """Preprocessor lines (#include "x.h") are no code."""
    out = []
    skip_line = None
    for i, token in enumerate(tokens):
        if token.text == "#" and (i == 0 or tokens[i - 1].line != token.line):
            skip_line = token.line
        if token.line == skip_line:
            continue
        out.append(token)
    return out


# ---- Which texts are statements ---------------------------------------------

SHAPES = (
    re.compile(r"^select\s+(?=.*(\bfrom\b|\bas\b|[,(*]|\|\|))", re.S),
    re.compile(r"^insert\s+into\s"),
    re.compile(r"^update\s+[\w.]+\s+set\s"),
    re.compile(r"^delete\s+(from\s+[\w.]+|[\w.]+\s+where\b)"),
)


def normal(text):
    return " ".join(text.split()).lower()


def is_statement(text):
    text = normal(text)
    return any(shape.match(text) for shape in SHAPES)


# Words only one dialect's database takes: a text holding one is sent there alone.
# ("+" joining a quoted text is SQL Server's concatenation.)
ORACLE_WORDS = re.compile(r"\bnvl2?\s*\(|\|\||\bto_char\s*\(|\bto_date\s*\(|\bsysdate\b|\brownum\b|"
                          r"\bdecode\s*\(|\bselect\s+unique\b|\bfrom\s+dual\b|\bsubstr\s*\(|\binstr\s*\(|"
                          r"\buser_tab_columns\b")
SQLSERVER_WORDS = re.compile(r"\bisnull\s*\(|\bgetdate\s*\(|\bconvert\s*\(|\bselect\s+(distinct\s+)?top\b|"
                             r"\bdateadd\s*\(|\bdatediff\s*\(|\blen\s*\(|\bcharindex\s*\(|\bcolumnproperty\s*\(|"
                             r"\bobject_id\s*\(|\bsyscolumns\b|\bsysobjects\b|'\s*\+|\+\s*'")


def dialect_of_words(text):
    text = normal(text)
    oracle = bool(ORACLE_WORDS.search(text))
    sqlserver = bool(SQLSERVER_WORDS.search(text))
    if oracle and not sqlserver:
        return "oracle"
    if sqlserver and not oracle:
        return "sqlserver"
    return None


def dialect_of_condition(tokens):
    """The dialect a condition holds for when true, or None when it names none."""
    words = [t.text for t in tokens]
    negated = False
    named = None
    for i, word in enumerate(words):
        lower = word.lower()
        if "oracle" in lower or "sqlserver" in lower or "mssql" in lower:
            if named is not None:
                return None
            named = "oracle" if "oracle" in lower else "sqlserver"
            j = i - 1
            while j >= 0 and words[j] == "(":
                j -= 1
            negated = j >= 0 and words[j] == "!"
    if named is None or any(w in ("&&", "||") for w in words):
        return None
    return other(named) if negated else named


def other(dialect):
    return "sqlserver" if dialect == "oracle" else "oracle"


def dialect_of_name(name):
    lower = name.lower()
    if "oracle" in lower:
        return "oracle"
    if "sqlserver" in lower or "mssql" in lower:
        return "sqlserver"
    return None


# ---- Where a text stands: the conditions around it ----------------------------

OPENERS = {"(": ")", "[": "]", "{": "}"}
CLOSERS = {")": "(", "]": "[", "}": "{"}


class Structure:
    """The dialect each token stands under, by the if/else branches around it,
    and the matching brackets of the file."""

    def __init__(self, tokens):
        self.tokens = tokens
        self.match = {}
        stack = []
        for i, token in enumerate(tokens):
            if token.text in OPENERS:
                stack.append(i)
            elif token.text in CLOSERS and stack:
                j = stack.pop()
                self.match[i] = j
                self.match[j] = i
        self.branch = [None] * len(tokens)
        self._walk(0, len(tokens), None)

    def _statement_end(self, i, end):
        """The index after the statement starting at i."""
        tokens = self.tokens
        if i >= end:
            return end
        if tokens[i].text == "{":
            return self.match.get(i, end - 1) + 1
        if tokens[i].text == "if":
            j = self._after_condition(i + 1, end)
            j = self._statement_end(j, end)
            if j < end and tokens[j].text == "else":
                j = self._statement_end(j + 1, end)
            return j
        if tokens[i].text in ("for", "while", "switch"):
            return self._statement_end(self._after_condition(i + 1, end), end)
        while i < end and tokens[i].text != ";":
            if tokens[i].text in OPENERS and i in self.match:
                i = self.match[i]
            i += 1
        return min(i + 1, end)

    def _after_condition(self, i, end):
        if i < end and self.tokens[i].text == "constexpr":
            i += 1
        if i < end and self.tokens[i].text == "(" and i in self.match:
            return self.match[i] + 1
        return i

    def _walk(self, start, end, dialect):
        tokens = self.tokens
        i = start
        while i < end:
            if tokens[i].text == "if":
                open_at = i + 1
                if open_at < end and tokens[open_at].text == "constexpr":
                    open_at += 1
                body = self._after_condition(i + 1, end)
                condition = dialect_of_condition(tokens[open_at + 1:body - 1])
                for k in range(i, body):
                    self.branch[k] = dialect
                body_end = self._statement_end(body, end)
                self._walk(body, body_end, condition or dialect)
                i = body_end
                if i < end and tokens[i].text == "else":
                    self.branch[i] = dialect
                    else_end = self._statement_end(i + 1, end)
                    self._walk(i + 1, else_end, other(condition) if condition else dialect)
                    i = else_end
                continue
            self.branch[i] = dialect
            i += 1

    def ternary_dialect(self, i, end=None):
        """The dialect of a ternary branch holding tokens i to `end`, or None;
        a wrapper around them (`wxString("...")`) is part of the branch."""
        tokens = self.tokens
        while (end is not None and i >= 2 and tokens[i - 1].text == "(" and tokens[i - 2].kind == "word"
               and self.match.get(i - 1) == end):
            i -= 2
            end += 1
        j = i - 1
        depth_colons = 0
        while j >= 0:
            text = tokens[j].text
            if text in CLOSERS and j in self.match:
                j = self.match[j] - 1
                continue
            if text in OPENERS or text in (";", ",", "=", "return", "{", "}"):
                return None
            if text == ":":
                depth_colons += 1
            elif text == "?":
                if depth_colons == 0:
                    condition = self._condition_before(j)
                    return dialect_of_condition(condition)
                if depth_colons == 1:
                    # The else branch: the condition of this ?.
                    condition = self._condition_before(j)
                    found = dialect_of_condition(condition)
                    return other(found) if found else None
                depth_colons -= 1
            j -= 1
        return None

    def _condition_before(self, question):
        tokens = self.tokens
        j = question - 1
        while j >= 0:
            text = tokens[j].text
            if text in CLOSERS and j in self.match:
                j = self.match[j] - 1
                continue
            if text in OPENERS or text in (";", ",", "=", "return", "{", "}", "?", ":"):
                break
            j -= 1
        return tokens[j + 1:question]

    def declared_name(self, i):
        """The name a literal at token i initialises or is assigned to
        (`const char* const kName = "..."`, `sql = "..."`), or None."""
        tokens = self.tokens
        j = i - 1
        while j >= 0 and tokens[j].text in ("(", "{"):
            j -= 1
        if j >= 1 and tokens[j].text == "=" and tokens[j - 1].kind == "word":
            return tokens[j - 1].text
        if j >= 1 and tokens[j].text == "=" and tokens[j - 1].text == "]":
            k = self.match.get(j - 1, j - 1) - 1
            return tokens[k].text if k >= 0 and tokens[k].kind == "word" else None
        if j >= 0 and tokens[j].kind == "word" and j + 1 < len(tokens) and tokens[j + 1].text in ("(", "{"):
            # wxString sql("...") / wxString sql{"..."}
            if j >= 1 and tokens[j - 1].kind == "word":
                return tokens[j].text
        return None


# ---- The client's texts --------------------------------------------------------

class ClientText:
    def __init__(self, path, line, text, dialects):
        self.path, self.line, self.text = path, line, text
        # dialect -> the forms sent there
        self.forms = {d: [text] for d in dialects}


def literal_runs(tokens):
    """(index of the first token, index after the last, text) of every run of
    adjacent string literals."""
    i = 0
    while i < len(tokens):
        if tokens[i].kind != "string":
            i += 1
            continue
        j = i
        text = ""
        while j < len(tokens) and tokens[j].kind == "string":
            text += tokens[j].value
            j += 1
        yield i, j, text
        i = j


def loop_values(tokens, structure, at):
    """name -> the texts a range-for around token `at` takes one by one
    (`for (const char* part : {"a", "b"})`)."""
    found = {}
    for i in range(at - 1, max(at - 80, 0), -1):
        if tokens[i].text != "for" or tokens[i + 1].text != "(":
            continue
        close = structure.match.get(i + 1)
        if close is None or close > at:
            continue
        inside = tokens[i + 2:close]
        colon = next((k for k, t in enumerate(inside) if t.text == ":"), None)
        if colon is None or colon < 1 or inside[colon - 1].kind != "word":
            continue
        values = inside[colon + 1:]
        if not values or values[0].text != "{" or values[-1].text != "}":
            continue
        items = [t for t in values[1:-1] if t.text != ","]
        if items and all(t.kind == "string" for t in items):
            found[inside[colon - 1].text] = [t.value for t in items]
    return found


def constant(expression, bound):
    """The texts an argument can be (literals, "+", wxString(...) and names a
    range-for binds), or None when it is not known here."""
    parts = [[]]
    for token in expression:
        if token.text == "+":
            parts.append([])
        else:
            parts[-1].append(token)
    values = [""]
    for part in parts:
        while len(part) >= 3 and part[0].kind == "word" and part[1].text == "(" and part[-1].text == ")":
            part = part[2:-1]  # wxString("..."), wxS("...")
        if part and all(t.kind == "string" for t in part):
            options = ["".join(t.value for t in part)]
        elif len(part) == 1 and part[0].text in bound:
            options = bound[part[0].text]
        else:
            return None
        values = [v + o for v in values for o in options]
    return values


def replacements(tokens, structure):
    """`name.Replace(a, b)` calls whose texts are known: (name, token index,
    [(a, b), ...], dialect); a loop's Replace gives one pair per pass."""
    for i in range(len(tokens) - 7):
        if not (tokens[i].kind == "word" and tokens[i + 1].text in (".", "->") and tokens[i + 2].text == "Replace"
                and tokens[i + 3].text == "("):
            continue
        close = structure.match.get(i + 3)
        if close is None:
            continue
        args = [[]]
        k = i + 4
        while k < close:
            if tokens[k].text in OPENERS and k in structure.match:
                args[-1].extend(tokens[k:structure.match[k] + 1])
                k = structure.match[k] + 1
                continue
            if tokens[k].text == ",":
                args.append([])
            else:
                args[-1].append(tokens[k])
            k += 1
        if len(args) < 2:
            continue
        bound = loop_values(tokens, structure, i)
        pairs = []
        for name, values in ([(n, v) for n, vs in bound.items() for v in vs] or [(None, None)]):
            one = {name: [values]} if name else {}
            old, new = constant(args[0], one), constant(args[1], one)
            if old is None or new is None:
                pairs = None
                break
            pairs.extend(zip(old, new))
        if pairs is None:
            continue
        dialect = structure.ternary_dialect(i) or structure.branch[i]
        yield tokens[i].text, i, pairs, dialect


def aliases(tokens, name):
    """Names that take the text of `name`: `wxString sql = kName;`,
    `sql = kName;`, `sql = FillSqlTemplate(kName, ...)`."""
    found = {name}
    for i in range(1, len(tokens) - 2):
        if tokens[i].text != "=" or tokens[i - 1].kind != "word":
            continue
        if tokens[i + 1].text == name and tokens[i + 2].text in (";", ")"):
            found.add(tokens[i - 1].text)
        elif (tokens[i + 1].kind == "word" and tokens[i + 2].text == "(" and i + 3 < len(tokens)
              and tokens[i + 3].text == name):
            found.add(tokens[i - 1].text)
    return found


def in_regex(tokens, start):
    """A literal a std::regex is made from is a pattern, not a statement."""
    return any(t.text == "regex" for t in tokens[max(start - 4, 0):start])


MAX_FORMS = 16
# What the user reads: a text handed to these is a label, whatever it says.
TRANSLATED = ("_", "wxGetTranslation", "wxTRANSLATE", "wxPLURAL")


def file_texts(path, source):
    tokens = tokens_of(source)
    structure = Structure(tokens)
    rewrites = list(replacements(tokens, structure))
    for start, end, text in literal_runs(tokens):
        if not is_statement(text) or in_regex(tokens, start):
            continue
        if start >= 2 and tokens[start - 1].text == "(" and tokens[start - 2].text in TRANSLATED:
            continue
        name = structure.declared_name(start)
        dialect = (structure.ternary_dialect(start, end) or structure.branch[start]
                   or dialect_of_name(name or ""))
        # The Replace calls made on the text: one made for a dialect is that
        # dialect's form of it; one made on another condition is a form it
        # may take.
        made = []
        if name:
            names = aliases(tokens, name)
            made = [(pairs, where) for target, at, pairs, where in rewrites
                    if target in names and any(old in text for old, _ in pairs)]
        if not dialect and not any(where for _, where in made):
            dialect = dialect_of_words(text)
        entry = ClientText(os.path.relpath(path, ROOT), tokens[start].line, text,
                           [dialect] if dialect else DIALECTS)
        for pairs, where in made:
            for d in list(entry.forms):
                if where not in (None, d):
                    continue
                changed = []
                for form in entry.forms[d]:
                    for old, new in pairs:
                        form = form.replace(old, new)
                    changed.append(form)
                entry.forms[d] = list(dict.fromkeys(changed if where else entry.forms[d] + changed))[:MAX_FORMS]
        yield entry


MAYBE_STATEMENT = re.compile(r'"\(?\s*(select|insert|update|delete)\s', re.I)


def client_texts():
    for base in ("src", "Common"):
        for folder, dirs, files in os.walk(os.path.join(ROOT, base)):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as source:
                    text = source.read()
                # Most files begin no literal with a statement's word: not read closer.
                if MAYBE_STATEMENT.search(text):
                    yield from file_texts(path, text)


# ---- What the service received ------------------------------------------------

def received(folder, dialect):
    """The distinct statements received in `dialect`, normalised, and how
    many lines could not be read. Many services append to the file at once,
    each line in one write (JSON keeps a statement's line breaks escaped);
    read while a run still writes, its last line may be cut short: only whole
    lines are taken."""
    path = os.path.join(folder, dialect + ".sql")
    statements = set()
    unread = 0
    if not os.path.exists(path):
        return statements, unread
    with open(path, "rb") as log:
        data = log.read()
    lines = data.split(b"\n")
    if lines and lines[-1]:
        unread += 1  # a last line still being written
    for line in lines[:-1]:
        if not line.strip():
            continue
        try:
            statements.add(normal(json.loads(line.decode("utf-8", "surrogateescape"))))
        except ValueError:
            unread += 1
    return statements, unread


class Sent:
    """The statements of one dialect, asked whether one holds a text."""

    def __init__(self, statements):
        self.sorted = sorted(statements)
        self.blob = None

    def holds(self, head):
        at = bisect.bisect_left(self.sorted, head)
        if at < len(self.sorted) and self.sorted[at].startswith(head):
            return True
        if self.blob is None:
            self.blob = "\n".join(self.sorted)
        return head in self.blob


def head_of(text):
    return re.split(r"\^\d", normal(text))[0][:HEAD].strip()


def unsent(texts, sent):
    """dialect -> the texts of it that no statement of it holds."""
    out = {}
    for dialect in DIALECTS:
        out[dialect] = [t for t in texts if dialect in t.forms
                        and not any(head_of(form) and sent[dialect].holds(head_of(form))
                                    for form in t.forms[dialect])]
    return out


def clear(folder):
    """An empty trace folder for the run about to start."""
    os.makedirs(folder, exist_ok=True)
    for dialect in DIALECTS:
        path = os.path.join(folder, dialect + ".sql")
        if os.path.exists(path):
            os.remove(path)


def main(argv):
    args = [a for a in argv if a not in ("--check", "--clear")]
    if len(args) != 1:
        sys.exit(__doc__)
    folder = args[0]
    if "--clear" in argv:
        clear(folder)
        return 0
    sent = {}
    total = 0
    for dialect in DIALECTS:
        statements, unread = received(folder, dialect)
        total += len(statements)
        if unread:
            print("== %s: %d lines of the trace could not be read" % (dialect, unread))
        sent[dialect] = Sent(statements)
    if total == 0 and "--check" in argv:
        print("no statement was received: was KV_SQL_TRACE_DIR set for the service tests?")
        return 1
    texts = list(client_texts())
    missing = unsent(texts, sent)
    for dialect in DIALECTS:
        own = sum(1 for t in texts if dialect in t.forms)
        print("== %s: %d of %d client texts unsent" % (dialect, len(missing[dialect]), own))
        for t in missing[dialect]:
            print("%s:%d\t%s" % (t.path, t.line, normal(t.forms[dialect][0])[:120]))
    if "--check" in argv:
        return 1 if any(missing.values()) else 0
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
