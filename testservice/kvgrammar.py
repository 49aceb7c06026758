"""The dialect's own grammar, as the service's first check of every statement.

Each statement a client sends is parsed by a strict parser of its database's
grammar (PL/SQL for Oracle, T-SQL for SQL Server: the prebuilt ANTLR parsers
the test script installs) and walked for what the grammar leaves open; what
the database refuses is refused in its words. One node helper per service
does the parsing (sqlgrammar/check.js), started at the first statement no
earlier verdict answers. Verdicts are kept per statement text, in memory and
in a file beside the installed parsers shared by every service of the
machine, so that a statement is parsed once, not once per test.
"""

import atexit
import hashlib
import json
import os
import re
import subprocess
import tempfile
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "sqlgrammar")


# Below so many kept verdicts the helper is started with the service.
WARM_VERDICTS = 500


# Statements of the kinds clients send, parsed by a helper started ahead:
# the parser builds its prediction tables as it meets each construct, which
# costs seconds the first time, so it meets them while the service seeds.
_WARM_UP = {
    "oracle": [
        "SELECT A.ID AS COL1, NVL(B.NAME, 'x') || '-' || TO_CHAR(A.D, 'YYYY-MM-DD') AS COL2, "
        "DECODE(A.F, 1, 'a', 'b') COL3, (SELECT COUNT(*) FROM T3 C WHERE C.ID = A.ID) AS COL4, "
        "CASE WHEN A.X IS NULL THEN 0 ELSE 1 END AS COL5, DENSE_RANK() OVER (ORDER BY A.ID) AS RANK "
        "FROM T1 A INNER JOIN T2 B ON B.ID = A.BID AND B.K IN (1, 2) LEFT OUTER JOIN T3 C ON C.ID = A.ID "
        "WHERE A.ID = 1 AND TRUNC(A.D) >= TRUNC(SYSDATE) - 3 AND LOWER(B.NAME) LIKE lower('%x%') "
        "AND A.ID NOT IN (SELECT ID FROM T4) AND (A.Y IS NULL OR A.Y <> 'z') ORDER BY A.ID DESC",
        "SELECT * FROM (SELECT A.ID FROM T1 A, T2 B WHERE A.ID = B.ID(+) ORDER BY A.ID) WHERE ROWNUM <= 10",
        "SELECT A.ID FROM T1 A WHERE EXISTS (SELECT 1 FROM T2 B WHERE B.ID = A.ID) UNION "
        "SELECT ID FROM T3 MINUS SELECT ID FROM T4",
        "INSERT INTO T1 (ID, NAME, D) VALUES (1, 'x', SYSDATE)",
        "INSERT INTO T1 (ID, NAME) SELECT ID, NAME FROM T2 WHERE ID = 1",
        "UPDATE T1 SET NAME = 'x', D = TO_DATE('2026-01-01 00:00:00', 'YYYY-MM-DD HH24:MI:SS'), "
        "N = N + 1 WHERE ID = 1 AND NOT EXISTS (SELECT 1 FROM T2 WHERE T2.ID = T1.ID)",
        "DELETE FROM T1 WHERE ID IN (SELECT ID FROM T2 WHERE NAME = 'x')",
    ],
    "sqlserver": [
        "SELECT TOP 10 A.ID AS COL1, ISNULL(B.NAME, 'x') + '-' + CONVERT(varchar(10), A.D, 101) AS COL2, "
        "(SELECT COUNT(*) FROM T3 C WHERE C.ID = A.ID) AS COL4, CASE WHEN A.X IS NULL THEN 0 ELSE 1 END AS COL5, "
        "DATEDIFF(mi, GETDATE(), A.D) AS COL6, DENSE_RANK() OVER (ORDER BY A.ID) AS Rank "
        "FROM T1 A WITH (NOLOCK) INNER JOIN T2 B ON B.ID = A.BID AND B.K IN (1, 2) LEFT OUTER JOIN T3 C "
        "ON C.ID = A.ID WHERE A.ID = 1 AND A.D >= CONVERT(varchar(10), GETDATE() - 3, 101) "
        "AND LOWER(B.NAME) LIKE lower('%x%') AND A.ID NOT IN (SELECT ID FROM T4) AND (A.Y IS NULL OR A.Y <> '') "
        "ORDER BY A.ID DESC",
        "SELECT * FROM (SELECT A.ID, DENSE_RANK() OVER (ORDER BY A.ID) AS Rank FROM T1 A) checktbl "
        "WHERE Rank < = 10 ORDER BY Rank",
        "SELECT A.ID FROM T1 A WHERE EXISTS (SELECT 1 FROM T2 B WHERE B.ID = A.ID) UNION "
        "SELECT ID FROM T3 EXCEPT SELECT ID FROM T4",
        "INSERT INTO T1 (ID, NAME, D) VALUES (1, 'x', GETDATE())",
        "INSERT INTO T1 (ID, NAME) SELECT ID, NAME FROM T2 WHERE ID = 1",
        "UPDATE T1 SET NAME = 'x', D = DATEADD(dd, 1, GETDATE()), N = N + 1 WHERE ID = 1 "
        "AND NOT EXISTS (SELECT 1 FROM T2 WHERE T2.ID = T1.ID)",
        "DELETE T1 WHERE ID IN (SELECT ID FROM T2 WHERE NAME = 'x')",
    ],
}


class GrammarError(Exception):
    """The grammar helper is missing or broke down: no verdict can be given."""


def _digest(*paths):
    digest = hashlib.sha256()
    for path in paths:
        with open(path, "rb") as source:
            digest.update(source.read())
    return digest.hexdigest()[:16]


# A text literal (with SQL Server's N before it), or a whole number.
_LITERAL = re.compile(r"""(--[^\n]*|/\*.*?\*/|"[^"]*"|\[[^\]]*\])|([Nn]?)'(?:[^']|'')*'|(?<![\w.$#@])\d+(?![\w.])""", re.S)


def _shaped(match):
    if match.group(1) is not None:
        return match.group(1)  # a comment or a quoted name stays as it is
    if match.group(0).endswith("'"):
        return match.group(2) + "'?'"
    return "1"


def shape(sql):
    """The statement with each text literal and whole number made one and the
    same: the grammar's verdict is that of every statement of the shape (a
    client sends one shape with many ids, numbers and texts)."""
    return _LITERAL.sub(_shaped, sql)


def install_folder():
    """Where scripts/install-deps.sh puts the parsers: one folder per pinned
    lock file, so a changed pin is installed beside the old one."""
    override = os.environ.get("KV_SQL_GRAMMAR_DIR")
    if override:
        return override
    cache = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    return os.path.join(cache, "kestrovan", "sqlgrammar-" + _digest(os.path.join(SOURCE, "package-lock.json")))


class Grammar:
    """Verdicts of one dialect's grammar: check(sql) returns the statement's
    facts, or raises `refusal` with the database's words."""

    def __init__(self, dialect, refusal):
        self.dialect = dialect
        self.refusal = refusal
        self.folder = install_folder()
        self.modules = os.path.join(self.folder, "node_modules")
        if not os.path.isfile(os.path.join(self.folder, "installed")):
            raise GrammarError("the SQL grammar is not installed in %s: run scripts/install-deps.sh" % self.folder)
        version = _digest(os.path.join(SOURCE, "check.js"), os.path.join(SOURCE, "package-lock.json"))
        self.verdict_file = os.path.join(self.folder, "verdicts-%s-%s.jsonl" % (dialect, version))
        self.lock = threading.Lock()
        self.process = None
        self.verdicts = {}
        self.read_up_to = 0
        self._load_verdicts()
        if len(self.verdicts) < WARM_VERDICTS:
            # Few statements were parsed on this machine yet, so many will be:
            # the parser loads (seconds) while the service seeds, not during
            # the first client call.
            threading.Thread(target=self._start_quietly, daemon=True).start()

    @staticmethod
    def _key(sql):
        return hashlib.sha256(shape(sql).encode("utf-8", "surrogatepass")).hexdigest()[:32]

    def _load_verdicts(self):
        """Reads the verdicts kept since the last read (other services keep
        theirs in the same file while this one runs)."""
        try:
            with open(self.verdict_file, "rb") as kept:
                kept.seek(self.read_up_to)
                data = kept.read()
        except FileNotFoundError:
            return
        whole = data.rfind(b"\n") + 1  # a line still being written is read next time
        self.read_up_to += whole
        for line in data[:whole].decode("utf-8", "replace").splitlines():
            try:
                key, verdict = line.split("\t", 1)
                self.verdicts[key] = json.loads(verdict)
            except ValueError:
                continue

    def _keep(self, key, verdict):
        self.verdicts[key] = verdict
        line = "%s\t%s\n" % (key, json.dumps(verdict))
        # One write of one short line to a file opened for appending: services
        # writing at once do not interleave within it.
        try:
            descriptor = os.open(self.verdict_file, os.O_WRONLY | os.O_APPEND | os.O_CREAT, 0o644)
            try:
                os.write(descriptor, line.encode("utf-8"))
            finally:
                os.close(descriptor)
        except OSError:
            pass  # kept in memory all the same

    def _start_quietly(self):
        with self.lock:
            if self.process is None:
                try:
                    self._start()
                    for sql in _WARM_UP[self.dialect]:
                        self._ask(sql)
                except (GrammarError, ValueError):
                    pass  # said again at the first statement that needs it

    def _start(self):
        # What node says goes to a file: a pipe nobody reads could fill and stop it.
        errors = tempfile.TemporaryFile()
        self.process = subprocess.Popen(
            ["node", os.path.join(SOURCE, "check.js"), self.dialect, self.modules],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=errors, encoding="utf-8",
            errors="surrogateescape", bufsize=1)
        ready = self.process.stdout.readline()
        if not ready.startswith("{"):
            self._stop()
            errors.seek(0)
            said = errors.read().decode("utf-8", "replace").strip()
            raise GrammarError("the SQL grammar helper did not start: %s" % (said or "no answer"))
        errors.close()

    def _stop(self):
        process, self.process = self.process, None
        if process is None:
            return
        try:
            process.stdin.close()
            process.wait(timeout=5)
        except (OSError, ValueError, subprocess.TimeoutExpired):
            process.kill()
            process.wait()
        process.stdout.close()

    def _ask(self, sql):
        if self.process is not None and self.process.poll() is not None:
            self._stop()
        if self.process is None:
            self._start()
        try:
            self.process.stdin.write(json.dumps({"sql": sql}) + "\n")
            self.process.stdin.flush()
            line = self.process.stdout.readline()
        except (OSError, ValueError) as error:
            self._stop()
            raise GrammarError("the SQL grammar helper went away: %s" % error)
        if not line:
            self._stop()
            raise GrammarError("the SQL grammar helper went away")
        return json.loads(line)

    def check(self, sql):
        key = self._key(sql)
        verdict = self.verdicts.get(key)
        if verdict is None:
            with self.lock:
                verdict = self.verdicts.get(key)
                if verdict is None:
                    self._load_verdicts()
                    verdict = self.verdicts.get(key)
                if verdict is None:
                    verdict = self._ask(sql)
                    if "ok" in verdict or "error" in verdict:
                        self._keep(key, verdict)
        if "error" in verdict:
            raise self.refusal(verdict["error"])
        if "ok" not in verdict:
            raise GrammarError(verdict.get("failure", "the SQL grammar helper gave no verdict"))
        return verdict.get("facts", {})

    def close(self):
        with self.lock:
            self._stop()


_GRAMMARS = {}
_GRAMMARS_LOCK = threading.Lock()


def grammar_of(dialect, refusal):
    """The one grammar (and helper process) of `dialect` in this process."""
    with _GRAMMARS_LOCK:
        grammar = _GRAMMARS.get(dialect)
        if grammar is None:
            grammar = _GRAMMARS[dialect] = Grammar(dialect, refusal)
        return grammar


@atexit.register
def _close_all():
    for grammar in list(_GRAMMARS.values()):
        grammar.close()
