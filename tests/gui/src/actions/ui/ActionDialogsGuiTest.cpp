// The ad workflow dialogs in the real program against the local test
// service: Assign Priority and Change Production Method from the Actions
// menu on searched demo ads, the booking-order lock on one of them, and the
// lock, bleed and gutter dialogs through the entries Start Ad will use.
#include "Common/Base/CommandIds.h"
#include "Common/Prefs/CReadPrefs.h"
#include "src/actions/AdLockStatus.h"
#include "src/actions/ui/CAdLockStatusDlg.h"
#include "src/actions/ui/CAssignPriorityDlg.h"
#include "src/actions/ui/CBleedInfoDlg.h"
#include "src/actions/ui/CChangeProdMethodDlg.h"
#include "src/actions/ui/CGutterSizeDlg.h"
#include "src/actions/ui/CProdComplexityDlg.h"
#include "src/actions/ui/CResizeAdDlg.h"
#include "src/Dialogs/CCommentDetailDlg.h"
#include "src/dblayer/AdLocks.h"
#include "src/dblayer/HistoryEntries.h"
#include "Common/Prefs/PrefsState.h"
#include "src/printlist/PrintListRules.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/search/SearchRun.h"
#include "src/search/SearchState.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "src/shell/ui/CFrame.h"
#include "tests/gui/src/actions/ui/ActionProgramFixture.h"
#include "tests/support/GuiProgramFixture.h"
#include "tests/support/GuiDialogs.h"
#include "tests/support/GuiScreenshot.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/uiaction.h>

#include <memory>

namespace
{
class ActionDialogsGuiTest : public ActionProgramGuiTest
{
protected:
    static wxTextCtrl* Box(wxWindow* dialog, int id) { return dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id)); }

    /// The text the print list shows in the column with this header; empty
    /// when the column is not shown.
    static wxString Cell(int row, const wxString& header)
    {
        CPrintAdView* view = CPrintAdView::Instance();
        const int col = view ? view->FindColumnByHeader(header) : -1;
        return col < 0 ? wxString() : view->GetCellValue(row, col);
    }

    /// Whether a static text below `window` shows exactly `text`.
    static bool ShowsText(wxWindow* window, const wxString& text)
    {
        for (wxWindow* child : window->GetChildren())
        {
            auto* label = dynamic_cast<wxStaticText*>(child);
            if ((label && label->GetLabelText() == text) || ShowsText(child, text))
                return true;
        }
        return false;
    }

};
}  // namespace

TEST_P(ActionDialogsGuiTest, PriorityAndProductionMethodFromTheActionsMenu)
{
    const std::string dialect = GetParam();
    const int row = SearchAndSelect("0000011000-01");
    ASSERT_GE(row, 0);
    CPrintAdController& rows = *CPrintAdController::Instance();

    bool shown = false;
    WhenShown<CAssignPriorityDlg> priority([&](CAssignPriorityDlg& d) {
        CAssignPriorityDlg* dialog = &d;
        shown = true;
        EXPECT_EQ(dialog->GetTitle(), "Assign Priority");
        EXPECT_EQ(dialog->GetAdLabel()->GetLabel(), "0000011000-01");
        EXPECT_EQ(dialog->GetChoice()->GetCount(), 11u);
        EXPECT_FALSE(dialog->GetOkButton()->IsEnabled());
        Choose(dialog->GetChoice(), "3");
        EXPECT_TRUE(dialog->GetOkButton()->IsEnabled());
        // The box takes 255 characters at most.
        dialog->GetComment()->SetValue(wxString(300, 'x'));
        EXPECT_EQ(dialog->GetComment()->GetValue().length(), 255u);
        EXPECT_EQ(dialog->GetCounter()->GetLabel(), "255/255");
        dialog->GetComment()->SetValue(wxString::FromUTF8("Rush \xE2\x82\xAC"));
        EXPECT_EQ(dialog->GetCounter()->GetLabel(), "6/255");
        SaveScreenshot(dialog, "assign_priority_dialog_" + dialect);
        Press(dialog, wxID_OK);
    });
    Command(KV_ID_ASSIGN_PRIORITY);
    ASSERT_TRUE(shown);
    EXPECT_EQ(rows.GetPriority(row), 3);
    EXPECT_EQ(One("SELECT PRIORITY FROM KV_DIGITALADINFO WHERE ADINFOID = 1500"), "3");
    EXPECT_EQ(Cell(row, "Priority"), "3");

    shown = false;
    WhenShown<CChangeProdMethodDlg> method([&](CChangeProdMethodDlg& d) {
        CChangeProdMethodDlg* dialog = &d;
        shown = true;
        EXPECT_EQ(dialog->GetTitle(), "Change Production Method");
        EXPECT_EQ(dialog->GetChoice()->GetStringSelection(), "In House");
        Choose(dialog->GetChoice(), "In House");
        EXPECT_FALSE(dialog->GetOkButton()->IsEnabled());
        Choose(dialog->GetChoice(), "Outsourced");
        EXPECT_TRUE(dialog->GetOkButton()->IsEnabled());
        SaveScreenshot(dialog, "change_prod_method_dialog_" + dialect);
        Press(dialog, wxID_OK);
    });
    Command(KV_ID_CHANGE_PRODUCTION_METHOD);
    ASSERT_TRUE(shown);
    EXPECT_EQ(rows.GetProdMethodId(row), 2);
    EXPECT_EQ(One("SELECT PRODMETHODID FROM AOADINFO WHERE ID = 1500"), "2");
    EXPECT_EQ(Cell(row, "Prod Method"), "Outsourced");
    for (const auto& prompt : m_prompt->Shown())
        ADD_FAILURE() << prompt.caption << ": " << prompt.message;
}

TEST_P(ActionDialogsGuiTest, TextsFromTheDataKeepTheirAmpersandsAndAStrayPriorityPicksNothing)
{
    CAdLockStatusDetailDlg lock(m_frame);
    WhenShown<CAdLockStatusDetailDlg> checkLock([&](CAdLockStatusDetailDlg&) {
        EXPECT_TRUE(ShowsText(&lock, "Smith & Sons Ltd"));
        EXPECT_TRUE(ShowsText(&lock, "Checked out & kept"));
        Press(&lock, wxID_CANCEL);
    });
    lock.ShowLockInfo("Smith & Sons Ltd", "555-0101", *AdLockOf("12", "2026-12-13 08:00:00", "Checked out & kept"),
                      AdReference());

    CCommentDetailDlg comment(m_frame);
    CHistoryRow row;
    row.workStation = "PROD&1";
    row.action = "Proof & Output";
    WhenShown<CCommentDetailDlg> checkComment([&](CCommentDetailDlg&) {
        EXPECT_TRUE(ShowsText(&comment, "PROD&1"));
        EXPECT_TRUE(ShowsText(&comment, "Proof & Output"));
        comment.EndModal(wxID_CANCEL);
    });
    comment.ShowComments(row, AdReference(), CShownCopy());

    // A stored priority the list has no item for: nothing preselected.
    for (int32_t stored : {12, -2})
    {
        CAssignPriorityDlg dialog(m_frame);
        WhenShown<CAssignPriorityDlg> checkPriority([&](CAssignPriorityDlg&) {
            EXPECT_EQ(dialog.GetChoice()->GetSelection(), wxNOT_FOUND) << stored;
            EXPECT_FALSE(dialog.GetOkButton()->IsEnabled());
            Press(&dialog, wxID_CANCEL);
        });
        int32_t priority = stored;
        wxString text;
        EXPECT_FALSE(dialog.Run(priority, "0000011000-01", text));
        EXPECT_EQ(priority, stored);
    }
    for (const auto& prompt : m_prompt->Shown())
        ADD_FAILURE() << prompt.caption << ": " << prompt.message;
}

TEST_P(ActionDialogsGuiTest, ALockedOrderIsRefusedOrAskedAbout)
{
    ASSERT_GE(SearchAndSelect("A1002"), 0);
    // No dialog may open while the order is refused.
    const auto opened = [](CChangeProdMethodDlg& dialog) {
        ADD_FAILURE() << "the dialog opened";
        dialog.EndModal(wxID_CANCEL);
    };
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppIsSuppressAdLock, "0");
    {
        WhenShown<CChangeProdMethodDlg> guard(opened);
        Command(KV_ID_CHANGE_PRODUCTION_METHOD);
    }
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "Ad is Locked. You can't do selected operation.");

    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppIsSuppressAdLock, "1");
    m_prompt->Clear();
    m_prompt->Answer(wxNO);
    {
        WhenShown<CChangeProdMethodDlg> guard(opened);
        Command(KV_ID_CHANGE_PRODUCTION_METHOD);
    }
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_NE(m_prompt->Shown()[0].message.Find("(John Q Doe)"), wxNOT_FOUND);
    EXPECT_EQ(One("SELECT PRODMETHODID FROM AOADINFO WHERE ID = 1002"), "2");
}

TEST_P(ActionDialogsGuiTest, LockBleedAndGutterDialogs)
{
    const std::string dialect = GetParam();
    // A user's lock: the notice, then the details with Force Checkin (the
    // administrator has right 9); Cancel stops.
    bool detailsShown = false;
    WhenShown<CAdLockStatusDlg> notice([&](CAdLockStatusDlg& dialog) {
        EXPECT_EQ(dialog.GetTitle(), "Ad is locked");
        SaveScreenshot(&dialog, "ad_lock_status_dialog_" + dialect);
        Press(&dialog, wxID_OK);
    });
    WhenShown<CAdLockStatusDetailDlg> details([&](CAdLockStatusDetailDlg& detail) {
        detailsShown = true;
        EXPECT_TRUE(detail.GetForceCheckinButton()->IsEnabled());
        EXPECT_FALSE(detail.GetAbortPreflightButton()->IsEnabled());
        SaveScreenshot(&detail, "ad_lock_details_dialog_" + dialect);
        Press(&detail, wxID_CANCEL);
    });
    CAdLock taken;
    EXPECT_FALSE(ShowAdLockDialogs(m_frame, "John Q Doe", "555-0101",
                                   *AdLockOf("2", "2026-12-13 08:00:00", "Ad is Opened"), AdReference(), taken));
    EXPECT_TRUE(detailsShown);

    // A preflight lock offers only Abort Preflight. The dialog goes with its
    // block: a later case's hook must not find it among the windows.
    {
        CAdLockStatusDetailDlg preflight(m_frame);
        WhenShown<CAdLockStatusDetailDlg> checkPreflight([&](CAdLockStatusDetailDlg& shown) {
            EXPECT_EQ(&shown, &preflight);
            EXPECT_FALSE(shown.GetForceCheckinButton()->IsEnabled());
            EXPECT_TRUE(shown.GetAbortPreflightButton()->IsEnabled());
            Press(&shown, wxID_CANCEL);
        });
        EXPECT_FALSE(preflight.ShowLockInfo("Mary", "", *AdLockOf("3", "", "Preflight"), AdReference()));
    }

    // A command's lock: Force Checkin only once it is abandoned (two days
    // old); before, the notice says what it is and from when it can be forced.
    const wxString now = ReadServerTime().Left(19);
    ASSERT_FALSE(now.empty());
    for (const wxString& time : {now, wxString("2026-12-13 08:00:00")})
    {
        const CAdLock command = *AdLockOf("2", time, "Restart Ad");
        WhenShown<CAdLockStatusDlg> commandNotice([&](CAdLockStatusDlg& dialog) {
            EXPECT_TRUE(ShowsText(&dialog, AdLockNoticeText(command))) << time;
            EXPECT_NE(AdLockNoticeText(command).Find(AdLockAbandonedFrom(command)), wxNOT_FOUND) << time;
            Press(&dialog, wxID_OK);
        });
        WhenShown<CAdLockStatusDetailDlg> commandDetails([&](CAdLockStatusDetailDlg& detail) {
            EXPECT_EQ(detail.GetForceCheckinButton()->IsEnabled(), time != now) << time;
            EXPECT_FALSE(detail.GetAbortPreflightButton()->IsEnabled());
            Press(&detail, wxID_CANCEL);
        });
        EXPECT_FALSE(ShowAdLockDialogs(m_frame, "John Q Doe", "555-0101", command, AdReference(), taken));
    }

    // Ad A1000's page type, in the user's unit.
    const wxString unit = CReadPrefs::Instance()->GetDepthUnits();
    CBleedInfoDlg bleed(m_frame);
    WhenShown<CBleedInfoDlg> checkBleed([&](CBleedInfoDlg&) {
        EXPECT_EQ(bleed.GetUnitLabel(0)->GetLabel(), unit);
        EXPECT_FALSE(bleed.GetBox(0)->IsEditable());
        EXPECT_NE(bleed.GetBox(0)->GetValue(), "0.000");  // bleed-ad top of page type 1
        SaveScreenshot(&bleed, "bleed_info_dialog_" + dialect);
        Press(&bleed, CBleedInfoDlg::ID_OK_BUTTON);
    });
    bleed.ShowForAd("1000", false);
    EXPECT_EQ(bleed.GetReturnCode(), wxID_OK);
    // Enter and Escape end it as its OK does. Should a key not end it, the
    // fallback does, with another code, so that the test fails, not hangs.
    for (const int key : {WXK_RETURN, WXK_ESCAPE})
    {
        WhenShown<CBleedInfoDlg> pressKey([key](CBleedInfoDlg& dialog) {
            dialog.Raise();
            SettleEvents();
            wxUIActionSimulator().Char(key);
        });
        wxTimer fallback;
        fallback.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (bleed.IsModal())
                bleed.EndModal(wxID_ABORT);
        });
        fallback.StartOnce(5000);
        bleed.ShowForAd("1000", false);
        EXPECT_EQ(bleed.GetReturnCode(), wxID_OK) << (key == WXK_RETURN ? "Enter" : "Escape");
    }

    // The gutter sizes; a double-click chooses a row.
    CGutterSizeDlg gutter(m_frame);
    wxListCtrl* list = gutter.GetList();
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemText(0), "Narrow");
    EXPECT_EQ(list->GetItemText(1, 1), gutter.GetModel().SizeText(1));
    WhenShown<CGutterSizeDlg> pickWide([&](CGutterSizeDlg&) {
        list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        SaveScreenshot(&gutter, "gutter_size_dialog_" + dialect);
        wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, CGutterSizeDlg::ID_LIST);
        activated.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(activated);
    });
    int id = 0;
    wxString size;
    wxString name;
    EXPECT_EQ(gutter.Run(id, size, name), wxID_OK);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(size, "288.00000000");
    EXPECT_EQ(name, "Wide");
    for (const auto& prompt : m_prompt->Shown())
        ADD_FAILURE() << prompt.caption << ": " << prompt.message;
}

TEST_P(ActionDialogsGuiTest, ResizeAdThroughTheWindow)
{
    const std::string dialect = GetParam();
    CReadPrefs::Instance()->SetText(CReadPrefs::DepthUnits, "Inches");
    CReadPrefs::Instance()->SetText(CReadPrefs::DecimalPos, "2");
    const int row = SearchAndSelect("A1000");
    ASSERT_GE(row, 0);
    bool shown = false;
    WhenShown<CResizeAdDlg> resize([&](CResizeAdDlg& dialog) {
        shown = true;
        EXPECT_EQ(dialog.GetTitle(), "Resize Ad");
        // A free width ad of 4860 x 4320 twips.
        EXPECT_EQ(Box(&dialog, CResizeAdDlg::ID_WIDTH)->GetValue(), "3.38");
        EXPECT_EQ(Box(&dialog, CResizeAdDlg::ID_DEPTH)->GetValue(), "3.00");
        EXPECT_EQ(Box(&dialog, CResizeAdDlg::ID_COLUMNS)->GetValue(), "1");
        EXPECT_FALSE(Box(&dialog, CResizeAdDlg::ID_COLUMNS)->IsEnabled());
        wxWindow* ok = dialog.FindWindow(wxID_OK);
        EXPECT_FALSE(ok->IsEnabled());
        // The edit handling removes what it must and comes to rest.
        Box(&dialog, CResizeAdDlg::ID_DEPTH)->SetValue("3e+");
        EXPECT_EQ(Box(&dialog, CResizeAdDlg::ID_DEPTH)->GetValue(), "3");
        EXPECT_FALSE(ok->IsEnabled());
        Box(&dialog, CResizeAdDlg::ID_WIDTH)->SetValue("4");
        EXPECT_TRUE(ok->IsEnabled());
        SaveScreenshot(&dialog, "resize_ad_dialog_" + dialect);
        Press(&dialog, wxID_OK);
    });
    Command(KV_ID_RESIZE_AD);
    ASSERT_TRUE(shown);
    EXPECT_EQ(One("SELECT CAST(PRODADWIDTH AS INTEGER) FROM AOADCONTENT WHERE ADINFOID = 1000"), "5760");
    EXPECT_EQ(CPrintAdController::Instance()->GetRow(row).m_dProducedWidth, 5760);
    for (const auto& prompt : m_prompt->Shown())
        ADD_FAILURE() << prompt.caption << ": " << prompt.message;
}

TEST_P(ActionDialogsGuiTest, ComplexityRemindersAndPickupFromTheMenus)
{
    const std::string dialect = GetParam();
    const int row = SearchAndSelect("A1000");
    ASSERT_GE(row, 0);
    bool shown = false;
    WhenShown<CProdComplexityDlg> complexity([&](CProdComplexityDlg& dialog) {
        shown = true;
        auto* choice = dynamic_cast<wxChoice*>(dialog.FindWindow(CProdComplexityDlg::ID_COMPLEXITY));
        EXPECT_EQ(choice->GetStringSelection(), "Medium");
        EXPECT_FALSE(dialog.FindWindow(wxID_OK)->IsEnabled());
        Choose(choice, "Complex");
        EXPECT_TRUE(dialog.FindWindow(wxID_OK)->IsEnabled());
        SaveScreenshot(&dialog, "complexity_dialog_" + dialect);
        Press(&dialog, wxID_OK);
    });
    ListCommand(kMenuAssignComplexity);
    ASSERT_TRUE(shown);
    EXPECT_EQ(One("SELECT COMPLEXITYID FROM KV_AOADPRODCOMPLEXITY WHERE ADINFOID = 1000"), "3");

    // The group lets reminders through; A1000's is on.
    for (CProdGroupPrefs& group : ProdGroupSettingsList)
        group.Set(CProdGroupPrefs::PrefsSorwickReminderOverrule, "0");
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsSorwickReminderOverrule, "0");  // the current group
    ListCommand(kMenuSendReminder);
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "Manually Send Reminder is successfully queued.");
    EXPECT_EQ(One("SELECT COUNT(*) FROM KV_SERVICEREMINDERS WHERE QUEUEID = (SELECT ID FROM KV_REMINDERQUEUE "
                  "WHERE AOADINFOID = 1000)"),
              "1");
    m_prompt->Clear();
    m_prompt->Answer(wxYES);
    ListCommand(kMenuDisableReminder);
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].caption, "Reminder Service Error");
    EXPECT_EQ(One("SELECT REMINDEROVERRULE FROM KV_REMINDERQUEUE WHERE AOADINFOID = 1000"), "1");
    m_prompt->Clear();

    // The pickup number names an ad that exists with its "-01" suffix.
    shown = false;
    WhenShown<wxTextEntryDialog> pickup([&](wxTextEntryDialog& dialog) {
        shown = true;
        EXPECT_EQ(dialog.GetTitle(), "Enter Pickup Number");
        dialog.SetValue("0000011000");
        SaveScreenshot(&dialog, "pickup_prompt_" + dialect);
        dialog.EndModal(wxID_OK);
    });
    Command(KV_ID_EDIT_PICKUP);
    ASSERT_TRUE(shown);
    EXPECT_EQ(One("SELECT PICKUPNUMBER FROM AOADINFO WHERE ID = 1000"), "0000011000");
    for (const auto& prompt : m_prompt->Shown())
        ADD_FAILURE() << prompt.caption << ": " << prompt.message;
}

TEST_P(ActionDialogsGuiTest, FixedColumnsStayWhereTheyAre)
{
    const int row = SearchAndSelect("A1000");
    ASSERT_GE(row, 0);
    CPrintAdView* view = CPrintAdView::Instance();
    ASSERT_GT(view->GetNumberCols(), 5);
    const wxString first = view->GetColLabelValue(0);
    const wxString fourth = view->GetColLabelValue(3);
    view->MoveColumn(0, 4);
    SettleEvents();
    EXPECT_EQ(view->GetColLabelValue(0), first);
    EXPECT_EQ(view->GetSelectedItems(), std::vector<int>{row});
    view->MoveColumn(3, 1);
    EXPECT_EQ(view->GetColLabelValue(3), fourth);
    view->MoveColumn(3, 5);
    SettleEvents();
    EXPECT_EQ(view->GetColLabelValue(5), fourth);
}

INSTANTIATE_TEST_SUITE_P(Dialects, ActionDialogsGuiTest, ::testing::Values("oracle", "sqlserver"));
