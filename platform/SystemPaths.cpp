#include "platform/SystemPaths.h"
#include "platform/AtomicFile.h"

#include <wx/filename.h>
#include <wx/strconv.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::mutex g_pathsLock;
wxString g_tempOverride;
wxString g_configOverride;
wxString g_systemTemp;

wxString StripSeparator(wxString s)
{
    while (s.length() > 1 && s.EndsWith("/"))
        s.RemoveLast();
    return s;
}

wxMBConv& PathBytes()
{
    static wxMBConvUTF8 conversion(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA);
    return conversion;
}
}

void CSystemPaths::UseSystemBytes()
{
    wxConvFileName = &PathBytes();
}

wxString CSystemPaths::FromSystemBytes(const char* bytes)
{
    return bytes ? wxString(bytes, PathBytes()) : wxString();
}

std::string CSystemPaths::ToSystemBytes(const wxString& path)
{
    const wxScopedCharBuffer bytes = path.mb_str(PathBytes());
    return std::string(bytes.data(), bytes.length());
}

wxString CSystemPaths::EnvironmentFolder(const char* name)
{
    return FromSystemBytes(std::getenv(name));
}

wxString CSystemPaths::HomeFolder()
{
    const wxString home = EnvironmentFolder("HOME");
    if (!home.empty())
        return home;
    const passwd* account = ::getpwuid(::getuid());
    return account ? FromSystemBytes(account->pw_dir) : wxString("/");
}

wxString CSystemPaths::ExecutablePath()
{
    std::string bytes(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", &bytes[0], bytes.size());
    if (length <= 0 || size_t(length) >= bytes.size())
        return wxString();
    bytes.resize(size_t(length));
    return FromSystemBytes(bytes.c_str());
}


namespace
{
// The folder the system names for temporary files: TMPDIR (TMP, TEMP), else
// /tmp; the one seen at the start once the program has set its own.
wxString SystemTempFolder()
{
    {
        std::lock_guard<std::mutex> guard(g_pathsLock);
        if (!g_systemTemp.empty())
            return g_systemTemp;
    }
    // Where the toolkit would look, the bytes kept.
    for (const char* name : {"TMPDIR", "TMP", "TEMP"})
    {
        const wxString temp = CSystemPaths::EnvironmentFolder(name);
        if (!temp.empty())
            return StripSeparator(temp);
    }
    return "/tmp";
}

// A folder of this user's that nobody else may enter.
bool IsPrivate(const struct stat& info)
{
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}
}  // namespace

bool CSystemPaths::MakePrivateFolder(const wxString& folder)
{
    const std::string bytes = ToSystemBytes(folder);
    if (::mkdir(bytes.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info;
    // lstat: a link planted in a shared folder must not lead elsewhere.
    return ::lstat(bytes.c_str(), &info) == 0 && IsPrivate(info);
}

wxString CSystemPaths::TempFolder()
{
    {
        std::lock_guard<std::mutex> guard(g_pathsLock);
        if (!g_tempOverride.empty())
            return g_tempOverride;
    }
    // The system's folder is the user's setting: it may be a link.
    const wxString system = SystemTempFolder();
    struct stat info;
    if (::stat(ToSystemBytes(system).c_str(), &info) == 0 && IsPrivate(info))
        return system;
    const wxString own = system + wxString::Format("/kestrovan-temp-%lu", static_cast<unsigned long>(::geteuid()));
    if (MakePrivateFolder(own))
        return own;
    // Someone else made that name first: one in the user's own cache folder,
    // where nobody else can. Never the other's folder, even when this one
    // cannot be made either (then every write in it fails).
    wxString cache = EnvironmentFolder("XDG_CACHE_HOME");
    if (cache.empty())
        cache = HomeFolder() + "/.cache";
    const wxString fallback = StripSeparator(cache) + "/kestrovan/temp";
    wxFileName::Mkdir(wxPathOnly(fallback), 0700, wxPATH_MKDIR_FULL);
    MakePrivateFolder(fallback);
    return fallback;
}

void CSystemPaths::UsePrivateTempFolder()
{
    const wxString system = SystemTempFolder();
    {
        std::lock_guard<std::mutex> guard(g_pathsLock);
        g_systemTemp = system;
    }
    const std::string own = ToSystemBytes(TempFolder());
    ::setenv("TMPDIR", own.c_str(), 1);
}

wxString CSystemPaths::UserConfigFolder()
{
    wxString folder;
    {
        std::lock_guard<std::mutex> guard(g_pathsLock);
        folder = g_configOverride;
    }
    if (folder.empty())
    {
        wxString base = EnvironmentFolder("XDG_CONFIG_HOME");
        if (base.empty())
            base = HomeFolder() + "/.config";
        folder = StripSeparator(base) + "/Kestrovan";
    }
    if (!wxFileName::DirExists(folder))
        wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
    return folder;
}

wxString CSystemPaths::NewTempFileName(const wxString& prefix)
{
    const wxString folder = TempFolder();
    std::string name = ToSystemBytes(folder + "/" + RunPrefix(prefix)) + "XXXXXX";
    const int fd = ::mkostemp(&name[0], O_CLOEXEC);
    if (fd < 0)
    {
        NoteWriteFailure({folder, errno});
        return wxString();
    }
    ::close(fd);
    return FromSystemBytes(name.c_str());
}

wxString CSystemPaths::RunPrefix(const wxString& prefix)
{
    return prefix + wxString::Format("%ld-", long(::getpid()));
}

namespace
{
// Removes what is inside the folder `fd`, never following a link.
void EmptyFolder(int fd)
{
    DIR* dir = ::fdopendir(fd);
    if (!dir)
    {
        ::close(fd);
        return;
    }
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        if (::unlinkat(::dirfd(dir), name.c_str(), 0) == 0)
            continue;
        const int inner = ::openat(::dirfd(dir), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner >= 0)
            EmptyFolder(inner);
        ::unlinkat(::dirfd(dir), name.c_str(), AT_REMOVEDIR);
    }
    ::closedir(dir);
}

// The process id a run's name carries after `prefix`, or 0.
long RunOf(const std::string& name, const std::string& prefix)
{
    if (name.compare(0, prefix.size(), prefix) != 0)
        return 0;
    size_t at = prefix.size();
    long pid = 0;
    while (at < name.size() && name[at] >= '0' && name[at] <= '9' && pid < 100000000)
        pid = pid * 10 + (name[at++] - '0');
    return at > prefix.size() && at < name.size() && name[at] == '-' ? pid : 0;
}

// Whether `name` is `prefix` and the six letters or digits mkstemp and
// mkdtemp add: the name an earlier version gave its files, before they
// carried their run's id.
bool IsUnmarkedName(const std::string& name, const std::string& prefix)
{
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t at = prefix.size(); at < name.size(); ++at)
    {
        const char c = name[at];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

bool RunEnded(long pid)
{
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}
}  // namespace

int CSystemPaths::RemoveEndedRunsFiles(const std::vector<wxString>& prefixes)
{
    const std::string temp(TempFolder().fn_str());
    const int folder = ::open(temp.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return 0;
    std::vector<std::string> ended;
    const time_t dayAgo = ::time(nullptr) - 24 * 60 * 60;
    const int listFd = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir && listFd >= 0)
        ::close(listFd);
    while (const dirent* entry = dir ? ::readdir(dir) : nullptr)
    {
        const std::string name = entry->d_name;
        long pid = 0;
        bool unmarked = false;
        for (const wxString& prefix : prefixes)
        {
            const std::string start(prefix.fn_str());
            if ((pid = RunOf(name, start)) > 0 || (unmarked = IsUnmarkedName(name, start)))
                break;
        }
        struct stat info;
        // Only the user's own entries, judged as they stand (never through a
        // link). An unmarked name does not tell its run: a day untouched
        // stands for a run that ended, as no run keeps a picture that long.
        if (((pid > 0 && pid != long(::getpid()) && RunEnded(pid)) || unmarked) &&
            ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && info.st_uid == ::geteuid() &&
            (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) && (!unmarked || info.st_mtime < dayAgo))
            ended.push_back(name);
    }
    if (dir)
        ::closedir(dir);
    int removed = 0;
    for (const std::string& name : ended)
    {
        if (::unlinkat(folder, name.c_str(), 0) != 0)
        {
            const int inner = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (inner >= 0)
                EmptyFolder(inner);
            if (::unlinkat(folder, name.c_str(), AT_REMOVEDIR) != 0)
                continue;
        }
        ++removed;
    }
    ::close(folder);
    return removed;
}

void CSystemPaths::ReplaceTempFolder(const wxString& folder)
{
    std::lock_guard<std::mutex> guard(g_pathsLock);
    g_tempOverride = StripSeparator(folder);
    // Back to the system's, as it reads now.
    if (folder.empty())
        g_systemTemp.clear();
}

void CSystemPaths::ReplaceUserConfigFolder(const wxString& folder)
{
    std::lock_guard<std::mutex> guard(g_pathsLock);
    g_configOverride = StripSeparator(folder);
}
