#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "Common/RefData/OrderedLookup.h"

#include <algorithm>

const wxString* CKvProdGroupUsersTbl::GetName(int32_t id) const
{
    return ItemAt(m_names, PositionOf(m_idPositions, id));
}

void CKvProdGroupUsersTbl::Clear()
{
    m_ids.clear();
    m_names.clear();
    m_idPositions.clear();
    m_namePositions.clear();
    m_idListText.clear();
}

void CKvProdGroupUsersTbl::BuildGroupList()
{
    struct Entry
    {
        int32_t id;
        wxString name;
        int32_t priority;
    };
    std::vector<Entry> entries;
    const CProductionGroupTbl* groups = CProductionGroupTbl::Instance();
    for (int32_t id : m_ids)
        if (const CNamedNumberRow* row = groups->Find(id))
            entries.push_back({id, row->name, row->number});
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.priority < b.priority; });

    m_ids.clear();
    m_names.clear();
    m_idPositions.clear();
    m_namePositions.clear();
    m_idListText.clear();
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const int32_t position = static_cast<int32_t>(i);
        m_ids.push_back(entries[i].id);
        m_names.push_back(entries[i].name);
        m_idPositions.emplace(entries[i].id, position);
        m_namePositions.emplace(entries[i].name, position);
        m_idListText += (i == 0 ? "(" : ",") + std::to_string(entries[i].id);
    }
    if (!m_idListText.empty())
        m_idListText += ")";
}

int32_t CKvProdGroupUsersTbl::GetIndexedId(const wxString& name) const
{
    const int32_t* id = ItemAt(m_ids, PositionOf(m_namePositions, name));
    return id ? *id : -1;
}

int32_t CKvProdGroupUsersTbl::GetGroupIndex(int32_t id) const
{
    const auto it = std::find(m_ids.begin(), m_ids.end(), id);
    return it == m_ids.end() ? -1 : static_cast<int32_t>(it - m_ids.begin());
}
