#pragma once
/// The notes of a customer account.
#include <wx/string.h>
#include <cstdint>

struct CAccountNotesRow
{
    wxString customerNotes;
    wxString adMaterialContact;
    wxString graphicalProfiles;
    wxString proofingContact;
    wxString imageBank;
};
