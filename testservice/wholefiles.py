"""Files the scripts write for the program and its demo, written whole or not
at all, as the program writes its own: the bytes go to a new file beside the
target, are flushed to disk and then take its place, so a full disk or a
killed run leaves the old file as it was and no part of a new one.

A target placed as a link (an administrator's shared preference file) stays a
link: the file it names is replaced, beside itself, keeping its permission
bits. A write the system refuses raises NotWritten, whose text says what is
full (or what else stopped it) by the folder and the cause."""
import errno
import os
import tempfile


class NotWritten(Exception):
    pass


def _refusal(target, error):
    folder = os.path.dirname(target) or "."
    cause = os.strerror(error.errno) if error.errno else str(error)
    if error.errno in (errno.ENOSPC, errno.EDQUOT):
        return "There is no room left in %s (%s): %s was not written." % (folder, cause, target)
    return "%s could not be written (%s)." % (target, cause)


def write_whole(path, data):
    """Replaces (or makes) the file `path` with the bytes `data`."""
    target = path
    mode = None
    if os.path.islink(path):
        target = os.path.realpath(path)
        if not os.path.isfile(target):
            raise NotWritten("%s is a link to %s, which is no file: it was not written." % (path, target))
    if os.path.isfile(target):
        mode = os.stat(target).st_mode & 0o7777
    folder = os.path.dirname(target) or "."
    part = None
    try:
        fd, part = tempfile.mkstemp(prefix=".kvpart-", dir=folder)
        try:
            if mode is not None:
                os.fchmod(fd, mode)
            view = memoryview(data)
            while view:
                view = view[os.write(fd, view):]
            os.fsync(fd)
        finally:
            os.close(fd)
        os.replace(part, target)
    except OSError as error:
        if part is not None:
            try:
                os.unlink(part)
            except OSError:
                pass
        raise NotWritten(_refusal(target, error)) from None


def make_whole(path, data):
    """Makes the file `path` with `data` unless a file stands there; never a
    part of one."""
    if not os.path.exists(path):
        write_whole(path, data)
