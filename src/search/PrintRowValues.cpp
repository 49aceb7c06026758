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

bool GetSelectedRow(const std::vector<CPrintAdSearch>& rows, const std::vector<int>& selected, CPrintAdSearch& out)
{
    if (selected.empty())
        return false;
    const CPrintAdSearch* row = PrintRowAt(rows, *std::min_element(selected.begin(), selected.end()));
    if (!row)
        return false;
    out = *row;
    return true;
}
