#pragma once
/// One entry of the search criteria: the key first and the value last; the
/// three texts between them are kept but never filled by the panels.
#include <wx/string.h>

struct CSearchCriterion
{
    wxString key;
    wxString text2;
    wxString text3;
    wxString text4;
    wxString value;
};
