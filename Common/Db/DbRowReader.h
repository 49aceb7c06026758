#pragma once
/// Small readers for one row of result XML, shared by the loaders: a column
/// is present when its element holds text; absent columns keep a default.
#include "Common/Db/CResultXml.h"
#include "Common/Db/DbText.h"
#include "Common/Text/NumberText.h"
#include <wx/datetime.h>
#include <cstddef>
#include <cstdint>

namespace DbRow
{
inline const char* Raw(const tinyxml2::XMLElement* row, const char* name)
{
    return CResultXml::RawColumn(row, name);
}
inline bool Has(const tinyxml2::XMLElement* row, const char* name)
{
    return Raw(row, name) != nullptr;
}
/// A number column, read whole as the database's driver writes it (blanks
/// around it and a sign allowed). A present text that is no whole number is
/// no value: `absent` is given and the refusal is counted for the thread, so
/// the answer it is part of is refused (AcceptAnswerNumbers).
int32_t Int(const tinyxml2::XMLElement* row, const char* name, int32_t absent);
double Decimal(const tinyxml2::XMLElement* row, const char* name, double absent);
/// A number column the reader kept as text, read as Int reads one: false,
/// and the refusal counted, when it is no whole number.
bool IntText(const wxString& text, const char* name, int32_t& value);
bool DecimalText(const wxString& text, const char* name, double& value);
/// How many number columns the calling thread refused so far, and the last
/// one's name and text.
size_t RefusedNumbers();
wxString LastRefusedNumber();
inline wxString Text(const tinyxml2::XMLElement* row, const char* name)
{
    return DecodeDbText(Raw(row, name));
}
/// Sets `field` only when the column is present.
inline void Text(const tinyxml2::XMLElement* row, const char* name, wxString& field)
{
    if (const char* text = Raw(row, name))
        DecodeDbTextInto(text, field);
}
/// The service's wall date ("yyyy-mm-dd", what follows not read) or date
/// and time ("yyyy-mm-dd hh:mm:ss") at the start of the text (WallTime.h);
/// the field is untouched when the column is absent or does not match.
void Date(const tinyxml2::XMLElement* row, const char* name, wxDateTime& field);
void DateTime(const tinyxml2::XMLElement* row, const char* name, wxDateTime& field);
/// Red, green and blue from "RRGGBB"; a missing or broken pair gives 0.
void Colour(const char* text, int32_t& red, int32_t& green, int32_t& blue);
}
