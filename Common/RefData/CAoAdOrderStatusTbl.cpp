#include "Common/RefData/CAoAdOrderStatusTbl.h"
#include "Common/RefData/OrderedLookup.h"

const wxString* CAoAdOrderStatusTbl::GetName(int32_t id) const
{
    return ItemAt(m_names, PositionOf(m_idPositions, id));
}

void CAoAdOrderStatusTbl::Clear()
{
    m_idPositions.clear();
    m_namePositions.clear();
    m_meaningPositions.clear();
    m_ids.clear();
    m_names.clear();
    m_meanings.clear();
}

void CAoAdOrderStatusTbl::Insert(int32_t id, int32_t meaning, const wxString& name, int32_t position)
{
    m_idPositions.emplace(id, position);
    m_namePositions.emplace(name, position);
    m_meaningPositions.emplace(meaning, position);
    m_ids.push_back(id);
    m_names.push_back(name);
    m_meanings.push_back(meaning);
}

int32_t CAoAdOrderStatusTbl::GetIndexedId(const wxString& name) const
{
    const int32_t* id = ItemAt(m_ids, PositionOf(m_namePositions, name));
    return id ? *id : -1;
}

int32_t CAoAdOrderStatusTbl::GetMeaning(int32_t id) const
{
    const int32_t* meaning = ItemAt(m_meanings, PositionOf(m_idPositions, id));
    return meaning ? *meaning : -1;
}

int32_t CAoAdOrderStatusTbl::GetIdByMeaning(int32_t meaning) const
{
    const int32_t* id = ItemAt(m_ids, PositionOf(m_meaningPositions, meaning));
    return id ? *id : -1;
}

void CAoAdOrderStatusTbl::GetNamesAndIds(std::vector<wxString>& names, std::vector<int32_t>& ids) const
{
    names = m_names;
    ids = m_ids;
}
