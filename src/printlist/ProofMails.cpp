#include "src/printlist/ProofMails.h"

#include <mutex>
#include "src/printlist/PrintListFiles.h"

#include "Common/Base/Prompt.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CAoProdMethodTbl.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "Common/Session/LoginState.h"
#include "src/actions/OrderLockCheck.h"
#include "src/actions/StatusChanges.h"
#include "src/dblayer/HistoryEntries.h"
#include "src/printlist/AdNumberLookups.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/ProofDocuments.h"
#include "Common/Text/NumberText.h"

#include <wx/intl.h>

namespace
{
std::mutex g_proofAddressesLock;
std::shared_ptr<IProofAddresses> g_proofAddresses;

std::shared_ptr<IProofAddresses> ProofAddresses()
{
    std::lock_guard<std::mutex> hold(g_proofAddressesLock);
    return g_proofAddresses;
}

// The customer's own address and its contacts' addresses by customer number.
const char* const kCustomerMailSql =
    "select  emailaddress as COL7  from customer where LOWER(accountnumber) = lower('^1')";
const char* const kContactMailSql = "SELECT EMAILADDRESS  FROM CONTACTPERSON WHERE ACCOUNTID = (select  ACCOUNTID  "
                                    "from customer where LOWER(accountnumber) = lower('^1')) ";

wxString UserMail(int32_t userId)
{
    const CUsrUsersTbl* users = CUsrUsersTbl::Instance();
    return users ? users->GetEmailAddress(userId) : wxString();
}

/// False, after the message, when the preferences name no service.
bool HasWebserviceUrl()
{
    const CReadPrefs* prefs = CReadPrefs::Instance();
    wxString url = prefs ? prefs->GetWebserviceUrl() : wxString();
    if (!url.Trim(true).Trim(false).empty())
        return true;
    ShowMessage(_("Webservice URL seems to be incorrect"), _("Webservice Error"), wxOK | wxICON_ERROR);
    return false;
}

bool PassesOrderLock(int32_t row)
{
    return OrderLockCheck(CPrintAdController::Instance()->GetColumnText(row, PrintAdField::Order));
}

void SendProofMailOfRow(int32_t row, bool toCustomer)
{
    const CPrintAdController& rows = *CPrintAdController::Instance();
    if (!rows.IsInside(row) || !PassesOrderLock(row))
        return;
    SendEproofMail(rows.IsPreprint(row), rows.GetColumnText(row, PrintAdField::AdNumber), row, toCustomer,
                   !toCustomer, 2);
}

/// To the sales representative, or as the group's setting says, to the
/// order taker instead ("1") or as well ("2").
std::vector<wxString> SalesRepAddresses(const CPrintAdSearch& ad)
{
    SelectProdGroupPrefs(ad.m_nProdGroupId);
    const CReadPrefs* prefs = CReadPrefs::Instance();
    const wxString flag = prefs ? prefs->GetSalesRepEmailFlag() : wxString();
    const wxString salesRep = UserMail(ad.m_nSalesRepId);
    const wxString orderTaker = UserMail(ad.m_nOrderTakerId);
    std::vector<wxString> to{salesRep};
    if (flag == "1")
        to = {orderTaker};
    else if (flag == "2" && !orderTaker.empty() && orderTaker != salesRep)
        to.push_back(orderTaker);
    SelectProdGroupPrefs(ad.m_nProdGroupId);
    return to;
}
}  // namespace

std::shared_ptr<IProofAddresses> SetProofAddresses(std::shared_ptr<IProofAddresses> addresses)
{
    std::lock_guard<std::mutex> hold(g_proofAddressesLock);
    g_proofAddresses.swap(addresses);
    return addresses;
}

std::function<int(const ProofMailArgs&)>& ProofMailDialogRunner()
{
    static std::function<int(const ProofMailArgs&)> runner;
    return runner;
}

bool IsUsableMailAddress(const wxString& address)
{
    return address.Contains("@") && address.Contains(".") && address.length() > 7;
}

std::vector<wxString> KeepUsableMailAddresses(const std::vector<wxString>& addresses)
{
    std::vector<wxString> usable;
    for (const wxString& address : addresses)
        if (IsUsableMailAddress(address))
            usable.push_back(address);
    return usable;
}

wxString JoinMailAddresses(const std::vector<wxString>& addresses)
{
    wxString text;
    for (const wxString& address : addresses)
        text << (text.empty() ? "" : ";") << address;
    return text;
}

void EmailProofToSalesRep(int32_t row)
{
    SendProofMailOfRow(row, false);
}

void EmailProofToCustomer(int32_t row)
{
    SendProofMailOfRow(row, true);
}

void EmailCameraReady(int32_t row)
{
    const CPrintAdController& rows = *CPrintAdController::Instance();
    if (!rows.IsInside(row) || !PassesOrderLock(row))
        return;
    const CAoProdMethodTbl* methods = CAoProdMethodTbl::Instance();
    const int32_t methodId = methods ? methods->FindIdByName(rows.GetColumnText(row, PrintAdField::ProdMethod)) : -1;
    if (methodId != CameraReadyProdMethodId.load())
    {
        ShowMessage(_("CameraReady Production Method mismatch. "), _("Camera Ready Error"), wxOK | wxICON_INFORMATION);
        return;
    }
    SendCameraReadyMail(rows.IsPreprint(row), rows.GetColumnText(row, PrintAdField::AdNumber), row);
}

void SendEproofMail(bool preprint, const wxString& adNumber, int32_t row, bool toCustomer, bool toSalesRep,
                    int appKind)
{
    const CPrintAdController& rows = *CPrintAdController::Instance();
    const bool listed = rows.IsInside(row);
    std::vector<wxString> to;
    std::vector<wxString> bcc;
    wxString sides;
    wxString customerName;
    int32_t pageCount = 1;
    // The row's facts are copied now: the address reads below wait on the
    // service, and a search ending meanwhile refills the rows.
    const CPrintAdSearch ad = listed ? rows.GetRow(row) : CPrintAdSearch(0);
    const AdReference reference = listed ? rows.AdReferenceOf(row) : AdReference();
    const wxString accountNumber = listed ? rows.GetColumnText(row, PrintAdField::CustomerNumber) : wxString();
    if (listed)
    {
        if (preprint)
        {
            sides = rows.GetColumnText(row, PrintAdField::Sides);
            pageCount = ad.m_nPageCount;
        }
        customerName = ad.m_strCustomerName;
        if (toSalesRep)
            to = SalesRepAddresses(ad);
        else
        {
            bool read = true;
            if (const std::shared_ptr<IProofAddresses> addresses = ProofAddresses())
            {
                std::vector<wxString> addressIds;
                read = addresses->GetProofAddressLists(reference, to, addressIds) &&
                       addresses->GetProofEmailAddresses(ad.m_nAccountId, to, bcc, toCustomer);
            }
            SelectProdGroupPrefs(ad.m_nProdGroupId);
            // Addresses that could not be read are not "no addresses": the
            // user has seen why, and the dialog does not open without them.
            if (!read)
                return;
        }
    }
    else if (!GetMailRecipients(adNumber, preprint, customerName, to, sides, pageCount, toSalesRep))
        return;
    to = KeepUsableMailAddresses(to);

    // The sales rep gets the mail without a proof file check.
    if (toCustomer && !FindProofDocument(adNumber, sides, pageCount, customerName, preprint))
        return;
    if (!toCustomer && !toSalesRep && !FindEProofDocument(adNumber, sides, pageCount, customerName, preprint))
        return;
    if (!HasWebserviceUrl())
        return;

    ProofMailArgs args;
    args.adNumber = adNumber;
    args.preprint = preprint;
    args.to = to;
    args.toCustomer = toCustomer;
    args.toSalesRep = toSalesRep;
    int32_t sideCount = 0;
    if (preprint && ParseDbInteger(sides, sideCount))
        args.sides = sideCount * pageCount;
    args.accountNumber = accountNumber;
    args.bcc = bcc;
    args.appKind = appKind;
    args.stayOnTop = appKind == 0 || appKind == 1;
    const std::function<int(const ProofMailArgs&)>& dialog = ProofMailDialogRunner();
    if (!dialog || dialog(args) != 0 || !listed)
        return;
    // The status step of a sent mail: no status is chosen, so nothing is
    // written; it stays so that a later rule has its place.
    CChangeStatusModel status(wxString(), {});
    const std::vector<AdReference> ads{reference};
    if (status.ApplyStatusChange(ads, preprint).IsLanded())
        status.UpdateListRow(ads);
}

void SendCameraReadyMail(bool preprint, const wxString& adNumber, int32_t row)
{
    if (!HasWebserviceUrl())
        return;
    const CPrintAdController& rows = *CPrintAdController::Instance();
    SelectProdGroupPrefs(rows.GetProdGroupId(row));
    const wxString account = rows.GetColumnText(row, PrintAdField::CustomerNumber);
    // The customer's addresses are looked up, but the user gives the
    // recipients in the dialog: none are handed to it.
    if (!account.empty())
    {
        const wxString key = SqlEscape(account);
        std::vector<wxString> found;
        RunListQuery(FillSqlTemplate(kCustomerMailSql, {key}), found);
        RunListQuery(FillSqlTemplate(kContactMailSql, {key}), found);
    }
    ProofMailArgs args;
    args.adNumber = adNumber;
    args.preprint = preprint;
    args.toCustomer = true;
    args.accountNumber = account;
    args.cameraReady = true;
    args.appKind = 2;
    if (const std::function<int(const ProofMailArgs&)>& dialog = ProofMailDialogRunner())
        dialog(args);
}
