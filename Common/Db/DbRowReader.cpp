#include "Common/Db/DbRowReader.h"

#include "platform/WallTime.h"

#include <string>

namespace
{
thread_local size_t t_refusedNumbers = 0;
thread_local std::string t_lastRefused;

void Refuse(const char* name, const char* text)
{
    ++t_refusedNumbers;
    t_lastRefused = std::string(name) + " = \"" + text + "\"";
}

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

int32_t DbRow::Int(const tinyxml2::XMLElement* row, const char* name, int32_t absent)
{
    const char* text = Raw(row, name);
    int32_t value = absent;
    if (text && !ParseDbInteger(text, value))
    {
        Refuse(name, text);
        return absent;
    }
    return value;
}

double DbRow::Decimal(const tinyxml2::XMLElement* row, const char* name, double absent)
{
    const char* text = Raw(row, name);
    double value = absent;
    if (text && !ParseDbDecimal(text, value))
    {
        Refuse(name, text);
        return absent;
    }
    return value;
}

bool DbRow::IntText(const wxString& text, const char* name, int32_t& value)
{
    if (ParseDbInteger(text, value))
        return true;
    Refuse(name, text.utf8_str().data());
    return false;
}

bool DbRow::DecimalText(const wxString& text, const char* name, double& value)
{
    if (ParseDbDecimal(text, value))
        return true;
    Refuse(name, text.utf8_str().data());
    return false;
}

size_t DbRow::RefusedNumbers()
{
    return t_refusedNumbers;
}

wxString DbRow::LastRefusedNumber()
{
    return WidenBytes(t_lastRefused.c_str());
}
