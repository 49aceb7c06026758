#include "Common/Files/ShellUtils.h"
#include "platform/AsciiCase.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Files/ShareHandOff.h"
#include "Common/Files/UnsavedFiles.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Text/CodePage.h"
#include "platform/AtomicFile.h"
#include "platform/Processes.h"
#include "platform/ShellOpen.h"

#include <wx/cmdline.h>
#include <wx/intl.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Activates the first visible window without owner that `matches` accepts.
template <class Match>
bool ActivateFirstWindow(Match matches)
{
    const std::shared_ptr<IProcesses> processes = IProcesses::Instance();
    for (const CTopWindow& window : processes->ListTopWindows())
    {
        if (window.owned || !window.visible || !matches(*processes, window))
            continue;
        KVLOG("Bringing window to front", window.title);
        processes->BringToFront(window, window.minimised);
        return false;
    }
    return true;
}

// The names a narrow path may stand for: its UTF-8 reading, then its
// Windows code-page reading when that differs.
std::vector<wxString> Readings(const char* path)
{
    std::vector<wxString> readings;
    const wxString utf8 = wxString::FromUTF8(path);
    if (!utf8.empty())
        readings.push_back(utf8);
    const wxString codePage = FromSystemCodePage(path);
    if (!codePage.empty() && codePage != utf8)
        readings.push_back(codePage);
    return readings;
}

// The local path of the first reading of `path` that names a readable file;
// `refused` says whether a reading was not handed over for a link on its way.
bool FindLocalFile(const char* path, CShareHandOff& local, bool* refused = nullptr)
{
    if (!path)
        return false;
    for (const wxString& reading : Readings(path))
    {
        const CShareHandOff candidate = ShareHandOffPath(reading);
        if (candidate.IsRefused() && refused)
            *refused = true;
        if (candidate.IsReadableFile())
        {
            local = candidate;
            return true;
        }
    }
    return false;
}
}

bool EnumWindowsActivate()
{
    std::vector<CProcessEntry> snapshot;
    bool taken = false;
    return ActivateFirstWindow([&](IProcesses& processes, const CTopWindow& window) {
        if (!taken)
            taken = processes.ListProcesses(snapshot);
        for (const CProcessEntry& p : snapshot)
            if (p.pid == window.pid)
                return p.name.Find("InDesign.exe") != wxNOT_FOUND;
        return false;
    });
}

bool EnumWindowsActivateQuark()
{
    // The application titles its window "QuarkXPress"; any case matches.
    return ActivateFirstWindow([](IProcesses&, const CTopWindow& window) {
        return AsciiLower(window.title).Find("quarkxpress") != wxNOT_FOUND;
    });
}

bool OpenWithShell(const wxString& path)
{
    if (path.empty())
        return true;
    const CShareHandOff local = ShareHandOffPath(path);
    if (local.IsRefused())
        return false;
    OpenHandOff(local);
    return true;
}

bool ViewWithShell(const wxString& path, wxString* why)
{
    // The viewer only reads it: it gets a copy of its own, which no one can
    // swap for a link between this check and its opening.
    const CWriteWatch writes;
    const CShareHandOff copy = ShareViewCopy(path);
    if (copy.IsRefused())
    {
        // A copy that found no room is told as that, by the folder.
        if (why)
            *why = writes.Failed() ? WriteFailureText(writes.First()) : ShareCopyBlock(path, kShareCopyBound).Text();
        return false;
    }
    OpenHandOff(copy);
    return true;
}

bool FileExistsUtf8(const char* path)
{
    CShareHandOff local;
    return FindLocalFile(path, local);
}

bool OpenFileWithShell(const char* path, const char* parameters)
{
    return OpenFileWithShell(path, parameters, nullptr);
}

namespace
{
void TellNotFound(const char* path, bool refused, const IShellOpen::Failed& failed)
{
    if (!failed)
        return;
    const std::vector<wxString> readings = path ? Readings(path) : std::vector<wxString>();
    const wxString name = readings.empty() ? wxString() : readings.front();
    failed(refused ? ShareHandOffRefusal(name) : wxString::Format(_("\"%s\" is missing"), name));
}

std::vector<wxString> SplitParameters(const char* parameters)
{
    std::vector<wxString> args;
    if (parameters && *parameters)
        for (const wxString& a :
             wxCmdLineParser::ConvertStringToArgs(wxString::FromUTF8(parameters), wxCMD_LINE_SPLIT_DOS))
            args.push_back(a);
    return args;
}
}

bool OpenFileWithShell(const char* path, const CShareHandOff& document, const char* parameters,
                       IShellOpen::Failed failed)
{
    CShareHandOff local;
    bool refused = false;
    if (!FindLocalFile(path, local, &refused))
    {
        TellNotFound(path, refused, failed);
        return false;
    }
    return OpenHandOffWithDocument(local, document, SplitParameters(parameters), failed);
}

bool OpenFileWithShell(const char* path, const char* parameters, IShellOpen::Failed failed)
{
    CShareHandOff local;
    bool refused = false;
    if (!FindLocalFile(path, local, &refused))
    {
        TellNotFound(path, refused, failed);
        return false;
    }
    return OpenHandOffWatched(local, SplitParameters(parameters), failed);
}

bool OpenFileWithShellW(const char* path)
{
    return OpenFileWithShell(path, nullptr);
}
