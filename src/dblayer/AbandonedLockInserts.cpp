#include "src/dblayer/AbandonedLockInserts.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Log/CLogWriter.h"
#include "src/dblayer/HistoryEntries.h"
#include "webservice/WsSettlingCalls.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <mutex>
#include <vector>

namespace
{
struct CAbandonedInsert
{
    wxString deleteSql;
    wxString deadline;
    int32_t userId = 0;  ///< whose insert it was: only that user's client removes it
};

std::mutex g_abandonedLock;
std::vector<CAbandonedInsert> g_abandoned;
const bool g_abandonedReset = [] {
    RegisterSessionReset(ResetAbandonedLockInserts);
    return true;
}();
} // namespace

void RememberAbandonedLockInsert(const wxString& deleteSql, const wxString& deadline)
{
    KVLOG("A lock insert may still land until its deadline; its row is removed at the next lock read", deleteSql);
    std::lock_guard<std::mutex> guard(g_abandonedLock);
    g_abandoned.push_back({deleteSql, deadline, LoggedInUserId.load()});
}

void SweepAbandonedLockInserts()
{
    std::vector<CAbandonedInsert> pending;
    {
        const int32_t user = LoggedInUserId.load();
        std::lock_guard<std::mutex> guard(g_abandonedLock);
        const auto others = std::stable_partition(g_abandoned.begin(), g_abandoned.end(),
                                                  [user](const CAbandonedInsert& insert) { return insert.userId != user; });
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
}

void ForgetAbandonedLockInsert(const wxString& deleteSql)
{
    const int32_t user = LoggedInUserId.load();
    std::lock_guard<std::mutex> guard(g_abandonedLock);
    g_abandoned.erase(std::remove_if(g_abandoned.begin(), g_abandoned.end(),
                                     [&](const CAbandonedInsert& insert) {
                                         return insert.userId == user && insert.deleteSql == deleteSql;
                                     }),
                      g_abandoned.end());
}

size_t AbandonedLockInsertCount()
{
    std::lock_guard<std::mutex> guard(g_abandonedLock);
    return g_abandoned.size();
}

void ResetAbandonedLockInserts()
{
    std::lock_guard<std::mutex> guard(g_abandonedLock);
    g_abandoned.clear();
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
