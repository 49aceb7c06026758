#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool Fail(wxString* error, const wxString& what, int code)
{
    if (error)
        *error = what + ": " + wxString::FromUTF8(std::strerror(code));
    return false;
}
}

bool CAtomicFile::Write(const wxString& path, const std::string& bytes, wxString* error)
{
    const std::string target(path.fn_str());
    std::string tmpl = target + ".XXXXXX";
    const int fd = mkstemp(tmpl.data());
    if (fd < 0)
        return Fail(error, "cannot create a file beside " + path, errno);

    // mkstemp makes the file private; a replaced file keeps the usual mode.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);

    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            const int code = errno;
            ::close(fd);
            ::unlink(tmpl.c_str());
            return Fail(error, "cannot write " + path, code);
        }
        done += static_cast<size_t>(n);
    }
    int code = ::fsync(fd) == 0 ? 0 : errno;
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code != 0)
    {
        ::unlink(tmpl.c_str());
        return Fail(error, "cannot write " + path, code);
    }
    if (std::rename(tmpl.c_str(), target.c_str()) != 0)
    {
        code = errno;
        ::unlink(tmpl.c_str());
        return Fail(error, "cannot replace " + path, code);
    }
    return true;
}
