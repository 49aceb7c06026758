#pragma once
/// Listing the contact persons of one customer into CustomerContacts, the
/// list the contacts dialog shows and the record dialog reads by index.
#include "Common/Db/CContactPersonRow.h"

#include <wx/string.h>

wxString ContactsSql(const wxString& accountId);
/// Replaces CustomerContacts by the account's contacts; true on success. A
/// failed call (or an id that is not a number) leaves it empty, and the
/// caller empties its list too, so that no line points past the entries.
bool LoadCustomerContacts(const wxString& accountId);
/// The text of the "Primary Contact" column.
inline wxString PrimaryContactText(const CContactPersonRow& row)
{
    return row.isPrimaryContact ? "Yes" : "No";
}
