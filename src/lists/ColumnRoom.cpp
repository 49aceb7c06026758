#include "src/lists/ColumnRoom.h"

#include <algorithm>

std::vector<int> WidenIntoFreeRoom(const std::vector<int>& stated, const std::vector<int>& needed, int room)
{
    std::vector<int> shown = stated;
    long free = room;
    for (const int width : stated)
        free -= std::max(0, width);
    std::vector<size_t> cut;
    for (size_t col = 0; col < stated.size() && col < needed.size(); ++col)
        if (needed[col] > stated[col])
            cut.push_back(col);
    std::stable_sort(cut.begin(), cut.end(), [&](size_t a, size_t b) {
        return needed[a] - stated[a] < needed[b] - stated[b];
    });
    for (const size_t col : cut)
    {
        if (free <= 0)
            break;
        const long more = std::min<long>(free, needed[col] - stated[col]);
        shown[col] += static_cast<int>(more);
        free -= more;
    }
    return shown;
}
