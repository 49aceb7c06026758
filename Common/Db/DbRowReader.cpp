#include "Common/Db/DbRowReader.h"

#include "platform/WallTime.h"

namespace
{
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/// Up to two hex digits from `text` at `offset`, read as far as they go.
int32_t HexPair(const char* text, size_t length, size_t offset)
{
    int32_t value = 0;
    for (size_t i = offset; i < offset + 2 && i < length; ++i)
    {
        const int digit = HexDigit(text[i]);
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    return value;
}
}

void DbRow::Colour(const char* text, int32_t& red, int32_t& green, int32_t& blue)
{
    const size_t length = text ? std::strlen(text) : 0;
    red = HexPair(text, length, 0);
    green = HexPair(text, length, 2);
    blue = HexPair(text, length, 4);
}

void DbRow::Date(const tinyxml2::XMLElement* row, const char* name, wxDateTime& field)
{
    WallTime::Parse(Raw(row, name), false, field);
}

void DbRow::DateTime(const tinyxml2::XMLElement* row, const char* name, wxDateTime& field)
{
    WallTime::Parse(Raw(row, name), true, field);
}
