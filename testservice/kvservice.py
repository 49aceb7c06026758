#!/usr/bin/env python3
"""Local stand-in for the ad-production web service, for tests and demo runs.

    python3 kvservice.py --port 0 --db FILE --dialect oracle|sqlserver [--seed demo|large]

Prints its URL as the first line of standard output and answers until SIGTERM.

    python3 kvservice.py ... --clock "YYYY-MM-DD HH:MM:SS"

starts the database's clock at that wall time of the service's time zone
(the TZ of its environment): a test tool, to walk a program through the
service's summer-time night.

    python3 kvservice.py --pipe --db FILE --dialect oracle|sqlserver [--seed ...]

Prints "pipe" as the first line, then answers the same requests (SOAP and the
test hooks below) one at a time over its standard input and output instead
of a port: each request and each answer is a line holding its length in bytes
followed by the raw HTTP message. A test that decides itself when each
statement reaches the service uses it; it costs no connection per call.

Test hooks, loopback only, on the same port:
    GET  /_test/log            request log, one line per call (tab-separated,
                               fields escaped): seq, operation, header user,
                               SQL or procedure, values..., outcome
    POST /_test/log/clear
    POST /_test/fault          op=NAME|*&mode=http500|http404|soapfault|delay|
                               hold|truncate|iserror|notupdated[&count=N][&seconds=S]
                               (hold, over a port only: the call waits
                               until /_test/release, then runs; one still
                               held after S seconds (default 600) or at a
                               reset is answered with status 503 and never
                               runs)
                               (iserror: the call runs, then what it wrote
                               is taken back and its answer reports an error;
                               notupdated, WS_DoDatabaseWrite only: the
                               statement is not run and the answer says it
                               updated nothing)
                               [&sql=TEXT: only calls whose SQL holds it]
                               [&after=N: the first N calls it meets pass]
    POST /_test/fault/clear
    POST /_test/release        lets every call the hold fault keeps run
    GET  /_test/held           how many calls the hold fault keeps now
    POST /_test/canned         sql=...&columns=A,B&row=a1<TAB>b1&row=...
    POST /_test/sql            sql=... : runs it on SQLite directly (setup and
                               checks); answers rows as tab-separated lines
    POST /_test/script         sql=... : runs several statements, separated
                               by ";", on SQLite directly; answers "ok"
    POST /_test/watch          sql=... : from now on (an empty one: no more)
                               every SOAP answer carries the header X-Watch:
                               those rows, as /_test/sql gives them, taken
                               right after the request ran and %-encoded
    GET  /_test/mails          recorded mails
    POST /_test/clock          advance=SECONDS : the database's clock (SYSDATE,
                               GETDATE()) runs that much ahead from now on,
                               as for a statement that arrives after its
                               caller's time-out
                               at=YYYY-MM-DD HH:MM:SS[&zone=AREA/CITY] : the
                               database's clock reads that wall time now and
                               runs on from it in that time zone (default:
                               the service's), through its summer-time
                               changes as a server's clock does
    POST /_test/reset          back to the state right after start-up: the
                               database as seeded, no log, faults, canned
                               answers, watch or clock advance (so one
                               service serves many tests)
"""

import argparse
import http.server
import ipaddress
import os
import signal
import socketserver
import sqlite3
import sys
import threading
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import kvops  # noqa: E402
import kvsoap  # noqa: E402
import kvsql  # noqa: E402

MAX_BODY = 8 * 1024 * 1024
# What we still read (and throw away) of an oversize body before answering,
# so the client sees the answer rather than a reset connection.
MAX_DRAIN = 64 * 1024 * 1024
READ_TIMEOUT = 30
FAULT_MODES = ("http500", "http404", "soapfault", "delay", "hold", "truncate", "iserror", "notupdated")
# How long the hold fault keeps a call the test never lets go.
HOLD_SECONDS = 600


def escape_field(text):
    return (text or "").replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")


class Hooks:
    """Request log and fault injection, shared by all handler threads."""

    def __init__(self):
        self.lock = threading.Lock()
        self.log = []
        self.faults = {}
        # The hold fault: how many calls it keeps, and the count of releases
        # and resets that end their wait.
        self.changed = threading.Condition(self.lock)
        self.held = 0
        self.releases = 0
        self.resets = 0

    def hold(self, seconds):
        """Keeps the calling request until a release (True), or a reset or
        `seconds` (False: it must not run)."""
        with self.lock:
            releases, resets = self.releases, self.resets
            self.held += 1
            try:
                self.changed.wait_for(lambda: self.releases != releases or self.resets != resets, seconds)
                return self.releases != releases and self.resets == resets
            finally:
                self.held -= 1

    def release(self):
        with self.lock:
            self.releases += 1
            self.changed.notify_all()

    def add_log(self, operation, user, text, values, outcome):
        with self.lock:
            entry = [str(len(self.log) + 1), operation, user or "", text or ""] + list(values) + [outcome]
            self.log.append(entry)

    def log_text(self):
        with self.lock:
            return "".join("\t".join(escape_field(f) for f in entry) + "\n" for entry in self.log)

    def set_fault(self, op, mode, count, seconds, sql="", after=0):
        with self.lock:
            self.faults[op] = {"mode": mode, "count": count, "seconds": seconds, "sql": sql, "after": after}

    def take_fault(self, op, text=""):
        """The fault for this call, if any; counted faults wear off. A fault
        given a piece of SQL meets only the calls whose text holds it."""
        with self.lock:
            key = op if op in self.faults else ("*" if "*" in self.faults else None)
            if key is None:
                return None
            fault = self.faults[key]
            if fault.get("sql") and fault["sql"] not in (text or ""):
                return None
            if fault.get("after", 0) > 0:
                fault["after"] -= 1
                return None
            if fault["count"] > 0:
                fault["count"] -= 1
                if fault["count"] == 0:
                    del self.faults[key]
            return dict(fault)


def request_summary(request):
    """SQL or procedure text and the values of a call, for the request log."""
    if request.element is None:
        return "", []
    for name in ("strQuery", "strXML"):
        text = request.text(name)
        if text is not None:
            return text, []
    record = request.element.find("{%s}objRequest" % kvsoap.SERVICE_NS)
    if record is None:
        return "", ["%s=%s" % (child.tag.split("}")[-1], child.text or "") for child in request.element]
    if request.operation == "WS_ExecuteProcedureRequest":
        return request.text("procedureName", record) or "", request.texts("parameterValue", record)
    return "", ["%s=%s" % (child.tag.split("}")[-1], child.text or "") for child in record]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "KVWebService/1.0"
    sys_version = ""

    def setup(self):
        http.server.BaseHTTPRequestHandler.setup(self)
        self.connection.settimeout(READ_TIMEOUT)

    def log_message(self, fmt, *args):
        sys.stderr.write("%s %s\n" % (time.strftime("%H:%M:%S"), fmt % args))

    # ------------------------------------------------------------ plumbing

    def _send(self, status, body, content_type="text/xml; charset=utf-8", truncate=False, watch=None):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        if watch is not None:
            self.send_header("X-Watch", watch)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body[: len(body) // 2] if truncate else body)
        self.wfile.flush()
        self.close_connection = True

    def _fault(self, fault):
        self._send(fault.http_status, kvsoap.fault_envelope(fault.code, fault.text))

    def _read_body(self):
        if self.headers.get("Transfer-Encoding", "").lower() == "chunked":
            raise kvsoap.SoapFault("Client", "Chunked requests are not accepted", 400)
        length = self.headers.get("Content-Length")
        try:
            length = int(length)
        except (TypeError, ValueError):
            raise kvsoap.SoapFault("Client", "The request has no valid Content-Length", 400)
        if length < 0:
            raise kvsoap.SoapFault("Client", "The request has no valid Content-Length", 400)
        if length > MAX_BODY:
            if length <= MAX_DRAIN:
                remaining = length
                while remaining > 0:
                    chunk = self.rfile.read(min(remaining, 1 << 16))
                    if not chunk:
                        break
                    remaining -= len(chunk)
            raise kvsoap.SoapFault("Client", "The request is larger than %d bytes" % MAX_BODY, 400)
        body = self.rfile.read(length)
        if len(body) != length:
            raise kvsoap.SoapFault("Client", "The request ended early", 400)
        return body

    # ------------------------------------------------------------ SOAP

    def do_POST(self):
        if self.path.startswith("/_test/"):
            return self._control()
        try:
            body = self._read_body()
        except kvsoap.SoapFault as fault:
            sys.stderr.write("rejected request: %s\n" % fault.text)
            self.server.state.hooks.add_log("", "", "", [], "rejected: " + fault.text)
            return self._fault(fault)
        except OSError:
            self.close_connection = True
            return
        self._reply(soap_reply(self.server.state, body, self.headers.get("SOAPAction")))

    def _reply(self, reply):
        self._send(reply.status, reply.body, reply.content_type, reply.truncate, reply.watch)

    def do_GET(self):
        if self.path.startswith("/_test/"):
            return self._control()
        self._send(405, b"POST SOAP requests here\n", "text/plain")

    # ------------------------------------------------------------ test hooks

    def _control(self):
        try:
            peer = ipaddress.ip_address(self.client_address[0])
        except ValueError:
            peer = None
        if peer is None or not peer.is_loopback:
            return self._send(403, b"loopback only\n", "text/plain")
        try:
            body = self._read_body() if self.command == "POST" else b""
        except kvsoap.SoapFault as fault:
            return self._send(fault.http_status, (fault.text + "\n").encode("utf-8"), "text/plain")
        self._reply(control_reply(self.server.state, self.command, self.path, body))


class Reply:
    """An HTTP answer: status, body, its type, and whether only half the body
    is sent (the truncate fault)."""

    def __init__(self, status, body, content_type="text/xml; charset=utf-8", truncate=False):
        self.status = status
        self.body = body
        self.content_type = content_type
        self.truncate = truncate
        self.watch = None


def rows_text(rows):
    """Rows as /_test/sql answers them: tab-separated escaped fields, a line each."""
    if isinstance(rows, int):
        return "%d\n" % rows
    return "".join("\t".join(escape_field("" if v is None else kvsql.format_number(v)
                                          if isinstance(v, (int, float)) else str(v)) for v in row) + "\n"
                   for row in rows)


def fault_reply(fault):
    return Reply(fault.http_status, kvsoap.fault_envelope(fault.code, fault.text))


def soap_reply(state, body, action_header):
    """The answer to one SOAP request, with what the watch query reads right
    after it (`state`: see State)."""
    reply = soap_answer(state, body, action_header)
    watch = state.watch
    if watch:
        with state.service.db.lock:
            reply.watch = urllib.parse.quote(rows_text(state.service.db.raw(watch)), safe="")
    return reply


class _TakenBack(Exception):
    pass


def refused_call(service, request):
    """The iserror fault: the call runs and then fails as a whole. An answer
    with its error report commits nothing, so what the call wrote is taken
    back."""
    try:
        with service.db.unit():
            getattr(service, request.operation)(request)
            raise _TakenBack()
    except _TakenBack:
        pass
    return kvsoap.error_report(True, "Injected error for %s" % request.operation, 1)


def soap_answer(state, body, action_header):
    service = state.service
    hooks = state.hooks
    try:
        request = kvsoap.parse_request(body, action_header, kvops.OPERATIONS)
    except kvsoap.SoapFault as fault:
        sys.stderr.write("rejected request: %s\n" % fault.text)
        hooks.add_log("", "", "", [], "rejected: " + fault.text)
        return fault_reply(fault)
    text, values = request_summary(request)
    injected = hooks.take_fault(request.operation, text)
    if injected is not None:
        mode = injected["mode"]
        if mode == "delay":
            time.sleep(injected["seconds"])
        elif mode == "hold" and not hooks.hold(injected["seconds"] or HOLD_SECONDS):
            return Reply(503, b"", "text/html")
        elif mode in ("http500", "http404"):
            hooks.add_log(request.operation, request.user, text, values, "injected " + mode)
            return Reply(500 if mode == "http500" else 404, b"", "text/html")
        elif mode == "soapfault":
            hooks.add_log(request.operation, request.user, text, values, "injected soapfault")
            return fault_reply(kvsoap.SoapFault("Server", "Injected fault for %s" % request.operation))
    try:
        if injected is not None and injected["mode"] == "iserror":
            result = refused_call(service, request)
        elif injected is not None and injected["mode"] == "notupdated":
            result = [kvsoap.element("m_bUpdate", "false")]
        else:
            result = getattr(service, request.operation)(request)
        answer = kvsoap.envelope(request.operation, result)
    except kvsoap.SoapFault as fault:
        sys.stderr.write("%s fault: %s\n" % (request.operation, fault.text))
        hooks.add_log(request.operation, request.user, text, values, "fault: " + fault.text)
        return fault_reply(fault)
    except Exception as error:  # a slip in the service itself: say so, keep serving
        sys.stderr.write("%s failed: %r\n" % (request.operation, error))
        hooks.add_log(request.operation, request.user, text, values, "fault: %r" % error)
        return fault_reply(kvsoap.SoapFault("Server", "Internal error: %r" % error))
    hooks.add_log(request.operation, request.user, text, values,
                  "injected " + injected["mode"] if injected else "ok")
    return Reply(200, answer, truncate=injected is not None and injected["mode"] == "truncate")


def control_reply(state, command, path, body):
    """The answer to a test hook (see the module's text)."""
    try:
        form = {}
        if command == "POST":
            form = urllib.parse.parse_qs(body.decode("utf-8"), keep_blank_values=True)
        answer = control_answer(state, command, urllib.parse.urlparse(path).path, form)
    except kvsoap.SoapFault as fault:
        return Reply(fault.http_status, (fault.text + "\n").encode("utf-8"), "text/plain")
    except (ValueError, KeyError, kvsql.SqlError) as error:
        return Reply(400, ("%s\n" % error).encode("utf-8"), "text/plain")
    except Exception as error:  # the sqlite3 errors of /_test/sql among them
        return Reply(400, ("%s\n" % error).encode("utf-8"), "text/plain")
    return Reply(200, answer.encode("utf-8"), "text/plain; charset=utf-8")


def control_answer(state, command, path, form):
    hooks = state.hooks
    service = state.service
    one = lambda name, default=None: form.get(name, [default])[0]  # noqa: E731
    if path == "/_test/log" and command == "GET":
        return hooks.log_text()
    if path == "/_test/log/clear" and command == "POST":
        with hooks.lock:
            hooks.log.clear()
        return "ok\n"
    if path == "/_test/fault" and command == "POST":
        op = one("op")
        mode = one("mode")
        if op != "*" and op not in kvops.OPERATIONS:
            raise ValueError("unknown operation: %s" % op)
        if mode not in FAULT_MODES:
            raise ValueError("unknown fault mode: %s" % mode)
        if mode == "iserror" and op not in kvops.REPORTING:
            raise ValueError("%s carries no error report" % op)
        if mode == "notupdated" and op != "WS_DoDatabaseWrite":
            raise ValueError("%s answers no update flag" % op)
        hooks.set_fault(op, mode, int(one("count", "0")), float(one("seconds", "0")), one("sql", ""),
                        int(one("after", "0")))
        return "ok\n"
    if path == "/_test/fault/clear" and command == "POST":
        with hooks.lock:
            hooks.faults.clear()
        return "ok\n"
    if path == "/_test/release" and command == "POST":
        hooks.release()
        return "ok\n"
    if path == "/_test/held" and command == "GET":
        with hooks.lock:
            return "%d\n" % hooks.held
    if path == "/_test/canned" and command == "POST":
        columns = [c for c in one("columns", "").split(",") if c]
        rows = [row.split("\t") for row in form.get("row", [])]
        service.add_canned(one("sql"), columns, rows)
        return "ok\n"
    if path == "/_test/sql" and command == "POST":
        return rows_text(service.db.raw(one("sql")))
    if path == "/_test/script" and command == "POST":
        with service.db.lock:
            service.db.connection.executescript(one("sql"))
        return "ok\n"
    if path == "/_test/watch" and command == "POST":
        state.watch = one("sql") or None
        return "ok\n"
    if path == "/_test/clock" and command == "POST":
        if one("at"):
            kvsql.set_clock(one("at"), one("zone"))
        kvsql.advance_clock(float(one("advance", "0")))
        return "ok\n"
    if path == "/_test/mails" and command == "GET":
        rows = service.db.raw("SELECT ID, OPERATION, ADNUMBER, TOLIST, CCLIST, BCCLIST, BODY FROM KV_SERVICEMAILS")
        return "".join("\t".join(escape_field("" if v is None else str(v)) for v in row) + "\n" for row in rows)
    if path == "/_test/reset" and command == "POST":
        state.watch = None
        kvsql.reset_clock()
        with hooks.lock:
            hooks.log.clear()
            hooks.faults.clear()
            hooks.resets += 1
            hooks.changed.notify_all()
        with service.lock:
            service.canned = dict(state.canned)
        with service.db.lock:
            state.snapshot.backup(service.db.connection)
        return "ok\n"
    raise kvsoap.SoapFault("Client", "unknown test hook %s %s" % (command, path), 404)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def load_canned():
    import canned
    return canned.ANSWERS


class State:
    """What the answers need, over a port or a pipe: the service, the hooks
    (log and faults), the watch query, and the state /_test/reset goes back
    to."""

    def __init__(self, service, hooks, canned, snapshot):
        self.service = service
        self.hooks = hooks
        self.canned = canned
        self.snapshot = snapshot
        self.watch = None


def http_message(reply):
    """A reply as the HTTP server sends it, as bytes."""
    reasons = {200: "OK", 400: "Bad Request", 403: "Forbidden", 404: "Not Found", 405: "Method Not Allowed",
               500: "Internal Server Error"}
    head = ("HTTP/1.1 %d %s\r\nServer: %s\r\nContent-Type: %s\r\n%sContent-Length: %d\r\nConnection: close\r\n\r\n"
            % (reply.status, reasons.get(reply.status, "Error"), Handler.server_version, reply.content_type,
               "" if reply.watch is None else "X-Watch: %s\r\n" % reply.watch, len(reply.body)))
    return head.encode("latin-1") + (reply.body[: len(reply.body) // 2] if reply.truncate else reply.body)


def pipe_reply(state, message):
    """The reply to one raw HTTP request read from the pipe."""
    head, _, body = message.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    parts = lines[0].split(" ")
    if len(parts) < 2:
        return Reply(400, b"no request line\n", "text/plain")
    command, path = parts[0], parts[1]
    headers = {}
    for line in lines[1:]:
        name, _, value = line.partition(":")
        headers[name.strip().lower()] = value.strip()
    if path.startswith("/_test/"):
        return control_reply(state, command, path, body)
    if command != "POST":
        return Reply(405, b"POST SOAP requests here\n", "text/plain")
    return soap_reply(state, body, headers.get("soapaction"))


def serve_pipe(state, source, sink):
    """Answers framed requests from `source` on `sink` until `source` ends."""
    while True:
        line = source.readline()
        if not line:
            return
        message = source.read(int(line))
        answer = http_message(pipe_reply(state, message))
        sink.write(b"%d\n" % len(answer) + answer)
        sink.flush()


def main(argv=None):
    parser = argparse.ArgumentParser(description="Local ad-production web service for tests")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--pipe", action="store_true", help="answer over standard input and output, not a port")
    parser.add_argument("--db", required=True,
                        help="SQLite file (made when missing; with --pipe the database is kept in memory)")
    parser.add_argument("--dialect", choices=("oracle", "sqlserver"), required=True)
    parser.add_argument("--seed", choices=("demo", "large"),
                        help="fill an empty database with demo data (large: thousands of ads more)")
    parser.add_argument("--clock", metavar="'YYYY-MM-DD HH:MM:SS'",
                        help="start the database's clock at this wall time of the service's time zone (TZ)")
    args = parser.parse_args(argv)
    if args.clock:
        try:
            kvsql.set_clock(args.clock, startup=True)
        except ValueError as error:
            parser.error("--clock: %s" % error)

    with open(os.path.join(HERE, "schema.sql"), encoding="utf-8") as schema:
        schema_text = schema.read()
    # Nothing outlives a piped service's test and nobody else opens its
    # database: kept in memory, its statements need no file locks, journal
    # checks or page writes (which were most of its system calls).
    try:
        db = kvsql.Database(":memory:" if args.pipe else args.db, args.dialect, schema_text)
    except kvsql.SqlError as error:
        sys.stderr.write("kvservice: %s\n" % error)
        return 2
    if args.seed == "demo":
        import seed_demo
        seed_demo.seed(db)
    elif args.seed == "large":
        import seed_large
        seed_large.seed(db)
    if args.seed:
        db.analyze()
    service = kvops.Service(db, args.dialect, load_canned())
    # The database as it starts, for /_test/reset: copying it back is far
    # cheaper than starting and seeding another service.
    snapshot = sqlite3.connect(":memory:", check_same_thread=False)
    db.connection.backup(snapshot)
    state = State(service, Hooks(), dict(service.canned), snapshot)
    if args.pipe:
        sys.stdout.write("pipe\n")
        sys.stdout.flush()
        try:
            serve_pipe(state, sys.stdin.buffer, sys.stdout.buffer)
        finally:
            db.close()
        return 0

    server = Server(("127.0.0.1", args.port), Handler)
    server.state = state

    def stop(signum, frame):
        threading.Thread(target=server.shutdown, daemon=True).start()

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    host, port = server.server_address[:2]
    sys.stdout.write("http://%s:%d/WebService%%202.0/KVWebservice.asmx\n" % (host, port))
    sys.stdout.flush()
    try:
        server.serve_forever(poll_interval=0.2)
    finally:
        server.server_close()
        db.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
