#pragma once
/// What the History page shows and every rule behind it, without windows:
/// the history entries and editing sessions of one ad, the three lists
/// (Comments, Sessions, Kestrovan History) as list data, their column
/// layouts, sorting, the labels below them, and the newest entries that
/// other commands add. The page's window (src/panes/ui/CHistoryPane) only
/// shows the list data and routes events here.
#include "Common/Db/CHistoryRow.h"
#include "Common/Db/CSessionRow.h"
#include "src/lists/AdReference.h"
#include "src/lists/CKvListData.h"
#include "src/lists/DetailColumns.h"

#include <wx/datetime.h>
#include <wx/string.h>
#include <string>
#include <vector>

/// Pages of the page's inner notebook.
enum KvHistoryPage
{
    kHistoryComments,
    kHistorySessions,
    kHistoryAll
};

/// The history of an ad as text lines for the layout applications, newest first.
struct CHistoryLines
{
    std::vector<std::string> users, actions, comments, times, statusChanges;
};

class CHistoryModel
{
public:
    /// The three lists are the caller's (the window's list controls' data, or
    /// a test's); they get their columns from `layoutText` at once.
    CHistoryModel(CKvListData& comments, CKvListData& sessions, CKvListData& history, const wxString& layoutText);

    // ---- Columns -------------------------------------------------------------
    /// Reads the layout text: 18 entries (7 Comments, 5 Sessions, 6 History
    /// columns), or the 17 of older files, whose fifth Sessions column keeps
    /// its built-in place. A list whose entries are damaged keeps its built-in
    /// layout.
    void ApplyColumnSettings(const wxString& text);
    /// Appends the layout text of the three lists, one entry per column.
    void BuildColumnSettings(wxString& text) const;
    /// The user resized column `col` of the list on `page`.
    void OnColumnEndDrag(int page, int col, int width);
    /// Moves the layout entry of the list on `page`; false when nothing moves.
    /// After the window has moved the list column, UpdateUI refills the lists.
    bool MoveColumn(int page, int from, int to);
    const CDetailColumns& Columns(int page) const;

    // ---- Loading and showing -----------------------------------------------
    /// Loads the ad's history (and, for a print ad or preprint, its editing
    /// sessions) and shows it; an ad reference that names no ad clears.
    void LoadHistory(const AdReference& ad);
    /// Refills the Comments and Kestrovan History lists and their counts from
    /// the history rows, ordered by time under the history sort flag.
    void UpdateUI();
    /// Empties lists, labels and rows; layouts and arrows stay.
    void Clear();
    /// A header click on the list of `page`.
    void OnColumnClick(int page, int col);

    // ---- Editing sessions ----------------------------------------------------
    void FillSessionList();
    void SortSessions(int col);
    /// Fetches one session by its id and appends it to the list's end, when
    /// it is a session of the print ad or preprint the page shows.
    void LoadSessions(long sessionId, bool isPreprint);
    void InsertLatestSessionRow(const wxDateTime& start, const wxDateTime& end, long duration, long idleTime,
                                const wxString& userName);
    /// "01 Hour 02 Minutes 05 Seconds"; empty for 0 seconds or less.
    static wxString FormatDuration(long seconds);

    // ---- New entries from other commands ---------------------------------------
    /// Shows a new entry at the top of both lists (the Comments list only when
    /// it has a comment) and adds it to the rows.
    void InsertLatestHistoryRow(const wxDateTime& time, const wxString& userName, const wxString& workStation,
                                const wxString& action, wxString comments, const wxString& previousStatusName,
                                const wxString& newStatusName);
    /// Fetches the newest entry of a print ad (the AOADINFO id) or preprint
    /// (the AOPREPRINTINFO id), only entry `historyId` when that is above 0,
    /// and inserts it. An empty or non-numeric id sends nothing; so does an
    /// ad the page does not show, or a page whose entries could not be read
    /// (one entry there would pass for the whole history).
    void AppendLatestHistory(unsigned long historyId, bool isPreprint, const wxString& infoId);
    /// The same for an internet campaign unit (unit id first).
    void AppendLatestInternetHistory(unsigned long historyId, const wxString& campaignUnitId,
                                     const wxString& campaignId);
    /// At most 100 entries of the rows, newest first, as narrow texts.
    CHistoryLines GetHistoryLines() const;
    /// Whether the last LoadHistory read the entries (no load counts as read).
    bool HistoryRead() const { return m_historyRead; }
    /// What the page says in place of its entries when the last load could
    /// not read them (empty lists would read as an ad without history).
    wxString NotReadText() const;

    // ---- What the window shows below the lists -------------------------------
    const wxString& CommentCount() const { return m_commentCount; }
    const wxString& HistoryCount() const { return m_historyCount; }
    const wxString& SessionCount() const { return m_sessionCount; }
    const wxString& EffectiveEditingTime() const { return m_effectiveTimeLabel; }

    /// The history rows, the Comments list's rows (item i shows element i) and
    /// the session rows.
    std::vector<CHistoryRow>& HistoryRows() { return m_rows; }
    const std::vector<CHistoryRow>& CommentRows() const { return m_commentRows; }
    std::vector<CSessionRow>& SessionRows() { return m_sessions; }
    /// The Comments list's entry `item`, its resize comment converted for the
    /// comment dialog as the list shows it; false when there is none.
    bool CommentForDialog(int item, CHistoryRow& row);

    CKvListData& List(int page);

private:
    const CDetailColumns& ColumnsOfList(const CKvListData& list) const;
    wxString HistoryCell(const CHistoryRow& row, int commentsId, const wxString& comment) const;
    void SetHistoryCells(CKvListData& list, int item, const CHistoryRow& row, const wxString& comment);
    void SetSessionCells(int item, const CSessionRow& row, const wxString& userName);
    /// The comment as the lists show it: converted when it is a resize comment
    /// and the group converts them.
    wxString ShownComment(const CHistoryRow& row, const wxString& unit, const wxChar* where) const;
    void InsertFetched(const std::vector<CHistoryRow>& fetched);

    CKvListData& m_commentsList;
    CKvListData& m_sessionsList;
    CKvListData& m_historyList;
    CDetailColumns m_comments, m_sessionsColumns, m_history;
    std::vector<CHistoryRow> m_rows;
    bool m_historyRead = true;
    bool m_sessionsRead = true;
    /// The ad whose history the page shows; none after Clear.
    AdReference m_shownAd;
    std::vector<CHistoryRow> m_commentRows;
    std::vector<CSessionRow> m_sessions;
    wxString m_effectiveTime;
    wxString m_commentCount, m_historyCount, m_sessionCount, m_effectiveTimeLabel;
};
