#pragma once
/// The margins of an ad's page type for the size-tolerance check:
/// col[i] holds COL(i+1) of the caller's statement.
#include <wx/string.h>

struct CPageMarginRow
{
    wxString col[14];
};
