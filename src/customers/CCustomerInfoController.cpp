/*
 * Loads the customers of one ad into the model, sorts them there and writes their cells into the
 * list. The model's rows are the source: ShowForAd and OnColumnClick both end in FillList, which
 * rebuilds the lines from them, while SortByColumn on its own reorders the rows and leaves the
 * list untouched. The column set ties header titles to column ids, and the id picks both the sort
 * key and the cell text, so both follow a column wherever it stands.
 */
#include "src/customers/CCustomerInfoController.h"

#include <wx/intl.h>

#include <algorithm>

CCustomerInfoController::CCustomerInfoController(CCustomerInfoModel& model, CKvListData& list,
                                                 const wxString& layoutText)
    : m_model(model), m_list(list)
{
    // The order must match the Column enum, since a title's position is the id that SortByColumn
    // and CellText switch on.
    m_columns.BuildDefaultColumns({_("Account"), _("Name"), _("IsOrderer"), _("IsPayor"), _("Role")});
    if (!layoutText.empty())
        m_columns.ApplyColumnSettings(layoutText, kColumnCount);
    // Last, so that the list gets its columns with the stored layout already applied.
    m_columns.InsertColumns(m_list);
}

void CCustomerInfoController::ShowForAd(const AdReference& ad)
{
    Clear();
    if (ad.IsAd())
        m_model.LoadForAd(ad.IsInternet(), ad.kind == kAdRefPreprint, ad.id);
    FillList();
}

void CCustomerInfoController::SortByColumn(const wxString& header, bool ascending)
{
    const int id = m_columns.FindTitle(header);
    if (id < 0)
        return;
    // Account sorts by the id, not the number shown; the flags as -1, 0, 1.
    const auto before = [id, ascending](const CCustomerInfoSearch& a, const CCustomerInfoSearch& b) {
        switch (id)
        {
        case kAccount: return NumberBefore(a.m_nAccountId, b.m_nAccountId, ascending);
        case kName: return TextBefore(a.m_strName, b.m_strName, ascending, true);
        case kIsOrderer: return NumberBefore(a.m_nOrderedBy, b.m_nOrderedBy, ascending);
        case kIsPayor: return NumberBefore(a.m_nPaidBy, b.m_nPaidBy, ascending);
        default: return TextBefore(a.m_strRole, b.m_strRole, ascending, true);
        }
    };
    // Sorts the model's own vector, so the order holds for later fills until the next load
    // replaces the rows.
    std::stable_sort(m_model.Rows().begin(), m_model.Rows().end(), before);
}

void CCustomerInfoController::OnColumnClick(int col)
{
    if (col < 0 || col >= m_list.GetColumnCount())
        return;
    unsigned char ascending = 0;
    const int id = m_columns.ClickHeader(m_list, col, ascending);
    if (id < 0)
        m_list.ClearSortImages();
    else
        SortByColumn(m_columns.Titles()[id], ascending == 1);
    FillList();
}

void CCustomerInfoController::FillList()
{
    m_list.DeleteAllItems();
    const std::vector<CCustomerInfoSearch>& rows = m_model.Rows();
    m_list.InsertItems(0, static_cast<int>(rows.size()));
    for (int col = 0; col < m_list.GetColumnCount(); ++col)
    {
        // The display order can differ from the enum's, so the id comes from the list column; one
        // without an id gets no cell text.
        const int id = m_columns.ColumnId(m_list, col);
        if (id < 0)
            continue;
        for (size_t i = 0; i < rows.size(); ++i)
            m_list.SetItem(static_cast<int>(i), col, CellText(rows[i], id));
    }
}

wxString CCustomerInfoController::BuildColumnSettings() const
{
    wxString text;
    m_columns.BuildColumnSettings(text);
    return text;
}

wxString CCustomerInfoController::FlagText(int32_t flag)
{
    return flag == 1 ? wxString("YES") : flag == 0 ? wxString("NO") : wxString();
}

wxString CCustomerInfoController::CellText(const CCustomerInfoSearch& row, int columnId) const
{
    switch (columnId)
    {
    case kAccount: return row.m_strAccountNumber;
    case kName: return row.m_strName;
    case kIsOrderer: return FlagText(row.m_nOrderedBy);
    case kIsPayor: return FlagText(row.m_nPaidBy);
    case kRole: return row.m_strRole;
    default: return wxString();
    }
}
