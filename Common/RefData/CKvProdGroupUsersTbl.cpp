/*
 * Turns the group ids appended by the loader into a priority-ordered list with names, look-ups and
 * an SQL id list. AppendGroupId fills only m_ids, so BuildGroupList must run after the last append
 * and once the production-group table is loaded.
 */
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/RefData/CProductionGroupTbl.h"

#include <algorithm>

void CKvProdGroupUsersTbl::Clear()
{
    COrderedNameTable::Clear();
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
    // Clear also empties m_ids, which the loop above reads, so the rows have to be copied into
    // entries first.
    Clear();
    for (size_t i = 0; i < entries.size(); ++i)
    {
        Add(entries[i].id, entries[i].name, static_cast<int32_t>(i));
        m_idListText += (i == 0 ? "(" : ",") + std::to_string(entries[i].id);
    }
    // With no groups the text stays empty instead of becoming a lone ")".
    if (!m_idListText.empty())
        m_idListText += ")";
}

int32_t CKvProdGroupUsersTbl::IndexOfGroup(int32_t id) const
{
    const auto it = std::find(m_ids.begin(), m_ids.end(), id);
    return it == m_ids.end() ? -1 : static_cast<int32_t>(it - m_ids.begin());
}
