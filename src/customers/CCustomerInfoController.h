#pragma once
/// The rules of the "Customer Info" page: which customers an ad shows, the
/// page's five columns with their layout text, the header sort and the cell
/// texts. The page's list is driven through its CKvListData, so a test sees
/// what the user would.
#include "src/customers/CCustomerInfoModel.h"
#include "src/lists/AdReference.h"
#include "src/lists/CKvListData.h"
#include "src/lists/DetailColumns.h"

class CCustomerInfoController
{
public:
    /// Column ids, the positions of the built-in titles.
    enum Column
    {
        kAccount,
        kName,
        kIsOrderer,
        kIsPayor,
        kRole,
        kColumnCount
    };

    /// `layoutText` is the stored layout; empty or damaged gives the built-in one.
    CCustomerInfoController(CCustomerInfoModel& model, CKvListData& list, const wxString& layoutText);

    void Clear() { m_model.Clear(); }
    /// Loads the customers of `ad` and refills the list; an ad reference that
    /// names no ad empties the rows and the list at once.
    void ShowForAd(const AdReference& ad);
    /// Sorts the rows by the column titled `header` (stable); a header of no
    /// title leaves them as they are.
    void SortByColumn(const wxString& header, bool ascending);

    /// A click on the header of list column `col`: the arrow moves there
    /// (first click ascending, then alternating), the rows are sorted and
    /// the list refilled.
    void OnColumnClick(int col);
    void OnColumnEndDrag(int col, int width) { m_columns.SetWidth(col, width); }
    /// Moves the layout entry; false (nothing to do for the list) for -1 or
    /// equal positions.
    bool MoveColumn(int from, int to) { return m_columns.MoveColumn(from, to); }
    /// Rebuilds the list's lines from the rows, by the header of each column.
    void FillList();
    /// What the page says in place of its rows when they could not be read.
    wxString NotReadText() const { return m_model.NotReadText(); }
    /// The layout text to store: "id,width#" per column in display order.
    wxString BuildColumnSettings() const;

    /// "YES" for 1, "NO" for 0, empty for anything else.
    static wxString FlagText(int32_t flag);
    wxString CellText(const CCustomerInfoSearch& row, int columnId) const;

    const CDetailColumns& Columns() const { return m_columns; }
    CCustomerInfoModel& Model() { return m_model; }

private:
    CCustomerInfoModel& m_model;
    CKvListData& m_list;
    CDetailColumns m_columns;
};
