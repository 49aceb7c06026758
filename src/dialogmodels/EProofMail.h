#pragma once
/// The rules of the "Mail" dialog without its window: which addresses a page
/// takes, the comment counter, and the four kinds of request Send makes (a
/// queued camera-ready mail, the mail to the sales rep, to the customer, the
/// e-proof mail) with their outcomes. Messages go through the prompt seam.
#include "src/dialogmodels/CommentCounter.h"

#include <wx/string.h>
#include <string>
#include <vector>

/// What the opener hands to the dialog.
struct CEProofMailRequest
{
    wxString adNumber;
    int preprint = 0;           ///< 1 marks a preprint
    bool toCustomer = false;
    bool toSalesRep = false;
    int sides = 0;
    wxString customerNumber;    ///< the customer's account number (e-proof)
    /// The customer's contacts among the To addresses: the e-proof leaves
    /// them to the service, which reaches them through the customer number.
    std::vector<wxString> contactAddresses;
    bool cameraReady = false;
    bool internet = false;
    int application = 2;        ///< 0 QuarkXPress, 1 InDesign, 2 this program
};

/// Addresses separated by ";" or ","; blanks around them dropped, empty ones skipped.
std::vector<wxString> SplitAddressList(const wxString& text);

/// The address rule: holds "@" and "." and is at least 8 characters long.
bool IsValidMailAddress(const wxString& address);
/// Whether `list` holds `text` exactly, blanks around either aside. Letter
/// case tells addresses apart: the mailbox part of an address may be read
/// case for case, so "Proofs@" is not "proofs@".
bool ListHoldsAddress(const std::vector<wxString>& list, const wxString& text);

/// The recipients of a camera-ready mail: each To address followed by ";",
/// ",", each Cc address followed by ";", ",", each Bcc address followed by ";".
wxString BuildCameraReadyRecipients(const std::vector<wxString>& to, const std::vector<wxString>& cc,
                                    const std::vector<wxString>& bcc);
/// Each address once, in order, kept without the blanks around it: only an
/// exact repeat goes; forms that differ in letter case all stay.
std::vector<wxString> AddressesOnce(const std::vector<wxString>& addresses);

/// The e-proof's To list: the To addresses that are no contact address, each
/// once, in order (compared exactly). It may be empty.
std::vector<wxString> ReduceToAddresses(const std::vector<wxString>& to, const std::vector<wxString>& contacts);
/// The To addresses that the mail of `request` reaches through the customer
/// instead of its To list (the e-proof's contacts); none for the other kinds.
std::vector<wxString> AddressesThroughCustomer(const CEProofMailRequest& request, const std::vector<wxString>& to);
/// The line the dialog shows under its To list for them; empty when none.
wxString ThroughCustomerText(const std::vector<wxString>& addresses);

/// 2 for an internet ad, else 1 for a preprint, else 0.
int PreprintValue(const CEProofMailRequest& request);

/// The "MailToSalesRep" request document (UTF-8). Addresses and numbers are
/// folded to 7 bits and escaped; the comment stands in a CDATA section whose
/// "]]>" is split so that it cannot end the section early.
std::string BuildSalesRepMailXml(const CEProofMailRequest& request, long userId, const wxString& comment,
                                 const std::vector<wxString>& to, const std::vector<wxString>& cc,
                                 const std::vector<wxString>& bcc);

/// What Send came to: whether the dialog closes, and with which result.
struct CEProofMailOutcome
{
    bool close = false;
    int result = 0;
};

/// Send with the three page lists and the comment. An address (the sender's
/// included) holding a control character is left out and named to the user.
/// The dialog stays open when the To list is empty, when none of its
/// addresses is left, when a camera-ready mail was not queued, or when a
/// mail or queue request never left (the outage box told why).
/// Otherwise it closes: with 0 after the sales-rep and customer mails (a
/// failure shows "Send mail operation failed." first), and with the e-proof
/// mail's history id (negative after a refusal, -1 when no answer came: the
/// user is told the outcome is not known). A camera-ready request whose
/// answer did not come closes with -1 as well, so that the user is not
/// invited to queue it twice.
CEProofMailOutcome SendProofMail(const CEProofMailRequest& request, const wxString& comment,
                                 const std::vector<wxString>& to, const std::vector<wxString>& cc,
                                 const std::vector<wxString>& bcc);
