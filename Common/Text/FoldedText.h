#pragma once
/// A text as the list sorts compare it: each letter lower-cased (as
/// wxString::Lower does, with a shortcut for ASCII), compared by value, a
/// text that begins another one first.
#include <wx/string.h>
#include <string>

using FoldedText = std::wstring;
FoldedText FoldText(const wxString& text);
