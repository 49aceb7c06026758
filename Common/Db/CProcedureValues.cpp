/*
 * Each typed method turns its value into text and hands it to Add, which appends it. Calls must
 * follow parameter order, and each returns the object so they can be chained.
 */
#include "Common/Db/CProcedureValues.h"
#include "Common/Db/DbText.h"
#include "platform/WallTime.h"

namespace
{
const char* const kDbNull = "DBNull";
}

CProcedureValues& CProcedureValues::Add(std::string text, DbNull rule)
{
    // WhenNotPositive is not tested here but in Number, before the text is made; with IdText or
    // FreeText it would change nothing.
    const bool null = (rule == DbNull::WhenEmpty && text.empty()) ||
                      (rule == DbNull::WhenEmptyOrMinusOne && (text.empty() || text == "-1"));
    m_texts.push_back(null ? std::string(kDbNull) : std::move(text));
    return *this;
}

CProcedureValues& CProcedureValues::Number(int32_t value, DbNull rule)
{
    // Under WhenNotPositive, 0 and -3 go as DBNull and 7 as "7". Under WhenEmptyOrMinusOne, -1
    // becomes "-1", which Add replaces, while 0 stays "0".
    if (rule == DbNull::WhenNotPositive && value <= 0)
        return Add(kDbNull, DbNull::Never);
    return Add(std::to_string(value), rule);
}

CProcedureValues& CProcedureValues::Unsigned(uint32_t value)
{
    return Add(std::to_string(value), DbNull::Never);
}

CProcedureValues& CProcedureValues::IdText(const wxString& text, DbNull rule)
{
    return Add(SevenBitText(text), rule);
}

CProcedureValues& CProcedureValues::FreeText(const wxString& text, DbNull rule)
{
    return Add(EncodeSqlText(text), rule);
}

CProcedureValues& CProcedureValues::Flag(bool value)
{
    return Add(value ? "1" : "0", DbNull::Never);
}

CProcedureValues& CProcedureValues::Date(const wxDateTime& date)
{
    if (!date.IsValid())
        return Add(kDbNull, DbNull::Never);
    return Add(WallTime::Format(date, "%m-%d-%Y").ToStdString(), DbNull::Never);
}

CProcedureValues& CProcedureValues::Constant(const char* text)
{
    return Add(text, DbNull::Never);
}
