// The advanced search pane in a notebook under Xvfb: a user composes a search
// from the text boxes, the check boxes and the criteria tree, runs it against
// the local test service, saves it through the save dialog and gets it back
// from the searches tree's Edit.
#include "src/search/ui/CAdvanceSearchPane.h"

#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "src/dblayer/SearchFetches.h"
#include "src/search/AllAdsSearch.h"
#include "src/search/SavedSearch.h"
#include "src/search/SearchRun.h"
#include "src/search/SearchState.h"
#include "src/search/SearchTreeModel.h"
#include "src/search/ui/CSaveSearchDlg.h"
#include "src/search/ui/CSearchPanel.h"
#include "src/shell/ui/SearchPanesWiring.h"
#include "src/shell/ui/ShellPanes.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/SearchPaneTables.h"
#include "tests/support/SearchTestSetup.h"
#include "tests/support/TestPrompt.h"

#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <set>

namespace
{
template <class T>
T* Child(wxWindow* parent, int id)
{
    return dynamic_cast<T*>(parent->FindWindow(id));
}

void Press(wxWindow* button)
{
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

void Activate(wxTreeCtrl* tree, const wxTreeItemId& item)
{
    tree->SelectItem(item);
    wxTreeEvent event(wxEVT_TREE_ITEM_ACTIVATED, tree, item);
    tree->GetEventHandler()->ProcessEvent(event);
}

wxTreeItemId ChildNamed(wxTreeCtrl* tree, const wxTreeItemId& parent, const wxString& label)
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree->GetFirstChild(parent, cookie); item.IsOk(); item = tree->GetNextChild(parent, cookie))
        if (tree->GetItemText(item) == label)
            return item;
    return wxTreeItemId();
}

class AdvanceSearchPaneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetSearchEnvironment("oracle", m_config.Path());
        CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppIsDisableIgnorePG, "0");
        FillSearchPaneTables();
    }
    void TearDown() override
    {
        if (m_frame)
            m_frame->Destroy();
        SettleEvents();
        ResetSearchTargets();
        ResetShellPanes();
        CSearchTreeHooks::Reset();
        ClearSearchEnvironment();
    }
    /// A frame with a notebook whose advanced page comes through the wiring.
    CAdvanceSearchPane* Open()
    {
        WireAdvancedSearchPane();
        WireQuickSearchSaving();
        m_frame = new wxFrame(nullptr, wxID_ANY, "Advanced Search", wxPoint(0, 0), wxSize(1270, 440));
        auto* book = new wxNotebook(m_frame, wxID_ANY);
        book->AddPage(CSearchPanel::Instance(book), "Search");
        IDetailPage* page = CreateDetailPage(kDetailAdvancedSearch, book);
        book->AddPage(page->GetWindow(), "Advanced Search", true);
        m_frame->Show();
        SettleEvents();
        return CAdvanceSearchPane::Instance();
    }

    TempDir m_config;
    wxFrame* m_frame = nullptr;
    ScopedTestPrompt m_prompt;
};

TEST_F(AdvanceSearchPaneTest, AUserComposesASearch)
{
    CAdvanceSearchPane* pane = Open();
    ASSERT_TRUE(pane);
    auto* search = Child<wxBitmapButton>(pane, 10007);
    auto* adNumber = Child<wxTextCtrl>(pane, 10003);
    auto* tree = Child<wxTreeCtrl>(pane, 10016);
    auto* list = Child<wxListCtrl>(pane, 10011);
    ASSERT_TRUE(search && adNumber && tree && list);
    EXPECT_FALSE(search->IsEnabled());
    EXPECT_FALSE(Child<wxBitmapButton>(pane, 10012)->IsEnabled());
    EXPECT_FALSE(Child<wxBitmapButton>(pane, 10013)->IsEnabled());
    EXPECT_FALSE(Child<wxDatePickerCtrl>(pane, 10014)->IsEnabled());
    EXPECT_EQ(Child<wxComboBox>(pane, 10015)->GetValue(), "Start Date");
    EXPECT_EQ(Child<wxComboBox>(pane, 10000)->GetValue(), "All");
    EXPECT_EQ(tree->GetChildrenCount(tree->GetRootItem(), false), 15u);

    // One typed character enables the buttons; deleting it disables them.
    wxUIActionSimulator sim;
    adNumber->SetFocus();
    SettleEvents();
    sim.Char('7');
    SettleEvents();
    EXPECT_EQ(adNumber->GetValue(), "7");
    EXPECT_TRUE(search->IsEnabled());
    sim.Char(WXK_BACK);
    SettleEvents();
    EXPECT_FALSE(search->IsEnabled());

    // Values of the tree go into the list once each.
    const wxTreeItemId status = pane->GetCategoryItem(kAdvStatus);
    Activate(tree, ChildNamed(tree, status, "Proofed"));
    Activate(tree, ChildNamed(tree, status, "Proofed"));
    Activate(tree, ChildNamed(tree, pane->GetCategoryItem(kAdvZone), "North"));
    Activate(tree, status);
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemText(0), "Status::Proofed");
    EXPECT_EQ(list->GetItemData(1), 101);
    EXPECT_TRUE(search->IsEnabled());

    // All Ads, clicked, disables the boxes it excludes.
    auto* allAds = Child<wxCheckBox>(pane, 10020);
    sim.MouseMove(allAds->GetScreenPosition() + wxPoint(8, allAds->GetSize().y / 2));
    sim.MouseClick();
    SettleEvents();
    EXPECT_TRUE(allAds->GetValue());
    EXPECT_FALSE(Child<wxCheckBox>(pane, 10017)->IsEnabled());
    EXPECT_FALSE(Child<wxCheckBox>(pane, 10021)->IsEnabled());

    // Only Internet empties the zone category and drops the zone entry.
    allAds->SetValue(false);
    wxCommandEvent allOff(wxEVT_CHECKBOX, 10020);
    allOff.SetEventObject(allAds);
    allAds->GetEventHandler()->ProcessEvent(allOff);
    auto* internet = Child<wxCheckBox>(pane, 10019);
    internet->SetValue(true);
    wxCommandEvent internetOn(wxEVT_CHECKBOX, 10019);
    internetOn.SetEventObject(internet);
    internet->GetEventHandler()->ProcessEvent(internetOn);
    EXPECT_FALSE(internet->IsEnabled()) << "the user may not see internet ads";
    EXPECT_EQ(tree->GetChildrenCount(pane->GetCategoryItem(kAdvZone)), 0u);
    EXPECT_EQ(list->GetItemCount(), 1);

    // The trash can deletes the selected entry.
    list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    SettleEvents();
    EXPECT_TRUE(Child<wxBitmapButton>(pane, 10013)->IsEnabled());
    SaveScreenshot(m_frame, "AdvancedSearchPane");
    Press(Child<wxBitmapButton>(pane, 10013));
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_FALSE(Child<wxBitmapButton>(pane, 10013)->IsEnabled());

    Press(Child<wxBitmapButton>(pane, 10006));
    EXPECT_FALSE(internet->GetValue());
    EXPECT_FALSE(search->IsEnabled());
}

TEST_F(AdvanceSearchPaneTest, RunSaveAndEditASearchAgainstTheService)
{
    TestServiceProcess service("oracle");
    ASSERT_TRUE(service.Start()) << service.Error();
    CReadPrefs::Instance()->SetWebserviceUrl(service.Url());
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsIsSearchInternetAd, "0");
    SetUserProductionGroups({{1, {"Display Ads", 1}}, {2, {"Classified", 2}}});
    g_bPrintListConstructing = false;
    std::set<std::string> found;
    SearchRunTargets& targets = SearchTargets();
    targets.fetchers = {FetchCatalogData, FetchJointData, FetchPrePrintData, FetchInternetData};
    targets.takePrintRows = [&found](std::vector<CPrintAdSearch> rows) {
        for (const auto& row : rows)
            found.insert(row.m_strAdNumber.ToStdString());
    };

    CAdvanceSearchPane* pane = Open();
    auto* group = Child<wxComboBox>(pane, 10000);
    group->SetSelection(2);
    wxCommandEvent chosen(wxEVT_COMBOBOX, 10000);
    chosen.SetEventObject(group);
    group->GetEventHandler()->ProcessEvent(chosen);
    auto* search = Child<wxBitmapButton>(pane, 10007);
    auto* customer = Child<wxTextCtrl>(pane, 10004);
    customer->SetValue("x");
    customer->SetValue("");
    EXPECT_FALSE(search->IsEnabled()) << "a production group alone is no criterion";

    // The search of the seeded Classified ads runs through the worker.
    Child<wxTextCtrl>(pane, 10005)->SetValue("");
    Child<wxComboBox>(pane, 10015)->SetSelection(1);
    auto* recent = Child<wxCheckBox>(pane, 10018);
    recent->SetValue(true);
    wxCommandEvent recentOn(wxEVT_CHECKBOX, 10018);
    recentOn.SetEventObject(recent);
    recent->GetEventHandler()->ProcessEvent(recentOn);
    ASSERT_TRUE(search->IsEnabled());
    recent->SetValue(false);
    Press(search);
    WaitForSearch();
    EXPECT_EQ(found, (std::set<std::string>{"0000011001-01", "0000011008-01", "A1002"}));
    EXPECT_EQ(m_prompt->Shown().size(), 0u);
    recent->SetValue(true);
    recent->GetEventHandler()->ProcessEvent(recentOn);

    // Saved through the dialog under a name typed there.
    bool dialogSeen = false;
    OnceShown answer([&dialogSeen] {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<CSaveSearchDlg*>(window); dialog && dialog->IsModal())
            {
                dialogSeen = true;
                EXPECT_EQ(dialog->GetFolderChoice()->GetCount(), 1u) << "no right to share searches";
                dialog->GetNameBox()->SetValue("Classified & recent");
                SaveScreenshot(dialog, "SaveSearchDialog");
                Press(dialog->FindWindow(5100));
            }
    });
    Press(Child<wxBitmapButton>(pane, 10012));
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(m_prompt->Shown().size(), 0u);
    ASSERT_TRUE(SavedSearchExists("Classified & recent.kvx"));

    // The tree's Edit puts it back into the cleared pane.
    Press(Child<wxBitmapButton>(pane, 10006));
    EXPECT_FALSE(recent->GetValue());
    CSearchTreeHooks::Instance().hasRight9 = [] { return true; };
    EditSearch("Classified & recent.kvx", "User Searches");
    EXPECT_EQ(pane->GetLoadedSearchName(), "Classified & recent.kvx");
    EXPECT_EQ(Child<wxStaticText>(pane, 10002)->GetLabelText(), "Classified & recent.kvx");
    EXPECT_EQ(group->GetValue(), "Classified");
    EXPECT_FALSE(group->IsEnabled());
    EXPECT_TRUE(recent->GetValue());
    EXPECT_EQ(Child<wxComboBox>(pane, 10015)->GetSelection(), 1);
    EXPECT_TRUE(search->IsEnabled());
    SaveScreenshot(m_frame, "AdvancedSearchPaneLoaded");
}

TEST_F(AdvanceSearchPaneTest, SaveDialogRefusesNamesWithQuotesOrAngleBrackets)
{
    Open();
    CSaveSearchDlg dialog(m_frame);
    EXPECT_EQ(dialog.GetTitle(), "Save Search");
    dialog.FillFolders("Classified");
    ASSERT_EQ(dialog.GetFolderChoice()->GetCount(), 2u);
    EXPECT_EQ(dialog.GetFolderChoice()->GetStringSelection(), "User Searches");
    dialog.FillFolders("User Searches");
    EXPECT_EQ(dialog.GetFolderChoice()->GetCount(), 1u);

    // The first answer is refused and the dialog comes back with the text kept.
    std::unique_ptr<OnceShown> second;
    wxString kept;
    OnceShown first([&] {
        dialog.GetNameBox()->SetValue("Bob's ads");
        second = std::make_unique<OnceShown>([&] {
            kept = dialog.GetNameBox()->GetValue();
            dialog.GetNameBox()->SetValue("Bob ads");
            Press(dialog.FindWindow(5100));
        });
        Press(dialog.FindWindow(5100));
    });
    wxString folder = "unchanged";
    wxString name;
    dialog.AskName(folder, name);
    EXPECT_EQ(name, "Bob ads");
    EXPECT_EQ(folder, "User Searches");
    EXPECT_EQ(kept, "Bob's ads");
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "Invalid Search Name.\nCharacters: <, >, ' are not allowed in Search Name.");
    EXPECT_EQ(m_prompt->Shown()[0].caption, "Search Error");

    // Cancel empties the name and leaves the folder.
    OnceShown cancel([&] { Press(dialog.FindWindow(5101)); });
    folder = "unchanged";
    dialog.AskName(folder, name);
    EXPECT_TRUE(name.empty());
    EXPECT_EQ(folder, "unchanged");
}

TEST_F(AdvanceSearchPaneTest, TheQuickPanelSavesThroughTheDialogAndComesBack)
{
    TestServiceProcess service("oracle");
    ASSERT_TRUE(service.Start()) << service.Error();
    CReadPrefs::Instance()->SetWebserviceUrl(service.Url());
    g_bPrintListConstructing = false;
    Open();
    CSearchPanel* panel = CSearchPanel::Instance();
    ASSERT_TRUE(panel);
    auto* adNumber = Child<wxTextCtrl>(panel, 10001);
    adNumber->SetValue("0000011001");
    ASSERT_TRUE(Child<wxBitmapButton>(panel, 10007)->IsEnabled());

    bool dialogSeen = false;
    OnceShown answer([&dialogSeen] {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<CSaveSearchDlg*>(window); dialog && dialog->IsModal())
            {
                dialogSeen = true;
                dialog->GetNameBox()->SetValue("One ad");
                Press(dialog->FindWindow(5100));
            }
    });
    Press(Child<wxBitmapButton>(panel, 10007));
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(m_prompt->Shown().size(), 0u);
    ASSERT_TRUE(SavedSearchExists("One ad.kvx"));

    panel->ClearCriteria();
    EXPECT_TRUE(adNumber->GetValue().empty());
    CSearchTreeHooks::Instance().hasRight9 = [] { return true; };
    auto* book = dynamic_cast<wxNotebook*>(panel->GetParent());
    ASSERT_TRUE(book);
    book->SetSelection(1);
    EditSearch("One ad.kvx", "User Searches");
    EXPECT_EQ(book->GetCurrentPage(), panel) << "the edited search's page is shown";
    EXPECT_EQ(adNumber->GetValue(), "0000011001");
    EXPECT_EQ(panel->GetLoadedSearchLabel()->GetLabelText(), "One ad.kvx");
    EXPECT_EQ(panel->LoadedSearchName(), "One ad.kvx");
    EXPECT_EQ(panel->OwnerLabel(), "User Searches");
    EXPECT_FALSE(Child<wxChoice>(panel, 10004)->IsEnabled()) << "an edited search keeps its production group";
    EXPECT_TRUE(Child<wxBitmapButton>(panel, 10007)->IsEnabled());
}
}  // namespace
