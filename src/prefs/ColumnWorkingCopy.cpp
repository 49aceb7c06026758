#include "src/prefs/ColumnWorkingCopy.h"

#include "Common/Prefs/ListColumnSets.h"

#include <algorithm>

CColumnWorkingCopy::Buttons CColumnWorkingCopy::ButtonsForSelection(int s) const
{
    const int n = static_cast<int>(m_columns.size());
    const int first = FixedCount();
    if (s < first)
        return {false, false};
    if (s == first)
        return {false, true};
    if (s == n - 1)
        return {true, false};
    return {true, true};
}

void CColumnWorkingCopy::MoveUp(int s, Buttons& buttons)
{
    const int n = static_cast<int>(m_columns.size());
    if (s <= FixedCount() || s >= n)
        return;
    const CListColumn moved = m_columns[static_cast<size_t>(s)];
    m_columns.erase(m_columns.begin() + s);
    m_columns.insert(m_columns.begin() + (s - 1), moved);
    // From the last place both ways are open; otherwise a column that reached
    // the first movable place cannot go further up.
    if (s == n - 1)
        buttons = {true, true};
    else if (s == FixedCount() + 1)
        buttons = {false, true};
}

void CColumnWorkingCopy::MoveDown(int s, Buttons& buttons)
{
    const int n = static_cast<int>(m_columns.size());
    if (s < FixedCount() || s + 1 >= n)
        return;
    const CListColumn moved = m_columns[static_cast<size_t>(s)];
    m_columns.erase(m_columns.begin() + s);
    m_columns.insert(m_columns.begin() + (s + 1), moved);
    if (s + 2 == n)
        buttons = {true, false};
    if (s == FixedCount())
        buttons.up = true;
}

void CColumnWorkingCopy::StoreChecks(const std::vector<bool>& checked)
{
    const size_t n = std::min(checked.size(), m_columns.size());
    for (size_t i = 0; i < n; ++i)
        m_columns[i].m_shown = checked[i];
}

void CColumnWorkingCopy::Reset()
{
    if (m_internet)
        FillInternetColumnSet(m_columns);
    else
        FillPrintColumnSet(m_columns);
}

bool CColumnWorkingCopy::HasChanged(const std::vector<CListColumn>& shared) const
{
    const size_t n = std::min(m_columns.size(), shared.size());
    for (size_t i = 0; i < n; ++i)
    {
        if (m_columns[i].m_shown != shared[i].m_shown || m_columns[i].m_header != shared[i].m_header)
            return true;
    }
    return false;
}
