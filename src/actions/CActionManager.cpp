/*
 * Runs the production actions on the rows selected in the print-ad list and writes pickup numbers,
 * assignments and cleared change markers to the database. An action started by the user checks the
 * right first, then takes its rows from the list host and checks the order lock, and after that
 * opens a dialog or writes. The host is a plain pointer kept outside the manager: it has to be set
 * before an action can find a row, and it outlives a Reset(). Lost answers are settled by reading
 * the stored values back, and the list's rows change only after a write has landed.
 */
#include "src/actions/CActionManager.h"

#include "Common/Db/PrintAdFields.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/ShownCopy.h"
#include "Common/Db/SqlText.h"
#include "src/actions/IActionListHost.h"
#include "src/actions/ChangeStatusSeam.h"
#include "src/actions/OrderLockCheck.h"
#include "src/dblayer/ExistingAdNumbers.h"
#include "src/dblayer/NamedSelects.h"
#include "src/layoutapps/OpenDocLists.h"
#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CAoPageTypeTbl.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "Common/Session/CUser.h"
#include "Common/Text/LengthUnits.h"
#include "Common/Text/NumberText.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Db/WriteResult.h"

#include <memory>
#include <mutex>
#include <optional>
#include <wx/intl.h>

namespace
{
// Guards making, deleting and testing the manager, not its use: a pointer taken from Instance()
// must not be kept across Reset().
std::mutex g_managerLock;
std::unique_ptr<CActionManager> g_manager;
}  // namespace

CActionManager* CActionManager::Instance()
{
    std::lock_guard<std::mutex> guard(g_managerLock);
    // The constructor is private, so std::make_unique could not call it.
    if (!g_manager)
        g_manager.reset(new CActionManager());
    return g_manager.get();
}

void CActionManager::Reset()
{
    std::lock_guard<std::mutex> guard(g_managerLock);
    g_manager.reset();
}

bool CActionManager::Exists()
{
    std::lock_guard<std::mutex> guard(g_managerLock);
    return g_manager != nullptr;
}

// ---- Mark Resolved, Resize Ad, Edit Pickup Number, assign on start ----------


namespace
{
// Not owned and read without the lock above; it must be set to null before the host is destroyed.
IActionListHost* g_listHost = nullptr;
constexpr size_t kMaxPickupLength = 24;

/// The user has the right; otherwise the box says so and the action stops.
bool UserHasOrSay(bool (CUser::*right)() const, const wxString& message, const wxString& caption)
{
    const CUser* user = CUser::Get();
    // No current user counts as lacking the right, so the box appears then too.
    if (user && (user->*right)())
        return true;
    ShowMessage(message, caption, wxOK | wxICON_INFORMATION);
    return false;
}

/// The first selected row, copied; false when nothing is selected.
bool FirstSelectedRow(IActionListHost* host, int& row, CPrintAdSearch& data)
{
    if (!host)
        return false;
    const std::vector<int> rows = host->GetSelectedRows();
    // `row` is already set when GetRow fails, so callers may use `row` and `data` only after true.
    return !rows.empty() && host->GetRow(row = rows.front(), data);
}
}  // namespace

void CActionManager::SetListHost(IActionListHost* host)
{
    g_listHost = host;
}

IActionListHost* CActionManager::GetListHost()
{
    return g_listHost;
}

void CActionManager::RunAction(const wxString& name)
{
    if (name == "Mark Resolved")
        MarkResolved();
}

void CActionManager::MarkResolved()
{
    if (!UserHasOrSay(&CUser::CanModifyAd, _("User don't have sufficient Privileges to Mark Resolved"),
                      _("Mark Resolved Error")))
        return;
    int row = -1;
    CPrintAdSearch data(0);
    // The order number comes from the row just read, so the lock check has to stand second.
    if (!FirstSelectedRow(g_listHost, row, data) || !OrderLockCheck(data.m_strOrderNumber))
        return;
    ChangeStatusRequest request;
    request.title = _("Mark Resolved");
    request.action = "Mark Resolved";
    // If the table or the status id is not found, statusName stays empty and the dialog is still
    // shown.
    if (const CAoAdProdStatusTbl* statuses = CAoAdProdStatusTbl::Instance())
        if (const wxString* name = statuses->GetName(data.m_nStatusId))
            request.statusName = *name;
    ShowChangeStatusDialog(request);
}

void CActionManager::ResizeAd()
{
    if (!UserHasOrSay(&CUser::CanResizeAd, _("User doesn't have sufficient Privileges to Resize Ad"),
                      _("Privilege Error")))
        return;
    int row = -1;
    CPrintAdSearch data(0);
    if (!FirstSelectedRow(g_listHost, row, data))
        return;
    int application = -1;
    // On true, `application` tells which program holds the document; any value but
    // kInDesignApplication is reported as QuarkXPress.
    if (IsAdOpenInLayoutApp(data.m_strAdNumber, application))
    {
        ShowMessage(_("Ad document is already opened in ") +
                        (application == kInDesignApplication ? _("Adobe InDesign. ") : _("QuarkXPress. ")) + _("Ad can't be resized"),
                    _("File Error"));
        return;
    }
    // The dialog starts from the produced width and depth, so an ad without a known size stops
    // here.
    if (!ProducedSizeKnownOrSay(data, _("Resize Ad")) || !OrderLockCheck(data.m_strOrderNumber))
        return;
    // The shared preferences move to the ad's production group before the dialog opens, and this
    // method does not move them back.
    if (CReadPrefs* prefs = CReadPrefs::Instance())
        prefs->SelectProdGroup(data.m_nProdGroupId);
    ResizeDialogArgs args;
    args.row = row;
    args.adId = wxString::Format("%d", data.m_nAdId);
    args.adNumber = data.m_strAdNumber;
    args.preprint = data.m_bPreprint;
    args.width = data.m_dProducedWidth;
    args.depth = data.m_dProducedDepth;
    args.adTypeId = wxString::Format("%d", data.m_nAdTypeId);
    // The cast cuts fractions: 2.5 columns go in as 2.
    args.columns = static_cast<int>(data.m_dColumns);
    args.doubleTruck = data.m_bDoubleTruck;
    if (data.m_bDoubleTruck)
    {
        // A page type that could not be read is no gutter of 0: no dialog
        // opens on it (the failure box told why).
        const std::optional<int32_t> pageType = GetAdPageTypeId(args.adId);
        if (!pageType)
            return;
        const CAoPageTypeTbl* pages = CAoPageTypeTbl::Instance();
        const CPageTypeRow* page = pages ? pages->Find(*pageType) : nullptr;
        // A page type that was read but is not in the table leaves the gutter at its initial
        // value, and the dialog opens all the same.
        if (page)
            args.gutter = UnitCodeToTwips(static_cast<double>(page->doubleTruckGutter), page->unitCode);
    }
    g_listHost->RunResizeDialog(args);
}

WriteResult CActionManager::AssignToCurrentUser(int row)
{
    IActionListHost* host = g_listHost;
    if (!host)
        return WriteResult::Done();
    CReadPrefs* prefs = CReadPrefs::Instance();
    // The preference read next depends on the selected production group, so the row's group must
    // be selected first. If that fails, the assignment stops as never sent instead of following
    // another group's setting.
    if (prefs && !SelectAnswerGroup(prefs, host->GetColumnText(row, static_cast<int>(PrintAdField::ProdGroupId))))
        return WriteResult::NeverSent();
    if (!prefs || prefs->Int(CReadPrefs::PrefsIsAutoAssignedToCheck) == 0)
        return WriteResult::Done();
    CPrintAdSearch data(0);
    if (!host->GetRow(row, data))
        return WriteResult::Done();
    // Taken once, so that the update, the read-back and the list's cell all use the same user id.
    const int32_t user = LoggedInUserId;
    wxString sql, readBack;
    if (data.m_bPreprint)
    {
        // The update and the read-back share this condition, so a lost answer is settled from the
        // very record that was written. Preprints are found by id here, ads by number.
        const wxString where =
            " Where PREPRINTINFOID = '" + SqlEscape(host->GetColumnText(row, static_cast<int>(PrintAdField::AdId))) + "'";
        sql = "UPDATE KV_PREPRINTINFO SET AssignedTo = " + SqlInt(user) + where;
        readBack = "SELECT AssignedTo AS COL FROM KV_PREPRINTINFO" + where;
    }
    else
    {
        const wxString where =
            " Where AdNumber = '" + SqlEscape(host->GetColumnText(row, static_cast<int>(PrintAdField::AdNumber))) + "'";
        sql = "UPDATE AoAdInfo SET AssignedTo = " + SqlInt(user) + where;
        readBack = "SELECT AssignedTo AS COL FROM AoAdInfo" + where;
    }
    // A lost answer is settled by the ad's assignment: the user's own is the
    // start's (the ad's lock is his).
    const WriteResult written = RunWrite(WriteCall::Statement(sql), Settle::ReadEndState([readBack, user] {
        wxString assigned;
        if (!RunScalarQuery(readBack, assigned))
            return EndState::Unread;
        // Nobody assigned (NULL) is not the user.
        int32_t holder = 0;
        // With user 7, a stored 7 gives There, while 8 or an empty answer (holder stays 0) gives
        // NotThere. Text that cannot be read as a number proves nothing and gives Unread.
        if (!assigned.empty() && !ReadAnswerInt(assigned, holder, "the ad's assignment"))
            return EndState::Unread;
        return holder == user ? EndState::There : EndState::NotThere;
    }));
    // Until the write has landed the list keeps the old assignment; the caller gets the result to
    // tell the user.
    if (!written.IsLanded())
        return written;
    wxString cell;
    if (const CUsrUsersTbl* users = CUsrUsersTbl::Instance())
    {
        const wxString* login = users->GetName(user);
        // A user without a known login gets an empty text before the dash.
        cell = (login ? *login : wxString()) + " - " + users->GetFullName(user);
    }
    host->SetAssignedTo(row, user, cell);
    return written;
}

void CActionManager::EditPickupNumber()
{
    if (!UserHasOrSay(&CUser::HasRight9, _("User don't have sufficient Privileges to Edit Pickup Number"),
                      _("Edit Pickup Number Error")))
        return;
    IActionListHost* host = g_listHost;
    if (!host)
        return;
    std::vector<wxString> orders;
    host->CollectSelectedOrderNumbers(orders);
    // The check covers the orders of the whole selection and comes before the question, so a
    // failure ends the action with nothing asked or written.
    if (!OrderLockCheck(orders))
        return;
    // Parallel lists: index i is the same ad in all three, so they must be filled together. They
    // hold copies, because the list may change while the question is open.
    struct Kind
    {
        std::vector<int> rows;
        std::vector<wxString> ids, numbers;
    } ads, preprints;
    for (int row : host->GetSelectedRows())
    {
        CPrintAdSearch data(0);
        if (!host->GetRow(row, data))
            continue;
        Kind& kind = data.m_bPreprint ? preprints : ads;
        kind.rows.push_back(row);
        kind.ids.push_back(host->GetColumnText(row, static_cast<int>(PrintAdField::AdId)));
        kind.numbers.push_back(host->GetColumnText(row, static_cast<int>(PrintAdField::AdNumber)));
    }
    wxString answer, resolved;
    for (;;)
    {
        answer = host->AskPickupNumber();
        if (answer.empty())
            return;
        // The look-up works on a copy. What the user typed stays in `answer` and is what gets
        // stored; `resolved` serves for the comparison with the selected ads' own numbers.
        resolved = answer;
        uint8_t preprint = 0;
        // The length is tested first: 24 characters are looked up, 25 go straight to the retry
        // question without a query.
        if (answer.length() <= kMaxPickupLength && FetchExistingAdNumbers(resolved, preprint, kExistingAdsThenPreprints))
            break;
        if (!AskYesNo(_("Invalid Pickup Number, do you want to try again ?"), _("Invalid Pickup Number"),
                      wxYES_NO | wxICON_ERROR))
            return;
    }
    // One entry for each kind. The update and the read of an entry must name the same table and
    // column, since the values read back decide whether a lost update landed.
    const struct
    {
        Kind& kind;
        bool preprint;
        const char* update;
        const char* failure;
        const char* column;
        const char* read;
    } steps[] = {{ads, false, "Update AOADINFO set PickUpNumber ='^1' where ^2",
                  "Unable to Update Pickup Number in Database", "id", "SELECT PICKUPNUMBER AS COL FROM AOADINFO WHERE ^1"},
                 {preprints, true, "Update AOPREPRINTINFO set PickUpNumber ='^1' where ^2",
                  "Unable to Update Pickup Number in Database for Preprint Ad.", "ID",
                  "SELECT PICKUPNUMBER AS COL FROM AOPREPRINTINFO WHERE ^1"}};
    // The kinds are written separately: a failed update of the ads is told, and the preprints
    // still get theirs.
    for (const auto& step : steps)
    {
        // An ad never picks itself up; ids that are not numbers stay out of the SQL.
        std::vector<wxString> numbers;
        wxString ids;
        for (size_t i = 0; i < step.kind.rows.size(); ++i)
        {
            wxString id;
            if (step.kind.numbers[i] == resolved || !SqlCheckedInt(step.kind.ids[i], id))
                continue;
            // Example: ads 11 and 12 are numbered A1 and A2 and the pickup number is A2. Ad 12 is
            // left out, so `numbers` holds A1 and `ids` is "11".
            numbers.push_back(step.kind.numbers[i]);
            ids << (ids.empty() ? "" : ",") << id;
        }
        if (numbers.empty())
            continue;
        // By number: the question and the look-ups let a search refill the
        // rows.
        WriteWords words;
        words.refused = wxGetTranslation(step.failure);
        words.caption = _("Database Error");
        words.whether = _("the pickup number was changed");
        words.lookIn = _("the ads' pickup number");
        // Oracle takes at most 1000 ids in one IN.
        const wxString inList = SqlInList(step.column, ids, IsOracleDialect, " IN(");
        // A lost answer is settled by the numbers read back, never by a
        // second send: it would undo a number another workstation set in
        // between.
        CShownCopy set;
        // One expected value for each id sent: three ads and the answer A7 give A7 three times. As
        // the values are all equal, the order in which the rows are read back does not matter.
        set.wanted.assign(numbers.size(), answer);
        set.read = FirstColumnReader(FillSqlTemplate(step.read, {SqlInList(step.column, ids, IsOracleDialect)}));
        if (TellWrite(RunWrite(WriteCall::Statement(FillSqlTemplate(step.update, {SqlEscape(answer), inList})),
                               SettleByStoredCopy(set)),
                      words))
            host->RefreshAdChanges(answer, numbers, step.preprint);
    }
}

bool CActionManager::ClearAdChanges(const wxString& adIdText, bool preprint, const CShownCopy& shown,
                                    std::vector<wxString>* storedElsewhere)
{
    wxString adId;
    // An id that is not a number returns false before any SQL is built, and no box is shown.
    if (!SqlCheckedInt(adIdText, adId))
        return false;
    // A print ad and a preprint may share an id: each has its own markers,
    // as the lists read them.
    const wxString sql = FillSqlTemplate("Delete from KV_ADCHANGES where AOADINFOID = ^1 AND ISDIGITALAD = ^2",
                                         {adId, preprint ? "0" : "1"});
    // A failure leaves the markers shown.
    WriteWords words;
    words.whether = _("the booking changes were cleared");
    words.lookIn = _("the ad's booking changes");
    const GuardedWrite cleared = RunGuardedWrite(sql, shown);
    // Tested before TellWrite: markers kept by the guard are handed to the caller and no failure
    // box is shown for them.
    if (cleared.changedElsewhere)
    {
        if (storedElsewhere)
            *storedElsewhere = cleared.stored;
        return false;
    }
    return TellWrite(cleared.result, words);
}
