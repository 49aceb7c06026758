#pragma once
/// What the Components page shows and the rules behind it, without windows:
/// the components of one ad as two row sequences (the Small rows as loaded,
/// the Medium rows a copy that the Medium and Large pages sort on their own),
/// the two report lists' columns and layout text, cells, row colours,
/// sorting, the selection predicates and the popup menu's enabling. The
/// page's window (src/components/ui/CComponentsPane) holds the pictures and
/// only shows and routes.
#include "Common/Db/CComponentFileInfo.h"
#include "Common/Db/CComponentRow.h"
#include "src/lists/AdReference.h"
#include "src/lists/CKvListData.h"
#include "src/lists/DetailColumns.h"

#include <wx/string.h>

#include <array>
#include <functional>
#include <vector>

/// Pages of the page's notebook.
enum KvComponentsPage
{
    kComponentsSmall,
    kComponentsMedium,
    kComponentsLarge
};

/// Ids of the popup menu's items.
enum KvComponentMenu
{
    kCompMenuProperties = 1,
    kCompMenuFullView,
    kCompMenuLocate,
    kCompMenuUnassociate,
    kCompMenuOpen,
    kCompMenuSendForPreflight,
    kCompMenuUseOriginal,
    kCompMenuPreflightLog,
    kCompMenuReactivate,
    kCompMenuMarkArtUsable,
    kCompMenuAutoProcess,
    kCompMenuRegenerate,
    kCompMenuLast = kCompMenuRegenerate
};

/// One row of a list and the picture made for it; the picture travels with
/// the row when a page sorts. -1: none.
struct CComponentItem
{
    CComponentRow row;
    int picture = -1;
};

/// What the popup menu's enabling reads. The costly answers are asked only
/// where the rules get to them (left to right, after `clear`).
struct CComponentMenuFacts
{
    /// No selected print row is a double truck.
    bool clear = true;
    /// The ad's components were read: none acts on a list that was not.
    bool read = true;
    /// Every selected component's group is one of the user's.
    bool inGroup = true;
    int selectedCount = 0;
    bool allNotPlaced = false;
    bool allCameraReadyUnprocessed = false;
    bool allEProof = false;
    std::function<bool()> anyRunningPreflight;
    std::function<bool()> anyFinishedPreflight;
    std::function<bool()> archivedRestorable;
};

/// Enabled state of menu items 1 to 12 (index 0 unused).
std::array<bool, kCompMenuLast + 1> ComponentMenuEnabling(const CComponentMenuFacts& facts);
/// The items' texts and help strings, untranslated, in menu order.
struct CComponentMenuItem
{
    int id;
    const char* text;
    const char* help;
};
const std::vector<CComponentMenuItem>& ComponentMenuItems();

/// The row colour of an attribute: Template, E-Proof and Sorwick have their own.
CKvColour ComponentRowColour(const wxString& attributeName);

/// The components statement of a print ad or preprint (internet false) or of
/// a campaign unit, for the dialect, placeholders unfilled.
wxString ComponentsSqlTemplate(bool internet, bool oracle);
/// The statement for the ad, with its ORDER BY; empty when the reference
/// names no ad. An internet ad needs the unit id of its list row.
wxString ComponentsSqlForAd(const AdReference& ad, uint32_t campaignUnitId, bool oracle);
/// The details statement of one imported component.
wxString ImportedComponentSql(const wxString& componentId);
/// Command 7777's text: the component id before the first "#", the picture's
/// source file after it.
void SplitImportedText(const wxString& text, wxString& componentId, wxString& source);
/// The list row of a component read back after its import.
CComponentRow RowFromImportedComponent(const CComponentFileInfo& info);

class CComponentsModel
{
public:
    /// The two report lists are the caller's; they get their columns from
    /// `layoutText` at once.
    CComponentsModel(CKvListData& small, CKvListData& medium, const wxString& layoutText);

    // ---- Columns -------------------------------------------------------------
    /// Both lists get every built-in title in id order, 80 pixels wide.
    void InitColumnTables();
    /// Reads a layout text of 18 entries (nine columns per list) or of 22
    /// (every column of both lists, as it is written). Any other text, and a
    /// list whose entries name a column twice or none, keeps the built-in
    /// layout of that list.
    void ApplyColumnSettings(const wxString& text);
    /// Appends 22 entries: every column of the Small list, then of the Medium list.
    void GetColumnSettings(wxString& text) const;
    /// Gives both lists their columns again (no arrows).
    void InsertListColumns();
    void OnColumnEndDrag(int page, int col, int width);
    /// Moves the layout entry of the page's list; false when nothing moves.
    /// The window then moves the list column and refills the list.
    bool MoveColumn(int page, int from, int to);
    const CDetailColumns& Columns(int page) const;
    static const std::vector<wxString>& ColumnTitles();

    // ---- Rows ------------------------------------------------------------------
    /// The loaded rows become the Small rows; picture i belongs to row i.
    /// Rows that could not be read (`read` false) give none, and the page
    /// says so.
    void SetRows(const std::vector<CComponentRow>& rows, bool read = true);
    /// What the page says in place of its rows when they could not be read
    /// (an empty list would read as an ad without components); empty when
    /// they were read.
    wxString NotReadText() const;
    bool RowsRead() const { return m_read; }
    /// Empties both row sequences and both lists.
    void Clear();
    /// The Medium rows become a copy of the Small rows.
    void CopySmallToMedium();
    /// Small rows on page 0, Medium rows on any other page.
    std::vector<CComponentItem>& Rows(int page);
    const std::vector<CComponentItem>& Rows(int page) const;
    CKvListData& List(int page);

    /// Appends a row as item n with image n + 3: the Notes cell trims the
    /// row's own notes, the Type cell shows the type upper-cased unless
    /// `typeAsStored`.
    void AppendRow(CComponentItem& item, CKvListData& list, bool typeAsStored = false);
    void FillList(int page);
    /// A header click on column `col` of the page's list: sorts the page's
    /// rows (stable) and refills the list, types as stored. False, the list
    /// refilled in its order, for a header of no column.
    bool OnColumnClick(int page, int col);
    bool SortAscending() const { return m_sortAscending; }

    /// Adds an imported component to both row sequences and lists.
    void AddRow(const CComponentRow& row, int picture);
    /// Takes the first Small row with that id away; false when none.
    bool RemoveRowById(const wxString& id);

    // ---- Selection of the page in view (item indices, ascending) ----------------
    std::vector<CComponentRow> GetSelectedComponents(int page, const std::vector<int>& items) const;
    std::vector<wxString> GetSelectedComponentIds(int page, const std::vector<int>& items) const;
    /// True when nothing is selected or every selected row's group is one of
    /// the user's production groups.
    bool SelectionInUserGroups(int page, const std::vector<int>& items) const;
    bool AllSelectedNotPlaced(int page, const std::vector<int>& items) const;
    bool AllSelectedCameraReadyUnprocessed(int page, const std::vector<int>& items) const;
    bool AllSelectedEProof(int page, const std::vector<int>& items) const;
    /// Every selected row is archived ("1"), then `filesFound` for the
    /// selection (its originals lie in their archive folders).
    bool AllSelectedArchivedRestorable(int page, const std::vector<int>& items,
                                       const std::function<bool(const std::vector<CComponentRow>&)>& filesFound) const;
    /// After a status change: the rows get attribute "Default" and the status
    /// (its id, when one was chosen: -1 changed no status).
    void MarkSelectedUsable(int page, const std::vector<int>& items, const wxString& statusName, int32_t statusId);
    /// After a reactivation: the rows get the status (as above); those
    /// `restored` holds for get file status "0" (the others stay archived).
    void MarkSelectedReactivated(int page, const std::vector<int>& items, const wxString& statusName, int32_t statusId,
                                 const std::function<bool(const CComponentRow&)>& restored);

    /// Pending status-dialog outcomes, consumed by the status-changed command.
    bool reactivatePending = false;
    bool markUsablePending = false;

private:
    const CComponentRow* RowAt(int page, int item) const;
    bool AllSelected(int page, const std::vector<int>& items,
                     const std::function<bool(const CComponentRow&)>& test) const;
    wxString Cell(const CComponentItem& item, int id, bool typeAsStored) const;

    CKvListData& m_small;
    CKvListData& m_medium;
    CDetailColumns m_smallColumns, m_mediumColumns;
    std::vector<CComponentItem> m_smallRows, m_mediumRows;
    bool m_sortAscending = true;
    bool m_read = true;  ///< the last load read the rows (no load counts as read)
};

/// The default layout text, nine columns of each list.
extern const char* const kComponentsDefaultLayout;
