#include "src/panes/HistoryModel.h"
#include "Common/Text/CUtils.h"
#include "Common/Text/CodePage.h"
#include "Common/Base/SessionState.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "Common/Text/NumberText.h"
#include "Common/Text/ResizeComments.h"
#include "src/dblayer/NamedSelects.h"
#include "src/panes/HistorySql.h"
#include "src/panes/PanesState.h"
#include "Common/Text/MachineForms.h"
#include "platform/WallTime.h"

#include <wx/intl.h>
#include <wx/strconv.h>

#include <algorithm>

namespace
{
// Ids of the Comments list's columns; the Kestrovan History list has the
// same columns but "Comments".
enum
{
    kColTime,
    kColUser,
    kColWorkStation,
    kColAction,
    kColComments,
    kColPrevious,
    kColNew
};
enum
{
    kColStarted,
    kColFinished,
    kColDuration,
    kColSessionUser,
    kColIdle
};

const size_t kCommentColumns = 7;
const size_t kSessionColumns = 5;
const size_t kOldSessionEntries = 4;
const size_t kHistoryColumns = 6;
const size_t kHistoryLinesMax = 100;

std::vector<wxString> Translated(std::initializer_list<const char*> titles)
{
    std::vector<wxString> out;
    for (const char* title : titles)
        out.push_back(wxGetTranslation(title));
    return out;
}

wxString TimeText(const wxDateTime& time)
{
    return WallTime::Format(time, "%c");
}

wxString UserName(int32_t id)
{
    return CUsrUsersTbl::Instance()->GetFirstLastName(id);
}

wxString OneLine(wxString text)
{
    text.Replace("\r", "");
    text.Replace("\n", "");
    return text;
}

wxString Trimmed(wxString text)
{
    return text.Trim(true);
}

wxString UnitForResize()
{
    const CReadPrefs* prefs = CReadPrefs::Instance();
    return ResizeUnitName(prefs ? prefs->GetUnitForEmail() : wxString());
}

/// The setting of the shown ad's own group: the page loads while the
/// selection that chose the ad is still being handled, or inside a command's
/// box, where another group is current.
bool GroupConvertsResizes(const AdReference& shown)
{
    CReadPrefs* prefs = CReadPrefs::Instance();
    if (!prefs)
        return false;
    const CProdGroupKeeper keepGroup;
    if (shown.IsAd())
        prefs->SelectProdGroup(shown.IsInternet() ? shown.internet.prodGroupId : shown.print.prodGroupId);
    return prefs->GetIsAutoStatusAssignChk() == "1";
}

int CommentsId(const CDetailColumns& columns, int id)
{
    // The Kestrovan History list lacks "Comments": its later ids shift by one.
    return columns.Titles().size() == kHistoryColumns && id >= kColComments ? id + 1 : id;
}

template <class Row, class Key, class Before>
void StableSortByKey(std::vector<Row>& rows, Key key, Before before)
{
    using K = decltype(key(rows.front()));
    std::vector<std::pair<K, Row>> keyed;
    keyed.reserve(rows.size());
    for (Row& row : rows)
        keyed.emplace_back(key(row), std::move(row));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [&](const std::pair<K, Row>& a, const std::pair<K, Row>& b) { return before(a.first, b.first); });
    rows.clear();
    for (auto& k : keyed)
        rows.push_back(std::move(k.second));
}
} // namespace

CHistoryModel::CHistoryModel(CKvListData& comments, CKvListData& sessions, CKvListData& history,
                             const wxString& layoutText)
    : m_commentsList(comments), m_sessionsList(sessions), m_historyList(history)
{
    m_comments.BuildDefaultColumns(Translated(
        {"Date & Time", "User", "Work Station", "Action", "Comments", "Previous Status", "New Status"}));
    m_sessionsColumns.BuildDefaultColumns(Translated({"Started", "Finished", "Duration", "User", "Idle Time"}));
    m_history.BuildDefaultColumns(
        Translated({"Date & Time", "User", "Work Station", "Action", "Previous Status", "New Status"}));
    ApplyColumnSettings(layoutText);
}

// ---- Columns ----------------------------------------------------------------

void CHistoryModel::ApplyColumnSettings(const wxString& text)
{
    const size_t sessionEntries =
        CountLayoutEntries(text) >= kCommentColumns + kSessionColumns + kHistoryColumns ? kSessionColumns
                                                                                        : kOldSessionEntries;
    const std::vector<CLayoutEntry> entries =
        ReadLayoutEntries(text, kCommentColumns + sessionEntries + kHistoryColumns);
    const auto part = [&](size_t first, size_t count) {
        return std::vector<CLayoutEntry>(entries.begin() + first, entries.begin() + first + count);
    };
    m_comments.ApplyEntries(part(0, kCommentColumns));
    m_sessionsColumns.ApplyEntries(part(kCommentColumns, sessionEntries));
    m_history.ApplyEntries(part(kCommentColumns + sessionEntries, kHistoryColumns));
    m_comments.InsertColumns(m_commentsList);
    m_sessionsColumns.InsertColumns(m_sessionsList);
    m_history.InsertColumns(m_historyList);
}

void CHistoryModel::BuildColumnSettings(wxString& text) const
{
    m_comments.BuildColumnSettings(text);
    m_sessionsColumns.BuildColumnSettings(text);
    m_history.BuildColumnSettings(text);
}

const CDetailColumns& CHistoryModel::Columns(int page) const
{
    return page == kHistorySessions ? m_sessionsColumns : page == kHistoryAll ? m_history : m_comments;
}

CKvListData& CHistoryModel::List(int page)
{
    return page == kHistorySessions ? m_sessionsList : page == kHistoryAll ? m_historyList : m_commentsList;
}

const CDetailColumns& CHistoryModel::ColumnsOfList(const CKvListData& list) const
{
    return &list == &m_sessionsList ? m_sessionsColumns : &list == &m_historyList ? m_history : m_comments;
}

void CHistoryModel::OnColumnEndDrag(int page, int col, int width)
{
    const_cast<CDetailColumns&>(Columns(page)).SetWidth(col, width);
}

bool CHistoryModel::MoveColumn(int page, int from, int to)
{
    return const_cast<CDetailColumns&>(Columns(page)).MoveColumn(from, to);
}

// ---- Cells --------------------------------------------------------------------

wxString CHistoryModel::HistoryCell(const CHistoryRow& row, int commentsId, const wxString& comment) const
{
    switch (commentsId)
    {
    case kColTime: return TimeText(row.time);
    case kColUser: return UserName(row.userId);
    case kColWorkStation: return row.workStation;
    case kColAction: return row.action;
    case kColComments: return OneLine(comment);
    case kColPrevious: return ProdStatusName(row.previousStatusId);
    case kColNew: return ProdStatusName(row.newStatusId);
    default: return wxString();
    }
}

void CHistoryModel::SetHistoryCells(CKvListData& list, int item, const CHistoryRow& row, const wxString& comment)
{
    const CDetailColumns& columns = ColumnsOfList(list);
    for (int col = 0; col < list.GetColumnCount(); ++col)
    {
        const int id = columns.ColumnId(list, col);
        list.SetItem(item, col, id < 0 ? wxString() : HistoryCell(row, CommentsId(columns, id), comment));
    }
}

void CHistoryModel::SetSessionCells(int item, const CSessionRow& row, const wxString& userName)
{
    for (int col = 0; col < m_sessionsList.GetColumnCount(); ++col)
    {
        wxString text;
        switch (m_sessionsColumns.ColumnId(m_sessionsList, col))
        {
        case kColStarted: text = TimeText(row.start); break;
        case kColFinished: text = TimeText(row.end); break;
        case kColDuration: text = FormatDuration(row.duration); break;
        case kColSessionUser: text = userName; break;
        case kColIdle: text = FormatDuration(row.idleTime); break;
        default: break;
        }
        m_sessionsList.SetItem(item, col, text);
    }
}

wxString CHistoryModel::ShownComment(const CHistoryRow& row, const wxString& unit, const wxChar* where) const
{
    wxString comment = row.comments;
    if (IsResizeAction(row.action) && unit != "Twips" && GroupConvertsResizes(m_shownAd))
    {
        if (where)
        {
            KVLOG(wxString("Value of strComments Inside ") + where, comment);
            KVLOG(wxString("Value of strDepthUnits Inside ") + where, unit);
        }
        GetResizeComment(comment, unit);
    }
    return comment;
}

// ---- Loading and showing ------------------------------------------------------

void CHistoryModel::LoadHistory(const AdReference& ad)
{
    m_historyRead = true;
    m_sessionsRead = true;
    m_shownAd = ad;
    if (!ad.IsAd())
    {
        Clear();
        return;
    }
    if (ad.IsInternet())
    {
        m_sessionsList.DeleteAllItems();
        m_rows.clear();
        m_effectiveTime.clear();
        m_sessions.clear();
        // An internet ad has no sessions; the count says so rather than
        // keeping the previous ad's.
        m_sessionCount = "0";
        const uint32_t unit = static_cast<uint32_t>(ad.internet.campaignUnitId);
        if (ad.id > 0)
            m_historyRead = FetchHistoryPane(InternetHistorySql(ad.id, unit, 0, false), m_rows);
    }
    else
    {
        const bool preprint = ad.kind == kAdRefPreprint;
        m_rows.clear();
        m_effectiveTime.clear();
        if (ad.id > 0)
        {
            m_historyRead = FetchHistoryPane(PrintHistorySql(preprint, ad.id), m_rows);
            m_sessionsRead = FetchSessionHistoryInfo(SessionsOfAdSql(preprint, ad.id), m_sessions);
        }
        else
            m_sessions.clear();
        FillSessionList();
    }
    UpdateUI();
}

void CHistoryModel::UpdateUI()
{
    m_commentsList.DeleteAllItems();
    m_historyList.DeleteAllItems();
    m_commentRows.clear();
    m_effectiveTimeLabel = m_effectiveTime;

    const bool newestFirst = HistorySortFlag() == 1;
    std::stable_sort(m_rows.begin(), m_rows.end(), [newestFirst](const CHistoryRow& a, const CHistoryRow& b) {
        return TimeBefore(a.time, b.time, newestFirst);
    });

    const wxString unit = UnitForResize();
    for (const CHistoryRow& row : m_rows)
    {
        const wxString comment = Trimmed(ShownComment(row, unit, wxT("UpdateUI")));
        if (!comment.empty())
        {
            m_commentRows.push_back(row);
            const int item = m_commentsList.InsertItem(m_commentsList.GetItemCount());
            SetHistoryCells(m_commentsList, item, row, comment);
        }
        const int item = m_historyList.InsertItem(m_historyList.GetItemCount());
        SetHistoryCells(m_historyList, item, row, comment);
    }
    // Entries that could not be read are not counted as none.
    m_commentCount = m_historyRead ? wxString::Format("%ld", static_cast<long>(m_commentRows.size())) : wxString();
    m_historyCount = m_historyRead ? wxString::Format("%ld", static_cast<long>(m_rows.size())) : wxString();
}

void CHistoryModel::Clear()
{
    m_commentsList.DeleteAllItems();
    m_sessionsList.DeleteAllItems();
    m_historyList.DeleteAllItems();
    m_commentCount.clear();
    m_historyCount.clear();
    m_sessionCount.clear();
    m_effectiveTimeLabel.clear();
    m_rows.clear();
    m_commentRows.clear();
    m_sessions.clear();
    m_shownAd = AdReference();
    m_historyRead = true;
}

void CHistoryModel::OnColumnClick(int page, int col)
{
    if (page == kHistorySessions)
    {
        SortSessions(col);
        return;
    }
    CKvListData& list = page == kHistoryAll ? m_historyList : m_commentsList;
    const CDetailColumns& columns = ColumnsOfList(list);

    std::vector<CHistoryRow> working;
    if (page == kHistoryAll)
        working = m_rows;
    else
    {
        m_commentRows.clear();
        for (const CHistoryRow& row : m_rows)
            if (!Trimmed(row.comments).empty())
                working.push_back(row);
    }
    const wxString unit = UnitForResize();
    for (CHistoryRow& row : working)
        row.comments = ShownComment(row, unit, nullptr);

    unsigned char& flag = HistorySortFlag();
    const int id = columns.ClickHeader(list, col, flag);
    if (id >= 0)
    {
        const bool f = flag == 1;
        const int commentsId = CommentsId(columns, id);
        if (commentsId == kColTime)
            std::stable_sort(working.begin(), working.end(), [f](const CHistoryRow& a, const CHistoryRow& b) {
                return TimeBefore(a.time, b.time, f);
            });
        else
            StableSortByKey(
                working,
                [&](const CHistoryRow& row) {
                    return commentsId == kColComments ? row.comments : HistoryCell(row, commentsId, row.comments);
                },
                [f](const wxString& a, const wxString& b) { return TextBefore(a, b, f, true); });
    }

    const int shown = std::min(static_cast<int>(working.size()), list.GetItemCount());
    for (int item = 0; item < shown; ++item)
        SetHistoryCells(list, item, working[item], working[item].comments);
    if (page == kHistoryComments)
        m_commentRows = working;
}

bool CHistoryModel::CommentForDialog(int item, CHistoryRow& row)
{
    if (item < 0 || item >= static_cast<int>(m_commentRows.size()))
        return false;
    CHistoryRow& entry = m_commentRows[item];
    if (IsResizeAction(entry.action) && entry.comments.Contains("twips"))
    {
        const wxString unit = UnitForResize();
        if (unit != "Twips")
        {
            wxString comment = entry.comments;
            GetResizeComment(comment, unit);
            entry.comments = comment;
        }
    }
    row = entry;
    return true;
}

// ---- Editing sessions -------------------------------------------------------------

void CHistoryModel::FillSessionList()
{
    m_sessionsList.DeleteAllItems();
    if (!m_sessions.empty())
        m_sessionsList.InsertItems(0, static_cast<int>(m_sessions.size()));
    for (size_t i = 0; i < m_sessions.size(); ++i)
        SetSessionCells(static_cast<int>(i), m_sessions[i], UserName(m_sessions[i].userId));
    m_sessionCount = m_sessionsRead ? wxString::Format("%ld", static_cast<long>(m_sessions.size())) : wxString();
}

void CHistoryModel::SortSessions(int col)
{
    unsigned char& flag = SessionSortFlag();
    const int id = m_sessionsColumns.ClickHeader(m_sessionsList, col, flag);
    if (id < 0)
        return;
    const bool f = flag == 1;
    switch (id)
    {
    case kColStarted:
    case kColFinished:
    {
        const auto time = [id](const CSessionRow& row) { return id == kColStarted ? row.start : row.end; };
        std::stable_sort(m_sessions.begin(), m_sessions.end(), [&](const CSessionRow& a, const CSessionRow& b) {
            return TimeBefore(time(a), time(b), f);
        });
        break;
    }
    case kColDuration:
    case kColIdle:
    {
        const auto number = [id](const CSessionRow& row) { return id == kColDuration ? row.duration : row.idleTime; };
        std::stable_sort(m_sessions.begin(), m_sessions.end(), [&](const CSessionRow& a, const CSessionRow& b) {
            return NumberBefore(number(a), number(b), f);
        });
        break;
    }
    default:
        StableSortByKey(
            m_sessions, [](const CSessionRow& row) { return UserName(row.userId); },
            [f](const wxString& a, const wxString& b) { return TextBefore(a, b, f, true); });
        break;
    }
    FillSessionList();
}

void CHistoryModel::LoadSessions(long sessionId, bool isPreprint)
{
    // Only a session of the ad the page shows: a document of another ad
    // closed meanwhile is not this one's.
    const bool shown = m_shownAd.IsAd() && m_shownAd.IsPrint() && (m_shownAd.kind == kAdRefPreprint) == isPreprint &&
                       m_shownAd.id > 0 && m_sessionsRead;
    if (!shown)
        return;
    std::vector<CSessionRow> fetched;
    FetchSessionHistoryInfo(SessionByIdSql(isPreprint, sessionId, m_shownAd.id), fetched);
    if (fetched.empty())
        return;
    const CSessionRow& row = fetched.front();
    InsertLatestSessionRow(row.start, row.end, row.duration, row.idleTime, UserName(row.userId));
    m_sessions.push_back(row);
}

void CHistoryModel::InsertLatestSessionRow(const wxDateTime& start, const wxDateTime& end, long duration,
                                           long idleTime, const wxString& userName)
{
    const int item = m_sessionsList.InsertItem(m_sessionsList.GetItemCount());
    CSessionRow row;
    row.start = start;
    row.end = end;
    row.duration = static_cast<int32_t>(duration);
    row.idleTime = static_cast<int32_t>(idleTime);
    SetSessionCells(item, row, userName);
    m_sessionCount = wxString::Format("%ld", static_cast<long>(item + 1));
}

wxString CHistoryModel::FormatDuration(long seconds)
{
    if (seconds <= 0)
        return wxString();
    return wxString::Format("%02ld Hour %02ld Minutes %02ld Seconds", seconds / 3600, seconds % 3600 / 60,
                            seconds % 60);
}

// ---- New entries from other commands ---------------------------------------------

void CHistoryModel::InsertLatestHistoryRow(const wxDateTime& time, const wxString& userName,
                                           const wxString& workStation, const wxString& action, wxString comments,
                                           const wxString& previousStatusName, const wxString& newStatusName)
{
    // A page whose entries could not be read would show the new one as the
    // ad's only entry.
    if (!m_historyRead)
        return;
    CHistoryRow row;
    row.time = time;
    row.workStation = workStation;
    row.action = action;
    row.comments = comments;
    row.userId = LoggedInUserId;
    row.previousStatusId = CAoAdProdStatusTbl::Instance()->GetIndexedId(previousStatusName);
    row.newStatusId = CAoAdProdStatusTbl::Instance()->GetIndexedId(newStatusName);

    if (IsResizeAction(action))
    {
        // Unlike the loaded history, a new resize entry is always converted.
        const wxString unit = UnitForResize();
        KVLOG("Value of strComments Inside InsertLatestHistoryRow", comments);
        KVLOG("Value of strDepthUnits Inside InsertLatestHistoryRow", unit);
        GetResizeComment(comments, unit);
    }
    comments.Trim(true);

    const auto setCells = [&](CKvListData& list, int item) {
        const CDetailColumns& columns = ColumnsOfList(list);
        for (int col = 0; col < list.GetColumnCount(); ++col)
        {
            const int id = columns.ColumnId(list, col);
            wxString text;
            switch (id < 0 ? -1 : CommentsId(columns, id))
            {
            case kColTime: text = TimeText(time); break;
            case kColUser: text = userName; break;
            case kColWorkStation: text = workStation; break;
            case kColAction: text = action; break;
            case kColComments: text = OneLine(comments); break;
            case kColPrevious: text = previousStatusName; break;
            case kColNew: text = newStatusName; break;
            default: break;
            }
            list.SetItem(item, col, text);
        }
    };
    // The newest entry goes where the lists' date order puts it: at the top
    // when they list the newest first, else at the end, so the page stays in
    // one order.
    const bool atTop = HistorySortFlag() == 1;
    if (!comments.empty())
    {
        const int item = atTop ? 0 : m_commentsList.GetItemCount();
        m_commentsList.InsertItem(item);
        setCells(m_commentsList, item);
        m_commentCount = wxString::Format("%ld", static_cast<long>(m_commentsList.GetItemCount()));
        m_commentRows.insert(atTop ? m_commentRows.begin() : m_commentRows.end(), row);
    }
    const int item = atTop ? 0 : m_historyList.GetItemCount();
    m_historyList.InsertItem(item);
    setCells(m_historyList, item);
    m_historyCount = wxString::Format("%ld", static_cast<long>(m_historyList.GetItemCount()));
    m_rows.insert(atTop ? m_rows.begin() : m_rows.end(), row);
}

void CHistoryModel::InsertFetched(const std::vector<CHistoryRow>& fetched)
{
    if (fetched.empty())
        return;
    const CHistoryRow& e = fetched.front();
    InsertLatestHistoryRow(e.time, UserName(e.userId), e.workStation, e.action, e.comments,
                           ProdStatusName(e.previousStatusId), ProdStatusName(e.newStatusId));
}

void CHistoryModel::AppendLatestHistory(unsigned long historyId, bool isPreprint, const wxString& infoId)
{
    int32_t id = 0;
    if (!ParseDbInteger(infoId, id))
        return;
    // Only onto the page of that very ad, and one that holds its entries.
    const bool shown = m_shownAd.IsAd() && !m_shownAd.IsInternet() &&
                       (m_shownAd.kind == kAdRefPreprint) == isPreprint && m_shownAd.id == id;
    if (!shown || !m_historyRead)
        return;
    const int32_t only = static_cast<int32_t>(historyId);
    std::vector<CHistoryRow> fetched;
    FetchHistoryPane(PrintHistorySql(isPreprint, id, only > 0 ? only : 0), fetched);
    InsertFetched(fetched);
}

void CHistoryModel::AppendLatestInternetHistory(unsigned long historyId, const wxString& campaignUnitId,
                                                const wxString& campaignId)
{
    int32_t campaign = 0, unit = 0;
    if (!ParseDbInteger(campaignId, campaign) || !ParseDbInteger(campaignUnitId, unit) || unit < 0)
        return;
    const bool shown =
        m_shownAd.IsInternet() && m_shownAd.id == campaign && m_shownAd.internet.campaignUnitId == unit;
    if (!shown || !m_historyRead)
        return;
    const int32_t only = static_cast<int32_t>(historyId);
    std::vector<CHistoryRow> fetched;
    FetchHistoryPane(InternetHistorySql(campaign, static_cast<uint32_t>(unit), only > 0 ? only : 0, true), fetched);
    InsertFetched(fetched);
}

CHistoryLines CHistoryModel::GetHistoryLines() const
{
    std::vector<CHistoryRow> rows = m_rows;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const CHistoryRow& a, const CHistoryRow& b) { return TimeBefore(a.time, b.time, true); });
    CHistoryLines lines;
    const size_t count = std::min(rows.size(), kHistoryLinesMax);
    for (size_t i = 0; i < count; ++i)
    {
        const CHistoryRow& row = rows[i];
        // The plug-ins read the texts in the code page of all their messages.
        lines.users.push_back(ToSystemCodePage(UserName(row.userId)));
        lines.actions.push_back(ToSystemCodePage(row.action));
        lines.comments.push_back(ToSystemCodePage(row.comments));
        // The plug-ins read the times: the fixed form.
        lines.times.push_back(MachineDateTime(row.time).ToStdString());
        lines.statusChanges.push_back(row.previousStatusId < 1 && row.newStatusId < 1
                                          ? std::string(" ")
                                          : ToSystemCodePage(ProdStatusName(row.previousStatusId) + " => " +
                                                             ProdStatusName(row.newStatusId)));
    }
    return lines;
}

wxString CHistoryModel::NotReadText() const
{
    return m_historyRead ? wxString() : _("The history of this ad could not be read");
}
