#include "src/dblayer/AbandonedLockInserts.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/WriteResult.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "src/dblayer/HistoryEntries.h"
#include "platform/AtomicFile.h"
#include "webservice/WsSettlingCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/arrstr.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <iterator>
#include <mutex>
#include <regex>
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
    bool inFile = false; ///< read from the file or written to it by this run
    int secondsFromClock = 0;  ///< no deadline yet: this long after the next clock read
};

std::mutex g_abandonedLock;
std::vector<CAbandonedInsert> g_abandoned;
// Settled here while another copy held the file: left out of every write
// until one is made, else the file would keep them for the next run.
std::vector<CAbandonedInsert> g_settledUnwritten;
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

/// The server's time `seconds` after `now` ("yyyy-mm-dd hh:mm:ss"); empty
/// when `now` is no such time.
wxString ServerTimeAfter(const wxString& now, int seconds)
{
    std::tm parts{};
    char rest = 0;
    if (std::sscanf(now.utf8_str().data(), "%4d-%2d-%2d %2d:%2d:%2d%c", &parts.tm_year, &parts.tm_mon,
                    &parts.tm_mday, &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &rest) != 6)
        return wxString();
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    const std::time_t then = timegm(&parts) + seconds;
    std::tm later{};
    char text[32];
    if (!gmtime_r(&then, &later) || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &later) == 0)
        return wxString();
    return text;
}

// The file is outside data by the time a run reads it (cut, damaged, made by
// hand): a line is taken up only when it holds what this program writes, and
// only a delete of the one lock row it names, in the line's user's name, is
// ever sent from it. Bounded: a run keeps a few lines at most.
const size_t kKeptFileLimit = 256 * 1024;
const size_t kKeptLineLimit = 1024;

bool IsKeptDeadline(const std::string& text)
{
    static const std::regex time("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}");
    return std::regex_match(text, time);
}

/// Whether `sql` is one of this program's deletes of its own lock row (an
/// ad's, a customer's) naming the user `userId`.
bool IsOwnLockRowDelete(const std::string& sql, int32_t userId)
{
    static const std::regex adLock(
        "DELETE FROM KV_LockObject WHERE ObjectType = 2 AND ObjectId = -?[0-9]+ AND ISPREPRINT = -?[0-9]+"
        "(?: AND CAMPAIGNUNITID = -?[0-9]+)? AND userId = (-?[0-9]+) AND "
        "(?:TO_CHAR\\(LockTime, 'yyyy-mm-dd hh24:mi:ss'\\)|Convert\\(varchar\\(20\\), LockTime, 120\\)) = "
        "'[0-9: -]*' AND REASON = '(?:[^']|'')*'"
        // A hand-over's row: only while its own entry from this workstation is there.
        "(?: AND EXISTS \\((?:SELECT 1 FROM AOADHISTORY WHERE AdInfoID = -?[0-9]+ AND ID > [0-9]+ AND USERID = "
        "-?[0-9]+ AND AOADHISTORY\\.ACTION = 'Abort Preflight'|SELECT 1 FROM KV_AOPREPRINTHISTORY WHERE "
        "PreprintInfoId = -?[0-9]+ AND ID > [0-9]+ AND USERID = -?[0-9]+ AND \\(ACTIONID IN \\(SELECT ID FROM "
        "AOPRODACTION WHERE PROGRAM = 161 AND NAME = 'Abort Preflight'\\) OR ACTIONID IS NULL OR ACTIONID = -1\\)) "
        "AND (?:WORKSTATIONADDRESS = '(?:[^']|'')*'|\\(WORKSTATIONADDRESS IS NULL OR WORKSTATIONADDRESS = ''\\))\\))?");
    static const std::regex customerLock(
        "Delete from LOCKOBJECT WHERE objecttype = 1 and objectid = -?[0-9]+ AND USERID = (-?[0-9]+) AND "
        "(?:TO_CHAR\\(LOCKTIME, 'yyyy-mm-dd hh24:mi:ss'\\)|Convert\\(varchar\\(20\\), LOCKTIME, 120\\)) = "
        "'[0-9: -]*'");
    std::smatch named;
    return (std::regex_match(sql, named, adLock) || std::regex_match(sql, named, customerLock)) &&
           named[1].str() == std::to_string(userId);
}

bool SameInsert(const CAbandonedInsert& a, const CAbandonedInsert& b)
{
    return a.deleteSql == b.deleteSql && a.userId == b.userId && a.service == b.service;
}

/// The lines the file holds now (another copy of the program may have
/// written it since this one read it), those not taken up left out.
/// `whole`: false when the file is there but could not be read in full.
/// `tell`: lines passed over are logged (once a run and at each write).
std::vector<CAbandonedInsert> ReadKeptInserts(bool* whole = nullptr, bool tell = true)
{
    std::vector<CAbandonedInsert> kept;
    const wxString path = AbandonedInsertsFile();
    // This program writes a plain file: a link, a pipe or a device standing
    // there is not read (a pipe would hold the window at every lock read).
    int openError = 0;
    std::string bytes;
    const bool plain = ReadLocalPlainFile(path, kKeptFileLimit, bytes, &openError);
    if (whole)
        *whole = plain || openError == ENOENT;
    if (!plain && openError != ENOENT)
        KVLOG("The lock rows kept by an earlier run are not taken up: no plain file stands at their name", path);
    if (bytes.size() == kKeptFileLimit)
    {
        KVLOG("The lock rows kept by an earlier run are not taken up: the file is too long",
              AbandonedInsertsFile());
        if (whole)
            *whole = false;
        return kept;
    }
    size_t passedOver = 0;
    wxString firstPassedOver;
    size_t start = 0;
    // A line without its end is one cut short: it is passed over.
    for (size_t end = bytes.find('\n'); end != std::string::npos; start = end + 1, end = bytes.find('\n', start))
    {
        const std::string line = bytes.substr(start, end - start);
        const wxString text = wxString::FromUTF8(line.data(), line.size());
        const wxArrayString fields = wxSplit(text, '\t', '\0');
        long user = 0;
        if (line.size() > kKeptLineLimit || text.empty() || fields.size() != 4 || !fields[0].ToLong(&user) ||
            user <= 0 || user > INT32_MAX || !OneLine(fields[1]) || !IsKeptDeadline(fields[2].ToStdString()) ||
            !IsOwnLockRowDelete(fields[3].ToStdString(), static_cast<int32_t>(user)))
        {
            if (passedOver++ == 0)
                firstPassedOver = text.Left(200);
            continue;
        }
        CAbandonedInsert insert{fields[3], fields[2], static_cast<int32_t>(user), fields[1], true};
        if (std::none_of(kept.begin(), kept.end(), [&](const CAbandonedInsert& other) { return SameInsert(other, insert); }))
            kept.push_back(insert);
    }
    if (passedOver > 0 && tell)
        KVLOG(wxString::Format("%zu lines of the lock rows kept by an earlier run are passed over; the first",
                               passedOver),
              firstPassedOver);
    return kept;
}

bool HasInsert(const std::vector<CAbandonedInsert>& inserts, const CAbandonedInsert& insert)
{
    return std::any_of(inserts.begin(), inserts.end(),
                       [&](const CAbandonedInsert& other) { return SameInsert(other, insert); });
}

/// Rows this run read from the file or wrote to it that the file no longer
/// holds were settled by another copy of the program: the lock one named
/// may be the one its user opens with now, so it is not sent from here.
void DropSettledElsewhere(const std::vector<CAbandonedInsert>& file)
{
    g_abandoned.erase(std::remove_if(g_abandoned.begin(), g_abandoned.end(),
                                     [&](const CAbandonedInsert& insert) {
                                         return insert.inFile && !HasInsert(file, insert);
                                     }),
                      g_abandoned.end());
}

/// Writes what is remembered (the lock held), with the lines another copy
/// of the program kept meanwhile, less those this one `settled`; no file
/// when nothing is left. Replaced whole, never written through a link.
void KeepAbandonedInserts(const std::vector<CAbandonedInsert>& settled = {})
{
    for (const CAbandonedInsert& insert : settled)
        if (!HasInsert(g_settledUnwritten, insert))
            g_settledUnwritten.push_back(insert);
    const wxString path = AbandonedInsertsFile();
    // Another copy of the program reads and replaces the file as well: with
    // the lock, neither replaces it with rows it read before the other's
    // write. Without it, the file stays as it is: what this run remembers
    // is kept at its next write, and rows settled meanwhile are only sent
    // again.
    const CFileLock locked(path + ".lock", 1000);
    if (locked.IsHeldElsewhere())
    {
        KVLOG("The lock rows still to be removed are kept at the next write: another copy of the program holds "
              "their file",
              path);
        return;
    }
    // No lock file can be made there (a folder or a link at its name, a
    // folder that can't be written): written without it, as the file is
    // still replaced whole, rather than never kept for the next run.
    if (!locked.IsHeld())
        KVLOG("The lock rows' file is written without its lock: the lock file could not be opened", path + ".lock");
    bool whole = false;
    const std::vector<CAbandonedInsert> file = ReadKeptInserts(&whole);
    if (whole)
        DropSettledElsewhere(file);
    std::vector<CAbandonedInsert> lines = g_abandoned;
    for (const CAbandonedInsert& other : file)
        if (!HasInsert(lines, other) && !HasInsert(g_settledUnwritten, other))
            lines.push_back(other);
    // One still without its deadline stays out of the file until it has one.
    const auto writable = [](const CAbandonedInsert& insert) {
        return OneLine(insert.deleteSql) && OneLine(insert.deadline) && OneLine(insert.service);
    };
    const auto written = [&] {
        g_settledUnwritten.clear();
        for (CAbandonedInsert& insert : g_abandoned)
            insert.inFile = writable(insert);
    };
    std::ostringstream text;
    for (const CAbandonedInsert& insert : lines)
        if (writable(insert))
            text << insert.userId << '\t' << insert.service.utf8_str().data() << '\t'
                 << insert.deadline.utf8_str().data() << '\t' << insert.deleteSql.utf8_str().data() << '\n';
    if (text.str().empty())
    {
        if (!wxFileName::Exists(path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW) || wxRemoveFile(path))
            written();
        return;
    }
    wxString error;
    if (CAtomicFile::Write(path, text.str(), &error))
        written();
    else
        KVLOG("The lock rows still to be removed could not be kept for the next run", error);
}

/// Takes up what an earlier run left to remove (the lock held), once a run.
void LoadAbandonedInserts()
{
    if (g_abandonedLoaded)
        return;
    g_abandonedLoaded = true;
    for (CAbandonedInsert& insert : ReadKeptInserts())
        if (std::none_of(g_abandoned.begin(), g_abandoned.end(),
                         [&](const CAbandonedInsert& other) { return SameInsert(other, insert); }))
            g_abandoned.push_back(std::move(insert));
}

/// Takes `insert` up (the lock held), and keeps it in the file once it has
/// its deadline.
void RememberInsert(const CAbandonedInsert& insert)
{
    std::lock_guard<std::mutex> guard(g_abandonedLock);
    LoadAbandonedInserts();
    g_settledUnwritten.erase(std::remove_if(g_settledUnwritten.begin(), g_settledUnwritten.end(),
                                            [&](const CAbandonedInsert& other) { return SameInsert(other, insert); }),
                             g_settledUnwritten.end());
    g_abandoned.push_back(insert);
    if (!insert.deadline.empty())
        KeepAbandonedInserts();
}
}  // namespace

void RememberAbandonedLockInsert(const wxString& deleteSql, const wxString& deadline)
{
    KVLOG("A lock insert may still land until its deadline; its row is removed at the next lock read", deleteSql);
    RememberInsert({deleteSql, deadline, LoggedInUserId.load(), GetDbServiceUrl()});
}

void RememberAbandonedLockInsertFromNextClock(const wxString& deleteSql, int seconds)
{
    KVLOG("A lock insert may still land; its row is removed at the next lock read, its deadline counted from then",
          deleteSql);
    CAbandonedInsert insert{deleteSql, wxString(), LoggedInUserId.load(), GetDbServiceUrl()};
    insert.secondsFromClock = seconds;
    RememberInsert(insert);
}

void SweepAbandonedLockInserts()
{
    std::vector<CAbandonedInsert> pending;
    {
        const int32_t user = LoggedInUserId.load();
        const wxString service = GetDbServiceUrl();
        std::lock_guard<std::mutex> guard(g_abandonedLock);
        LoadAbandonedInserts();
        if (std::any_of(g_abandoned.begin(), g_abandoned.end(), [](const CAbandonedInsert& insert) { return insert.inFile; }))
        {
            bool whole = false;
            const std::vector<CAbandonedInsert> file = ReadKeptInserts(&whole, false);
            if (whole)
                DropSettledElsewhere(file);
        }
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
    const CQuietReads quiet;
    // The clock first: a delete that runs after it has passed the deadline
    // leaves nothing for the insert to come back to.
    const wxString now = ReadServerTime().Left(19);
    std::vector<CAbandonedInsert> left, settled;
    for (CAbandonedInsert& insert : pending)
    {
        if (insert.deadline.empty())
            insert.deadline = ServerTimeAfter(now, insert.secondsFromClock);
        // Not sent again here: the next sweep is its second try. Answered
        // without a change, the row is not there.
        const WriteResult r = RunWrite(WriteCall::Statement(insert.deleteSql), Settle::None());
        const bool deleted = r.IsLanded() || AnsweredUnchanged(r);
        if (!deleted || now.length() != insert.deadline.length() || now < insert.deadline)
            left.push_back(std::move(insert));
        else
            settled.push_back(std::move(insert));
    }
    std::lock_guard<std::mutex> guard(g_abandonedLock);
    g_abandoned.insert(g_abandoned.end(), left.begin(), left.end());
    KeepAbandonedInserts(settled);
}

namespace
{
void ForgetAbandonedInsertsWhere(const std::function<bool(const wxString&)>& named)
{
    const int32_t user = LoggedInUserId.load();
    const wxString service = GetDbServiceUrl();
    std::lock_guard<std::mutex> guard(g_abandonedLock);
    LoadAbandonedInserts();
    const auto forgotten =
        std::stable_partition(g_abandoned.begin(), g_abandoned.end(), [&](const CAbandonedInsert& insert) {
            return insert.userId != user || insert.service != service || !named(insert.deleteSql);
        });
    std::vector<CAbandonedInsert> settled(std::make_move_iterator(forgotten),
                                          std::make_move_iterator(g_abandoned.end()));
    g_abandoned.erase(forgotten, g_abandoned.end());
    // Another copy of the program may have kept the same row after this one
    // read the file: it goes from there too.
    for (const CAbandonedInsert& kept : ReadKeptInserts(nullptr, false))
        if (kept.userId == user && kept.service == service && named(kept.deleteSql) && !HasInsert(settled, kept))
            settled.push_back(kept);
    if (settled.empty())
        return;
    KeepAbandonedInserts(settled);
}
}  // namespace

void ForgetAbandonedLockInsert(const wxString& deleteSql)
{
    ForgetAbandonedInsertsWhere([&](const wxString& sql) { return sql == deleteSql; });
}

void ForgetAbandonedLockInserts(const wxString& start, const wxString& holding)
{
    ForgetAbandonedInsertsWhere(
        [&](const wxString& sql) { return sql.StartsWith(start) && sql.find(holding) != wxString::npos; });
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
    g_settledUnwritten.clear();
    g_abandonedLoaded = true;
    const wxString path = AbandonedInsertsFile();
    if (kept && wxFileName::Exists(path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW))
        wxRemoveFile(path);
}

void StartNextRunOfAbandonedLockInserts()
{
    std::lock_guard<std::mutex> guard(g_abandonedLock);
    g_abandoned.clear();
    g_settledUnwritten.clear();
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
