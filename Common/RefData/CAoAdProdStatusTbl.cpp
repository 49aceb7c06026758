#include "Common/RefData/CAoAdProdStatusTbl.h"

void CAoAdProdStatusTbl::Clear()
{
    COrderedNameTable::Clear();
    m_manualIds.clear();
    m_manualNames.clear();
    m_rows.clear();
}

void CAoAdProdStatusTbl::Insert(int32_t id, const CProdStatusRow& row, int32_t position)
{
    Add(id, row.name, position);
    m_rows.push_back(row);
    if (row.disallowManualSetting == 0)
    {
        m_manualIds.push_back(id);
        m_manualNames.push_back(row.name);
    }
}

void CAoAdProdStatusTbl::GetColour(int32_t id, int32_t& red, int32_t& green, int32_t& blue) const
{
    if (const CProdStatusRow* row = ItemAt(m_rows, PositionOf(id)))
    {
        red = row->red;
        green = row->green;
        blue = row->blue;
    }
}

wxString ProdStatusName(int32_t id)
{
    const CAoAdProdStatusTbl* statuses = CAoAdProdStatusTbl::Instance();
    const wxString* name = statuses ? statuses->GetName(id) : nullptr;
    return name ? *name : wxString();
}
