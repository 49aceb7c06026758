#pragma once
/// What the internet-ad list shows, worked out from the controller's rows
/// at the moment the list paints a cell (item i is model row i), and the
/// texts and colours it shares with the all-ads list. Kept apart from the
/// window so that they are tested without a display.
#include "Common/Db/AKVSearchResult.h"
#include "Common/Db/CInternetAdSearch.h"
#include "src/lists/CKvListData.h"
#include "src/printlist/PrintListRules.h"

#include <wx/string.h>
#include <map>
#include <utility>
#include <vector>

/// The settings cells and colours depend on, read once per fill rather than
/// once per painted cell.
struct ResultListSettings
{
    bool showOrderTaker = false;  ///< PrefsAppShowOrderTaker is not "0"
    bool showComplexity = false;  ///< PrefsAppShowComplexity is not "0"
    CPrintRowColourSettings colours;

    /// From the preferences (all off when there are none).
    static ResultListSettings FromPrefs();
};

/// The text of a column that print and internet rows share (column ids 5, 6,
/// 8, 9, 10, 13, 15, 16, 21, 23, 30, 31, 32, 33, 36, 37, 53); `known` tells
/// whether the id is one of them. "Deadline" is a print row's deadline and
/// an internet row's start with its time.
wxString SharedCellText(const AKVSearchResult& row, int columnId, const ResultListSettings& settings, bool* known = nullptr);
/// One cell text of an internet row in the internet-ad list.
wxString InternetCellText(const CInternetAdSearch& row, int columnId, const ResultListSettings& settings);

/// Background of an internet row: the quote colour when quotes are coloured
/// and it is one, else the unpublishable colour when those are coloured and
/// it is one, else the internet base colour.
CKvColour InternetRowColour(bool publishable, bool quote, const CPrintRowColourSettings& settings);
/// The Status cell of a row with this status: the status's colour with white
/// text on dark colours; black on `rowColour` for status 0 or -1 or a status
/// the table has no colour for.
CCellColours StatusColours(int32_t statusId, const CKvColour& rowColour);

/// The list's rows and keys, as numbers.
namespace ResultListKeys
{
/// The row Page Down selects: the last row on the page (`top` the first
/// visible row, `perPage` the rows a page holds), or the last row when the
/// list ends before.
int PageDownRow(int top, int perPage, int count);
/// Where Up (`up`) or Down moves a single selection at `row`; `row` itself
/// at the first or last row.
int StepRow(int row, bool up, int count);
/// The lines joined by "\n", without one after the last (what Ctrl+C copies).
wxString JoinLines(const std::vector<wxString>& lines);
}  // namespace ResultListKeys

/// The internet list's cells, worked out from the controller as they are read.
class CInternetListData : public CKvListData
{
public:
    /// The column id of each list column.
    void SetColumnIds(std::vector<int> ids) { m_columnIds = std::move(ids); }
    const std::vector<int>& GetColumnIds() const { return m_columnIds; }
    void SetSettings(const ResultListSettings& settings) { m_settings = settings; }
    const ResultListSettings& GetSettings() const { return m_settings; }

    /// Writes a cell over what its row shows, until rows are added or removed.
    void OverrideCell(int row, int col, const wxString& text);
    void ClearOverrides() { m_overrides.clear(); }

    CKvListCell GetCell(int row, int col) const override;
    /// A row is named by its campaign unit, and known by its campaign number.
    wxString RowKey(int row) const override;
    wxString RowName(int row) const override;

private:
    std::vector<int> m_columnIds;
    ResultListSettings m_settings;
    std::map<std::pair<int, int>, wxString> m_overrides;
};
