#include "src/customers/CustomerLocksTaken.h"

#include "Common/Base/SessionState.h"
#include "Common/Db/DbSession.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <algorithm>
#include <cerrno>
#include <sstream>
#include <string>

namespace
{
struct CTakenLock
{
    wxString user;
    wxString service;
    wxString host;
    long pid = 0;
    wxString account;
    wxString lockTime;

    bool operator==(const CTakenLock& other) const
    {
        return user == other.user && service == other.service && host == other.host && pid == other.pid &&
               account == other.account && lockTime == other.lockTime;
    }
};

// A few lines at most: a file grown beyond this was not written by us.
const size_t kFileLimit = 64 * 1024;

wxString TakenLocksFile()
{
    return wxFileName(CReadPrefs::AppPrefFilePath()).GetPath() + "/CustomerLocksTaken.txt";
}

bool OneField(const wxString& text)
{
    return !text.empty() && text.find_first_of("\t\r\n") == wxString::npos;
}

/// A field that may be unknown ("-": no URL or host name can be that).
wxString Known(const wxString& text)
{
    return text.empty() ? wxString("-") : text;
}

CTakenLock ThisRun(const wxString& account, const wxString& lockTime)
{
    return {wxString::Format("%d", static_cast<int>(LoggedInUserId.load())), Known(GetDbServiceUrl()),
            Known(wxGetFullHostName()), static_cast<long>(::getpid()), account, lockTime};
}

/// What the file holds; a line not of our making is passed over. Only a
/// plain file is read (a pipe standing there would hold the window).
std::vector<CTakenLock> ReadTakenLocks()
{
    std::vector<CTakenLock> locks;
    std::string bytes;
    ReadLocalPlainFile(TakenLocksFile(), kFileLimit, bytes);
    if (bytes.size() == kFileLimit)
        return locks;
    size_t start = 0;
    for (size_t end = bytes.find('\n'); end != std::string::npos; start = end + 1, end = bytes.find('\n', start))
    {
        const wxArrayString f = wxSplit(wxString::FromUTF8(bytes.data() + start, end - start), '\t', '\0');
        CTakenLock lock;
        if (f.size() != 6 || !f[3].ToLong(&lock.pid) || lock.pid <= 0 ||
            !std::all_of(f.begin(), f.end(), [](const wxString& field) { return OneField(field); }))
            continue;
        lock.user = f[0];
        lock.service = f[1];
        lock.host = f[2];
        lock.account = f[4];
        lock.lockTime = f[5];
        locks.push_back(lock);
    }
    return locks;
}

/// Adds or removes `lock` in the file, under the file's lock so that two
/// copies of the program do not write over each other's lines.
void ChangeTakenLocks(const CTakenLock& lock, bool add)
{
    const wxString path = TakenLocksFile();
    const CFileLock locked(path + ".lock", 1000);
    if (locked.IsHeldElsewhere())
    {
        KVLOG("The customer lock taken is not recorded: another copy of the program holds its file", path);
        return;
    }
    // Removed by whichever run of the program took it.
    std::vector<CTakenLock> locks = ReadTakenLocks();
    locks.erase(std::remove_if(locks.begin(), locks.end(),
                               [&](CTakenLock other) {
                                   other.pid = lock.pid;
                                   return other == lock;
                               }),
                locks.end());
    if (add && OneField(lock.service) && OneField(lock.host))
        locks.push_back(lock);
    std::ostringstream text;
    for (const CTakenLock& l : locks)
        text << l.user.utf8_str().data() << '\t' << l.service.utf8_str().data() << '\t' << l.host.utf8_str().data()
             << '\t' << l.pid << '\t' << l.account.utf8_str().data() << '\t' << l.lockTime.utf8_str().data() << '\n';
    if (text.str().empty())
    {
        if (wxFileName::Exists(path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW))
            wxRemoveFile(path);
        return;
    }
    wxString error;
    if (!CAtomicFile::Write(path, text.str(), &error))
        KVLOG("The customer locks taken could not be recorded", error);
}

/// Another copy of the program that may still hold the row: its process
/// runs (a number taken again by another program keeps the row as well).
bool RunsElsewhere(long pid)
{
    if (pid == static_cast<long>(::getpid()))
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}
} // namespace

void RecordCustomerLockTaken(const wxString& account, const wxString& lockTime)
{
    ChangeTakenLocks(ThisRun(account, lockTime), true);
}

void ForgetCustomerLockTaken(const wxString& account, const wxString& lockTime)
{
    ChangeTakenLocks(ThisRun(account, lockTime), false);
}

std::vector<wxString> LeftoverCustomerLockTimes(const wxString& account)
{
    const CTakenLock here = ThisRun(account, wxString());
    std::vector<wxString> times;
    for (const CTakenLock& lock : ReadTakenLocks())
        if (lock.user == here.user && lock.service == here.service && lock.host == here.host &&
            lock.account == account && !RunsElsewhere(lock.pid))
            times.push_back(lock.lockTime);
    return times;
}
