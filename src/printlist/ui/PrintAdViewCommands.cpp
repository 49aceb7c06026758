// The print list's own ad commands, as its popup menu runs them and as the
// command table hands them on from the main window.
#include "src/printlist/ui/CPrintAdView.h"

#include "Common/Base/CommandIds.h"
#include "Common/Base/Prompt.h"
#include "Common/Db/PrintAdFields.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "Common/Session/CUser.h"
#include "Common/Session/PrintRowNotices.h"
#include "src/actions/OrderLockCheck.h"
#include "src/actions/ui/CAddCommentDlg.h"
#include "src/actions/ui/CAssignPriorityDlg.h"
#include "src/actions/ui/CAssignedToDlg.h"
#include "src/actions/ui/CBleedInfoDlg.h"
#include "src/actions/ui/CChangeProdMethodDlg.h"
#include "src/actions/ui/CChangeStatusDlg.h"
#include "src/actions/ui/CProdComplexityDlg.h"
#include "src/actions/ui/CResizeAdDlg.h"
#include "src/Dialogs/CReverttoVersionDlg.h"
#include "src/importing/ui/CImportJobJacket.h"
#include "src/layoutapps/OpenDocLists.h"
#include "src/lists/AdCommands.h"
#include "src/lists/CommandNotAvailable.h"
#include "src/lists/HistoryPage.h"
#include "src/printlist/AdCommandChecks.h"
#include "src/printlist/AdFileCommands.h"
#include "Common/Prefs/ListColumnSets.h"
#include "Common/Prefs/PrefsState.h"
#include "src/components/ComponentStatusChange.h"
#include "src/printlist/ProofFiles.h"
#include "src/printlist/ResultsTable.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/ContextCommands.h"
#include "src/printlist/FinalOutputCheck.h"
#include "src/printlist/OutsourceRows.h"
#include "src/printlist/PrintAdActions.h"
#include "src/printlist/PrintListHost.h"
#include "src/printlist/PrintListRules.h"
#include "src/printlist/StatusSteps.h"
#include "src/printlist/VersionFolders.h"

#include <wx/textdlg.h>
#include <wx/toplevel.h>

namespace
{
ShowStatusDialog StatusDialogOver(CPrintAdView* view)
{
    return [view](const wxString& action, const wxString& status) {
        CChangeStatusDlg dialog(view, _("Change Status"), wxString());
        dialog.Model().SetPrintAds(view->SelectedAds());
        dialog.ShowForAction(status, action, false);
        view->ApplyRowChanges(dialog.Model().RowChanges());
    };
}
}  // namespace

void CPrintAdView::OnForwardToFrame(wxCommandEvent& event)
{
    // The ad commands run as the main menu runs them; the password is the
    // main window's own.
    const int id = event.GetId();
    if (id == kMenuEditPickup || id == kMenuResizeAd)
        CAdCommands::Instance().Run(kPrintAdPage, id == kMenuEditPickup ? KV_ID_EDIT_PICKUP : KV_ID_RESIZE_AD);
    else if (!ForwardToMainWindow(KV_ID_CHANGE_PASSWORD))
        OnNotAvailable(event);
}

bool CPrintAdView::ForwardToMainWindow(int command)
{
    wxWindow* frame = wxGetTopLevelParent(this);
    wxCommandEvent forwarded(wxEVT_MENU, command);
    forwarded.SetEventObject(this);
    return frame && frame != this && frame->GetEventHandler()->ProcessEvent(forwarded);
}

void CPrintAdView::OnOutsourcer(wxCommandEvent&)
{
    // Only for exactly one ad.
    if (GetSelectedItems().size() == 1)
        OutsourceAd();
}

void CPrintAdView::OutsourceAd()
{
    ::OutsourceAd(GetFirstSelected());
}

void CPrintAdView::OnRestartAd(wxCommandEvent&)
{
    RestartSelectedAd();
}

void CPrintAdView::RestartSelectedAd()
{
    int32_t row = -1;
    if (RunRestartAd(ControllerSelection(GetSelectedItems()), row))
        RefreshDetailPanes(row);
}

void CPrintAdView::OnLocateAd(wxCommandEvent&)
{
    LocateAd();
}

void CPrintAdView::LocateAd()
{
    ::LocateAd(GetFirstSelected());
}

bool CPrintAdView::ExportPdfSelected(const wxString& destination)
{
    return ::ExportPdfSelected(GetFirstSelected(), destination);
}

void CPrintAdView::OnCreateFinalOutput(wxCommandEvent&)
{
    CreateFinalOutput();
}

void CPrintAdView::OnAssignPriority(wxCommandEvent&)
{
    RunWithModifyRight(KvModifyCommand::AssignPriority, GetItemCount(), [this] { m_controller.AssignPriority(); });
}

void CPrintAdView::OnChangeProdMethod(wxCommandEvent&)
{
    RunWithModifyRight(KvModifyCommand::ChangeProdMethod, GetItemCount(), [this] { m_controller.ChangeProdMethod(); });
}

void CPrintAdView::OnAddComment(wxCommandEvent&)
{
    AddComment();
}

void CPrintAdView::OnViewAdSchedules(wxCommandEvent&)
{
    if (GetSelectedItems().size() == 1)
        ForwardToMainWindow(KV_ID_SHOW_SCHEDULE);
}

void CPrintAdView::OnImportJobJacket(wxCommandEvent&)
{
    ImportJobJacket();
}

void CPrintAdView::ImportJobJacket()
{
    const std::vector<int> selected = GetSelectedItems();
    if (selected.size() != 1)
        return;
    const CJobJacketAd ad = PrintJobJacketAd(selected.front());
    CImportJobJacket dialog(this);
    dialog.SetAd(ad);
    dialog.Run(ad.groupId, ad.adId, ad.adNumber, ad.customerName, ad.preprintText, ad.row, false);
    ApplyRowChanges(dialog.RowChanges());
}

bool CPrintAdView::RunAssignPriorityDlg(int32_t& priority, const wxString& adNumber, wxString& comment)
{
    CAssignPriorityDlg dialog(this);
    return dialog.Run(priority, adNumber, comment);
}

bool CPrintAdView::RunChangeProdMethodDlg(wxString& methodName, const wxString& adNumber, wxString& comment)
{
    CChangeProdMethodDlg dialog(this);
    return dialog.Run(methodName, adNumber, comment);
}

void CPrintAdView::OnNotAvailable(wxCommandEvent& event)
{
    wxString label;
    if (wxMenuItem* item = m_adMenu->FindItem(event.GetId()))
        label = item->GetItemLabelText();
    else if (wxMenuItem* columnItem = m_columnMenu->FindItem(event.GetId()))
        label = columnItem->GetItemLabelText();
    ShowCommandNotAvailable(label.empty() ? _("This command") : label);
}

void CPrintAdView::RunResizeDialog(const ResizeDialogArgs& args)
{
    CResizeAdDlg dialog(nullptr);
    dialog.SetTarget(args.adId, [this, args](const ResizeOutcome& size) {
        if (m_actionHost)
            m_actionHost->ApplyResize(args, size);
    });
    dialog.ShowForAd(args.width, args.depth, args.adTypeId, args.columns, args.doubleTruck, args.gutter);
}

wxString CPrintAdView::AskPickupNumber()
{
    return wxGetTextFromUser(_("Enter Pickup Number"), _("Enter Pickup Number"), wxString(), nullptr, wxDefaultCoord,
                             wxDefaultCoord, true);
}

void CPrintAdView::ShowBleedInfo()
{
    const std::vector<int> selected = GetSelectedItems();
    if (selected.size() > 1 || Data().GetItemCount() == 0)
        return;
    const int row = selected.empty() ? -1 : selected.front();
    const bool preprint = AnySelectedIsPreprint();
    wxString key;
    if (row >= 0)
        key = m_controller.GetColumnText(row, m_controller.IsPreprint(row) ? PrintAdField::AdType : PrintAdField::AdId);
    CBleedInfoDlg dialog(this);
    dialog.ShowForAd(key, preprint);
}

void CPrintAdView::OnMarkResolved(wxCommandEvent&)
{
    CAdCommands::Instance().Run(kPrintAdPage, KV_ID_MARK_RESOLVED);
}

void CPrintAdView::OnBleedInfo(wxCommandEvent&)
{
    CAdCommands::Instance().Run(kPrintAdPage, KV_ID_BLEED_INFO);
}

void CPrintAdView::OnSendReminder(wxCommandEvent&)
{
    m_controller.RunReminderCommand(true);
}

void CPrintAdView::OnDisableReminder(wxCommandEvent&)
{
    m_controller.RunReminderCommand(false);
}

void CPrintAdView::OnAssignComplexity(wxCommandEvent&)
{
    AssignComplexity();
}

void CPrintAdView::AssignComplexity()
{
    if (HasModifyRightOrSay(KvModifyCommand::AssignComplexity) && OrderLocksAllow())
        ShowComplexityDialog();
}

void CPrintAdView::ShowComplexityDialog()
{
    std::vector<ComplexityRow> rows;
    for (int32_t row : Selection())
    {
        if (!m_controller.IsInside(row))
            continue;
        ComplexityRow r;
        r.row = row;
        r.id = m_controller.GetColumnText(row, PrintAdField::AdId);
        r.number = m_controller.GetColumnText(row, PrintAdField::AdNumber);
        r.complexity = m_controller.GetColumnText(row, PrintAdField::Complexity);
        r.preprint = m_controller.IsPreprint(row);
        rows.push_back(r);
    }
    const wxString current = rows.size() == 1 ? rows.front().complexity : wxString();
    CProdComplexityDlg dialog(this);
    dialog.SetPrintRows(std::move(rows), [this](const ComplexityRow& ad, const wxString& name) {
        // The ad's row now: a search that ended while the dialog was open
        // has refilled the rows.
        const int row = m_controller.FindRowByAdNumberAndKind(ad.number, ad.preprint);
        if (row < 0)
            return;
        m_controller.SetComplexityByName(row, name);
        SetCellText(row, _("Complexity"), name);
    });
    dialog.SetupForSelection(current, false);
}

void CPrintAdView::ShowRevertToVersion()
{
    const std::vector<int32_t> rows = Selection();
    const CRevertAd ad = rows.size() == 1 ? RevertAdForRow(rows.front()) : CRevertAd();
    CReverttoVersionDlg dialog(this);
    dialog.Run(static_cast<int>(rows.size()), ad);
}

void CPrintAdView::OnRevertToVersion(wxCommandEvent&)
{
    ShowRevertToVersion();
}

bool CPrintAdView::ChangeStatusOnOpen(int row)
{
    CAdRowChanges changes;
    const bool done = ::ChangeStatusOnOpen(m_controller.AdReferenceOf(row), StatusDialogOver(this), changes);
    ApplyRowChanges(changes);
    return done;
}

bool CPrintAdView::ChangeStatusOnRestart(int row)
{
    CAdRowChanges changes;
    const bool done = ::ChangeStatusOnRestart(m_controller.AdReferenceOf(row), StatusDialogOver(this), changes);
    ApplyRowChanges(changes);
    return done;
}

void CPrintAdView::AddComment()
{
    const std::vector<int> selected = GetSelectedItems();
    const wxString status =
        selected.size() == 1 ? m_controller.GetColumnText(selected.front(), PrintAdField::Status) : wxString();
    CAddCommentDlg dialog(this);
    dialog.SetPrintAds(SelectedAds());
    dialog.ShowForSelectedAd(status);
}

wxString CPrintAdView::AssignedToCellOf(int row) const
{
    // The cell as shown: one a command wrote reads as the row would.
    const int col = FindColumnByHeader(_("Assigned To"));
    if (col >= 0 && row >= 0 && row < Data().GetItemCount())
        return Data().GetCell(row, col).text;
    return m_controller.GetColumnText(row, PrintAdField::AssignedTo);
}

bool CPrintAdView::OrderLocksAllow()
{
    std::vector<wxString> orders;
    m_controller.CollectSelectedOrderNumbers(orders);
    return OrderLockCheck(orders);
}

void CPrintAdView::OnModifyAssignedTo(wxCommandEvent&)
{
    ModifyAssignedTo();
}

void CPrintAdView::ModifyAssignedTo()
{
    if (!HasModifyRightOrSay(KvModifyCommand::ModifyAssignedTo))
        return;
    const std::vector<int> selected = GetSelectedItems();
    if (selected.empty())
        return;
    const int first = selected.front();
    int application = -1;
    if (IsAdOpenInLayoutApp(m_controller.GetColumnText(first, PrintAdField::AdNumber), application))
    {
        ShowMessage(_("Ad document is already opened in ") +
                        (application == 0 ? _("QuarkXPress. ") : _("Adobe InDesign. ")) + _("Ad can't be assigned"),
                    _("File Error"), wxOK | wxCENTRE);
        return;
    }
    if (!OrderLocksAllow())
        return;
    CAssignedToDlg dialog(this, m_controller.GetColumnText(first, PrintAdField::ProdGroupId));
    dialog.SetPrintAds(SelectedAds());
    dialog.SetupForSelection(selected.size() == 1 ? AssignedToCellOf(first) : wxString(), false);
    ShowAssignment(dialog.RowChanges(), dialog.RerunSearchRequested(), selected);
}

void CPrintAdView::OnModifyStatus(wxCommandEvent&)
{
    ModifyStatus();
}

void CPrintAdView::ModifyStatus()
{
    // The order locks come first: a locked order says so even to a user
    // without the right.
    if (!OrderLocksAllow())
        return;
    const CUser* user = CUser::Get();
    if (!user || !user->CanModifyStatus())
    {
        ShowMessage(_("User doesn't have sufficient Privileges to Modify Status"), _("Privilege Error"),
                    wxOK | wxICON_INFORMATION);
        return;
    }
    const std::vector<int> selected = GetSelectedItems();
    CChangeStatusDlg dialog(this, _("Change Status"), wxString());
    dialog.Model().SetPrintAds(SelectedAds());
    dialog.ShowForAction(
        selected.size() == 1 ? m_controller.GetColumnText(selected.front(), PrintAdField::Status) : wxString(),
        "Change Status", false);
    ApplyRowChanges(dialog.Model().RowChanges());
}

bool CPrintAdView::CanCreateFinalOutput()
{
    return ::CanCreateFinalOutput(GetSelectedItems());
}

// ---- Results and proofs ----------------------------------------------------------

namespace
{
/// The results are the list columns of the shown column records.
int ShownColumnCount()
{
    return static_cast<int>(std::count_if(PrintColumnSet.begin(), PrintColumnSet.end(),
                                          [](const CListColumn& column) { return column.m_shown; }));
}
}  // namespace

bool CPrintAdView::BuildResultsHtml(wxString& text) const
{
    return ::BuildResultsHtml(Data(), ShownColumnCount(), text);
}

std::shared_ptr<const CPrintedResults> CPrintAdView::PrintedResults() const
{
    if (Data().GetItemCount() <= 0)
        return nullptr;
    return std::make_shared<const CPrintedResults>(Data(), ShownColumnCount());
}

bool CPrintAdView::BuildResultsCsv(wxString& text) const
{
    return ::BuildResultsCsv(Data(), ShownColumnCount(), text);
}

std::vector<wxString> CPrintAdView::CollectProofFiles(std::vector<wxString>* tooLarge) const
{
    const std::vector<int> selected = GetSelectedItems();
    return selected.empty() ? std::vector<wxString>() : ::CollectProofFiles(selected.front(), tooLarge);
}

bool CPrintAdView::RefreshSelectedAd(int row, bool /*several*/)
{
    if (!m_controller.IsInside(row))
        return true;
    std::vector<CPrintAdSearch> scratch;
    const bool read = m_controller.RefreshRow(row, scratch);
    FillRow(row, false);
    return read;
}

std::vector<AdReference> CPrintAdView::SelectedAds() const
{
    std::vector<AdReference> ads;
    for (int row : GetSelectedItems())
        if (m_controller.IsInside(row))
            ads.push_back(m_controller.AdReferenceOf(row));
    return ads;
}

void CPrintAdView::ShowAssignment(const CAdRowChanges& changes, bool rerunSearch, const std::vector<int>& selected)
{
    ApplyRowChanges(changes);
    if (rerunSearch)
        RerunKeepingPositions(selected);
}

void CPrintAdView::ApplyRowChanges(const CAdRowChanges& changes)
{
    for (const CAdRowChange& change : changes)
    {
        // By the ad, not by the row it had: a search that ended while the
        // operation's dialog was open has refilled the rows.
        const int row =
            change.adNumber.empty() ? -1 : m_controller.FindRowByAdNumberAndKind(change.adNumber, change.preprint);
        if (row < 0)
            continue;
        // A status id below 0 went as "no change": the row keeps its own.
        if (change.statusId && *change.statusId >= 0)
        {
            m_controller.SetStatusId(row, *change.statusId);
            SetCellText(row, _("Status"), StatusCellText(change));
        }
        if (change.assignedUserId)
        {
            m_controller.SetAssignedTo(row, *change.assignedUserId);
            SetCellText(row, _("Assigned To"), AssignedUserText(*change.assignedUserId));
        }
        if (change.complexityId)
        {
            m_controller.SetComplexityByName(row, change.complexityName);
            SetCellText(row, _("Complexity"), change.complexityName);
        }
        if (change.restarted)
        {
            m_controller.SetDocumentType(row, wxString());
            m_controller.SetAssignedTo(row, 0);
            SetCellText(row, _("Assigned To"), AssignedUserText(0));
            SetCellText(row, _("Prod Icon"), wxString());
        }
        if (change.lockedById)
        {
            m_controller.SetLockedBy(row, *change.lockedById);
            SetCellText(row, _("Locked By"),
                        *change.lockedById == 0 ? wxString() : m_controller.GetColumnText(row, PrintAdField::LockedBy));
        }
        if (change.adChangesCleared)
        {
            m_controller.SetAdChangesFlag(row, 0);
            // The cell is painted from the row: an ad without changes.
            FillRow(row, false);
        }
    }
}

void CPrintAdView::ApplyRowNotice(const CPrintRowNotice& notice)
{
    const int row =
        notice.adNumber.empty() ? -1 : m_controller.FindRowByAdNumberAndKind(notice.adNumber, notice.preprint);
    if (row < 0)
        return;
    CAdRowChange change;
    change.row = row;
    change.adNumber = notice.adNumber;
    change.preprint = notice.preprint;
    change.statusId = notice.statusId;
    change.statusName = notice.statusName;
    change.lockedById = notice.lockedById;
    ApplyRowChanges({change});
    if (notice.documentType)
    {
        m_controller.SetDocumentType(row, *notice.documentType);
        SetCellText(row, _("Prod Icon"), *notice.documentType);
    }
    if (!notice.latestHistoryId && !notice.historyEntry)
        return;
    // The History page shows this ad only while it alone is selected.
    const std::vector<int> selected = GetSelectedItems();
    const std::shared_ptr<IHistoryPage> history = ShownHistoryPage();
    if (!history || selected.size() != 1 || selected.front() != row)
        return;
    if (notice.latestHistoryId)
        history->AppendLatestHistory(*notice.latestHistoryId, notice.preprint, notice.recordId);
    if (const auto& entry = notice.historyEntry)
        history->InsertLatestHistoryRow(entry->time, entry->userName, entry->workStation, entry->action,
                                        entry->comments, wxString(), wxString());
}

bool CPrintAdView::ReactivateComponents(const std::vector<wxString>& ids, const std::vector<wxString>& fileStatuses,
                                        const std::vector<wxString>& productionGroupIds,
                                        const std::vector<wxString>& extensions)
{
    return ::ReactivateComponents(ids, fileStatuses, productionGroupIds, extensions);
}
