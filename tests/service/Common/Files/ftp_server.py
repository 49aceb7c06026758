"""Loopback FTP server for the job-jacket download tests.

Usage: ftp_server.py ROOT USER PASSWORD [--truncate NAME] [--stall NAME] [--extra-names A,B]
                    [--pasv-address ADDR]
Prints the port it listens on, then serves until it is terminated.
--truncate NAME   sends only half of NAME's bytes (the size stays announced)
--stall NAME      sends half of NAME's bytes, then neither closes nor replies
--extra-names     adds names to every name listing (names no file carries)
--pasv-address    names ADDR instead of its own address in passive-mode replies
"""
import argparse
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("user")
    parser.add_argument("password")
    parser.add_argument("--truncate", default="")
    parser.add_argument("--stall", default="")
    parser.add_argument("--extra-names", default="")
    parser.add_argument("--pasv-address", default="")
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmw")

    class StallingDTP(DTPHandler):
        def close_when_done(self):
            if not getattr(self.cmd_channel, "stalled", False):
                super().close_when_done()

    class Handler(FTPHandler):
        def ftp_RETR(self, file):
            for name in (args.truncate, args.stall):
                if name and file.endswith("/" + name):
                    with open(file, "rb") as f:
                        data = f.read()
                    self.stalled = name == args.stall
                    self.push_dtp_data(data[: len(data) // 2], isproducer=False, cmd="RETR")
                    return file
            return super().ftp_RETR(file)

        def ftp_NLST(self, path):
            if args.extra_names and self.fs.isdir(path):
                names = "".join(n + "\r\n" for n in args.extra_names.split(","))
                listing = sorted(self.run_as_current_user(self.fs.listdir, path))
                data = "".join(n + "\r\n" for n in listing) + names
                self.push_dtp_data(data.encode("utf-8"), cmd="NLST")
                return path
            return super().ftp_NLST(path)

    Handler.authorizer = authorizer
    Handler.auth_failed_timeout = 0.1
    Handler.dtp_handler = StallingDTP
    if args.pasv_address:
        Handler.masquerade_address = args.pasv_address
    server = FTPServer(("127.0.0.1", 0), Handler)
    print(server.address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
