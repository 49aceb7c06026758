/*
 * Stores rows in load order: two parallel lists hold ids and names, and two maps hold the position
 * of each key. A look-up finds the position first, and ItemAt turns -1 into null.
 */
#include "Common/RefData/COrderedNameTable.h"

void COrderedNameTable::Clear()
{
    m_idPositions.clear();
    m_namePositions.clear();
    m_ids.clear();
    m_names.clear();
}

int32_t COrderedNameTable::GetIndexedId(const wxString& name) const
{
    const auto it = m_namePositions.find(name);
    const int32_t* id = ItemAt(m_ids, it == m_namePositions.end() ? -1 : it->second);
    return id ? *id : -1;
}

void COrderedNameTable::GetNamesAndIds(std::vector<wxString>& names, std::vector<int32_t>& ids) const
{
    names = m_names;
    ids = m_ids;
}

void COrderedNameTable::Add(int32_t id, const wxString& name, int32_t position)
{
    // An id already in the map keeps its position: with id 5 added at 0 and 3, look-ups give 0
    // while the lists hold both rows.
    m_idPositions.emplace(id, position);
    m_namePositions.emplace(name, position);
    m_ids.push_back(id);
    m_names.push_back(name);
}

int32_t COrderedNameTable::PositionOf(int32_t id) const
{
    const auto it = m_idPositions.find(id);
    return it == m_idPositions.end() ? -1 : it->second;
}
