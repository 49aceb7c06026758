#!/usr/bin/env python3
"""Lists the client's SQL texts that no test sent.

Run the tests with KV_SQL_TRACE_DIR=FOLDER (the test service then writes every
client statement it receives to FOLDER/oracle.sql and FOLDER/sqlserver.sql,
one JSON text a line), then:

    python3 tests/service/unsent_statements.py FOLDER

Each string literal of src/ and Common/ that begins a statement (with the
literals that follow it on the next lines) counts as sent in a dialect when a
received statement holds its text up to its first placeholder ("^1") or
its first 60 characters, whitespace and case aside. Prints the unsent ones
per dialect as FILE:LINE and the text's beginning."""

import json
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
STATEMENT = re.compile(r"^\s*(select|insert|update|delete)\s", re.I)


def client_texts():
    for base in ("src", "Common"):
        for folder, _, files in os.walk(os.path.join(ROOT, base)):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as source:
                    lines = source.read().split("\n")
                for number, line in enumerate(lines, 1):
                    if line.strip().startswith("//"):
                        continue
                    for match in LITERAL.finditer(line):
                        text = match.group(1)
                        if not STATEMENT.match(text):
                            continue
                        # Literals on the next lines continue it while each line ends
                        # in its literal (no comma or bracket: another argument).
                        follow = number
                        while follow < len(lines) and lines[follow - 1].rstrip().endswith('"'):
                            more = LITERAL.match(lines[follow].strip())
                            if not more:
                                break
                            text += more.group(1)
                            follow += 1
                        yield os.path.relpath(path, ROOT), number, text


def normal(text):
    text = text.replace("\\t", " ").replace("\\n", " ").replace('\\"', '"').replace("\\\\", "\\")
    return " ".join(text.split()).lower()


def main(folder):
    sent = {}
    for dialect in ("oracle", "sqlserver"):
        path = os.path.join(folder, dialect + ".sql")
        statements = set()
        if os.path.exists(path):
            with open(path, encoding="utf-8", errors="surrogateescape") as log:
                statements = {normal(json.loads(line)) for line in log if line.strip()}
        sent[dialect] = "\n".join(statements)
    texts = list(client_texts())
    for dialect in ("oracle", "sqlserver"):
        unsent = []
        for path, number, text in texts:
            head = re.split(r"\^\d", normal(text))[0][:60].strip()
            if head and head not in sent[dialect]:
                unsent.append("%s:%d\t%s" % (path, number, normal(text)[:120]))
        print("== %s: %d of %d client texts unsent" % (dialect, len(unsent), len(texts)))
        for line in unsent:
            print(line)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
