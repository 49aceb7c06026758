#include "Common/Text/StoredChoice.h"

CStoredChoice::CStoredChoice(std::vector<Entry> listed, const wxString& stored, const wxString& unlistedText)
    : m_entries(std::move(listed)), m_stored(stored)
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].value == stored)
        {
            m_storedIndex = static_cast<int>(i);
            return;
        }
    m_unlisted = true;
    m_storedIndex = static_cast<int>(m_entries.size());
    m_entries.push_back({unlistedText.empty() ? stored : unlistedText, stored});
}

wxString CStoredChoice::ValueAt(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_entries.size())
        return m_stored;
    return m_entries[index].value;
}
