"""Prints the mails the running demo service recorded (it sends none).

Usage: demo_mails.py [STATE_FOLDER]

STATE_FOLDER is where scripts/run.sh keeps the demo's state, by default
~/.local/state/kestrovan (or $XDG_STATE_HOME/kestrovan); the service's address
is read from its file testservice.url there.
"""

import os
import sys
import urllib.error
import urllib.request


def unescape(field):
    # The test hooks escape tab, newline and backslash inside a field.
    out, i = [], 0
    while i < len(field):
        c = field[i]
        if c == "\\" and i + 1 < len(field):
            out.append({"t": "\t", "n": "\n", "r": "\r", "\\": "\\"}.get(field[i + 1], field[i + 1]))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def main(argv):
    state = argv[1] if len(argv) > 1 else os.path.join(
        os.environ.get("XDG_STATE_HOME") or os.path.expanduser("~/.local/state"), "kestrovan")
    try:
        with open(os.path.join(state, "testservice.url"), encoding="ascii") as f:
            url = f.readline().strip()
    except OSError:
        url = ""
    if not url:
        print("No demo service has run: start it with scripts/run.sh.", file=sys.stderr)
        return 1
    base = url.split("/WebService")[0]
    try:
        text = urllib.request.urlopen(base + "/_test/mails", timeout=10).read().decode("utf-8")
    except (urllib.error.URLError, OSError) as error:
        print("The demo service at %s does not answer (%s): it runs only while the program "
              "that scripts/run.sh started runs." % (base, error), file=sys.stderr)
        return 1
    lines = [line for line in text.split("\n") if line]
    if not lines:
        print("No mail recorded yet.")
    for line in lines:
        fields = [unescape(f) for f in line.split("\t")] + [""] * 7
        number, operation, ad, to, cc, bcc, body = fields[:7]
        print("Mail %s (%s) of ad %s" % (number, operation, ad))
        for name, value in (("To", to), ("Cc", cc), ("Bcc", bcc)):
            if value:
                print("  %s: %s" % (name, value))
        for body_line in body.splitlines():
            print("  | " + body_line)
        print()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
