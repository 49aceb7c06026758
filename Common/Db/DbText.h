#pragma once
/// Text and number conversions at the boundary to the web service: what goes
/// out (UTF-8 SQL, 7-bit identifiers) and what comes back (values of the
/// result XML). Its numbers are read by the readers of NumberText.h.
#include "Common/Text/NumberText.h"
#include <wx/string.h>
#include <cstdint>
#include <string>
#include <vector>

/// SQL and free text as the service expects them: UTF-8.
std::string EncodeSqlText(const wxString& text);
/// Identifiers and the endpoint URL: every character above 127 becomes "_".
std::string SevenBitText(const wxString& text);

/// A value from the service: UTF-8, or, when the bytes are not UTF-8 as a
/// whole, byte by byte (Latin-1) except for characters above U+00FF, which
/// the select wrappers hand over as their UTF-8 bytes; so no value is lost.
wxString DecodeDbText(const char* bytes, size_t length);
wxString DecodeDbText(const char* bytes);
/// The same into an existing text (no temporary to copy).
void DecodeDbTextInto(const char* bytes, size_t length, wxString& out);
void DecodeDbTextInto(const char* bytes, wxString& out);
/// The same as a new last text of `texts`, made in one step.
void AppendDbText(const char* bytes, std::vector<wxString>& texts);
/// A text of a typed search row, which the call read as UTF-8: first into
/// the form the select wrappers hand texts over (KeepReplyBytes), then
/// decoded as any value. Null gives the empty text.
void DecodeReplyTextInto(const char* utf8, wxString& out);
/// Each byte becomes the character with that code (0 to 255).
wxString WidenBytes(const char* bytes);
