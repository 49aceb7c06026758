// The shared dialogs opened as the panes that own them will open them: the
// ad-number lookup, the customer-notes editor, the order texts in both forms,
// the preview and Revert to Version. Each saves a screenshot.
#include "Common/Base/SessionState.h"
#include "Common/DialogCommon/ImageLoading.h"
#include "src/Dialogs/CAdNumLookupDlg.h"
#include "src/Dialogs/CNotesShowDlg.h"
#include "src/Dialogs/COrderInfoDlg.h"
#include "src/Dialogs/CPrevDlg.h"
#include "src/Dialogs/CReverttoVersionDlg.h"
#include "src/dialogmodels/DialogsState.h"
#include "src/lists/ui/CKvListCtrl.h"
#include "tests/support/GuiLogin.h"
#include "tests/support/GuiDialogFit.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/GuiListClicks.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/RevertVersions.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPrompt.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
CAdLookupRow Row(const char* number, const char* date, bool preprint, bool internet)
{
    CAdLookupRow row;
    row.number = number;
    row.date = date;
    row.customerName = "Quayside Florist";
    row.accountNumber = "Q-982";
    row.accountId = "160";
    row.salesRep = "John Q Doe";
    row.adId = preprint ? "3600" : internet ? "4600" : "1600";
    row.colour = internet ? "" : "Black";
    row.isPreprint = preprint;
    row.isInternet = internet;
    return row;
}

std::vector<CAdLookupRow> FloristRows()
{
    return {Row("0000000982-01-4608", "2026-12-15", false, true), Row("0000000983-01", "", true, false),
            Row("0000000982-01", "2026-12-14", false, false), Row("0000000982-01-4607", "2026-12-15", false, true)};
}

void Press(wxButton* button)
{
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

class DialogsGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LogToStderr();
        ResetSessionState();
    }
    void TearDown() override { ResetSessionState(); }
    ScopedTestPrompt m_prompt;
};
}  // namespace

TEST_F(DialogsGuiTest, TheLookupSearchesAtOnceSortsAndHandsBackTheChosenRows)
{
    CAdNumLookupDlg dialog(nullptr, true, true, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    std::vector<CAdLookupStatements> ran;
    dialog.SetStatementRunner([&ran](const CAdLookupStatements& s) {
        ran.push_back(s);
        return FloristRows();
    });
    std::vector<CAdNumLookupItem> items(1);
    items[0].adNumber = "982";
    items[0].accountId = "-1";
    CKvListCtrl* list = dialog.GetList();
    OnceShown act([&] {
        EXPECT_EQ(dialog.GetTitle(), "Ad Number Lookup");
        // 640 x 480 at least: wider where this toolkit's headers need it.
        EXPECT_GE(dialog.GetSize().x, 640);
        EXPECT_EQ(dialog.GetSize().y, 480);
        ASSERT_EQ(list->Data().GetItemCount(), 4);
        // By ad number: the three that read 982 in their order, then 983.
        EXPECT_EQ(list->Data().GetCell(0, 0).text, "0000000982-01-4608");
        EXPECT_EQ(list->Data().GetCell(1, 0).text, "0000000982-01");
        EXPECT_EQ(list->Data().GetCell(3, 0).text, "0000000983-01");
        EXPECT_EQ(list->Data().GetCell(3, 1).text, "Quayside Florist");
        EXPECT_EQ(list->Data().GetCell(3, 0).backColour, CKvColour(243, 241, 163));
        EXPECT_FALSE(list->Data().GetCell(1, 0).backColour.set);
        EXPECT_EQ(list->Data().GetCell(0, 0).backColour, CKvColour(237, 242, 247));
        SaveScreenshot(&dialog, "ad_number_lookup");
        // Ad numbers of internet units are the longest: shown whole.
        for (const wxString& cut : CutListTexts(*list, "Ad Number Lookup", 5, 12, false))
            ADD_FAILURE() << cut;

        // Start Date twice: undated first ascending, last descending.
        const int dateColumn = 3;
        wxGridEvent sort(list->GetId(), wxEVT_GRID_COL_SORT, list, -1, dateColumn);
        list->GetEventHandler()->ProcessEvent(sort);
        EXPECT_EQ(list->Data().GetColumn(dateColumn).arrow, KvSortArrow::Up);
        EXPECT_EQ(list->Data().GetCell(0, 0).text, "0000000983-01");
        list->GetEventHandler()->ProcessEvent(sort);
        EXPECT_EQ(list->Data().GetColumn(dateColumn).arrow, KvSortArrow::Down);
        EXPECT_EQ(list->Data().GetCell(3, 0).text, "0000000983-01");
        EXPECT_FALSE(LookupSortAscending);

        // By keyboard: Tab leaves the list for OK, Shift+Tab comes back, and
        // Enter on it with three rows selected hands back all three.
        for (int row : {0, 1, 2})  // descending by date: 4608, 4607, 982-01
            list->SelectItem(row, true);
        wxUIActionSimulator keys;
        keys.MouseMove(CellPoint(*list, 0, 0));
        list->SetFocus();
        SettleEvents();
        keys.Char(WXK_TAB);
        SettleEvents();
        EXPECT_EQ(wxWindow::FindFocus(), dialog.FindWindow(1002));
        keys.Char(WXK_TAB, wxMOD_SHIFT);
        SettleEvents();
        EXPECT_EQ(wxWindow::FindFocus(), list);
        keys.Char(WXK_RETURN);
    });
    EXPECT_EQ(dialog.Search(items), wxID_OK);
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_NE(ran[0].print.Find("982"), wxNOT_FOUND);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(items[0].isInternet);
    EXPECT_TRUE(items[1].isInternet);
    EXPECT_EQ(items[2].adNumber, "0000000982-01");
    EXPECT_EQ(items[2].recordId, "1600");
    EXPECT_EQ(items[2].accountId, "160");
    EXPECT_FALSE(items[2].isPreprint || items[2].isInternet);
}

TEST_F(DialogsGuiTest, ADoubleClickReturnsTheFirstSelectedRowAndAnEmptyNumberWaitsForTyping)
{
    CAdNumLookupDlg dialog(nullptr, true, true, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    dialog.SetStatementRunner([](const CAdLookupStatements&) { return FloristRows(); });
    std::vector<CAdNumLookupItem> items(1);
    CKvListCtrl* list = dialog.GetList();
    OnceShown act([&] {
        EXPECT_EQ(list->Data().GetItemCount(), 0);
        // A search typed into the dialog: by customer.
        dialog.GetFieldChoice()->SetSelection(1);
        dialog.GetSearchText()->SetValue("quayside");
        wxCommandEvent search(wxEVT_BUTTON, 1001);
        dialog.GetEventHandler()->ProcessEvent(search);
        ASSERT_EQ(list->Data().GetItemCount(), 4);
        list->SelectItem(1, true);
        list->SelectItem(3, true);
        wxGridEvent dclick(list->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, list, 3, 0);
        list->GetEventHandler()->ProcessEvent(dclick);
    });
    EXPECT_EQ(dialog.Search(items), wxID_OK);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].adNumber, "0000000982-01");
}

TEST_F(DialogsGuiTest, TheSingleRowLookupKeepsOneRowWhateverKeyIsHeld)
{
    CAdNumLookupDlg dialog(nullptr, true, false, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    dialog.SetStatementRunner([](const CAdLookupStatements&) { return FloristRows(); });
    std::vector<CAdNumLookupItem> items(1);
    items[0].adNumber = "982";
    items[0].accountId = "-1";
    CKvListCtrl* list = dialog.GetList();
    wxString chosen;
    OnceShown act([&] {
        ASSERT_EQ(list->Data().GetItemCount(), 4);
        ClickCellHolding(*list, 0, 0, 0);
        ClickCellHolding(*list, 2, 0, WXK_CONTROL);
        EXPECT_EQ(list->GetSelectedItems(), std::vector<int>{2});
        ClickCellHolding(*list, 0, 0, WXK_SHIFT);
        EXPECT_EQ(list->GetSelectedItems(), std::vector<int>{0});
        wxUIActionSimulator().Char(WXK_DOWN, wxMOD_SHIFT);
        SettleEvents();
        EXPECT_EQ(list->GetSelectedItems(), std::vector<int>{1});
        chosen = list->Data().GetCell(1, 0).text;
        wxUIActionSimulator().Char(WXK_RETURN);
    });
    EXPECT_EQ(dialog.Search(items), wxID_OK);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].adNumber, chosen);
}

TEST_F(DialogsGuiTest, TheNotesEditorSavesOneCategoryAndHandsItOver)
{
    CurrentCustomerAccountId.Set("160");
    CNotesShowDlg dialog(nullptr);
    std::vector<wxString> sent;
    dialog.SetWriter([&sent](const wxString& a, const wxString& n1, const wxString& n2, const wxString& n3,
                             const wxString& n4, const wxString& n5, const wxString& selector) {
        sent = {a, n1, n2, n3, n4, n5, selector};
        return true;
    });
    OnceShown act([&] {
        EXPECT_EQ(dialog.GetBox()->GetLabel(), "Image Bank");
        EXPECT_FALSE(dialog.GetSaveButton()->IsEnabled());
        dialog.GetText()->SetValue(wxString(3999, 'x'));
        EXPECT_TRUE(dialog.GetSaveButton()->IsEnabled());
        dialog.GetText()->AppendText("y");
        EXPECT_FALSE(dialog.GetSaveButton()->IsEnabled());
        dialog.GetText()->AppendText("z");  // beyond the box's limit: refused
        SettleEvents();
        EXPECT_EQ(dialog.GetText()->GetValue().length(), 4000u);
        dialog.GetText()->SetValue("Stock photos from the spring shoot");
        SaveScreenshot(&dialog, "customer_notes_editor");
        Press(dialog.GetSaveButton());
    });
    dialog.Run("Stock photos", "Image Bank");
    ASSERT_EQ(sent.size(), 7u);
    EXPECT_EQ(sent[0], "160");
    EXPECT_EQ(sent[5], "Stock photos from the spring shoot");
    EXPECT_EQ(sent[6], "5");
    EXPECT_EQ(LastSavedNotesCategory.Get(), "Image Bank");
    EXPECT_TRUE(dialog.IsSaved());
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_F(DialogsGuiTest, CancelAsksOnlyAboutChangedNotes)
{
    CNotesShowDlg dialog(nullptr);
    wxButton* cancel = dynamic_cast<wxButton*>(dialog.FindWindow(11003));
    ASSERT_NE(cancel, nullptr);
    OnceShown act([&] {
        dialog.GetText()->AppendText("!");
        Press(cancel);  // asked; the answer No keeps it open
        ASSERT_EQ(m_prompt->Shown().size(), 1u);
        EXPECT_EQ(m_prompt->Shown()[0].message, "Local changes may be Lost.Do you want to Continue?");
        EXPECT_EQ(m_prompt->Shown()[0].caption, "Confirm");
        EXPECT_TRUE(dialog.IsShown());
        dialog.GetText()->SetValue("Call first");
        Press(cancel);  // as it opened: closes without asking
    });
    dialog.Run("Call first", "Customer Notes");
    EXPECT_EQ(m_prompt->Shown().size(), 1u);
}

namespace
{
class Panel : public IOrderInfoPanel
{
public:
    void SetAdManusText(const wxString& t) override { shown = "manus:" + t; }
    void SetInvoiceText(const wxString& t) override { shown = "invoice:" + t; }
    void SetOrderNotesValue(const wxString& t) override { shown = "notes:" + t; }
    void SetProductionCommentsValue(const wxString& t) override { shown = "comments:" + t; }
    wxString shown;
};
}  // namespace

TEST_F(DialogsGuiTest, ProductionCommentsAreCutSavedAndShownInThePanel)
{
    Panel panel;
    COrderInfoDlg dialog(nullptr, "660", &panel);
    std::vector<wxString> writes;
    COrderTextWriters writers;
    writers.blob = [&writes](const wxString& ad, int kind, int type, const wxString& text, const Settle&) {
        writes.push_back(wxString::Format("%s %d %d %s", ad, kind, type, text));
        return true;
    };
    writers.orderNotes = [](const wxString&, const wxString&, const Settle&) { return false; };
    dialog.SetWriters(writers);
    wxButton* close = dynamic_cast<wxButton*>(dialog.FindWindow(10004));
    ASSERT_NE(close, nullptr);
    OnceShown act([&] {
        EXPECT_EQ(dialog.GetTitle(), "AdNumber : 0000000982-01");
        EXPECT_FALSE(dialog.IsFirstEditable());
        EXPECT_TRUE(dialog.IsSecondEditable());
        EXPECT_FALSE(dialog.GetSaveButton()->IsEnabled());
        dialog.GetSecondText()->SetValue(wxString(300, 'c'));
        SettleEvents();
        EXPECT_EQ(dialog.GetSecondText()->GetValue().length(), 253u);
        EXPECT_FALSE(dialog.GetSaveButton()->IsEnabled());
        dialog.GetSecondText()->SetValue("Use the spring logo");
        EXPECT_TRUE(dialog.GetSaveButton()->IsEnabled());
        SaveScreenshot(&dialog, "order_texts_two_sections");
        Press(dialog.GetSaveButton());
        EXPECT_FALSE(dialog.GetSaveButton()->IsEnabled());
        Press(close);  // saved: no question
    });
    dialog.SetupFields("0000000982-01", "Order Message:", "Flowers for spring", false, false,
                       "KV Production Comments:", "Logo top left");
    EXPECT_EQ(writes, std::vector<wxString>{"0000000982-01 0 1 Use the spring logo"});
    EXPECT_EQ(panel.shown, "comments:Use the spring logo");
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "Kestrovan Production Comments can't have more than 254 characters.");
}

TEST_F(DialogsGuiTest, TheOneTextFormKeepsTheInvoiceReadOnlyWithoutTheRightAndNeverWritesAnInternetManuscript)
{
    for (bool internet : {false, true})
    {
        SCOPED_TRACE(internet ? "internet" : "print");
        Panel panel;
        COrderInfoDlg dialog(nullptr, &panel);
        int written = 0;
        COrderTextWriters writers;
        writers.blob = [&written](const wxString&, int, int, const wxString&, const Settle&) {
            return ++written > 0;
        };
        dialog.SetWriters(writers);
        OnceShown act([&] {
            EXPECT_TRUE(dialog.IsFirstEditable());
            dialog.GetFirstText()->AppendText(" and roses");
            EXPECT_TRUE(dialog.GetSaveButton()->IsEnabled());
            if (!internet)
                SaveScreenshot(&dialog, "order_texts_one_section");
            Press(dialog.GetSaveButton());
            dialog.EndModal(wxID_OK);
        });
        dialog.SetupFields("0000000982-01", "Ad Manus Text", "Tulips", internet, false, "", "");
        EXPECT_EQ(written, internet ? 0 : 1);
        EXPECT_EQ(panel.shown, "manus:Tulips and roses");
    }

    // OK with typed text not saved asks first, as Close of the other form
    // does; the answer No keeps it open.
    {
        COrderInfoDlg dialog(nullptr);
        OnceShown act([&] {
            ASSERT_TRUE(dialog.IsFirstEditable());
            dialog.GetFirstText()->AppendText(" and roses");
            Press(dynamic_cast<wxButton*>(dialog.FindWindow(wxID_OK)));
            ASSERT_EQ(m_prompt->Shown().size(), 1u);
            EXPECT_EQ(m_prompt->Shown()[0].message, "Local changes may be Lost.Do you want to Continue?");
            EXPECT_TRUE(dialog.IsShown());
            dialog.GetFirstText()->ChangeValue("Tulips");
            Press(dynamic_cast<wxButton*>(dialog.FindWindow(wxID_OK)));  // as it opened: closes without asking
        });
        dialog.SetupFields("0000000982-01", "Ad Manus Text", "Tulips", false, false, "", "");
        EXPECT_EQ(m_prompt->Shown().size(), 1u);
    }

    COrderInfoDlg invoice(nullptr);
    OnceShown act([&] {
        EXPECT_FALSE(invoice.IsFirstEditable());
        EXPECT_FALSE(invoice.GetSaveButton()->IsEnabled());
        invoice.EndModal(wxID_OK);
    });
    invoice.SetupFields("0000000982-01", "Order Inv Text:", wxString(600, 'i'), false, false, "", "");
}

TEST_F(DialogsGuiTest, ThePreviewPagesThroughItsPageFilesAndShowsNoPreviewForAMissingOne)
{
    EnsureImageHandlers();
    TempDir dir;
    wxImage first(1800, 700);
    first.SetRGB(wxRect(0, 0, 1800, 700), 40, 90, 160);
    wxImage second(300, 200);
    second.SetRGB(wxRect(0, 0, 300, 200), 200, 120, 40);
    ASSERT_TRUE(first.SaveFile(dir.File("0000000982-01_P1.jpg"), wxBITMAP_TYPE_JPEG));
    ASSERT_TRUE(second.SaveFile(dir.File("0000000982-01_P2.jpg"), wxBITMAP_TYPE_JPEG));

    CPrevDlg dialog(nullptr);
    OnceShown act([&] {
        EXPECT_EQ(dialog.GetClientSize().x, 900);
        EXPECT_GE(dialog.GetClientSize().y, 375);
        EXPECT_LE(dialog.GetNextButton()->GetRect().GetBottom(), dialog.GetClientSize().y);
        EXPECT_EQ(dialog.GetPicture()->GetSize(), wxSize(900, 350));
        EXPECT_TRUE(dialog.GetNextButton()->IsShown());
        EXPECT_FALSE(dialog.GetPreviousButton()->IsEnabled());
        SaveScreenshot(&dialog, "preview_page_1");
        Press(dialog.GetNextButton());
        EXPECT_EQ(dialog.GetCurrentPage(), 2);
        EXPECT_EQ(dialog.GetPicture()->GetSize(), wxSize(300, 200));
        Press(dialog.GetNextButton());
        EXPECT_EQ(dialog.GetCurrentPage(), 3);
        EXPECT_EQ(dialog.GetPicture()->GetSize(), LoadProgramImage("nopreview.gif").GetSize());
        EXPECT_FALSE(dialog.GetNextButton()->IsEnabled());
        SaveScreenshot(&dialog, "preview_missing_page");
        Press(dialog.GetPreviousButton());
        Press(dialog.GetPreviousButton());
        EXPECT_EQ(dialog.GetCurrentPage(), 1);
        EXPECT_EQ(dialog.GetPicture()->GetSize(), wxSize(900, 350));
        EXPECT_FALSE(dialog.GetPreviousButton()->IsEnabled());
        EXPECT_TRUE(dialog.GetNextButton()->IsEnabled());
        dialog.EndModal(wxID_OK);
    });
    dialog.ShowFile(first, dir.File("0000000982-01_P1.jpg"), 3);

    CPrevDlg small(nullptr);
    OnceShown once([&] {
        // As tall as the picture; as wide as the title needs at least.
        EXPECT_EQ(small.GetPicture()->GetSize(), wxSize(20, 20));
        EXPECT_EQ(small.GetClientSize().y, 20);
        EXPECT_GE(small.GetClientSize().x, 20);
        EXPECT_FALSE(small.GetNextButton()->IsShown());
        EXPECT_FALSE(small.GetPreviousButton()->IsShown());
        small.EndModal(wxID_OK);
    });
    small.ShowFile(wxImage(20, 20), dir.File("logo.jpg"), 1);
}

TEST_F(DialogsGuiTest, RevertOffersTheAdsVersionsAndNoCopiesNothing)
{
    TempDir dir;
    const CRevertAd ad = FloristAdWithAVersion(dir);
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("0000000982-01_2")));
    ASSERT_TRUE(WriteFileBytes(dir.File("0000000982-01_notes.txt"), "n"));

    CReverttoVersionDlg none(nullptr);
    EXPECT_FALSE(none.Run(2, ad));  // two rows selected: nothing opens

    CReverttoVersionDlg dialog(nullptr);
    int writes = 0;
    CRevertHistory history;
    history.write = [&writes](const wxString&, bool, int32_t, const wxString&) { return ++writes > 0; };
    dialog.SetHistory(history);
    OnceShown act([&] {
        EXPECT_EQ(dialog.GetTitle(), "Revert to Version");
        EXPECT_EQ(dialog.GetAdNumberLabel()->GetLabel(), "0000000982-01");
        ASSERT_EQ(dialog.GetVersionChoice()->GetCount(), 2u);
        EXPECT_FALSE(dialog.GetOkButton()->IsEnabled());
        dialog.GetVersionChoice()->SetSelection(0);
        wxCommandEvent chosen(wxEVT_CHOICE, 10085);
        dialog.GetEventHandler()->ProcessEvent(chosen);
        EXPECT_TRUE(dialog.GetOkButton()->IsEnabled());
        SaveScreenshot(&dialog, "revert_to_version");
        Press(dialog.GetOkButton());  // the question is answered No
    });
    EXPECT_TRUE(dialog.Run(1, ad));
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_TRUE(m_prompt->Shown()[0].message.StartsWith("Version Selected:  0000000982-01_"));
    EXPECT_EQ(m_prompt->Shown()[0].caption, "Revert version message");
    EXPECT_EQ(ReadFileBytes(dir.File("0000000982-01.indd")), "current");
    EXPECT_EQ(writes, 0);
}
