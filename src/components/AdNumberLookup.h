#pragma once
/// Turning an ad number the user typed into an association: a print ad, a
/// preprint or an internet campaign unit of the user's production groups.
/// Two readings exist: the import dialog's (the number as typed) and the
/// association dialog's (a print number gets "-01" and is padded to 13
/// characters, a campaign number to 10 before its suffix). Every typed text
/// reaches SQL as a quoted literal; a unit part that is not all digits is
/// never sent and counts as not found.
#include <wx/string.h>

#include <functional>
#include <vector>

/// One found ad: print (neither flag), preprint or internet campaign unit.
struct CAdLookupHit
{
    bool found = false;
    /// A look-up's query got no answer (refused, lost, its wait cancelled):
    /// nothing is known of the number, so it is neither found nor invalid.
    bool readFailed = false;
    wxString id;
    /// Print: ADNUMBER; preprint: its number; internet: campaign "-" unit.
    wxString number;
    /// Print ads only: the colour name (may be empty).
    wxString colour;
    bool preprint = false;
    bool internet = false;
};

/// Runs one select and gives the columns of these names (columns[i] holds
/// column names[i] of every row, empty where it is NULL); false when the
/// call failed. The default sends it to the service.
using AdLookupQuery = std::function<bool(const wxString& sql, const std::vector<const char*>& names,
                                         std::vector<std::vector<wxString>>& columns)>;
AdLookupQuery DefaultAdLookupQuery();

/// What the look-ups need besides the number.
struct CAdLookupContext
{
    /// The user's production groups as "(3,7)", put after IN.
    wxString groupIdList;
    bool oracle = true;
    /// The internet look-up runs only for users who may see internet ads.
    bool internetAllowed = false;
    AdLookupQuery query;
};

/// The context of the logged-in user, the current dialect and the service.
CAdLookupContext CurrentAdLookupContext();

/// The values between the quotes of IN ('^1'): each value escaped, joined by "','".
wxString AdLookupInList(const std::vector<wxString>& values);
wxString PrintAdLookupSql(const wxString& inList, const wxString& groupIdList);
wxString PreprintLookupSql(const wxString& inList, const wxString& groupIdList);
/// Empty when `unit` is given and is not all digits: such a unit is no id.
wxString InternetLookupSql(const wxString& inList, const wxString& groupIdList, const wxString& unit, bool oracle);

/// The import dialog's look-up: numbers with two "-" only as an internet
/// unit; otherwise print, then preprint, then internet, each only when the
/// one before answered and found nothing. The first row counts; a step
/// without an answer ends the chain with `readFailed`.
CAdLookupHit LookUpImportAdNumber(const wxString& number, const CAdLookupContext& context);

/// The association dialog's look-up of a typed number (already trimmed).
/// `reportInvalid` is set when the internet step ran, answered and found
/// nothing (the caller says "Invalid AdNumber"); never with `readFailed`.
CAdLookupHit ResolveAssociationAdNumber(const wxString& number, const CAdLookupContext& context,
                                        bool& reportInvalid);

/// What a dialog says after a look-up with `readFailed`: the service's
/// failure had its box from the runner, so nothing more; a wait the user
/// ended is told as his Cancel, with nothing added.
void TellAdLookupNotRead();
