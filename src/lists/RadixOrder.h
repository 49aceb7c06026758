#pragma once
/// A stable radix sort of number keys, for the lists' column sorts: each key
/// as unsigned bits that sort in its order, and the rows' positions put in
/// the order of those bits.
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

/// A number key as unsigned bits that sort in the key's order.
template <class Key>
inline uint64_t OrderedBits(Key key)
{
    if constexpr (std::is_floating_point_v<Key>)
    {
        // Negative numbers turn round; -0 counts as 0.
        const double value = key == 0 ? 0.0 : static_cast<double>(key);
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return (bits >> 63) ? ~bits : bits | (uint64_t{1} << 63);
    }
    else if constexpr (std::is_signed_v<Key>)
        return static_cast<uint64_t>(static_cast<int64_t>(key)) ^ (uint64_t{1} << 63);
    else
        return static_cast<uint64_t>(key);
}

/// Puts `order` (row positions, `bits[k]` the key of order[k]) stably in
/// the order of the keys, ascending: a radix sort, byte by byte from the
/// lowest, that skips the bytes all keys share. It never compares two keys,
/// so its time grows only with the rows. `bits` is left in no useful state.
inline void RadixOrder(std::vector<uint64_t>& bits, std::vector<uint32_t>& order)
{
    const size_t n = bits.size();
    // Counted from the smallest key: keys close together, on either side of
    // zero, then differ only in their low bytes.
    uint64_t low = UINT64_MAX;
    for (uint64_t b : bits)
        low = b < low ? b : low;
    for (uint64_t& b : bits)
        b -= low;
    std::vector<uint64_t> nextBits(n);
    std::vector<uint32_t> nextOrder(n);
    for (int shift = 0; shift < 64 && n > 1; shift += 8)
    {
        size_t count[256] = {};
        for (uint64_t b : bits)
            ++count[(b >> shift) & 0xff];
        if (count[(bits[0] >> shift) & 0xff] == n)
            continue;
        size_t start = 0;
        for (size_t& c : count)
            start += std::exchange(c, start);
        for (size_t k = 0; k < n; ++k)
        {
            const size_t to = count[(bits[k] >> shift) & 0xff]++;
            nextBits[to] = bits[k];
            nextOrder[to] = order[k];
        }
        bits.swap(nextBits);
        order.swap(nextOrder);
    }
}

/// The bits of a key, turned round for a descending sort.
template <class Key>
inline uint64_t DirectedBits(Key key, bool descending)
{
    return descending ? ~OrderedBits(key) : OrderedBits(key);
}
