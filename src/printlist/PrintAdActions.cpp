/*
 * Carries the production actions' requests to the print-ad list and does the follow-up work of a
 * resize, a gutter choice and a reminder command. CPrintActionHost passes requests on to the
 * controller, which holds the rows, and to its view, which may be absent. A search that ends
 * during a database call or an open dialog can refill the rows, so the pickup and resize code
 * keeps the ad number and looks the row up again after each wait. A resize runs from ApplyResize
 * into UpdateRowAfterResize, which records a comment, opens the status dialog or changes the
 * status, as the settings of the ad's production group say.
 */
#include "src/printlist/PrintAdActions.h"
#include "Common/Db/CDbSelect.h"
#include "src/lists/HistoryPage.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/ShownCopy.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/StoredProcedures.h"
#include "src/dblayer/HistoryEntries.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/NumberTexts.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/Text/CUtils.h"
#include "Common/Text/LengthUnits.h"
#include "Common/Text/NumberText.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/WriteResult.h"
#include "src/actions/ChangeStatusSeam.h"
#include "src/actions/OrderLockCheck.h"
#include "src/actions/ProdActionIds.h"
#include "src/actions/ResizeCalc.h"
#include "src/dblayer/ProcedureOperations.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/IPrintAdListView.h"

#include <algorithm>
#include <wx/intl.h>
#include <wx/utils.h>

namespace
{
// The id goes straight into SQL text. A row outside the list gives an empty string, because
// GetColumnText does.
wxString AdIdText(const CPrintAdController& rows, int32_t i)
{
    return rows.GetColumnText(i, static_cast<int32_t>(PrintAdField::AdId));
}

// Answers -1 when there is no status table; UpdateRowAfterResize leaves the row's status alone for
// any negative id.
int32_t StatusIdOf(const wxString& name)
{
    const CAoAdProdStatusTbl* statuses = CAoAdProdStatusTbl::Instance();
    return statuses ? statuses->GetIndexedId(name) : -1;
}

}  // namespace

// ---- The list as the actions see it ------------------------------------------

std::vector<int> CPrintActionHost::GetSelectedRows()
{
    // Selected items that the controller has no row for are dropped, so a caller can index rows
    // with what it gets. Without a view the answer is empty.
    std::vector<int> rows;
    if (IPrintAdListView* view = m_controller.GetView())
        for (int row : view->GetSelectedItems())
            if (m_controller.IsInside(row))
                rows.push_back(row);
    return rows;
}

bool CPrintActionHost::GetRow(int row, CPrintAdSearch& out)
{
    if (!m_controller.IsInside(row))
        return false;
    // The caller gets a copy, which does not follow later changes to the list; on false its own
    // object is left as it was.
    out = m_controller.GetRow(row);
    return true;
}

wxString CPrintActionHost::GetColumnText(int row, int field)
{
    return m_controller.GetColumnText(row, field);
}

void CPrintActionHost::CollectSelectedOrderNumbers(std::vector<wxString>& numbers)
{
    m_controller.CollectSelectedOrderNumbers(numbers);
}

void CPrintActionHost::CollectJointParents(std::vector<wxString>& numbers)
{
    m_controller.CollectJointParents(numbers);
}

void CPrintActionHost::SetAssignedTo(int row, int32_t userId, const wxString& cellText)
{
    // The row stores the user id while the cell shows the text the caller made up. The view finds
    // the column by its translated title, so the title here must be the one the list uses.
    m_controller.SetAssignedTo(row, userId);
    if (IPrintAdListView* view = m_controller.GetView())
        view->SetCellText(row, _("Assigned To"), cellText);
}

void CPrintActionHost::RefreshAdChanges(const wxString& pickupNumber, const std::vector<wxString>& adNumbers,
                                        bool preprint)
{
    // Preprints keep their text until the next refresh.
    if (preprint)
        return;
    IPrintAdListView* view = m_controller.GetView();
    // Each ad's row is found when its turn comes and again after its read:
    // a search ending while the service is waited for refills the rows.
    for (const wxString& adNumber : adNumbers)
    {
        int row = m_controller.FindRowByAdNumberAndKind(adNumber, false);
        if (row < 0)
            continue;
        // Stored before the query, so the new number stands in the row even when the flag cannot
        // be read.
        m_controller.SetPickupNumber(row, pickupNumber);
        wxString value;
        const bool read = RunScalarQuery("SELECT HASHADCHANGES as COL From KV_ADCHANGES where AOADINFOID = " +
                                             AdIdText(m_controller, row) + " AND ISDIGITALAD = 1",
                                         value);
        // The assignment inside the condition replaces the row number from before the query. An ad
        // that has left the list meanwhile is skipped, and the remaining ones are still handled.
        if ((row = m_controller.FindRowByAdNumberAndKind(adNumber, false)) < 0)
            continue;
        int32_t flag = 0;
        // The flag changes only when both the query and the reading of its number succeed;
        // otherwise the row keeps the flag it had.
        if (read && ReadAnswerIntOr(value, 0, flag, "HASHADCHANGES"))
            m_controller.SetAdChangesFlag(row, flag);
        if (view)
        {
            view->SetCellText(row, _("PickUp Number"), pickupNumber);
            view->RepaintRow(row);
        }
    }
    // The pages of the ad shown read the row again: its Order Info shows the
    // new pickup number, as the list does.
    if (view && view->GetSelectedCount() == 1)
    {
        // The pages are loaded again only for a single selected ad that is among the changed ones.
        // The preprint test is needed because the numbers here belong to ads that are not
        // preprints, and the rows were looked up by number and kind.
        const int shown = view->GetFirstSelected();
        if (m_controller.IsInside(shown) && !m_controller.IsPreprint(shown) &&
            std::find(adNumbers.begin(), adNumbers.end(), m_controller.GetAdNumber(shown)) != adNumbers.end())
            view->ShowOrderInfo(shown);
    }
}

void CPrintActionHost::ApplyResize(const ResizeDialogArgs& ad, const ResizeOutcome& size)
{
    // The ad's row now: a search that ended while the dialog was open, or
    // while it stored the size, has refilled the rows.
    const int row = m_controller.FindRowByAdNumberAndKind(ad.adNumber, ad.preprint);
    if (row < 0)
        return;
    m_controller.SetProdWidth(row, size.width);
    m_controller.SetProdDepth(row, size.depth);
    // The size cell is worked out from the row: a grid ad shows its columns.
    const ResizeContext context =
        ResizeContext::FromSettings(wxString::Format("%d", m_controller.GetRow(row).m_nAdTypeId));
    // An ad type without a width unit is sized in columns, so its count must be stored too:
    // GetSizeText can show m_dColumns itself instead of working it out from the width.
    if (!context.widthUnitType)
        m_controller.GetRow(row).m_dColumns = size.columns;
    if (IPrintAdListView* view = m_controller.GetView())
    {
        // Drawn before the follow-up below, which can wait on the database or open a dialog; the
        // user sees the new size meanwhile.
        view->RepaintRow(row);
        view->ShowOrderInfo(row);
    }
    // The old size comes from the dialog's arguments, since the row already holds the new one by
    // now.
    if (!size.storedElsewhere)
        m_controller.UpdateRowAfterResize(row, ad.width, ad.depth, size.width, size.depth);
}

void CPrintActionHost::RunResizeDialog(const ResizeDialogArgs& args)
{
    if (IPrintAdListView* view = m_controller.GetView())
        view->RunResizeDialog(args);
}

wxString CPrintActionHost::AskPickupNumber()
{
    IPrintAdListView* view = m_controller.GetView();
    return view ? view->AskPickupNumber() : wxString();
}

// The order of the tests decides the overlaps: dragging column 0 onto 1 fits both fixed-column
// tests and gives UndoAndRedraw, because the source is looked at first. Dragging 5 onto 1 gives
// Undo, and 5 onto 3 gives Move.
ColumnMoveAction DecideColumnMove(int from, int to)
{
    if (from == -1 || to == -1 || from == to)
        return ColumnMoveAction::Nothing;
    if (from == 0 || from == 1)
        return ColumnMoveAction::UndoAndRedraw;
    if (to == 0 || to == 1)
        return ColumnMoveAction::Undo;
    return ColumnMoveAction::Move;
}

// ---- Resize follow-up ---------------------------------------------------------

bool CPrintAdController::UpdateRowAfterResize(int32_t i, double oldWidth, double oldDepth, double newWidth,
                                               double newDepth)
{
    // A row that is not in the list counts as done, as there is nothing left to follow up.
    if (!IsInside(i))
        return true;
    // All that the later steps need from the row is taken here, before the first wait. Afterwards
    // i may stand for another ad or lie past the end.
    const wxString adId = AdIdText(*this, i);
    const wxString adNumber = GetAdNumber(i);
    const bool preprint = IsPreprint(i);
    const int32_t group = GetProdGroupId(i);
    const int32_t statusNow = GetStatusId(i);
    wxString value;
    int32_t flag = 0;
    // The chain fixes the order: query, number, then a fresh lookup of the row. If the query or
    // the number fails, i stays stale, so the status step further down looks it up once more
    // before using it. ISDIGITALAD is 0 for a preprint and 1 for other ads.
    if (RunScalarQuery("SELECT HASHADCHANGES as COL From KV_ADCHANGES where AOADINFOID = " + adId +
                           " AND ISDIGITALAD = " + (preprint ? "0" : "1"),
                       value) &&
        ReadAnswerIntOr(value, 0, flag, "HASHADCHANGES") &&
        // Found again after each wait: a search ending meanwhile refills the rows.
        (i = FindRowByAdNumberAndKind(adNumber, preprint)) >= 0)
    {
        SetAdChangesFlag(i, flag);
        if (m_view)
            m_view->RepaintRow(i);
    }
    CReadPrefs* prefs = CReadPrefs::Instance();
    // The ad's own production group must be selected before the three settings below are read, or
    // they would be those of whichever group was current.
    if (prefs)
        prefs->SelectProdGroup(group);
    // Without preferences both checks count as 0, which leads to the first branch: a history
    // comment and no change of status.
    const int32_t autoChange = prefs ? prefs->Int(CReadPrefs::PrefsIsAutoChangeStatusCheck) : 0;
    const int32_t resizeCheck = prefs ? prefs->Int(CReadPrefs::PrefsIsResizeAdCheck) : 0;
    const wxString statusName = prefs ? prefs->Text(CReadPrefs::PrefsResizeAdStatus) : wxString();
    // Sizes are written in whole twips, 1440 to the inch, so an ad of 2 by 3 inches reads "2880 x
    // 4320 twips".
    const wxString comment = wxString::Format("Old size: %0.0f x %0.0f twips     New Size: %0.0f x %0.0f twips",
                                              oldWidth, oldDepth, newWidth, newDepth);
    // With the resize check off, the same status id goes in as old and new, so the entry records
    // the size and nothing else.
    if (resizeCheck == 0)
    {
        const wxString current = wxString::Format("%d", statusNow);
        return AddResizeHistory(adId, current, current, comment);
    }
    // With the check on but automatic change off, the dialog is handed the configured status name
    // and this method writes nothing itself.
    if (autoChange == 0)
    {
        ChangeStatusRequest request;
        request.title = _("Change Status");
        request.statusName = statusName;
        request.action = "Resize Ad";
        ShowChangeStatusDialog(request);
        return true;
    }
    const int32_t statusId = StatusIdOf(statusName);
    // Starts below zero so that the test after the write can tell whether a history entry came
    // back; without one, neither the row nor the history page is touched.
    int32_t historyId = -1;
    if (!TellHistoryWrite(ChangeAdStatusSettled(historyId, adId + ",", statusId, comment,
                                                ProdActionIdOrNone("Resize Ad"), preprint ? 1 : 0, 0),
                          _("Unable to Update Status in Database"), _("the resize was recorded")))
        return false;
    if (historyId >= 0)
    {
        // No status of that name went as "no change": the row keeps its own.
        if (statusId >= 0 && (i = FindRowByAdNumberAndKind(adNumber, preprint)) >= 0)
        {
            // Done only after the write has gone through and on the row just looked up, so the
            // list does not show a status the database did not take.
            SetStatusId(i, statusId);
            if (m_view)
                m_view->SetCellText(i, _("Status"), ProdStatusName(statusId));
        }
        if (ShownHistoryPage())
            HistoryPage()->AppendLatestHistory(static_cast<unsigned long>(historyId), preprint, adId);
    }
    return true;
}

bool CPrintAdController::AddResizeHistory(const wxString& adId, const wxString& oldStatusId,
                                          const wxString& newStatusId, const wxString& comment)
{
    // Both ids are parsed before anything is written, so an unreadable one records nothing. Only
    // the new id goes to the database; the old one serves the local history row. A true result
    // says that the ids could be read, not that the entry was stored, since TellHistoryWrite deals
    // with the outcome of the write.
    int32_t oldId = 0;
    int32_t newId = 0;
    if (!ReadAnswerInt(oldStatusId, oldId, "the ad's status") || !ReadAnswerInt(newStatusId, newId, "the new status"))
        return false;
    int32_t historyId = -1;
    if (TellHistoryWrite(ChangeAdStatusSettled(historyId, adId + ",", newId, comment,
                                               ProdActionIdOrNone("Resize Ad"), 0, 0),
                         _("Unable to Update Comments in Database"), _("the resize was recorded")))
        AddLocalHistoryRow(HistoryLoginText(), "Resize Ad", comment, oldId, newId);
    return true;
}

void CPrintAdController::AddGutterSizeHistory(const wxString& gutterName, const wxString& gutterTwips,
                                              const wxString& adId)
{
    // A size the service gave that is no number is not recorded as some other.
    double twips = 0;
    if (!ReadAnswerDecimal(gutterTwips, twips, "the gutter size"))
        return;
    const CReadPrefs* prefs = CReadPrefs::Instance();
    const wxString unit = prefs ? prefs->GetDepthUnits() : wxString("Inches");
    // Converted and rounded to four decimals: 360 twips are 0.25 inches.
    double value = RoundToDecimals(ConvertTwipsToUnit(static_cast<float>(twips), unit.ToStdString()), 4);
    wxString text;
    // Millimetres are rounded to the PrefsRoundMM setting, so 6.35 becomes 6 when it is 0. Other
    // units are cut at the DecimalPos setting instead of rounded.
    if (unit == "Millimeters")
        DoubleToString8(text, RoundToDecimals(value, prefs ? prefs->Int(CReadPrefs::PrefsRoundMM) : 0));
    else
        text = TruncateToDecimalPos(DoubleToString4(text, value), prefs ? prefs->Int(CReadPrefs::DecimalPos) : 0);
    const wxString comment = _("Name :") + gutterName + " ," + _("Gutter Size:") + text + " " + unit;
    // The write below passes -1 where the resize passes a status id, because choosing a gutter
    // leaves the ad's status as it is.
    int32_t historyId = -1;
    // A lost answer is settled by the ad's history: one that may still land
    // is not told as a failure (choosing the gutter again would record it twice).
    if (TellHistoryWrite(ChangeAdStatusSettled(historyId, adId + ",", -1, comment,
                                               ProdActionIdOrNone("Gutter Size Used"), 0, 0),
                         _("Unable to Update Comments in Database"), _("the gutter size was recorded")))
        AddLocalHistoryRow(HistoryLoginText(), "Gutter Size Used", comment);
}

// ---- Reminders -------------------------------------------------------------------

void CPrintAdController::RunReminderCommand(bool send, bool lockCheck)
{
    // A reminder command works on exactly one selected ad and needs the view, which supplies that
    // ad's reminder settings.
    const std::vector<int32_t> rows = SelectedRows();
    if (rows.size() != 1 || !m_view)
        return;
    const int32_t i = rows.front();
    wxString overrule, period;
    m_view->GetReminderSettings(i, overrule, period);
    // Comes before anything is queued or changed, so a refused lock check ends the command without
    // a trace in the reminder queue.
    if (lockCheck && !OrderLockCheck(GetColumnText(i, static_cast<int32_t>(PrintAdField::Order))))
        return;
    // Only an overrule of exactly "0" lets the command go on; an empty text stops it as well.
    if (overrule != "0")
        return;
    if (send)
        SendReminder(period);
    else
        ToggleReminder();
}

void CPrintAdController::SendReminder(const wxString&)
{
    // The selection is read anew instead of taking a row from RunReminderCommand, so one that has
    // meanwhile become empty or multiple stops here.
    std::vector<wxString> numbers;
    CollectSelectedAdNumbers(numbers);
    if (numbers.size() != 1)
        return;
    const WriteResult queued = UpdateReminderQueue(numbers.front());
    WriteWords words;
    words.caption = _("Reminder Service Error");
    words.whether = _("the reminder was queued");
    words.lookIn = _("the reminder queue");
    if (!TellWrite(queued, words))
        return;
    // Reached only when TellWrite lets the write pass. The number is then the queue's own answer:
    // 1 for queued, -2 for an ad whose reminder is disabled; another number brings no message.
    if (queued.FirstNumber() == 1)
        ShowMessage(_("Manually Send Reminder is successfully queued."), _("Success"), wxOK | wxCENTRE);
    else if (queued.FirstNumber() == -2)
        ShowMessage(_("Reminder is disabled for this Ad.\nyou can not send Reminder Manually."),
                    _("Reminder Service Error"), wxOK | wxCENTRE);
}

void CPrintAdController::ToggleReminder()
{
    std::vector<wxString> numbers;
    CollectSelectedAdNumbers(numbers);
    if (numbers.size() != 1)
        return;
    // Escaped once here for both the read and the update, as each puts the number between quotes.
    const wxString number = SqlEscape(numbers.front());
    const wxString read = FillSqlTemplate("SELECT REMINDEROVERRULE FROM KV_REMINDERQUEUE WHERE AOADINFOID = (SELECT ID "
                                          "FROM AOADINFO WHERE ADNUMBER=  '^1')",
                                          {number});
    wxString value;
    // The result of the read is not tested here: a value that is neither "0" nor "1", an empty one
    // included, ends the method in the loop without a question.
    RunScalarQuery(read, value);
    wxString newValue;
    // The question shows the setting as it was read: one another
    // workstation changed while it was open is not turned back, and the
    // question is asked again from what is stored.
    std::vector<wxString> stored;
    // Declared outside the loop because the write after it builds on the copy that passed the
    // check.
    CShownCopy shown;
    // Each turn asks about the value last read. If "0" was read and another workstation stores "1"
    // while the box is open, the check reports a change and the next turn offers to enable the
    // reminder instead of disabling it.
    for (;;)
    {
        // The stored value is an overrule: "1" means the reminder is off, so that question offers
        // to enable it and would write "0".
        wxString question;
        if (value == "1")
        {
            question = _("Reminder is disabled for for this Ad.\nAre you sure you want to enable it?");
            newValue = "0";
        }
        else if (value == "0")
        {
            question = _("Reminder is enabled for this Ad.\nAre you sure you want to disable it?");
            newValue = "1";
        }
        else
            return;
        if (!AskYesNo(question, _("Reminder Service Error"), wxYES_NO))
            return;
        shown.what = _("the reminder setting of this Ad");
        shown.where = _("the question that follows");
        shown.shown = {value};
        shown.read = FirstColumnReader(read);
        const ShownCheck check = CheckShownCopy(shown, &stored);
        if (WriteGoesOn(check))
            break;
        // Only a changed setting leads to another question; any other result that does not let the
        // write go on ends the command with nothing written.
        if (check != ShownCheck::Changed)
            return;
        // With nothing stored any more the value becomes empty, and the next turn ends the loop.
        value = stored.empty() ? wxString() : stored.front();
    }
    // A lost answer is settled by the setting read back, never by a second
    // send, which could turn back one another workstation set in between;
    // landing late, after another workstation's, it changes nothing.
    CShownCopy settled = shown;
    settled.wanted = {newValue};
    // The loop is left for the write only with value "0" or "1", so it can stand unquoted in the
    // condition.
    settled.guard = "REMINDEROVERRULE = " + value;
    const GuardedWrite guarded =
        RunGuardedWrite(FillSqlTemplate("UPDATE KV_REMINDERQUEUE SET REMINDEROVERRULE=^2  WHERE AOADINFOID = "
                                        "(SELECT ID FROM AOADINFO WHERE ADNUMBER=  '^1')",
                                        {number, newValue}),
                        settled);
    if (guarded.changedElsewhere)
        return;
    const WriteResult& set = guarded.result;
    WriteWords words;
    words.refused = _("The reminder setting of this Ad could not be changed.");
    words.caption = _("Reminder Service Error");
    words.whether = _("the reminder setting was changed");
    words.lookIn = _("the ad's reminder setting");
    TellWrite(set, words);
}

// ---- Collectors -------------------------------------------------------------------

void CPrintAdController::CollectJointParents(std::vector<wxString>& numbers) const
{
    // Counts a parent only while its joint rows are shown; collapsed ones are left out. The
    // numbers are appended and the vector is not cleared first.
    for (const auto& row : m_rows)
        if (row->m_nJointRowsShown > 0)
            numbers.push_back(row->m_strAdNumber);
}

void CPrintAdController::CollectSelectedOrderNumbers(std::vector<wxString>& numbers) const
{
    // Adds one number per selected row, so two selected ads of the same order give that order
    // twice.
    for (int32_t i : SelectedRows())
        numbers.push_back(GetRow(i).m_strOrderNumber);
}

void CPrintAdController::CollectSelectedAdNumbers(std::vector<wxString>& numbers) const
{
    // Appends as well: the reminder commands pass an empty vector and then test for exactly one
    // number.
    for (int32_t i : SelectedRows())
        numbers.push_back(GetRow(i).m_strAdNumber);
}
