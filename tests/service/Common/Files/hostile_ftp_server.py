"""A small FTP server that misbehaves on purpose, for the download tests.

Usage: hostile_ftp_server.py CONFIG.json
Prints the port it listens on, then serves until it is terminated.

CONFIG holds:
  files      {name (latin-1 text of its bytes): content (latin-1 text)}
  listing    names NLST gives, in order (default: the files' names then, sorted)
  taken_by_other  a name: at RNFR of it, another client renames it first,
             to taken_as (default "old_") + the name
  listing_end  what ends each listed name (default CR LF)
  log        file every received command line is appended to (latin-1)
  close_at   command (USER, CWD, NLST, SIZE, RETR, RNFR, ...) at which the
             server closes the control connection without a reply; "RETR"
             closes it in the middle of the data, "226" right after the
             data of RETR instead of confirming it
  lost_at    RNTO that the server carries out, then closes the control
             connection without a reply (the answer lost on the way)
  held_at    RNTO that the server carries out, then holds its answer
             without end, the connection open
  stall_at   command at which the server stops answering, the connection open
  (close_at, lost_at, held_at, stall_at and endless_reply_at may name a
  command with the start of its argument, "RNFR claimed_": then only a command whose argument
  starts so)
  endless_reply_at  command answered with a line that never ends
  waiting_at "greeting", or a command (RETR: after its data) answered with
             "120 wait" every 0.5 s without end
  size       what SIZE answers for every file: the text after "213 ", or
             "" for "550" (default: the file's true size)
  pasv       the passive-mode reply, "{p1}" and "{p2}" standing for the two
             numbers of the port listened on
  reply_delay  seconds every reply waits before it is sent (a server far
             away), on every connection once the server received
             slow_from (a command; default: from the start)
  retr       how RETR sends: "normal", "drip" (a byte every 0.3 s) or
             "endless" (bytes without end)
  nlst       how NLST sends the listing: "normal" or "drip" (a byte every 0.3 s)
"""
import json
import socket
import sys
import threading
import time


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        config = json.load(f)
    files = {k.encode("latin-1"): v.encode("latin-1") for k, v in config.get("files", {}).items()}
    listing = [n.encode("latin-1") for n in config.get("listing", [])]
    taken_by_other = config.get("taken_by_other", "").encode("latin-1")
    taken_as = config.get("taken_as", "old_").encode("latin-1")
    log_path = config.get("log", "")
    close_at = config.get("close_at", "")
    lost_at = config.get("lost_at", "")
    held_at = config.get("held_at", "")
    stall_at = config.get("stall_at", "")
    endless_reply_at = config.get("endless_reply_at", "")
    waiting_at = config.get("waiting_at", "")
    listing_end = config.get("listing_end", "\r\n").encode("latin-1")
    retr = config.get("retr", "normal")
    nlst = config.get("nlst", "normal")
    size = config.get("size")
    pasv = config.get("pasv", "227 Entering Passive Mode (127,0,0,1,{p1},{p2})")
    reply_delay = float(config.get("reply_delay", 0))
    slow_from = config.get("slow_from", "")
    slow = [not slow_from]
    lock = threading.Lock()

    def log(line):
        if log_path:
            with lock, open(log_path, "ab") as f:
                f.write(line + b"\n")

    def matches(rule, verb, arg):
        rule_verb, _, prefix = rule.partition(" ")
        return verb == rule_verb and arg.startswith(prefix.encode("latin-1"))

    def serve(conn):
        data_listener = None
        rename_from = None
        buffer = b""

        def reply(text):
            if reply_delay and slow[0]:
                time.sleep(reply_delay)
            conn.sendall(text.encode("latin-1") + b"\r\n")

        def accept_data():
            data_listener.settimeout(20)
            data, _ = data_listener.accept()
            return data

        def wait_forever():
            while True:
                reply("120 wait a moment")
                time.sleep(0.5)

        try:
            if waiting_at == "greeting":
                wait_forever()
            reply("220 hostile server")
            while True:
                while b"\n" not in buffer:
                    chunk = conn.recv(4096)
                    if not chunk:
                        return
                    buffer += chunk
                line, buffer = buffer.split(b"\n", 1)
                line = line.rstrip(b"\r")
                log(line)
                verb, _, arg = line.partition(b" ")
                verb = verb.decode("latin-1").upper()
                if slow_from and matches(slow_from, verb, arg):
                    slow[0] = True
                if matches(close_at, verb, arg):
                    return
                if matches(stall_at, verb, arg):
                    time.sleep(3600)
                    return
                if verb == waiting_at and verb != "RETR":
                    wait_forever()
                if matches(endless_reply_at, verb, arg):
                    conn.sendall(b"200 ")
                    while True:
                        conn.sendall(b"x" * 65536)
                if verb == "USER":
                    reply("331 password please")
                elif verb == "PASS":
                    reply("230 logged in")
                elif verb in ("TYPE", "CWD"):
                    reply("200 ok" if verb == "TYPE" else "250 ok")
                elif verb == "PASV":
                    data_listener = socket.socket()
                    data_listener.bind(("127.0.0.1", 0))
                    data_listener.listen(1)
                    port = data_listener.getsockname()[1]
                    reply(pasv.replace("{p1}", str(port >> 8)).replace("{p2}", str(port & 255)))
                elif verb == "NLST":
                    if arg:
                        reply("550 no wildcards here")
                        continue
                    reply("150 listing")
                    data = accept_data()
                    names = b"".join(n + listing_end for n in listing or sorted(files))
                    if nlst == "drip":
                        for i in range(len(names)):
                            data.sendall(names[i : i + 1])
                            time.sleep(0.3)
                    else:
                        data.sendall(names)
                    data.close()
                    reply("226 done")
                elif verb == "SIZE":
                    if size is not None:
                        reply("213 " + size if size else "550 no size here")
                    elif arg in files:
                        reply("213 %d" % len(files[arg]))
                    else:
                        reply("550 no such file")
                elif verb == "RETR":
                    if arg not in files:
                        reply("550 no such file")
                        continue
                    content = files[arg]
                    reply("150 sending")
                    data = accept_data()
                    if retr == "drip":
                        for i in range(len(content)):
                            data.sendall(content[i : i + 1])
                            time.sleep(0.3)
                    elif retr == "endless":
                        try:
                            while True:
                                data.sendall(content or b"z")
                        except OSError:
                            data.close()
                            continue
                    elif close_at == "RETR+":
                        data.sendall(content[: len(content) // 2])
                        return
                    else:
                        data.sendall(content)
                    data.close()
                    if close_at == "226":
                        return
                    if waiting_at == "RETR":
                        wait_forever()
                    reply("226 done")
                elif verb == "RNFR":
                    if arg == taken_by_other and arg in files:
                        files[taken_as + arg] = files.pop(arg)
                    if arg in files:
                        rename_from = arg
                        reply("350 go on")
                    else:
                        reply("550 no such file")
                elif verb == "RNTO":
                    if rename_from is None:
                        reply("503 RNFR first")
                    else:
                        files[arg] = files.pop(rename_from)
                        rename_from = None
                        if matches(lost_at, verb, arg):
                            return
                        if matches(held_at, verb, arg):
                            time.sleep(3600)
                            return
                        reply("250 renamed")
                elif verb == "QUIT":
                    reply("221 bye")
                    return
                else:
                    reply("502 not here")
        except OSError:
            pass
        finally:
            conn.close()

    server = socket.socket()
    server.bind(("127.0.0.1", 0))
    server.listen(8)
    print(server.getsockname()[1], flush=True)
    while True:
        conn, _ = server.accept()
        threading.Thread(target=serve, args=(conn,), daemon=True).start()


if __name__ == "__main__":
    sys.exit(main())
