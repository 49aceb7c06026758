#pragma once
/// The column scheme of the detail-page lists (history, schedule, proofing,
/// customer info, components): each list has built-in titles whose position
/// is the column's id; the user's order and widths live as a short layout
/// text ("id,width#" per column, display order) in the preference file;
/// columns are found by header text, never by position; a header click sorts
/// and marks the direction with an arrow.
#include "src/lists/CKvListData.h"

#include <wx/datetime.h>
#include <wx/string.h>
#include <cstdint>
#include <vector>

/// One column of a list as its pane keeps it.
struct CColumnInfo
{
    wxString title;
    int width = 80;
};

/// One entry of a layout text.
struct CLayoutEntry
{
    long id = 0;
    long width = 0;
};

/// Reads exactly `count` entries of a layout text. Each entry runs to its
/// "#"; its id is the leading digits before the ",", its width the leading
/// digits after it (no digits: 0). Missing entries are {0, 0}; entries past
/// `count` are ignored.
std::vector<CLayoutEntry> ReadLayoutEntries(const wxString& text, size_t count);
/// The number of entries the text holds (a last entry without "#" counts).
size_t CountLayoutEntries(const wxString& text);

/// The columns of one list.
class CDetailColumns
{
public:
    /// Built-in titles (already translated), in id order; the layout becomes
    /// every title in that order, 80 pixels wide.
    void BuildDefaultColumns(const std::vector<wxString>& titles);

    /// Puts the entries into layout slots 0, 1, ... (slots past the entries
    /// keep their built-in columns). When the layout that results does not show each
    /// built-in column exactly once (an id past the titles, a column twice,
    /// as a damaged preference file gives) the built-in layout is kept, so a
    /// column can never be lost for good. False then.
    bool ApplyEntries(const std::vector<CLayoutEntry>& entries);
    /// ApplyEntries of the text's first `count` entries.
    bool ApplyColumnSettings(const wxString& text, size_t count);
    /// Appends the layout's text: one "id,width#" per column.
    void BuildColumnSettings(wxString& text) const;

    /// Empties the list and gives it one column per layout entry.
    void InsertColumns(CKvListData& list) const;

    /// The user finished resizing list column `col`.
    void SetWidth(int col, int width);
    /// Moves layout entry `from` to `to` (counted after taking it out). False,
    /// and nothing changed, for -1, equal or out-of-range indices.
    bool MoveColumn(int from, int to);

    /// The id of the built-in title equal to `header`; -1 when none.
    int FindTitle(const wxString& header) const;
    /// The id of the title that list column `col` shows; -1 when none.
    int ColumnId(const CKvListData& list, int col) const;

    /// A header click on list column `col`: when its header is a built-in
    /// title, every arrow goes; a header that showed the down arrow gets the
    /// up arrow and the flag 0, any other the down arrow and the flag 1.
    /// Returns the title's id, or -1 (nothing changed) for a header of no title.
    int ClickHeader(CKvListData& list, int col, unsigned char& flag) const;

    const std::vector<wxString>& Titles() const { return m_titles; }
    const std::vector<CColumnInfo>& Layout() const { return m_layout; }

private:
    std::vector<wxString> m_titles;
    std::vector<CColumnInfo> m_layout;
};

/// A detail pane as command 6100 (a header dropped at a new place) reaches
/// it: the pane picks its list and moves the column there.
class IDetailColumnMover
{
public:
    virtual ~IDetailColumnMover() = default;
    virtual void MoveColumn(int from, int to) = 0;
};

// ---- Sort rules shared by the detail lists ----------------------------------
// Each says whether a goes before b in a stable sort; equal keys say false
// both ways, so rows with equal keys keep their order.

/// The decimal value of the text's leading digits; 0 without any.
long NumberSortKey(const wxString& text);
bool NumberBefore(long a, long b, bool ascending);
/// Invalid dates first when ascending, last when descending.
bool DateBefore(const wxDateTime& a, const wxDateTime& b, bool ascending);
/// Whole seconds since 1970-01-01 UTC; -1 outside the signed 32-bit range
/// (before 1970 too). Only for valid times.
int64_t TimeSortKey(const wxDateTime& time);
/// The history lists' time rule, by TimeSortKey: `newestFirst` puts entries
/// without a time first, then later before earlier; otherwise earlier before
/// later and entries without a time last.
bool TimeBefore(const wxDateTime& a, const wxDateTime& b, bool newestFirst);
/// Case-insensitive order: both lowered character by character, then the
/// first differing UTF-16 unit decides; a beginning sorts before the whole.
int CompareNoCase(const wxString& a, const wxString& b);
bool TextBefore(const wxString& a, const wxString& b, bool ascending, bool ignoreCase);
