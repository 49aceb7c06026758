#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/OrderedLookup.h"

const wxString* CAoAdProdStatusTbl::GetName(int32_t id) const
{
    return ItemAt(m_names, PositionOf(m_idPositions, id));
}

void CAoAdProdStatusTbl::Clear()
{
    m_idPositions.clear();
    m_namePositions.clear();
    m_ids.clear();
    m_manualIds.clear();
    m_names.clear();
    m_manualNames.clear();
    m_rows.clear();
}

void CAoAdProdStatusTbl::Insert(int32_t id, const CProdStatusRow& row, int32_t position)
{
    m_idPositions.emplace(id, position);
    m_namePositions.emplace(row.name, position);
    m_ids.push_back(id);
    m_names.push_back(row.name);
    m_rows.push_back(row);
    if (row.disallowManualSetting == 0)
    {
        m_manualIds.push_back(id);
        m_manualNames.push_back(row.name);
    }
}

int32_t CAoAdProdStatusTbl::GetIndexedId(const wxString& name) const
{
    const int32_t* id = ItemAt(m_ids, PositionOf(m_namePositions, name));
    return id ? *id : -1;
}

void CAoAdProdStatusTbl::GetNamesAndIds(std::vector<wxString>& names, std::vector<int32_t>& ids) const
{
    names = m_names;
    ids = m_ids;
}

void CAoAdProdStatusTbl::GetColour(int32_t id, int32_t& red, int32_t& green, int32_t& blue) const
{
    if (const CProdStatusRow* row = ItemAt(m_rows, PositionOf(m_idPositions, id)))
    {
        red = row->red;
        green = row->green;
        blue = row->blue;
    }
}
