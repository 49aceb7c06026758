#include "platform/FileTimes.h"

#include "platform/Clock.h"

#include <wx/filename.h>

#include <fcntl.h>
#include <sys/stat.h>

bool GetFileCreationTime(const wxString& localPath, int64_t& nanoseconds)
{
    const wxScopedCharBuffer name = localPath.fn_str();
#if defined(STATX_BTIME)
    struct statx info = {};
    if (statx(AT_FDCWD, name.data(), 0, STATX_BTIME | STATX_MTIME, &info) == 0)
    {
        const statx_timestamp& made = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime;
        nanoseconds = static_cast<int64_t>(made.tv_sec) * 1000000000 + made.tv_nsec;
        return true;
    }
#endif
    struct stat plain = {};
    if (stat(name.data(), &plain) != 0)
        return false;
    nanoseconds = static_cast<int64_t>(plain.st_mtim.tv_sec) * 1000000000 + plain.st_mtim.tv_nsec;
    return true;
}

bool GetFileTimesOnServiceClock(const wxFileName& file, wxDateTime* accessed, wxDateTime* modified,
                                wxDateTime* created)
{
    const bool read = file.GetTimes(accessed, modified, created);
    for (wxDateTime* time : {accessed, modified, created})
        if (time)
            *time = read ? CClock::ServiceTimeOf(*time) : wxDateTime();
    return read;
}
