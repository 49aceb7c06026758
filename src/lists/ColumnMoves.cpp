#include "src/lists/ColumnMoves.h"

bool MoveColumnRecord(std::vector<CListColumn>& set, int listColumnCount, int from, int to,
                      const wxString& fromHeader, const wxString& toHeader)
{
    if (listColumnCount == static_cast<int>(set.size()))
        return MoveColumnEntry(set, from, to);
    int dragged = -1;
    int target = -1;
    for (int i = 0; i < static_cast<int>(set.size()) && (dragged < 0 || target < 0); ++i)
    {
        if (dragged < 0 && set[i].m_header == fromHeader)
            dragged = i;
        if (target < 0 && set[i].m_header == toHeader)
            target = i;
    }
    if (dragged < 0 || target < 0)
        return false;
    CListColumn moved = set[dragged];
    set.erase(set.begin() + dragged);
    set.insert(set.begin() + std::min<size_t>(target, set.size()), moved);
    return true;
}
