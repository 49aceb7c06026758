#include "Common/RefData/CAoAdOrderStatusTbl.h"

void CAoAdOrderStatusTbl::Clear()
{
    COrderedNameTable::Clear();
    m_meaningPositions.clear();
    m_meanings.clear();
}

void CAoAdOrderStatusTbl::Insert(int32_t id, int32_t meaning, const wxString& name, int32_t position)
{
    Add(id, name, position);
    m_meaningPositions.emplace(meaning, position);
    m_meanings.push_back(meaning);
}

int32_t CAoAdOrderStatusTbl::GetMeaning(int32_t id) const
{
    const int32_t* meaning = ItemAt(m_meanings, PositionOf(id));
    return meaning ? *meaning : -1;
}

int32_t CAoAdOrderStatusTbl::GetIdByMeaning(int32_t meaning) const
{
    const auto it = m_meaningPositions.find(meaning);
    const int32_t* id = ItemAt(m_ids, it == m_meaningPositions.end() ? -1 : it->second);
    return id ? *id : -1;
}
