"""The dialect's own grammar, as the service's first check of every statement.

Each statement a client sends is parsed by a strict parser of its database's
grammar (PL/SQL for Oracle, T-SQL for SQL Server: the prebuilt ANTLR parsers
the test script installs) and walked for what the grammar leaves open; what
the database refuses is refused in its words. One node parser per dialect
serves every service of the machine (sqlgrammar/check.js, on a Unix socket in
a folder only its user enters): the first service that needs it starts it
under a lock, and it ends once no service has been connected for a while.
Loading a grammar and building its prediction tables costs tens of seconds
on a small machine; a test run pays it once, not once per service. Verdicts
are kept per statement shape, in memory and in a file beside the installed
parsers shared by every service of the machine, so that a statement is parsed
once, not once per test.
"""

import bisect
import fcntl
import hashlib
import json
import os
import pwd
import re
import signal
import socket
import stat
import subprocess
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "sqlgrammar")


# Below so many kept verdicts the parser is started with the service.
WARM_VERDICTS = 500

# How long a service waits for a parser it started to take connections.
START_SECONDS = 180


# The generated parsers' rule functions are tens of kilobytes of bytecode
# each: V8's optimizing compiler spent gigabytes of memory and more time than
# it saved on them (the Oracle parser's resident size grew by some megabytes
# with each new kind of statement). Only small functions are optimized; the
# rules run in the baseline tiers.
NODE_FLAGS = ("--max-optimized-bytecode-size=4096",)


def memory_bytes():
    """The resident size past which a parser is ended once it has answered
    (the next statement starts a fresh one): its prediction tables grow with
    each new kind of statement, some megabytes each, to gigabytes over a
    test run."""
    return int(float(os.environ.get("KV_SQL_GRAMMAR_MEMORY_MB") or 1024) * 1024 * 1024)


def _resident_bytes(pid, socket_path):
    """The resident size of the parser `pid` serving on `socket_path`; 0 for another process."""
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as command:
            if socket_path.encode("utf-8", "surrogateescape") not in command.read().split(b"\0"):
                return 0
        with open("/proc/%d/status" % pid, "rb") as status:
            for line in status:
                if line.startswith(b"VmRSS:"):
                    return int(line.split()[1]) * 1024
    except (OSError, ValueError, IndexError):
        pass
    return 0


def answer_seconds():
    """How long a service waits for the parser's verdict on one statement:
    a parser stopped or stuck on another service's statement must not hold
    every test of the machine for ever."""
    return float(os.environ.get("KV_SQL_GRAMMAR_ANSWER") or START_SECONDS)


class GrammarError(Exception):
    """The grammar parser is missing or broke down: no verdict can be given."""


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


def literals(sql):
    """The statement's text literals and whole numbers, in order: the n-th is
    the n-th of every statement of its shape."""
    return [match for match in _LITERAL.finditer(sql) if match.group(1) is None]


def _by_ordinal(sql, facts):
    """The facts with each literal named by its place among the statement's
    literals (kept for every statement of the shape), not by where it starts
    in this one; a literal the shape keeps as it is (a decimal) keeps its text."""
    starts = {match.start(): ordinal for ordinal, match in enumerate(literals(sql))}

    def named(side):
        if isinstance(side, dict) and "lit" in side:
            ordinal = starts.get(side["lit"])
            return {"n": ordinal} if ordinal is not None else {"text": side.get("text")}
        return side

    ends = [match.end() for match in literals(sql)]

    def placed(side):
        # A place in the text: after which literal, and how far after it
        # (the text between two literals is the same in every statement of
        # the shape).
        for key in ("at", "end"):
            if isinstance(side, dict) and key in side:
                side[key] = place(ends, side[key])
        return side

    for compare in facts.get("compares", []):
        compare["l"] = placed(named(compare["l"]))
        compare["r"] = placed(named(compare["r"]))
    for write in facts.get("writes", []):
        write["v"] = named(write["v"])
    for edit in facts.get("edits", []):
        placed(edit)
    return facts


def place(ends, offset):
    """[ordinal of the last literal ending at or before `offset` (-1: none), chars after its end]."""
    ordinal = bisect.bisect_right(ends, offset) - 1
    return [ordinal, offset - (ends[ordinal] if ordinal >= 0 else 0)]


def offset(found, placed):
    """The offset in this statement of a place, `found` its literals."""
    ordinal, after = placed
    return (found[ordinal].end() if ordinal >= 0 else 0) + after


def install_folder():
    """Where scripts/install-deps.sh puts the parsers: one folder per pinned
    lock file, so a changed pin is installed beside the old one."""
    override = os.environ.get("KV_SQL_GRAMMAR_DIR")
    if override:
        return override
    name = "sqlgrammar-" + _digest(os.path.join(SOURCE, "package-lock.json"))
    cache = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    folders = [os.path.join(cache, "kestrovan", name)]
    # A run under a home folder of its own (a fresh demo, a script's test)
    # still finds the parsers installed for the account.
    try:
        folders.append(os.path.join(pwd.getpwuid(os.getuid()).pw_dir, ".cache", "kestrovan", name))
    except KeyError:
        pass
    # Node opens only paths whose names are UTF-8: under a home whose name is
    # Latin-1 the parsers are the account's (scripts/install-deps.sh puts them
    # there by the same rule).
    folders = [folder for folder in folders if _utf8(folder)] or folders
    for folder in folders:
        if os.path.isfile(os.path.join(folder, "installed")):
            return folder
    return folders[0]


def _script_node_opens(folder, version):
    """The parser's script where node can open it: in the source tree, or,
    where that folder's name is not UTF-8 (a clone under such a home), a copy
    beside the installed parsers named by its digest."""
    script = os.path.join(SOURCE, "check.js")
    if _utf8(script):
        return script
    copy = os.path.join(folder, "check-%s.js" % version)
    if not os.path.isfile(copy):
        staging = "%s.%d.tmp" % (copy, os.getpid())
        try:
            with open(script, "rb") as source, open(staging, "wb") as target:
                target.write(source.read())
            os.replace(staging, copy)
        except OSError as error:
            raise GrammarError("cannot copy the SQL grammar's parser to %s: %s" % (copy, error))
    return copy


def _utf8(path):
    try:
        os.fsencode(path).decode("utf-8")
        return True
    except UnicodeDecodeError:
        return False


def _private(folder):
    """Whether `folder` is a folder itself (no link), the user's, entered by nobody else."""
    try:
        info = os.lstat(folder)
    except OSError:
        return False
    return stat.S_ISDIR(info.st_mode) and info.st_uid == os.getuid() and not info.st_mode & 0o077


def socket_folder():
    """The folder of the parsers' sockets: one for the user on the machine
    (so every test program and service of the machine shares one parser per
    dialect), the user's own and entered by nobody else (a socket there
    answers for every statement of every service). It is not under
    XDG_RUNTIME_DIR as the environment names it: a test program points that
    at a folder of its own, and would start parsers of its own."""
    folder = os.environ.get("KV_SQL_GRAMMAR_SOCKETS")
    if not folder:
        runtime = "/run/user/%d" % os.getuid()
        base = runtime if _private(runtime) else "/tmp"
        folder = os.path.join(base, "kvgrammar-%d" % os.getuid())
    try:
        os.mkdir(folder, 0o700)
    except FileExistsError:
        pass
    except OSError as error:
        raise GrammarError("cannot make the SQL grammar's folder %s: %s" % (folder, error))
    if not _private(folder):
        raise GrammarError("the SQL grammar's folder %s is not this user's alone" % folder)
    if not _utf8(folder):
        raise GrammarError("the SQL grammar's folder %s has a name that is not UTF-8, which node cannot open"
                           % os.fsencode(folder).decode("latin-1"))
    return folder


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
        if not _utf8(self.modules):
            raise GrammarError("the SQL grammar is installed in %s, whose name is not UTF-8: node cannot open it "
                               "(run scripts/install-deps.sh without KV_SQL_GRAMMAR_DIR)"
                               % os.fsencode(self.folder).decode("latin-1"))
        version = _digest(os.path.join(SOURCE, "check.js"), os.path.join(SOURCE, "package-lock.json"))
        self.script = _script_node_opens(self.folder, version)
        self.verdict_file = os.path.join(self.folder, "verdicts-%s-%s.jsonl" % (dialect, version))
        # One parser per dialect, parser version, installed parsers and the flags it runs with.
        served = hashlib.sha256(("%s\0%s\0%s" % (version, os.path.realpath(self.modules), " ".join(NODE_FLAGS))
                                 ).encode()).hexdigest()[:16]
        name = os.path.join(socket_folder(), "%s-%s" % (dialect, served))
        self.socket_path = name + ".sock"
        self.start_lock = name + ".lock"
        self.start_log = name + ".log"
        self.lock = threading.Lock()
        self.connection = None
        self.reader = None
        self.served_by = None
        self.parser_pid = None
        self.started = None  # the parser this service started, if it did
        self.verdicts = {}
        self.read_up_to = 0
        self._load_verdicts()
        if len(self.verdicts) < WARM_VERDICTS:
            # Few statements were parsed on this machine yet, so many will be:
            # the parser loads and warms up (seconds) while the service seeds,
            # not during the first client call.
            threading.Thread(target=self._start_quietly, daemon=True).start()

    @staticmethod
    def _key(sql):
        return hashlib.sha256(shape(sql).encode("utf-8", "surrogatepass")).hexdigest()[:32]

    def _load_verdicts(self):
        """Reads the verdicts kept since the last read (other services keep
        theirs in the same file while this one runs). Each is read as its
        text and decoded when its statement comes (_kept): a service sends a
        few hundred of the machine's tens of thousands of kept shapes, and
        decoding them all cost every service start a second and a half."""
        try:
            with open(self.verdict_file, "rb") as kept:
                kept.seek(self.read_up_to)
                data = kept.read()
        except FileNotFoundError:
            return
        whole = data.rfind(b"\n") + 1  # a line still being written is read next time
        self.read_up_to += whole
        for line in data[:whole].splitlines():
            key, tab, verdict = line.partition(b"\t")
            if tab:
                self.verdicts[key.decode("utf-8", "replace")] = verdict

    def _kept(self, key):
        """The kept verdict of `key`, None when there is none or its line is
        damaged (the statement is then parsed again and kept anew)."""
        verdict = self.verdicts.get(key)
        if isinstance(verdict, bytes):
            try:
                verdict = json.loads(verdict.decode("utf-8", "replace"))
            except ValueError:
                verdict = None
            if isinstance(verdict, dict):
                self.verdicts[key] = verdict
            else:
                verdict = None
                self.verdicts.pop(key, None)
        return verdict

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
            if self.connection is None:
                try:
                    self._attach(warm=True)
                except GrammarError:
                    pass  # said again at the first statement that needs it

    def _connect(self):
        connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            connection.connect(self.socket_path)
        except OSError:
            connection.close()
            return None
        return connection

    def _attach(self, warm=False):
        """Connects to the machine's parser, starting it when none runs
        (`warm`: ahead of the statements, so that it warms up on its own)."""
        connection = self._connect()
        if connection is None:
            # One service at a time looks again and starts it; the lock ends
            # with its holder, also a killed one.
            with open(self.start_lock, "a") as held:
                fcntl.flock(held, fcntl.LOCK_EX)
                connection = self._connect()
                if connection is None:
                    connection = self._start(warm)
        self.connection = connection
        self.reader = connection.makefile("rb")
        try:
            self.served_by = os.stat(self.socket_path).st_ino
        except OSError:
            self.served_by = None
        try:
            # The parser at the other end, whoever started it.
            credentials = connection.getsockopt(socket.SOL_SOCKET, socket.SO_PEERCRED, 12)
            self.parser_pid = int.from_bytes(credentials[:4], "little", signed=True)
        except (OSError, AttributeError):
            self.parser_pid = None

    def _start(self, warm):
        # Nothing answers on the socket: what is left there is a parser's
        # that was killed, and would stop the new one from listening.
        try:
            os.unlink(self.socket_path)
        except FileNotFoundError:
            pass
        log = os.open(self.start_log, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
        try:
            # Its own session, no descriptor of the service's: it outlives the
            # service, and nothing waiting for the service's output waits for it.
            process = subprocess.Popen(
                ["node", *NODE_FLAGS, self.script, self.dialect, self.modules, self.socket_path]
                + (["warm"] if warm else []),
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=log, close_fds=True,
                start_new_session=True)
        except OSError as error:
            raise GrammarError("the SQL grammar parser did not start: %s" % error)
        finally:
            os.close(log)
        self.started = process
        threading.Thread(target=process.wait, daemon=True).start()  # reaped when it ends first
        deadline = time.monotonic() + START_SECONDS
        while time.monotonic() < deadline:
            connection = self._connect()
            if connection is not None:
                return connection
            if process.poll() is not None:
                break
            time.sleep(0.05)
        if process.poll() is None:
            process.kill()
        try:
            with open(self.start_log, encoding="utf-8", errors="replace") as said:
                said = said.read().strip()
        except OSError:
            said = ""
        raise GrammarError("the SQL grammar parser did not start: %s" % (said or "no answer"))

    def _detach(self):
        connection, self.connection = self.connection, None
        reader, self.reader = self.reader, None
        for closing in (reader, connection):
            if closing is not None:
                try:
                    closing.close()
                except OSError:
                    pass

    def _abandon(self):
        """Leaves a parser that gives no answer: its socket, while still the
        one this service reached, is removed, so that the next statement
        starts a parser that answers (the stuck one, once it moves again,
        answers its other services and leaves the new socket be)."""
        served_by = self.served_by
        self._detach()
        try:
            if served_by is not None and os.stat(self.socket_path).st_ino == served_by:
                os.unlink(self.socket_path)
        except OSError:
            pass

    def _ask(self, sql):
        request = (json.dumps({"sql": sql}) + "\n").encode("utf-8", "surrogatepass")
        # A parser that ended (idle, killed) between two requests is started
        # again; a statement read twice answers alike.
        for _ in range(3):
            if self.connection is None:
                self._attach()
            self.connection.settimeout(answer_seconds())
            try:
                self.connection.sendall(request)
                line = self.reader.readline()
            except socket.timeout:
                self._abandon()
                raise GrammarError("the SQL grammar parser gave no verdict within %g s" % answer_seconds())
            except OSError:
                line = b""
            if line:
                self._bound_memory()
                return json.loads(line.decode("utf-8", "replace"))
            self._detach()
        raise GrammarError("the SQL grammar parser went away")

    def _bound_memory(self):
        """Ends the parser once it has grown past its bound: it has answered
        this statement; a statement of another service it was reading is
        asked again of the fresh parser the next statement starts (_ask), so
        nothing is refused for it."""
        pid = self.parser_pid
        if pid and _resident_bytes(pid, self.socket_path) > memory_bytes():
            self._abandon()
            try:
                os.kill(pid, signal.SIGTERM)
            except OSError:
                pass

    def check(self, sql):
        key = self._key(sql)
        verdict = self._kept(key)
        if verdict is None:
            with self.lock:
                verdict = self._kept(key)
                if verdict is None:
                    self._load_verdicts()
                    verdict = self._kept(key)
                if verdict is None:
                    verdict = self._ask(sql)
                    if "ok" in verdict:
                        verdict["facts"] = _by_ordinal(sql, verdict.get("facts", {}))
                    if "ok" in verdict or "error" in verdict:
                        self._keep(key, verdict)
        if "error" in verdict:
            raise self.refusal(verdict["error"])
        if "ok" not in verdict:
            raise GrammarError(verdict.get("failure", "the SQL grammar parser gave no verdict"))
        return verdict.get("facts", {})

    def close(self):
        with self.lock:
            self._detach()


_GRAMMARS = {}
_GRAMMARS_LOCK = threading.Lock()


def grammar_of(dialect, refusal):
    """The one grammar (and connection to its parser) of `dialect` in this process."""
    with _GRAMMARS_LOCK:
        grammar = _GRAMMARS.get(dialect)
        if grammar is None:
            grammar = _GRAMMARS[dialect] = Grammar(dialect, refusal)
        return grammar
