#pragma once
/// Look-ups shared by the tables that keep the database's row order: a map
/// gives a position, the position indexes the parallel lists.
#include <cstdint>
#include <vector>

template <class Map, class Key>
int32_t PositionOf(const Map& map, const Key& key)
{
    const auto it = map.find(key);
    return it == map.end() ? -1 : it->second;
}

/// The item at `position`, or null when there is none.
template <class T>
const T* ItemAt(const std::vector<T>& list, int32_t position)
{
    if (position < 0 || static_cast<size_t>(position) >= list.size())
        return nullptr;
    return &list[static_cast<size_t>(position)];
}
