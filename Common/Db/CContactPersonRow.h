/*
 * Carries one contact between callers as plain text, ids included; a new row has empty texts and
 * is not primary.
 */
#pragma once
/// One contact person of a customer account.
#include <wx/string.h>

struct CContactPersonRow
{
    wxString accountId;
    wxString contactPersonId;
    wxString title;
    wxString firstName;
    wxString middleInitial;
    wxString lastName;
    wxString phone;
    wxString extension;
    wxString cellPhone;
    wxString email;
    wxString sex;
    wxString businessAreaId;
    bool isPrimaryContact = false;
};
