#pragma once
/// The proof and camera-ready mails of the print list: which ad, which
/// addresses, how many sides a preprint has and which customer account, the
/// proof-file check by recipient, then the mail dialog (which composes and
/// sends). The rows are those of CPrintAdController; the "Proofing" page's
/// addresses come through IProofAddresses, the dialog through a runner the
/// list installs, so all of it runs without a window.
#include "src/lists/AdReference.h"

#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

/// The "Proofing" page's addresses, which a proof mail to the customer goes to.
class IProofAddresses
{
public:
    virtual ~IProofAddresses() = default;
    /// The e-mails and address ids of the ad's e-proof deliveries; both
    /// lists are emptied first. False when they could not be read (the user
    /// has seen why).
    virtual bool GetProofAddressLists(const AdReference& ad, std::vector<wxString>& emails,
                                      std::vector<wxString>& addressIds) = 0;
    /// Appends the customer's proof addresses (unless `allContacts`) and its
    /// contacts' addresses (all of them, or only the approving ones) to
    /// `to`, and the contacts' to `bcc`. False when they could not be read.
    virtual bool GetProofEmailAddresses(long customerId, std::vector<wxString>& to, std::vector<wxString>& bcc,
                                        bool allContacts) = 0;
};

/// Installs the addresses (the detail pages do); null: none, and a mail to
/// the customer has no recipients from the page. Returns the previous.
std::shared_ptr<IProofAddresses> SetProofAddresses(std::shared_ptr<IProofAddresses> addresses);

/// Everything the mail dialog is opened with.
struct ProofMailArgs
{
    wxString adNumber;
    bool preprint = false;
    std::vector<wxString> to;
    bool toCustomer = false;
    bool toSalesRep = false;
    int sides = 0;
    /// The customer number; empty for an ad outside the list.
    wxString accountNumber;
    std::vector<wxString> bcc;
    bool cameraReady = false;
    bool last = false;
    /// Who asked: 0 QuarkXPress, 1 InDesign, 2 this program.
    int appKind = 2;
    /// Above the layout application's window (its plug-in asked).
    bool stayOnTop = false;
};

/// Opens the mail dialog and returns its end code (0: sent). The print list
/// installs the real dialog; until then nothing opens and the answer is -1.
std::function<int(const ProofMailArgs&)>& ProofMailDialogRunner();

/// An address is used only when it holds "@" and "." and is longer than 7
/// characters.
bool IsUsableMailAddress(const wxString& address);
/// The usable addresses, in order.
std::vector<wxString> KeepUsableMailAddresses(const std::vector<wxString>& addresses);
/// The addresses as the dialog takes them: joined by ";".
wxString JoinMailAddresses(const std::vector<wxString>& addresses);

/// Proof to the sales representative / to the customer's contacts of print
/// row `row` (the first selected), after the order lock check.
void EmailProofToSalesRep(int32_t row);
void EmailProofToCustomer(int32_t row);
/// The camera-ready mail of print row `row`, when its production method is
/// the camera-ready one.
void EmailCameraReady(int32_t row);

/// The proof mail of an ad, in the list at `row` or (-1) found by its number.
/// With neither flag it is the e-proof to the addresses of the ad's
/// deliveries and its customer's proof addresses.
void SendEproofMail(bool preprint, const wxString& adNumber, int32_t row, bool toCustomer, bool toSalesRep,
                    int appKind);
/// The camera-ready mail of print row `row`; the user gives the addresses
/// in the dialog.
void SendCameraReadyMail(bool preprint, const wxString& adNumber, int32_t row);
