#include "src/printlist/AdCommandChecks.h"

#include "Common/Base/Prompt.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/WriteResult.h"
#include "Common/RefData/CAoProdMethodTbl.h"
#include "Common/Session/CUser.h"
#include "Common/Session/LoginState.h"
#include "src/actions/OrderLockCheck.h"
#include "src/dblayer/ProcedureOperations.h"
#include "src/layoutapps/OpenDocLists.h"
#include "src/printlist/CPrintAdController.h"

#include <wx/intl.h>

#include "Common/Db/PrintAdFields.h"
#include "Common/Text/NumberText.h"

#include <algorithm>

namespace
{
// Column texts of a print row.
constexpr int kAdNumber = static_cast<int>(PrintAdField::AdNumber);
constexpr int kOrderNumber = static_cast<int>(PrintAdField::Order);
constexpr int kProdMethod = static_cast<int>(PrintAdField::ProdMethod);

const CUser* User()
{
    return CUser::Get();
}

/// A right, or the refusal under `caption`.
bool HasRightOrSay(bool granted, const char* message, const char* caption)
{
    if (!granted)
        ShowMessage(wxGetTranslation(message), wxGetTranslation(caption), wxOK | wxICON_INFORMATION);
    return granted;
}

KvDialogMode ModeOf(const KvPrintSelection& selection)
{
    if (selection.rows.empty() || !selection.noneOutsideGroups || !selection.noneOutsideGroups())
        return KvDialogMode::None;
    return selection.rows.size() == 1 ? KvDialogMode::OneRow : KvDialogMode::Selection;
}
}  // namespace

KvPrintSelection ControllerSelection(const std::vector<int>& rows)
{
    KvPrintSelection selection;
    selection.rows = rows;
    selection.text = [](int row, int field) {
        const CPrintAdController* controller = CPrintAdController::Instance();
        return controller ? controller->GetColumnText(row, field) : wxString();
    };
    selection.noneOutsideGroups = [rows] {
        const CPrintAdController* controller = CPrintAdController::Instance();
        return std::none_of(rows.begin(), rows.end(), [controller](int row) {
            return !controller || !controller->IsInside(row) || controller->GetRow(row).m_bOutsideUserGroups;
        });
    };
    selection.oneProdGroup = [rows] {
        const CPrintAdController* controller = CPrintAdController::Instance();
        return !controller || std::all_of(rows.begin(), rows.end(), [&](int row) {
                   return controller->GetProdGroupId(row) == controller->GetProdGroupId(rows.front());
               });
    };
    return selection;
}

bool OrderLockCheckRows(const KvPrintSelection& selection)
{
    // Each locked order is asked about: the user may know one open order
    // and not another.
    for (int row : selection.rows)
        if (!OrderLockCheck(selection.Text(row, kOrderNumber)))
            return false;
    return true;
}

KvDialogMode CheckModifyStatus(const KvPrintSelection& selection)
{
    const CUser* user = User();
    if (!HasRightOrSay(user && user->CanModifyStatus(), "User doesn't have sufficient Privileges to Modify Status",
                       "Privilege Error"))
        return KvDialogMode::None;
    if (!OrderLockCheckRows(selection))
        return KvDialogMode::None;
    return ModeOf(selection);
}

KvDialogMode CheckModifyAssignedTo(const KvPrintSelection& selection)
{
    if (!selection.oneProdGroup || !selection.oneProdGroup())
        return KvDialogMode::None;
    const CUser* user = User();
    if (!HasRightOrSay(user && user->CanModifyAd(), "User doesn't have sufficient Privileges to Modify AssignedTo",
                       "Modify AssignedTo Error"))
        return KvDialogMode::None;
    const int row = selection.First();
    if (row < 0)
        return KvDialogMode::None;
    int application = -1;
    if (IsAdOpenInLayoutApp(selection.Text(row, kAdNumber), application))
    {
        ShowMessage(_("Ad document is already opened in ") +
                        (application == 1 ? _("Adobe InDesign. ") : _("QuarkXPress. ")) + _("Ad can't be assigned"),
                    _("File Error"), wxOK | wxCENTRE);
        return KvDialogMode::None;
    }
    if (!OrderLockCheckRows(selection))
        return KvDialogMode::None;
    return ModeOf(selection);
}

bool CheckComplexityRight()
{
    const CUser* user = User();
    return HasRightOrSay(user && user->CanModifyAd(), "User doesn't have sufficient Privileges to Assign Complexity",
                         "Assign Complexity Error");
}

KvDialogMode CheckAssignComplexity(const KvPrintSelection& selection)
{
    return OrderLockCheckRows(selection) ? ModeOf(selection) : KvDialogMode::None;
}

bool CheckEproofRight()
{
    const CUser* user = User();
    return HasRightOrSay(user && user->CanApproveAd(), "User doesn't have sufficient Privileges to Approve Ad",
                         "Privilege Error");
}

int CheckEmailAsEproof(const KvPrintSelection& selection)
{
    if (ModeOf(selection) != KvDialogMode::OneRow)
        return -1;
    const int row = selection.First();
    return OrderLockCheck(selection.Text(row, kOrderNumber)) ? row : -1;
}

int CheckRestartAd(const KvPrintSelection& selection, const std::function<bool(int row)>& contentExists)
{
    if (selection.rows.size() != 1)
        return -1;
    const int row = selection.First();
    if (!contentExists || !contentExists(row))
        return -1;
    const CUser* user = User();
    if (!HasRightOrSay(user && user->CanRestartAd(), "User doesn't have sufficient Privileges to Restart Ad",
                       "Restart Ad"))
        return -1;
    if (!OrderLockCheck(selection.Text(row, kOrderNumber)))
        return -1;
    if (!AskYesNo(_("Are you sure you want to delete all previous Ad Contents"), _("Restart Ad"),
                  wxYES_NO | wxICON_QUESTION))
        return -1;
    return row;
}

int CheckReminder(const KvPrintSelection& selection, bool send,
                  const std::function<void(int row, wxString& overrule, wxString& period)>& settings,
                  wxString& period)
{
    if (selection.rows.size() != 1)
        return -1;
    const int row = selection.First();
    wxString overrule;
    if (settings)
        settings(row, overrule, period);
    if (send && !OrderLockCheck(selection.Text(row, kOrderNumber)))
        return -1;
    return overrule == "0" ? row : -1;
}

bool EmailAsCameraReady(const KvPrintSelection& selection)
{
    if (!OrderLockCheckRows(selection))
        return false;
    if (ModeOf(selection) != KvDialogMode::OneRow)
        return false;
    const int row = selection.First();
    const int32_t methodId = CAoProdMethodTbl::Instance()->FindIdByName(selection.Text(row, kProdMethod));
    if (methodId != CameraReadyProdMethodId.load())
    {
        ShowMessage(_("CameraReady Production Method mismatch. "), _("Camera Ready Queue Error"),
                    wxOK | wxICON_INFORMATION);
        return false;
    }
    std::vector<wxString> ids;
    const wxString sql = "Select ID from AOADINFO where AdNumber=" + SqlQuote(selection.Text(row, kAdNumber)) +
                         " AND PRODMETHODID=" + SqlInt(methodId);
    int32_t adId = 0;
    if (!RunListQuery(sql, ids) || ids.empty() || !ParseDbInteger(ids.front(), adId))
        return false;
    CCameraReadyQueueEntry entry;
    entry.adId = adId;
    if (!TellWrite(QueueCameraReady(entry), CameraReadyQueueWords()))
        return false;
    ShowMessage(_("CameraReady Mail is Successfully queued."), _("Success"), wxOK | wxICON_INFORMATION);
    return true;
}
