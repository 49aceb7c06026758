#pragma once
/// The rules of an internet ad's proof mail: who gets the sales-rep mail,
/// which recipients pass, and whether the proof document is there.
#include <wx/string.h>
#include <vector>

/// The sales-rep mail's recipients by the group's SalesRepEmailFlag: "1" the
/// order taker alone; "2" the sales rep and, when it differs and is not
/// empty, the order taker; otherwise the sales rep alone.
std::vector<wxString> SalesRepRecipients(const wxString& flag, const wxString& salesRep, const wxString& orderTaker);

/// The recipients that hold "@" and "." and are at least 8 characters long, in order.
std::vector<wxString> ValidRecipients(const std::vector<wxString>& recipients);

/// Whether the internet ad's proof document is there (the current group's
/// proof settings); shows "Proof Document missing" or "Proof Document has
/// been archived" otherwise.
bool CheckProofDocument(const wxString& campaignNumber, const wxString& unitId, const wxString& customerName,
                        bool eproof);
