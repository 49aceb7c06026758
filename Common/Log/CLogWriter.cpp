#include "Common/Log/CLogWriter.h"
#include "Common/Log/LogOnce.h"
#include "platform/Clock.h"
#include "platform/FolderWalk.h"
#include "tracelog/clog.h"

#include <wx/app.h>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
std::mutex g_instanceLock;
CLogWriter* g_instance = nullptr;
// Entries from several threads must not interleave in the file.
std::mutex g_writeLock;

// Entries logged before the writer exists (the configuration file is read
// before the log folder is known) wait here and are written first.
struct PendingEntry
{
    wxString message;
    wxString detail;
    wxString file;
    int line;
};
std::vector<PendingEntry> g_pending;
const size_t kMaxPending = 100;

const wxString kStars = wxString('*', 36);

wxString AppName()
{
    if (wxTheApp && !wxTheApp->GetAppName().empty())
        return wxTheApp->GetAppName();
    return "Kestrovan";
}
}

// A backslash stays as it is: paths are full of them.
wxString OnOneLine(const wxString& text)
{
    wxString kept;
    kept.reserve(text.length());
    for (wxUniChar c : text)
    {
        const unsigned long v = c.GetValue();
        if (v == '\n')
            kept << "\\n";
        else if (v == '\r')
            kept << "\\r";
        else if (v == '\t')
            kept << "\\t";
        else if (v < 0x20 || (v >= 0x7F && v < 0xA0))
            kept << wxString::Format("\\x%02lX", v);
        else
            kept << c;
    }
    return kept;
}

CLogWriter* CLogWriter::Instance(const wxString& folder)
{
    std::lock_guard<std::mutex> guard(g_instanceLock);
    if (!g_instance)
    {
        g_instance = new CLogWriter(folder);
        for (const PendingEntry& e : g_pending)
            g_instance->Write(e.message.wc_str(), -5, e.detail, e.file.wc_str(), e.line, "");
        g_pending.clear();
    }
    return g_instance;
}

CLogWriter* CLogWriter::Get()
{
    std::lock_guard<std::mutex> guard(g_instanceLock);
    return g_instance;
}

void CLogWriter::Reset()
{
    std::lock_guard<std::mutex> guard(g_instanceLock);
    delete g_instance;
    g_instance = nullptr;
    g_pending.clear();
}

CLogWriter::CLogWriter(const wxString& folder)
{
    // The log files are the workstation's own: its calendar names them.
    const wxDateTime today = CClock::WorkstationNow();
    const wxString name = AppName() + "_" +
                          wxDateTime::GetEnglishWeekDayName(today.GetWeekDay(), wxDateTime::Name_Full) +
                          ".txt";
    m_path = folder;
    if (!m_path.EndsWith("\\"))
        m_path += "\\";
    m_path += name;

    // A file left from the same weekday of an earlier week is replaced. The
    // folder may lie on the share: it is walked without following a link, and
    // whatever stands at the name that is not a file of the log's own (a
    // link, a second name of another file, a pipe) goes too, itself, so that
    // no entry reaches what it points at. Another account's file in a folder
    // both write to is theirs: it stays, and gets no entry. Nothing here may
    // show an error: the log never fails visibly.
    wxString fileName;
    const int logFolder = CFolderWalk::OpenParent(m_path, fileName, true);
    if (logFolder < 0)
        return;
    const std::string bytes(fileName.fn_str());
    struct stat st;
    if (::fstatat(logFolder, bytes.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode))
    {
        bool kept = false;
        if (S_ISREG(st.st_mode) && st.st_nlink == 1)
        {
            const wxDateTime modified(static_cast<time_t>(st.st_mtime));
            kept = st.st_uid != ::geteuid() ||
                   (modified.IsValid() && modified.GetYear() == today.GetYear() &&
                    modified.GetMonth() == today.GetMonth() && modified.GetDay() == today.GetDay());
        }
        if (!kept)
            ::unlinkat(logFolder, bytes.c_str(), 0);
    }
    ::close(logFolder);
}

wxString CLogWriter::ComposeEntry(const wxString& message, int32_t optionalInt,
                                  const wxString& optionalString, const wxString& file,
                                  int32_t line, const wxString& function)
{
    wxString entry;
    entry << kStars << "\n"
          << " MSG: " << OnOneLine(message) << "\n"
          << " File: " << OnOneLine(file) << "\n"
          << " Line: " << wxString::Format("%ld", static_cast<long>(line)) << "\n"
          << " Function: " << OnOneLine(function) << "\n"
          << " OptionalInt: " << wxString::Format("%ld", static_cast<long>(optionalInt)) << "\n"
          << " OptionalString: " << OnOneLine(optionalString) << "\n"
          << kStars << "\n";
    return entry;
}

void CLogWriter::Write(const wxChar* message, int32_t optionalInt, wxString optionalString,
                       const wxChar* file, int32_t line, const char* function)
{
    const wxString entry = ComposeEntry(message ? wxString(message) : wxString(), optionalInt,
                                        optionalString, file ? wxString(file) : wxString(), line,
                                        function ? wxString(function, wxConvISO8859_1) : wxString());
    // One byte per character (Latin-1), line feeds written as CR LF.
    std::string bytes;
    bytes.reserve(entry.length() + 16);
    for (wxUniChar c : entry)
    {
        const unsigned long v = c.GetValue();
        if (v == '\n')
            bytes += "\r\n";
        else
            bytes += v <= 0xFF ? static_cast<char>(v) : '?';
    }
    std::lock_guard<std::mutex> guard(g_writeLock);
    wxString fileName;
    const int folder = CFolderWalk::OpenParent(m_path, fileName, false);
    if (folder < 0)
        return;
    // The Log Path may be a folder other accounts write to: only a file of
    // the user's own, private, made here when missing, and never through a
    // link at the name; a file another account left there gets nothing.
    const int fd = clog_open_own(folder, fileName.fn_str());
    ::close(folder);
    if (fd < 0)
        return;
    for (size_t done = 0; done < bytes.size();)
    {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            break;
        done += static_cast<size_t>(wrote);
    }
    ::close(fd);
}

void KvLogEntry(const wxString& message, const wxString& detail, const char* file, int line)
{
    // Held while writing, so the writer cannot be destroyed under the entry.
    std::lock_guard<std::mutex> guard(g_instanceLock);
    if (g_instance)
        g_instance->Write(message.wc_str(), -5, detail, wxString(file).wc_str(), line, "");
    else if (g_pending.size() < kMaxPending)
        g_pending.push_back({message, detail, wxString(file), line});
}

bool FirstTimeThisRun(const wxString& what)
{
    static std::mutex lock;
    static std::set<wxString> named;
    std::lock_guard<std::mutex> guard(lock);
    return named.insert(what).second;
}
