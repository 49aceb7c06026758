#pragma once
/// How a list shows columns whose texts are wider than their stated widths
/// (the built-in 80 pixels, the user's, the stored ones) while the list has
/// room left over to their right.
#include <vector>

/// The widths to show the columns at: each at least its stated width; a
/// column whose header or cells need more (`needed`) gets it from the room
/// that the stated widths leave free in `room` pixels, the smallest
/// shortfalls first, so that as many texts as can show whole and no room
/// stays free while a text is cut. The stated widths themselves do not change.
std::vector<int> WidenIntoFreeRoom(const std::vector<int>& stated, const std::vector<int>& needed, int room);
