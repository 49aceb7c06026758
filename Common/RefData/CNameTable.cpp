/*
 * Searches a map of names keyed by id: directly for an id, by a scan in map order for a name.
 */
#include "Common/RefData/CNameTable.h"

const wxString* CNameTable::GetName(int32_t id) const
{
    const auto it = m_names.find(id);
    return it == m_names.end() ? nullptr : &it->second;
}

int32_t CNameTable::FindIdByName(const wxString& name) const
{
    for (const auto& [id, text] : m_names)
        if (SameName(text, name))
            return id;
    return -1;
}

void CNameTable::GetNamesAndIds(std::vector<const wxString*>& names, std::vector<int32_t>& ids) const
{
    for (const auto& [id, text] : m_names)
    {
        // The caller gets pointers into the table, valid only while these rows stay in it.
        names.push_back(&text);
        ids.push_back(id);
    }
}
