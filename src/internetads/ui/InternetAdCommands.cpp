#include "src/internetads/ui/InternetAdCommands.h"

#include "Common/Base/CommandIds.h"
#include "Common/Prefs/CUtilsLists.h"
#include "src/internetads/ui/CInternetAdView.h"
#include "src/lists/AdCommands.h"
#include "src/lists/ui/RefreshWork.h"
#include "src/printlist/AdCommandChecks.h"
#include "Common/Base/Prompt.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "src/panes/ui/CEProofInfoPane.h"
#include "Common/Session/CUser.h"
#include "src/Dialogs/CEProofMailDlg.h"
#include "src/actions/OrderLockCheck.h"
#include "src/actions/StatusChanges.h"
#include "src/actions/ui/CAssignPriorityDlg.h"
#include "src/actions/ui/CAssignedToDlg.h"
#include "src/actions/ui/CChangeStatusDlg.h"
#include "src/actions/ui/CProdComplexityDlg.h"
#include "src/importing/ui/CImportJobJacket.h"
#include "src/importing/ui/COutsourcingDlg.h"
#include "src/internetads/InternetProofMail.h"
#include "src/lists/AdRowChange.h"

#include <wx/toplevel.h>

#include <optional>

namespace
{
void RefreshSelectedRows(CInternetAdView& view)
{
    if (view.GetNumberRows() == 0)
        return;
    CRefreshWork work(_("Refreshing Selected Ad......"), wxGetTopLevelParent(&view),
                      _("the selected ads show as they were before it"));
    bool read = true;
    for (int row : view.GetSelectedRows())
        read = view.RefreshRow(row) && read;
    work.Tell(read);
}

/// One ad selected, for the commands that act on exactly one.
bool OneSelected(CInternetAdView& view)
{
    return view.GetSelectedCount() == 1;
}

/// The selected ads may be mailed or assigned together: all of one
/// production group, none from outside the user's groups.
bool OneGroupInUsersGroups(CInternetAdView& view)
{
    return view.SelectionHasOneProdGroup() && view.NoSelectedRowWithThirdFlag();
}

/// One ad selected, from the user's groups: what may be sent out or taken in.
bool OneInUsersGroups(CInternetAdView& view)
{
    return OneSelected(view) && view.NoSelectedRowWithThirdFlag();
}
}  // namespace

void AddInternetAdCommands(CInternetAdView& view)
{
    CInternetAdView* v = &view;
    CAdCommands& table = CAdCommands::Instance();
    const auto add = [&](int id, std::function<void()> run, std::function<bool()> enabled = {}) {
        table.Add(v, {id, kInternetAdPage, std::move(run), std::move(enabled)});
    };
    add(KV_ID_REFRESH_SELECTED, [v] { RefreshSelectedRows(*v); });
    add(KV_ID_EMAIL_AS_EPROOF, [v] {
        if (CheckEproofRight() && OneGroupInUsersGroups(*v))
            v->OnEmailProof(false, false);
    });
    add(KV_ID_MODIFY_ASSIGNED_TO, [v] {
        if (OneGroupInUsersGroups(*v))
            v->OnModifyAssignedTo();
    });
    add(KV_ID_MODIFY_STATUS, [v] {
        if (v->NoSelectedRowWithThirdFlag())
            v->OnChangeStatus();
    });
    add(KV_ID_ASSIGN_COMPLEXITY, [v] {
        if (CheckComplexityRight() && v->NoSelectedRowWithThirdFlag())
            v->OnAssignComplexity();
    });
    add(KV_ID_START_AD, [v] {
        if (OneSelected(*v) && JsflScriptExists())
            v->OnStartAdLaunch();
    });
    add(KV_ID_LOCATE_AD, [v] { v->OnLocateAd(); }, [v] { return v->IsAdFolderPresent(); });
    add(KV_ID_RESTART_AD,
        [v] {
            if (v->HasProofFile())
                v->OnRestartAd();
        },
        [v] { return v->HasProofFile(); });
    add(KV_ID_ASSIGN_PRIORITY, [v] { v->OnAssignPriority(); });
    add(KV_ID_EMAIL_PROOF_TO_SALES_REP, [v] {
        if (OneGroupInUsersGroups(*v))
            v->OnEmailProof(false, true);
    });
    add(KV_ID_EMAIL_PROOF_TO_CUSTOMER, [v] {
        if (OneGroupInUsersGroups(*v))
            v->OnEmailProof(true, false);
    });
    add(KV_ID_OUTSOURCER, [v] {
        if (OneInUsersGroups(*v))
            v->OnOutsource();
    });
    add(KV_ID_IMPORT_JOB_JACKET, [v] {
        if (OneInUsersGroups(*v))
            v->OnImportJobJacket();
    });

    KvAdSelectionRules rules;
    rules.selectedRows = [v] { return v->GetSelectedRows(); };
    rules.rowCount = [v] { return v->GetNumberRows(); };
    rules.noSelectedRowOutsideGroups = [v] { return v->NoSelectedRowWithThirdFlag(); };
    table.SetSelectionRules(v, kInternetAdPage, rules);
}

// ---- The internet list's own commands --------------------------------------------------

void CInternetAdView::OnChangeStatus()
{
    if (!m_controller.CheckRight(&CUser::CanModifyStatus, "User doesn't have sufficient Privileges to Modify Status",
                                 "Privilege Error"))
        return;
    const std::vector<int> rows = GetSelectedItems();
    if (rows.empty() || !m_controller.BookingCheck(rows))
        return;
    CChangeStatusDlg dialog(this, _("Change Status"), wxString());
    dialog.Model().SetInternetAds(SelectedAds());
    dialog.ShowForAction(rows.size() == 1 ? m_controller.GetStatusName(m_controller.GetStatusId(rows.front()))
                                          : wxString(),
                         "Change Status", true);
    ApplyRowChanges(dialog.Model().RowChanges());
}

void CInternetAdView::OnModifyAssignedTo()
{
    if (!m_controller.CheckRight(&CUser::CanModifyAd, "User doesn't have sufficient Privileges to Modify AssignedTo",
                                 "Modify AssignedTo Error"))
        return;
    const std::vector<int> rows = GetSelectedItems();
    if (!m_controller.BookingCheck(rows) || rows.empty())
        return;
    const int a = rows.front();
    CAssignedToDlg dialog(this, wxString::Format("%ld", static_cast<long>(m_controller.GetProdGroupId(a))));
    dialog.SetInternetAds(SelectedAds());
    dialog.SetupForSelection(rows.size() == 1 ? m_controller.GetAssignedToFullName(a) : wxString(), true);
    ApplyRowChanges(dialog.RowChanges());
}

void CInternetAdView::OnAssignComplexity()
{
    if (!m_controller.CheckRight(&CUser::CanModifyAd, "User doesn't have sufficient Privileges to Assign Complexity",
                                 "Assign Complexity Error"))
        return;
    const std::vector<int> rows = GetSelectedItems();
    if (rows.empty() || !m_controller.BookingCheck(rows))
        return;
    CProdComplexityDlg dialog(this);
    dialog.SetInternetAds(SelectedAds());
    dialog.SetupForSelection(rows.size() == 1 ? m_controller.GetComplexityName(rows.front()) : wxString(), true);
    ApplyRowChanges(dialog.RowChanges());
}

void CInternetAdView::OnAssignPriority()
{
    if (Data().GetItemCount() == 0)
        return;
    if (!m_controller.CheckRight(&CUser::CanModifyAd, "User doesn't have sufficient Privileges to Assign Priority",
                                 "Assign Priority Error"))
        return;
    m_controller.AssignPriority();
}

void CInternetAdView::OnEmailProof(bool allContacts, bool toSalesRep)
{
    const std::vector<int> selected = GetSelectedItems();
    if (selected.size() != 1)
        return;
    // Taken before the lock question: a search that ends under it refills
    // the rows, and the mail must stay the selected ad's.
    const AdReference ad = m_controller.AdReferenceOf(selected.front());
    const CInternetRowFacts& facts = ad.internet;
    if (!OrderLockCheck(facts.orderNumber))
        return;
    const wxString unitId = wxString::Format("%u", static_cast<uint32_t>(facts.campaignUnitId));
    const wxString adNumber = facts.campaignNumber + "-" + unitId;
    CReadPrefs& prefs = *CReadPrefs::Instance();
    std::vector<wxString> recipients, deliveryIds, contacts;
    if (!toSalesRep)
    {
        // Addresses that could not be read are not "no addresses": the user
        // has seen why, and the mail dialog does not open without them.
        if (CEProofInfoPane* pane = CEProofInfoPane::Get())
            if (!pane->GetProofAddressLists(ad, recipients, deliveryIds) ||
                !pane->GetProofEmailAddresses(facts.customerAccountId, recipients, contacts, allContacts))
                return;
    }
    else
    {
        prefs.SelectProdGroup(facts.prodGroupId);
        const CUsrUsersTbl* users = CUsrUsersTbl::Instance();
        recipients = SalesRepRecipients(prefs.GetSalesRepEmailFlag(), users->GetEmailAddress(facts.salesRepId),
                                        users->GetEmailAddress(facts.orderTakerId));
    }
    prefs.SelectProdGroup(facts.prodGroupId);
    const std::vector<wxString> valid = ValidRecipients(recipients);
    if ((allContacts || !toSalesRep) &&
        !CheckProofDocument(facts.campaignNumber, unitId, facts.customerName, !allContacts))
        return;
    if (wxString(prefs.GetWebserviceUrl()).Trim(true).Trim(false).empty())
    {
        ShowMessage(_("Webservice URL seems to be incorrect"), _("Webservice Error"), wxOK | wxICON_ERROR);
        return;
    }
    wxString toList, contactList;
    for (const wxString& address : valid)
        toList += address + ";";
    for (const wxString& address : contacts)
        contactList += address + ";";
    CEProofMailDlg dialog(this, wxDEFAULT_DIALOG_STYLE, 2);
    if (dialog.Run(adNumber, 0, toList, allContacts, toSalesRep, -1, facts.customerNumber, contactList, 0, 1) != 0)
        return;
    // The status step after a sent mail runs on a status dialog that is
    // never shown, so no status is chosen in it: it writes nothing and the
    // row keeps its status. A sent proof leaves the status to the user.
    CChangeStatusDlg status(this, _("Change Status"), wxEmptyString);
    status.Model().SetInternetAds({ad});
    (void)status.Model().ApplyInternetStatusChange();
    ApplyRowChanges(status.Model().RowChanges());
}

void CInternetAdView::OnOutsource()
{
    COutsourcingDlg dialog(this);
    const std::vector<int> selected = GetSelectedItems();
    if (selected.empty())
        return;
    const int a = selected.front();
    COutsourceAd ad;
    ad.campaignUnitId = static_cast<uint32_t>(m_controller.GetCampaignUnitId(a));
    if (const CInternetAdSearch* row = m_controller.GetRow(a))
        ad.orderStatusId = row->m_nOrderStatusId;
    dialog.SetAd(ad);
    dialog.Run(wxString::Format("%ld", static_cast<long>(m_controller.GetProdGroupId(a))),
               wxString::Format("%ld", static_cast<long>(m_controller.GetCampaignId(a))),
               m_controller.GetCampaignNumber(a), m_controller.GetCustomerName(a), "0", a, true);
    // The row shows the order status another workstation stored meanwhile.
    if (const std::optional<int32_t> stored = dialog.StoredBooking())
    {
        CAdRowChange change;
        change.campaignUnitId = static_cast<int32_t>(ad.campaignUnitId);
        change.orderStatusId = *stored;
        ApplyRowChanges({change});
    }
}

void CInternetAdView::OnImportJobJacket()
{
    CImportJobJacket dialog(this);
    const std::vector<int> selected = GetSelectedItems();
    if (selected.empty())
        return;
    const int a = selected.front();
    CJobJacketAd ad;
    ad.campaignUnitId = static_cast<uint32_t>(m_controller.GetCampaignUnitId(a));
    dialog.SetAd(ad);
    dialog.Run(wxString::Format("%ld", static_cast<long>(m_controller.GetProdGroupId(a))),
               wxString::Format("%ld", static_cast<long>(m_controller.GetCampaignId(a))),
               m_controller.GetCampaignNumber(a), m_controller.GetCustomerName(a), "0", a, true);
    ApplyRowChanges(dialog.RowChanges());
}
