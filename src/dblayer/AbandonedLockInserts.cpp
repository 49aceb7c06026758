#include "src/dblayer/AbandonedLockInserts.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/DbSession.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "src/dblayer/HistoryEntries.h"
#include "webservice/WsSettlingCalls.h"

#include <wx/arrstr.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace
{
struct CAbandonedInsert
{
    wxString deleteSql;
    wxString deadline;
    int32_t userId = 0;  ///< whose insert it was: only that user's client removes it
    wxString service;    ///< the service whose database it may land in
};

std::mutex g_abandonedLock;
std::vector<CAbandonedInsert> g_abandoned;
bool g_abandonedLoaded = false;
const bool g_abandonedReset = [] {
    RegisterSessionReset(ResetAbandonedLockInserts);
    return true;
}();

// The deletes still owed outlive the run: a quit before a deadline leaves
// the insert free to land after it, and the next run of the same user
// against the same service sends the delete at its first lock read or its
// quit. Beside the preference file, one line each.
wxString AbandonedInsertsFile()
{
    return wxFileName(CReadPrefs::AppPrefFilePath()).GetPath() + "/AbandonedLockInserts.txt";
}

bool OneLine(const wxString& text)
{
    return !text.empty() && text.find_first_of("\t\r\n") == wxString::npos;
}

/// Writes what is remembered (the lock held); no file when nothing is.
void KeepAbandonedInserts()
{
    const wxString path = AbandonedInsertsFile();
    std::ostringstream lines;
    for (const CAbandonedInsert& insert : g_abandoned)
        if (OneLine(insert.deleteSql) && OneLine(insert.deadline) && OneLine(insert.service))
            lines << insert.userId << '\t' << insert.service.utf8_str().data() << '\t'
                  << insert.deadline.utf8_str().data() << '\t' << insert.deleteSql.utf8_str().data() << '\n';
    if (lines.str().empty())
    {
        if (wxFileExists(path))
            wxRemoveFile(path);
        return;
    }
    const wxString written = path + ".new";
    {
        std::ofstream file(written.fn_str(), std::ios::binary | std::ios::trunc);
        file << lines.str();
        if (!file.flush())
        {
            KVLOG("The lock rows still to be removed could not be kept for the next run", written);
            return;
        }
    }
    if (!wxRenameFile(written, path, true))
        KVLOG("The lock rows still to be removed could not be kept for the next run", path);
}

/// Takes up what an earlier run left to remove (the lock held), once a run.
void LoadAbandonedInserts()
{
    if (g_abandonedLoaded)
        return;
    g_abandonedLoaded = true;
    std::ifstream file(AbandonedInsertsFile().fn_str(), std::ios::binary);
    std::string line;
    while (std::getline(file, line))
    {
        const wxArrayString fields = wxSplit(wxString::FromUTF8(line), '\t', '\0');
        long user = 0;
        if (fields.size() != 4 || !fields[0].ToLong(&user) || !OneLine(fields[3]))
            continue;
        CAbandonedInsert insert{fields[3], fields[2], static_cast<int32_t>(user), fields[1]};
        const bool known = std::any_of(g_abandoned.begin(), g_abandoned.end(), [&](const CAbandonedInsert& other) {
            return other.deleteSql == insert.deleteSql && other.userId == insert.userId &&
                   other.service == insert.service;
        });
        if (!known)
            g_abandoned.push_back(insert);
    }
}
} // namespace

void RememberAbandonedLockInsert(const wxString& deleteSql, const wxString& deadline)
{
    KVLOG("A lock insert may still land until its deadline; its row is removed at the next lock read", deleteSql);
    const wxString service = GetDbServiceUrl();
    std::lock_guard<std::mutex> guard(g_abandonedLock);
    LoadAbandonedInserts();
    g_abandoned.push_back({deleteSql, deadline, LoggedInUserId.load(), service});
    KeepAbandonedInserts();
}

void SweepAbandonedLockInserts()
{
    std::vector<CAbandonedInsert> pending;
    {
        const int32_t user = LoggedInUserId.load();
        const wxString service = GetDbServiceUrl();
        std::lock_guard<std::mutex> guard(g_abandonedLock);
        LoadAbandonedInserts();
        const auto others = std::stable_partition(g_abandoned.begin(), g_abandoned.end(),
                                                  [&](const CAbandonedInsert& insert) {
                                                      return insert.userId != user || insert.service != service;
                                                  });
        pending.assign(std::make_move_iterator(others), std::make_move_iterator(g_abandoned.end()));
        g_abandoned.erase(others, g_abandoned.end());
    }
    if (pending.empty())
        return;
    // Cleaning up after earlier work: its failures are no part of the work
    // the user does now, so they are logged, not shown, and tried again.
    const CWsSettlingCalls settling;
    CHeldWebserviceError held;
    // The clock first: a delete that runs after it has passed the deadline
    // leaves nothing for the insert to come back to.
    const wxString now = ReadServerTime().Left(19);
    std::vector<CAbandonedInsert> left;
    for (CAbandonedInsert& insert : pending)
    {
        bool updated = false;
        const bool deleted = CallDbWrite(insert.deleteSql, updated) == DbCall::Answered;
        if (!deleted || now.length() != insert.deadline.length() || now < insert.deadline)
            left.push_back(std::move(insert));
    }
    held.End();
    std::lock_guard<std::mutex> guard(g_abandonedLock);
    g_abandoned.insert(g_abandoned.end(), left.begin(), left.end());
    KeepAbandonedInserts();
}

void ForgetAbandonedLockInsert(const wxString& deleteSql)
{
    const int32_t user = LoggedInUserId.load();
    const wxString service = GetDbServiceUrl();
    std::lock_guard<std::mutex> guard(g_abandonedLock);
    LoadAbandonedInserts();
    const auto forgotten = std::remove_if(g_abandoned.begin(), g_abandoned.end(), [&](const CAbandonedInsert& insert) {
        return insert.userId == user && insert.service == service && insert.deleteSql == deleteSql;
    });
    if (forgotten == g_abandoned.end())
        return;
    g_abandoned.erase(forgotten, g_abandoned.end());
    KeepAbandonedInserts();
}

size_t AbandonedLockInsertCount()
{
    std::lock_guard<std::mutex> guard(g_abandonedLock);
    return g_abandoned.size();
}

void ResetAbandonedLockInserts()
{
    std::lock_guard<std::mutex> guard(g_abandonedLock);
    // Only a run that remembered or read some has a file to remove.
    const bool kept = !g_abandoned.empty();
    g_abandoned.clear();
    g_abandonedLoaded = true;
    if (kept)
        KeepAbandonedInserts();
}

void StartNextRunOfAbandonedLockInserts()
{
    std::lock_guard<std::mutex> guard(g_abandonedLock);
    g_abandoned.clear();
    g_abandonedLoaded = false;
}

CLockInsertSettling::CLockInsertSettling(const wxString& mayRemain, const wxString& caption)
    : m_mayRemain(mayRemain), m_caption(caption)
{
}

void CLockInsertSettling::Tell(bool released)
{
    if (released || !m_settling.Cancelled())
        return m_held.Tell();
    m_held.End();
    ShowMessage(m_mayRemain, m_caption, wxOK | wxCENTRE | wxICON_WARNING);
}
