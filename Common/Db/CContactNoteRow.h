#pragma once
/// One note of a contact person.
#include <wx/string.h>
#include <cstdint>

struct CContactNoteRow
{
    int32_t noteId = 0;
    wxString noteText;
};
