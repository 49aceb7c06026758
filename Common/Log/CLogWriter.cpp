#include "Common/Log/CLogWriter.h"
#include "platform/Clock.h"
#include "platform/PathMap.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cstdio>
#include <mutex>
#include <string>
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
    const wxDateTime today = CClock::Now();
    const wxString name = AppName() + "_" +
                          wxDateTime::GetEnglishWeekDayName(today.GetWeekDay(), wxDateTime::Name_Full) +
                          ".txt";
    m_path = folder;
    if (!m_path.EndsWith("\\"))
        m_path += "\\";
    m_path += name;

    // A file left from the same weekday of an earlier week is replaced.
    // Nothing here may show an error: the log never fails visibly.
    wxLogNull quiet;
    const wxString local = GetLocalPath();
    if (wxFileName::FileExists(local))
    {
        wxDateTime modified;
        bool sameDay = false;
        if (wxFileName(local).GetTimes(nullptr, &modified, nullptr) && modified.IsValid())
            sameDay = modified.GetYear() == today.GetYear() && modified.GetMonth() == today.GetMonth() &&
                      modified.GetDay() == today.GetDay();
        if (!sameDay)
            wxRemoveFile(local);
    }
    else
    {
        const wxString dir = wxFileName(local).GetPath();
        if (!dir.empty() && !wxFileName::DirExists(dir))
            wxFileName::Mkdir(dir, 0755, wxPATH_MKDIR_FULL);
    }
}

wxString CLogWriter::GetLocalPath() const
{
    return CPathMap::ToLocal(m_path);
}

wxString CLogWriter::ComposeEntry(const wxString& message, int32_t optionalInt,
                                  const wxString& optionalString, const wxString& file,
                                  int32_t line, const wxString& function)
{
    wxString entry;
    entry << kStars << "\n"
          << " MSG: " << message << "\n"
          << " File: " << file << "\n"
          << " Line: " << wxString::Format("%ld", static_cast<long>(line)) << "\n"
          << " Function: " << function << "\n"
          << " OptionalInt: " << wxString::Format("%ld", static_cast<long>(optionalInt)) << "\n"
          << " OptionalString: " << optionalString << "\n"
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
    const wxString local = GetLocalPath();
    std::lock_guard<std::mutex> guard(g_writeLock);
    FILE* f = std::fopen(local.fn_str(), "ab");
    if (!f)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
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
