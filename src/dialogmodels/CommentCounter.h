#pragma once
/// The counter under a comment box of at most 255 characters.
#include <wx/string.h>

/// The comment's length in bytes of the local 8-bit code page
/// (Windows-1252), then "/255".
wxString CommentCounterText(const wxString& comment);
