/*
 * Fills the shared command table with the print list's ad commands and answers the questions their
 * rules ask about selected rows. Each entry ties a command id to a set of pages, an action and,
 * for some, an enabling rule. The closures hold the view and read its selection when they run, so
 * one registration serves later selections. Actions that need a check take a snapshot of the
 * selection, let a check function accept or refuse it, and only then open a dialog or call the
 * view or controller. The view methods at the end mostly forward to free functions that work on a
 * row number, where -1 stands for no row.
 */
#include "src/printlist/ui/PrintAdCommands.h"

#include "Common/Base/CommandIds.h"
#include "Common/Base/Prompt.h"
#include "Common/Db/PrintAdFields.h"
#include "Common/Files/ShareHandOff.h"
#include "Common/Files/ShellUtils.h"
#include "src/actions/CActionManager.h"
#include "src/actions/StatusChanges.h"
#include "src/actions/ui/CAssignedToDlg.h"
#include "src/actions/ui/CChangeStatusDlg.h"
#include "src/lists/AdCommands.h"
#include "src/lists/ui/RefreshWork.h"
#include "src/printlist/AdCommandChecks.h"
#include "src/printlist/AdFileCommands.h"
#include "src/printlist/AdFileLookups.h"
#include "src/printlist/PrintListRules.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/PreflightFiles.h"
#include "src/printlist/ui/CPrintAdView.h"

#include <wx/dirdlg.h>
#include <wx/toplevel.h>

#include <algorithm>

namespace
{
// Page mask for commands offered on both the print ad page and the other ad page; the bits are
// combined with OR, so either page matches.
constexpr unsigned kNotInternet = kPrintAdPage | kOtherAdPage;

// A file that can't be shown gets its own message and the loop goes on, so one failure doesn't
// keep the remaining files closed. An empty list opens nothing and says nothing.
void OpenEach(const std::vector<wxString>& files)
{
    for (const wxString& file : files)
        // Reports and logs are only read: each viewer gets a copy of its own.
        if (wxString why; !ViewWithShell(file, &why))
            ShowMessage(why, _("Preflight Error"), wxOK | wxICON_INFORMATION);
}

/// The one selected row; -1 when none or several.
int SingleRow(const CPrintAdView& view)
{
    const std::vector<int> rows = view.GetSelectedItems();
    return rows.size() == 1 ? rows.front() : -1;
}

// Takes the front of the selection however many rows are selected, and -1 when there are none.
// Callers either test for a row >= 0 or hand the -1 on to a row question, which then has to cope
// with it.
int FirstRow(const CPrintAdView& view)
{
    const std::vector<int> rows = view.GetSelectedItems();
    return rows.empty() ? -1 : rows.front();
}

KvPrintSelection SelectionOf(const CPrintAdView& view)
{
    return ControllerSelection(view.GetSelectedItems());
}

wxWindow* DialogParent(CPrintAdView& view)
{
    return wxGetTopLevelParent(&view);
}

// An empty list returns before the progress object is made, so nothing is announced. The selected
// rows are copied out before the loop and don't depend on the view's selection while rows are
// being refreshed.
void RefreshSelected(CPrintAdView& view)
{
    if (view.GetItemCount() == 0)
        return;
    CRefreshWork work(_("Refreshing Selected Ad......"), DialogParent(view),
                      _("the selected ads show as they were before it"));
    const std::vector<int> rows = view.GetSelectedItems();
    // Stays true only if each row was read. The refresh call stands left of && on purpose: with
    // rows 3, 5 and 8 and a failure at 5, row 8 is still refreshed and the result stays false.
    // Swapping the operands would skip the rows after the first failure.
    bool read = true;
    for (int row : rows)
        read = view.RefreshSelectedAd(row, rows.size() > 1) && read;
    work.Tell(read);
}

// The right is checked before the selection, so a user without it never gets as far as the row
// check. A negative row from that check means there is nothing to send.
void EmailAsEproof(CPrintAdView& view, CPrintAdController& rows)
{
    if (!CheckEproofRight())
        return;
    const int row = CheckEmailAsEproof(SelectionOf(view));
    if (row >= 0)
        view.SendEproofMail(false, rows.IsPreprint(row), rows.GetAdNumber(row), row, false, false, 2);
}

// The selection is taken once, before the dialog, and the same rows go to ShowAssignment
// afterwards. The row changes and the wish to rerun the search are read from the dialog only after
// SetupForSelection has returned.
void ModifyAssignedTo(CPrintAdView& view)
{
    const KvPrintSelection selection = SelectionOf(view);
    const KvDialogMode mode = CheckModifyAssignedTo(selection);
    if (mode == KvDialogMode::None)
        return;
    const int first = selection.First();
    CAssignedToDlg dialog(DialogParent(view), selection.Text(first, static_cast<int>(PrintAdField::ProdGroupId)));
    dialog.SetPrintAds(view.SelectedAds());
    // Only a single row has one current value to start from; for several rows the dialog gets an
    // empty text instead of the first row's value.
    dialog.SetupForSelection(mode == KvDialogMode::OneRow ? view.AssignedToCellOf(first) : wxString(), false);
    view.ShowAssignment(dialog.RowChanges(), dialog.RerunSearchRequested(), selection.rows);
}

// Follows the same path as ModifyAssignedTo: check, dialog, then the row changes kept in the
// dialog's model are applied to the view. The current status is passed in for a single row only.
void ModifyStatus(CPrintAdView& view)
{
    const KvPrintSelection selection = SelectionOf(view);
    const KvDialogMode mode = CheckModifyStatus(selection);
    if (mode == KvDialogMode::None)
        return;
    CChangeStatusDlg dialog(DialogParent(view), _("Change Status"), wxString());
    dialog.Model().SetPrintAds(view.SelectedAds());
    dialog.ShowForAction(mode == KvDialogMode::OneRow
                             ? selection.Text(selection.First(), static_cast<int>(PrintAdField::Status))
                             : wxString(),
                         "Change Status", false);
    view.ApplyRowChanges(dialog.Model().RowChanges());
}

void AssignComplexity(CPrintAdView& view)
{
    // The right first on every page; then every row's order lock, and no
    // row outside the user's groups.
    if (CheckComplexityRight() && CheckAssignComplexity(SelectionOf(view)) != KvDialogMode::None)
        view.ShowComplexityDialog();
}

/// The row a reminder command acts on, with the group's period; -1: none.
int ReminderRow(const CPrintAdView& view, CPrintAdController& controller, bool send, wxString& period)
{
    // Run for what it does to the current group; its answer is not used.
    controller.IsStationActionAllowed();
    // The callback lets the check fetch the settings of the row it settles on, so this function
    // needn't pick the row first. `period` belongs to the caller and is filled on the way; `send`
    // tells sending a reminder from switching it.
    return CheckReminder(SelectionOf(view), send,
                         [&controller](int row, wxString& overrule, wxString& groupPeriod) {
                             controller.GetReminderSettings(row, overrule, groupPeriod);
                         },
                         period);
}

// Cancelling the folder dialog leaves everything as it was; the view gets a path only after OK.
void ExportPdf(CPrintAdView& view)
{
    wxDirDialog dialog(DialogParent(view), _("Select Directory for Exporting PDF"), wxString(),
                       wxDD_DEFAULT_STYLE | wxDD_NEW_DIR_BUTTON | wxRESIZE_BORDER);
    if (dialog.ShowModal() == wxID_OK)
        view.ExportPdfSelected(dialog.GetPath());
}
}  // namespace

// The stored closures keep a pointer to the view and a reference to its controller, so the entries
// must be removed before either is destroyed. The view's address is also the key under which both
// the commands and the selection rules are filed.
void AddPrintAdCommands(CPrintAdView& view)
{
    CPrintAdView* v = &view;
    // Closures that capture `&c` refer to the controller object itself, not to this local name, so
    // they remain usable after this function returns, for as long as the controller lives.
    CPrintAdController& c = view.Controller();
    CAdCommands& table = CAdCommands::Instance();
    // Leaving out the last argument stores an empty rule, and passing {} for `run` stores an entry
    // with a rule but no action. This helper captures locals by reference and must not itself be
    // stored.
    const auto add = [&](int id, unsigned pages, std::function<void()> run, std::function<bool()> enabled = {}) {
        table.Add(v, {id, pages, std::move(run), std::move(enabled)});
    };
    // Copied into the closures below and evaluated at each call, so a rule sees the row selected
    // at that moment, not the one at registration.
    const auto first = [v] { return FirstRow(*v); };

    add(KV_ID_REFRESH_SELECTED, kNotInternet, [v] { RefreshSelected(*v); });
    // "All Ads" runs it only with one row selected there (the page of its
    // kind is then in view): with none or several, the print list's own
    // selection is no ad the user picked on that page.
    add(KV_ID_EMAIL_AS_EPROOF, kPrintAdPage, [v, &c] { EmailAsEproof(*v, c); });
    add(KV_ID_EMAIL_AS_CAMERA_READY, kEveryAdPage, [v] { EmailAsCameraReady(SelectionOf(*v)); });
    add(KV_ID_MODIFY_ASSIGNED_TO, kNotInternet, [v] { ModifyAssignedTo(*v); });
    add(KV_ID_MODIFY_STATUS, kNotInternet, [v] { ModifyStatus(*v); });
    add(KV_ID_ASSIGN_COMPLEXITY, kNotInternet, [v] { AssignComplexity(*v); });
    add(KV_ID_OPEN_PREFLIGHT_FILE, kEveryAdPage, [first] { OpenEach(CollectPreflightFiles(first())); });
    add(KV_ID_OPEN_PREFLIGHT_LOG, kEveryAdPage, [first] {
        std::vector<wxString> logs;
        CollectPreflightLogs(first(), logs);
        OpenEach(logs);
    });
    // The rule only rules out preprints and is also true for an empty selection; ReminderRow makes
    // the real decision when the command runs. The period it fills in is passed straight to the
    // controller.
    add(KV_ID_SEND_REMINDER, kEveryAdPage,
        [v, &c] {
            wxString period;
            if (ReminderRow(*v, c, true, period) >= 0)
                c.SendReminder(period);
        },
        [v] { return !v->AnySelectedPreprint(); });
    add(KV_ID_DISABLE_REMINDER, kEveryAdPage,
        [v, &c] {
            wxString period;
            if (ReminderRow(*v, c, false, period) >= 0)
                c.ToggleReminder();
        },
        [v] { return !v->AnySelectedPreprint(); });
    // Has no action of its own: the entry carries just the rule for the first selected row.
    add(KV_ID_MENU_REMINDER, kEveryAdPage, {}, [v, first] { return v->IsReminderDue(first()); });
    // Both tests are needed: IsOutsideGroups answers false for a row that isn't in the list, so -1
    // would pass it and has to be stopped by the first one.
    add(KV_ID_START_AD, kPrintAdPage, [v, first] {
        const int row = first();
        if (row >= 0 && !v->IsOutsideGroups(row))
            v->StartAd();
    });
    add(KV_ID_LOCATE_AD, kNotInternet,
        [v, first] {
            if (first() >= 0)
                v->LocateAd();
        },
        [v, first] { return v->AdDocumentExists(first()); });
    add(KV_ID_RESTART_AD, kNotInternet, [v] { v->RestartSelectedAd(); },
        [v, first] { return v->AdContentExists(first()); });
    add(KV_ID_EXPORT_PDF, kEveryAdPage, [v] { ExportPdf(*v); }, [v, first] { return v->AdContentExists(first()); });
    // The manager is looked up only once it is known to exist; otherwise the command does nothing.
    add(KV_ID_EDIT_PICKUP, kEveryAdPage, [] {
        if (CActionManager::Exists())
            CActionManager::Instance()->EditPickupNumber();
    });
    add(KV_ID_RESIZE_AD, kEveryAdPage, [] { CActionManager::Instance()->ResizeAd(); },
        [&c, first] { return !c.IsPreprint(first()); });
    // Offered only while the first row's document isn't open and the row has changes to resolve.
    // CanMarkResolved is false for a row outside the list, which turns the command off there.
    add(KV_ID_MARK_RESOLVED, kEveryAdPage, [] { CActionManager::Instance()->RunAction(kActionMarkResolved); },
        [v, first] { return !v->IsDocumentOpen(first()) && v->CanMarkResolved(first()); });
    add(KV_ID_BLEED_INFO, kEveryAdPage, [v] { v->ShowBleedInfo(); }, [v] { return v->HasBleedInfo(); });
    add(KV_ID_MENU_VERSIONING, kEveryAdPage, {}, [v, first] { return v->HasVersionFolders(first()); });
    add(KV_ID_ASSIGN_PRIORITY, kPrintAdPage, [&c] { c.AssignPriority(); });
    add(KV_ID_CHANGE_PRODUCTION_METHOD, kNotInternet, [&c] { c.ChangeProdMethod(); });
    add(KV_ID_CREATE_FINAL_OUTPUT, kPrintAdPage, [&c] { c.CreateFinalOutput(); },
        [&c] { return c.IsStationActionAllowed(); });
    add(KV_ID_EMAIL_PROOF_TO_SALES_REP, kNotInternet, [v, first] {
        if (first() >= 0)
            v->EmailProofToSalesRep();
    });
    add(KV_ID_EMAIL_PROOF_TO_CUSTOMER, kNotInternet, [v, first] {
        if (first() >= 0)
            v->EmailProofToCustomer();
    });
    add(KV_ID_CAMERA_READY_EMAIL_TO_CUSTOMER, kEveryAdPage, [v, first] {
        if (first() >= 0)
            v->EmailCameraReady();
    });
    // Acts on exactly one ad: with two rows selected SingleRow gives -1 and nothing happens, where
    // a command using `first` would take the front row.
    add(KV_ID_OUTSOURCER, kNotInternet, [v] {
        if (SingleRow(*v) >= 0)
            v->OutsourceAd();
    });
    add(KV_ID_IMPORT_JOB_JACKET, kNotInternet, [v] {
        if (SingleRow(*v) >= 0)
            v->ImportJobJacket();
    });
    add(KV_ID_REVERT_TO_VERSION, kEveryAdPage, [v] {
        if (SingleRow(*v) >= 0)
            v->ShowRevertToVersion();
    });

    // These rules are closures too, so the answers are worked out from the live selection each
    // time they are asked, not stored here.
    KvAdSelectionRules rules;
    rules.selectedRows = [v] { return v->GetSelectedItems(); };
    rules.rowCount = [v] { return static_cast<int>(v->GetItemCount()); };
    rules.noSelectedRowOutsideGroups = [v] { return v->NoSelectedRowOutsideGroups(); };
    rules.firstRowOutsideGroups = [v, first] { return v->IsOutsideGroups(first()); };
    rules.firstRowIsPreprint = [&c, first] { return c.IsPreprint(first()); };
    rules.anySelectedPreprint = [v] { return v->AnySelectedPreprint(); };
    rules.firstRowDocumentOpen = [v, first] { return v->IsDocumentOpen(first()); };
    // Only the yes or no counts; the two texts are there because the call needs somewhere to write
    // them.
    rules.firstRowReminderSettings = [v, first] {
        wxString overrule, period;
        return v->GetReminderSettings(first(), overrule, period);
    };
    table.SetSelectionRules(v, kPrintAdPage, rules);
}

// ---- What the menus ask of the selection ------------------------------------------

bool CPrintAdView::AdContentExists(int row)
{
    // The :: reaches the free function; without it the name would resolve to this class's own
    // HasAdFiles.
    return ::HasAdFiles(row);
}

bool CPrintAdView::AdDocumentExists(int row)
{
    return ::IsAdDocumentPresent(row);
}

bool CPrintAdView::IsDocumentOpen(int row) const
{
    // The range test comes first, so the free function is never asked about a row such as -1 or
    // one past the end.
    return m_controller.IsInside(row) && HasAdChangeK(row);
}

bool CPrintAdView::CanMarkResolved(int row) const
{
    return m_controller.IsInside(row) && HasChangesToResolve(row);
}

bool CPrintAdView::IsReminderDue(int row) const
{
    return IsReminderPossible(row);
}

bool CPrintAdView::IsOutsideGroups(int row) const
{
    // False means either "within the user's groups" or "no such row", so a caller that needs a
    // real row must test for that separately.
    return m_controller.IsInside(row) && IsRowLockedOut(row);
}

bool CPrintAdView::AnySelectedPreprint()
{
    const std::vector<int> rows = GetSelectedItems();
    // An empty selection gives false, since there is no row to match.
    return std::any_of(rows.begin(), rows.end(), [this](int row) { return m_controller.IsPreprint(row); });
}

bool CPrintAdView::NoSelectedRowOutsideGroups()
{
    return CheckNoLockOut(Selection());
}

bool CPrintAdView::HasBleedInfo() const
{
    return IsBleedInfoAvailable(Selection());
}

// ---- Questions of the controller --------------------------------------------------

int32_t CPrintAdView::GetFirstSelected()
{
    const std::vector<int> selected = GetSelectedItems();
    return selected.empty() ? -1 : selected.front();
}

bool CPrintAdView::AnySelectedIsPreprint()
{
    return AnySelectedPreprint();
}

bool CPrintAdView::NoSelectedOutsideUserGroups()
{
    return NoSelectedRowOutsideGroups();
}

bool CPrintAdView::IsAdDocumentPresent(int32_t row)
{
    return ::IsAdDocumentPresent(row);
}

bool CPrintAdView::HasVersionFolders(int32_t row)
{
    return ::HasVersionFolders(row);
}

bool CPrintAdView::HasAdFiles(int32_t row)
{
    // Here the :: is essential: an unqualified call would find this method again and recurse
    // without end.
    return ::HasAdFiles(row);
}

bool CPrintAdView::FindAdDocument(int32_t row, int32_t& application)
{
    // `application` is passed by reference for the free function to fill, alongside its yes or no
    // answer.
    return ::FindAdDocument(row, application);
}

bool CPrintAdView::GetReminderSettings(int32_t row, wxString& overrule, wxString& period)
{
    return ::GetReminderSettings(row, overrule, period);
}

bool CPrintAdView::IsReminderCandidate(int32_t row)
{
    return IsReminderPossible(row);
}

bool CPrintAdView::HasAdChangeCode(int32_t row)
{
    // True for either kind of change, so it is wider than IsChangeIconActive: a row for which only
    // HasAdChangeK holds counts here but doesn't make the icon active.
    return HasChangesToResolve(row) || HasAdChangeK(row);
}

bool CPrintAdView::IsChangeIconActive(int32_t row)
{
    return HasChangesToResolve(row);
}

// The main menu asks the same walk over the selection as the popup menu.
bool CPrintAdView::IsStationActionAllowed() { return CanCreateFinalOutput(); }
// Runs the free function of the same name on the whole current selection; the :: keeps the method
// from calling itself.
bool CPrintAdView::CreateFinalOutput() { return ::CreateFinalOutput(Selection()); }
