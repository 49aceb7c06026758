#pragma once
/// What the print-ad list shows, worked out from the controller's rows at
/// the moment the list paints a cell: the list holds no copy of the rows, so
/// filling it with thousands of ads costs only the rows on screen. Also the
/// small decisions of the list's window (the joint-ad expander, keys, header
/// clicks, dragged ads), kept here so they are tested without a display.
#include "Common/Prefs/CListColumn.h"
#include "src/lists/CKvListData.h"
#include "src/printlist/PrintListRules.h"

#include <wx/string.h>
#include <atomic>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class CPrintAdSearch;

/// Indexes of the print list's image list.
enum KvPrintImage
{
    kPrintImgQuark = 0,
    kPrintImgInDesign = 1,
    kPrintImgBlank = 2,
    kPrintImgSortUp = 3,
    kPrintImgSortDown = 4,
    kPrintImgDeadlineFirst = 5,
    kPrintImgManuscript = 25,
    kPrintImgComment = 28,
    kPrintImgCount = 32
};

/// The settings the cells and row colours depend on, read once per fill
/// rather than once per painted cell.
struct PrintListSettings
{
    int dbVersion = 0;
    bool showBleed = false;      ///< PrefsAppShowBleed is not "0"
    bool showSalesTeam = false;  ///< PrefsAppShowSalesTeam is not "0"
    bool showOrderTaker = false; ///< PrefsAppShowOrderTaker is not "0"
    CPrintRowColourSettings colours;

    /// From the preferences (all off when there are none).
    static PrintListSettings FromPrefs();
};

/// The column id of each list column: the shown records of the column set
/// in order.
std::vector<int> ListColumnIds(const std::vector<CListColumn>& set);

/// The "Ad Number" cell: four blanks, the expander markers, the child
/// indent, then the number.
wxString AdNumberCellText(const CPrintAdSearch& row);
/// The cell's text has a "[+] " or "[-] " expander.
bool HasExpander(const wxString& adNumberCell);
/// Where the expander's "[+]" or "[-]" is drawn, in pixels from the left
/// edge of the "Ad Number" cell: behind the cell's text inset and the blanks
/// the text starts with, as wide as the marker and no wider than what a
/// column `columnWidth` pixels wide shows of it (empty when it shows none).
/// `textWidth` measures a text in the list's cell font.
struct ExpanderSpan
{
    int left = 0;
    int right = 0;
};
ExpanderSpan ExpanderSpanOf(int textInset, int columnWidth, const std::function<int(const wxString&)>& textWidth);
/// A click at `x` (list coordinates) hits the expander of an "Ad Number"
/// cell whose column starts at `columnLeft` (a pixel either side counts).
bool IsOnExpander(int x, int columnLeft, const wxString& adNumberCell, const ExpanderSpan& span);
/// Whether a row with this joint ad number is a child of `parentAdNumber`:
/// the joint number + "-01", padded to 13 characters with "0", is the parent's.
bool IsJointChildOf(const wxString& jointAdNumber, const wxString& parentAdNumber);

/// One cell of controller row `row` for the column id: text and image,
/// without colours.
CKvListCell PrintCell(int row, int columnId, const PrintListSettings& settings);

/// Headers a click sorts by (translated).
bool IsSortableHeader(const wxString& header);
/// Headers whose width never changes, besides list columns 0 and 1.
bool IsFixedWidthHeader(const wxString& header);

/// What a key does to a joint parent: nothing, expand or collapse.
enum class JointKey
{
    None,
    Expand,
    Collapse
};
/// Key codes as the toolkit gives them; `scrollX`: horizontal scroll position.
JointKey DecideJointKey(int keyCode, bool shift, bool expanded, int scrollX);

/// What the column set makes of a fixed column: "Prod Icon" and "Comments"
/// are always shown, 21 pixels wide, at positions 0 and 1; "Ad Changes" and
/// "Manuscript" keep 21 pixels wherever they are.
struct FixedColumn
{
    bool fixes = false;
    int width = 0;
    int position = -1; ///< -1: the position stays
};
FixedColumn FixedColumnOf(const wxString& header);

/// A dragged ad: number, id, customer account, kind and colour, joined by ",".
wxString AdDescriptor(int row);

/// The print list's cells, worked out from the controller as they are read.
class CPrintListData : public CKvListData
{
public:
    /// The column id of each list column.
    void SetColumnIds(std::vector<int> ids) { m_columnIds = std::move(ids); }
    const std::vector<int>& GetColumnIds() const { return m_columnIds; }
    void SetSettings(const PrintListSettings& settings) { m_settings = settings; }
    const PrintListSettings& GetSettings() const { return m_settings; }

    /// Writes a cell over what its row shows, until rows are added or removed.
    void OverrideCell(int row, int col, const wxString& text, int image);
    void ClearOverrides() { m_overrides.clear(); }

    /// While a search replaces the rows, cells are read as blank and plain.
    void SetRowsBusy(bool busy) { m_rowsBusy = busy; }
    bool AreRowsBusy() const { return m_rowsBusy; }

    CKvListCell GetCell(int row, int col) const override;
    /// A row is named by its ad (or preprint), and known by its ad number.
    wxString RowKey(int row) const override;
    wxString RowName(int row) const override;

    /// How many cells were worked out from the rows since the last reset.
    long GetCellReads() const { return m_cellReads; }
    void ResetCellReads() { m_cellReads = 0; }

private:
    std::vector<int> m_columnIds;
    PrintListSettings m_settings;
    std::map<std::pair<int, int>, CKvListCell> m_overrides;
    std::atomic<bool> m_rowsBusy{false};
    mutable long m_cellReads = 0;
};
