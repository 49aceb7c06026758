#pragma once
/// The value texts of one stored-procedure call, in parameter order. No name
/// or type travels with a value, so each is converted exactly as the
/// procedure expects it; "DBNull" stands for a database NULL.
#include <wx/datetime.h>
#include <wx/string.h>
#include <cstdint>
#include <string>
#include <vector>

/// When a value is sent as "DBNull" instead of its text.
enum class DbNull
{
    Never,
    WhenEmpty,
    WhenEmptyOrMinusOne,
    WhenNotPositive  ///< numbers: 0 or less
};

class CProcedureValues
{
public:
    /// A signed number in decimal.
    CProcedureValues& Number(int32_t value, DbNull rule = DbNull::Never);
    /// An unsigned number in decimal.
    CProcedureValues& Unsigned(uint32_t value);
    /// A text reduced to 7 bits (every character above 127 becomes "_").
    CProcedureValues& IdText(const wxString& text, DbNull rule = DbNull::Never);
    /// A text as UTF-8.
    CProcedureValues& FreeText(const wxString& text, DbNull rule = DbNull::Never);
    /// "1" or "0".
    CProcedureValues& Flag(bool value);
    /// "%m-%d-%Y" in local time; a date never set goes as "DBNull".
    CProcedureValues& Date(const wxDateTime& date);
    /// A fixed text, "DBNull" included.
    CProcedureValues& Constant(const char* text);

    const std::vector<std::string>& Texts() const { return m_texts; }

private:
    CProcedureValues& Add(std::string text, DbNull rule);

    std::vector<std::string> m_texts;
};
