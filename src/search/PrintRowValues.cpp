#include "src/search/PrintRowValues.h"

#include <algorithm>

CPrintAdSearch* PrintRowAt(std::vector<CPrintAdSearch>& rows, long i)
{
    return i >= 0 && static_cast<size_t>(i) < rows.size() ? &rows[static_cast<size_t>(i)] : nullptr;
}

const CPrintAdSearch* PrintRowAt(const std::vector<CPrintAdSearch>& rows, long i)
{
    return i >= 0 && static_cast<size_t>(i) < rows.size() ? &rows[static_cast<size_t>(i)] : nullptr;
}

void SetRowArchived(std::vector<CPrintAdSearch>& rows, long i, bool archived)
{
    if (CPrintAdSearch* row = PrintRowAt(rows, i))
        row->m_bArchived = archived;
}

void SetRowJointRowsShown(std::vector<CPrintAdSearch>& rows, long i, int32_t count)
{
    if (CPrintAdSearch* row = PrintRowAt(rows, i))
        row->m_nJointRowsShown = count;
}

void SetRowJointCache(std::vector<CPrintAdSearch>& rows, long i, bool kept, int32_t start, int32_t count)
{
    if (CPrintAdSearch* row = PrintRowAt(rows, i))
    {
        row->m_bJointCached = kept;
        row->m_nJointCacheStart = start;
        row->m_nJointCacheCount = count;
    }
}

uint8_t RowJointFlag(const std::vector<CPrintAdSearch>& rows, long i)
{
    const CPrintAdSearch* row = PrintRowAt(rows, i);
    return row && row->m_bHasJointAds ? 1 : 0;
}

bool CopySelectedRow(const std::vector<CPrintAdSearch>& rows, const std::vector<int>& selected, CPrintAdSearch& out)
{
    if (selected.empty())
        return false;
    const CPrintAdSearch* row = PrintRowAt(rows, *std::min_element(selected.begin(), selected.end()));
    if (!row)
        return false;
    out = *row;
    return true;
}
