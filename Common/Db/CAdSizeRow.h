#pragma once
/// The booked size of an ad or preprint for the component size check:
/// col[i] holds COL(i+1) of the caller's statement.
#include <wx/string.h>

struct CAdSizeRow
{
    wxString col[11];
};
