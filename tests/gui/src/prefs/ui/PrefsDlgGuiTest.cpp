// The Preferences dialog as a user meets it: opened from the main window's
// menu in the real program, page by page, a group switch, a column hidden,
// the demo bakery administered, OK; and the page set of a user without
// right 9. Each page is saved as a screenshot.
#include "Common/Base/CommandIds.h"
#include "Common/Prefs/PrefsState.h"
#include "Common/Session/CUser.h"
#include "src/customers/ui/CCustSearchDlg.h"
#include "src/prefs/PrefsControlIds.h"
#include "src/prefs/PrefsHost.h"
#include "src/prefs/ui/CEproofAdminPanel.h"
#include "src/prefs/ui/CPrefsDlg.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "tests/support/GuiProgramFixture.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/TestPrompt.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

namespace
{
void Press(wxWindow* button)
{
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

CPrefsDlg* ModalPrefsDialog()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<CPrefsDlg*>(window); dialog && dialog->IsModal())
            return dialog;
    return nullptr;
}

/// Chooses a page by its tab as a click does.
void ChoosePage(CPrefsDlg* dialog, int page)
{
    dialog->GetNotebook()->SetSelection(static_cast<size_t>(page));
    SettleEvents();
}

CCustSearchDlg* ModalCustomerSearch()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<CCustSearchDlg*>(window); dialog && dialog->IsModal())
            return dialog;
    return nullptr;
}

/// Acts on the customer search once it is shown (10 s at most; then with null).
class OnceCustomerSearch : public wxTimer
{
public:
    explicit OnceCustomerSearch(std::function<void(CCustSearchDlg*)> action) : m_action(std::move(action))
    {
        StartOnce(200);
    }
    void Notify() override
    {
        CCustSearchDlg* search = ModalCustomerSearch();
        if (!search && ++m_ticks < 100)
            return (void)StartOnce(100);
        m_action(search);
    }

private:
    std::function<void(CCustSearchDlg*)> m_action;
    int m_ticks = 0;
};

class PrefsProgramGuiTest : public ProgramGuiTest
{
};

TEST_P(PrefsProgramGuiTest, OpenedFromTheMenuAppliesAndAdministers)
{
    ASSERT_TRUE(StartProgram());
    wxFrame* frame = m_app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    SettleEvents(25);
    CPrintAdView* view = CPrintAdView::Instance();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->FindColumnByHeader("Start Date"), -1);

    bool seen = false;
    OnceShown driver([&] {
        CPrefsDlg* dialog = ModalPrefsDialog();
        ASSERT_NE(dialog, nullptr);
        seen = true;
        EXPECT_EQ(dialog->GetTitle(), "Preferences");
        wxNotebook* book = dialog->GetNotebook();
        ASSERT_EQ(book->GetPageCount(), 9u) << "admin holds right 9";
        auto* groups = static_cast<wxChoice*>(dialog->Control(PREFS_ID_GROUP_CHOICE));
        ASSERT_EQ(groups->GetCount(), 2u);
        EXPECT_EQ(CReadPrefs::Instance()->GetCurrentGroupIndex(), 0);

        const bool groupPage[] = {true, true, true, false, false, false, true, true, false};
        for (int page = 0; page < 9; ++page)
        {
            ChoosePage(dialog, page);
            EXPECT_EQ(groups->IsEnabled(), groupPage[page]) << page;
            SaveScreenshot(dialog, wxString::Format("Preferences_%d_%s", page, book->GetPageText(page)));
        }

        // Another group is shown; its controls stay read-only.
        ChoosePage(dialog, 0);
        groups->SetSelection(1);
        wxCommandEvent chosen(wxEVT_CHOICE, PREFS_ID_GROUP_CHOICE);
        chosen.SetEventObject(groups);
        chosen.SetInt(1);
        groups->GetEventHandler()->ProcessEvent(chosen);
        EXPECT_EQ(CReadPrefs::Instance()->GetCurrentGroupIndex(), 1);
        EXPECT_FALSE(dialog->Control(PREFS_ID_ROOT_PATH)->IsEnabled());
        EXPECT_FALSE(dialog->Control(PREFS_ID_PICK_FROM_DATABASE)->IsEnabled());
        EXPECT_EQ(book->GetSelection(), 0);
        SaveScreenshot(dialog, "Preferences_0_Files_second_group");

        // "Start Date" is hidden; "Comments" cannot be.
        ChoosePage(dialog, 5);
        auto* columns = static_cast<wxCheckListBox*>(dialog->Control(PREFS_ID_PRINT_COLUMNS));
        for (int item : {1, 5})
        {
            columns->Check(static_cast<unsigned>(item), false);
            wxCommandEvent toggled(wxEVT_CHECKLISTBOX, PREFS_ID_PRINT_COLUMNS);
            toggled.SetEventObject(columns);
            toggled.SetInt(item);
            columns->GetEventHandler()->ProcessEvent(toggled);
        }
        EXPECT_TRUE(columns->IsChecked(1));
        EXPECT_FALSE(columns->IsChecked(5));

        // The bakery's contacts: Ann has no address and is not listed.
        ChoosePage(dialog, 8);
        CEproofAdminPanel* admin = CEproofAdminPanel::Get();
        ASSERT_NE(admin, nullptr);
        // The lookup opens the customer search, where the bakery is found.
        bool searched = false;
        OnceCustomerSearch pick([&](CCustSearchDlg* search) {
            ASSERT_NE(search, nullptr);
            searched = true;
            EXPECT_EQ(search->GetParent(), admin);
            search->NameField()->ChangeValue("Harbour");
            ASSERT_TRUE(search->RunSearch());
            ASSERT_GE(search->List()->GetItemCount(), 1);
            search->List()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            Press(search->FindWindow(wxID_OK));
        });
        admin->OnLookupCustomer();
        ASSERT_TRUE(searched);
        EXPECT_EQ(admin->GetCustomerId(), 100);
        ASSERT_EQ(admin->GetContactList()->GetCount(), 2u);
        EXPECT_EQ(admin->GetEmailList()->GetItemCount(), 2);
        EXPECT_EQ(admin->GetSalesRepRole()->GetSelection(), 1);
        admin->GetContactList()->SetSelection(1);
        admin->OnContactSelected();
        EXPECT_EQ(admin->GetDetailText(1), "Mr Tom J Flour");
        admin->GetContactList()->Check(0);
        admin->GetContactList()->Check(1);
        admin->OnContactChecked();
        EXPECT_EQ(admin->GetApproveProofBox()->Get3StateValue(), wxCHK_CHECKED);
        EXPECT_EQ(admin->GetReadOnlyBox()->Get3StateValue(), wxCHK_UNDETERMINED);
        EXPECT_FALSE(admin->GetApplyButton()->IsEnabled());
        EXPECT_TRUE(admin->GetResetPasswordButton()->IsEnabled());
        SaveScreenshot(dialog, "Preferences_8_EProof_Admin_bakery");

        // "Read Only" for both, as a click on the undetermined box makes it.
        admin->GetReadOnlyBox()->Set3StateValue(wxCHK_CHECKED);
        admin->OnRoleClicked();
        EXPECT_TRUE(admin->GetApplyButton()->IsEnabled());
        admin->OnApply();
        EXPECT_FALSE(admin->GetApplyButton()->IsEnabled());
        EXPECT_EQ(m_service.RunSql("SELECT COUNT(*) FROM KV_CONTACTPERSONIDASROLES WHERE CONTACTPERSONROLEID = 4"),
                  (TestServiceProcess::Rows{{"2"}}));

        // A new address, once only; saved, the list shows the stored rows.
        admin->GetEmailField()->ChangeValue("new@bakery.example.invalid");
        admin->OnAddEmail();
        EXPECT_EQ(admin->GetEmailList()->GetItemCount(), 3);
        EXPECT_TRUE(admin->GetSaveButton()->IsEnabled());
        admin->GetEmailField()->ChangeValue("new@bakery.example.invalid");
        admin->OnAddEmail();
        EXPECT_EQ(admin->GetEmailList()->GetItemCount(), 3);
        EXPECT_EQ(admin->GetEmailField()->GetValue(), "new@bakery.example.invalid");
        admin->OnSaveEmails();
        EXPECT_FALSE(admin->GetSaveButton()->IsEnabled());
        EXPECT_FALSE(admin->GetAddButton()->IsEnabled());
        EXPECT_FALSE(admin->GetRemoveButton()->IsEnabled());
        ASSERT_EQ(admin->GetEmailList()->GetItemCount(), 3);
        for (long item = 0; item < 3; ++item)
            EXPECT_NE(admin->GetEmailList()->GetItemData(item), -1) << "reloaded with stored ids";
        // Typing another address brings add and remove back.
        admin->GetEmailField()->SetValue("next@bakery.example.invalid");
        EXPECT_TRUE(admin->GetAddButton()->IsEnabled());
        EXPECT_TRUE(admin->GetRemoveButton()->IsEnabled());
        EXPECT_FALSE(admin->GetSaveButton()->IsEnabled());

        Press(dialog->FindWindow(PREFS_ID_OK));
    });
    wxCommandEvent menu(wxEVT_MENU, KV_ID_PREFERENCES);
    frame->GetEventHandler()->ProcessEvent(menu);
    SettleEvents();
    ASSERT_TRUE(seen);

    EXPECT_FALSE(PrintColumnSet[5].m_shown);
    EXPECT_TRUE(PrintColumnSet[1].m_shown);
    EXPECT_EQ(view->FindColumnByHeader("Start Date"), -1) << "the list rebuilt its columns";
    EXPECT_EQ(CReadPrefs::Instance()->GetCurrentGroupIndex(), 0);
    EXPECT_EQ(CReadPrefs::Instance()->GetPreferenceLastPageSelected(), "8");
    const std::string pluginFile = ReadFileBytes(CReadPrefs::PluginPrefFilePath());
    EXPECT_NE(pluginFile.find("PREF-VIEW-DEPTHINUNITS"), std::string::npos);
    for (const auto& prompt : m_prompt->Shown())
        ADD_FAILURE() << prompt.caption << ": " << prompt.message;

    // It opens again on the page that was showing.
    int reopenedOn = -1;
    OnceShown again([&] {
        if (CPrefsDlg* dialog = ModalPrefsDialog())
        {
            reopenedOn = dialog->GetCurrentPage();
            Press(dialog->FindWindow(PREFS_ID_CANCEL));
        }
    });
    frame->GetEventHandler()->ProcessEvent(menu);
    SettleEvents();
    EXPECT_EQ(reopenedOn, 8);
    EXPECT_EQ(CEproofAdminPanel::Get(), nullptr) << "each dialog builds its own page";

    // The print list's header menu: Reorder Columns opens the columns page,
    // Reset Columns applies the built-in columns at once.
    int columnsPage = -1;
    OnceShown third([&] {
        if (CPrefsDlg* dialog = ModalPrefsDialog())
        {
            columnsPage = dialog->GetCurrentPage();
            Press(dialog->FindWindow(PREFS_ID_CANCEL));
        }
    });
    wxCommandEvent reorder(wxEVT_MENU, view->GetColumnMenu()->FindItem("Reorder Columns"));
    view->GetEventHandler()->ProcessEvent(reorder);
    SettleEvents();
    EXPECT_EQ(columnsPage, 5);
    wxCommandEvent reset(wxEVT_MENU, view->GetColumnMenu()->FindItem("Reset Columns"));
    view->GetEventHandler()->ProcessEvent(reset);
    SettleEvents();
    EXPECT_TRUE(PrintColumnSet[5].m_shown);
    EXPECT_NE(view->FindColumnByHeader("Start Date"), -1);
    EXPECT_EQ(ModalPrefsDialog(), nullptr);
    QuitProgram(frame);
}

// A sales rep's approval that could not be read is no "Use Default": the
// choice is not offered, and Apply stores none.
TEST_P(PrefsProgramGuiTest, ASalesRepApprovalNotReadIsNeitherShownNorApplied)
{
    ASSERT_TRUE(StartProgram());
    wxFrame* frame = m_app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    SettleEvents(25);
    m_service.RunSql("ALTER TABLE KV_ALLOWSALESREPTOAPPROVE RENAME TO KV_ALLOWSALESREPTOAPPROVE_GONE");
    bool seen = false;
    OnceShown driver([&] {
        CPrefsDlg* dialog = ModalPrefsDialog();
        ASSERT_NE(dialog, nullptr);
        seen = true;
        ChoosePage(dialog, 8);
        CEproofAdminPanel* admin = CEproofAdminPanel::Get();
        ASSERT_NE(admin, nullptr);
        OnceCustomerSearch pick([&](CCustSearchDlg* search) {
            ASSERT_NE(search, nullptr);
            search->NameField()->ChangeValue("Harbour");
            ASSERT_TRUE(search->RunSearch());
            ASSERT_GE(search->List()->GetItemCount(), 1);
            search->List()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            Press(search->FindWindow(wxID_OK));
        });
        admin->OnLookupCustomer();
        EXPECT_EQ(admin->GetCustomerId(), 100);
        EXPECT_FALSE(admin->GetSalesRepRole()->IsEnabled());
        admin->GetSalesRepRole()->SetSelection(0);  // what a read "Use Default" would store
        admin->OnApply();
        Press(dialog->FindWindow(PREFS_ID_CANCEL));
    });
    wxCommandEvent menu(wxEVT_MENU, KV_ID_PREFERENCES);
    frame->GetEventHandler()->ProcessEvent(menu);
    SettleEvents();
    ASSERT_TRUE(seen);
    // The failed read's box only: no save was tried.
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "Problem with Webservice, Please contact your network administrator");
    EXPECT_EQ(m_service.RunSql("SELECT SALESREPAPPROVE FROM KV_ALLOWSALESREPTOAPPROVE_GONE WHERE CUSTOMERID = 100"),
              (TestServiceProcess::Rows{{"1"}}));
}

// Another customer of the same name picked in the lookup is shown whole:
// its contacts and its sales rep's approval, not the first one's beside the
// new customer's id, which Apply would store the first one's choice under.
TEST_P(PrefsProgramGuiTest, AnotherCustomerOfTheSameNameIsShownWhole)
{
    ASSERT_TRUE(StartProgram());
    wxFrame* frame = m_app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    SettleEvents(25);
    ASSERT_TRUE(m_service.RunScript(
        "INSERT INTO CUSTOMER (ACCOUNTID, ACCOUNTNUMBER, NAME1, PRIMARYCITY) VALUES (200, 'C-2000', 'Harbour Bakery', "
        "'Eastport'); INSERT INTO CONTACTPERSON (CONTACTPERSONID, ACCOUNTID, TITLE, FIRSTNAME, LASTNAME, EMAILADDRESS) "
        "VALUES (20, 200, 'Mr', 'Kay', 'Loaf', 'kay@eastport.example.invalid'); INSERT INTO KV_ALLOWSALESREPTOAPPROVE "
        "(CUSTOMERID, SALESREPAPPROVE) VALUES (200, 0)"));
    bool seen = false;
    OnceShown driver([&] {
        CPrefsDlg* dialog = ModalPrefsDialog();
        ASSERT_NE(dialog, nullptr);
        seen = true;
        ChoosePage(dialog, 8);
        CEproofAdminPanel* admin = CEproofAdminPanel::Get();
        ASSERT_NE(admin, nullptr);
        for (const char* account : {"C-1000", "C-2000"})
        {
            SCOPED_TRACE(account);
            bool picked = false;
            OnceCustomerSearch pick([&](CCustSearchDlg* search) {
                ASSERT_NE(search, nullptr);
                search->NameField()->ChangeValue("Harbour");
                ASSERT_TRUE(search->RunSearch());
                for (long item = 0; item < search->List()->GetItemCount(); ++item)
                    if (search->List()->GetItemText(item, 0) == account)
                    {
                        search->List()->SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
                        picked = true;
                    }
                Press(search->FindWindow(picked ? wxID_OK : wxID_CANCEL));
            });
            admin->OnLookupCustomer();
            EXPECT_TRUE(picked);
        }
        EXPECT_EQ(admin->GetCustomerId(), 200);
        EXPECT_EQ(admin->GetContactList()->GetCount(), 1u);
        if (!admin->GetContactList()->IsEmpty())
        {
            EXPECT_EQ(admin->GetContactList()->GetString(0), "kay@eastport.example.invalid");
        }
        EXPECT_EQ(admin->GetSalesRepRole()->GetSelection(), 0);
        EXPECT_EQ(admin->GetEmailList()->GetItemCount(), 0);
        SaveScreenshot(dialog, "Preferences_8_EProof_Admin_same_name");
        Press(dialog->FindWindow(PREFS_ID_CANCEL));
    });
    wxCommandEvent menu(wxEVT_MENU, KV_ID_PREFERENCES);
    frame->GetEventHandler()->ProcessEvent(menu);
    SettleEvents();
    ASSERT_TRUE(seen);
    for (const auto& prompt : m_prompt->Shown())
        ADD_FAILURE() << prompt.caption << ": " << prompt.message;
    QuitProgram(frame);
}

// Proof addresses that could not be read are no empty list: nothing of it
// can be added, removed or saved until it is read again; and a customer
// without addresses offers no add or remove left from the one before.
TEST_P(PrefsProgramGuiTest, ProofAddressesNotReadAreNeitherEditedNorSaved)
{
    ASSERT_TRUE(StartProgram());
    wxFrame* frame = m_app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    SettleEvents(25);
    bool seen = false;
    OnceShown driver([&] {
        CPrefsDlg* dialog = ModalPrefsDialog();
        ASSERT_NE(dialog, nullptr);
        seen = true;
        ChoosePage(dialog, 8);
        CEproofAdminPanel* admin = CEproofAdminPanel::Get();
        ASSERT_NE(admin, nullptr);
        const auto pickCustomer = [&](const char* name) {
            OnceCustomerSearch pick([&](CCustSearchDlg* search) {
                ASSERT_NE(search, nullptr);
                search->NameField()->ChangeValue(name);
                ASSERT_TRUE(search->RunSearch());
                ASSERT_GE(search->List()->GetItemCount(), 1);
                search->List()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
                Press(search->FindWindow(wxID_OK));
            });
            admin->OnLookupCustomer();
        };
        const auto buttons = [admin] {
            return std::vector<bool>{admin->GetEmailField()->IsEnabled(), admin->GetAddButton()->IsEnabled(),
                                     admin->GetRemoveButton()->IsEnabled(), admin->GetSaveButton()->IsEnabled()};
        };
        pickCustomer("Harbour");
        ASSERT_EQ(admin->GetCustomerId(), 100);
        EXPECT_EQ(admin->GetEmailList()->GetItemCount(), 2);
        admin->GetEmailField()->ChangeValue("new@bakery.example.invalid");
        admin->OnAddEmail();
        EXPECT_EQ(buttons(), (std::vector<bool>{true, true, true, true}));

        // The service refuses the read: one box, and the list's part waits.
        ASSERT_TRUE(m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::SoapFault, 0, 0,
                                          "from KV_CUSTOMERPROOFEMAIL"));
        admin->OnShowContacts();
        ASSERT_TRUE(m_service.ClearFaults());
        EXPECT_EQ(admin->GetEmailList()->GetItemCount(), 0);
        EXPECT_FALSE(admin->GetEmailList()->IsEnabled());
        EXPECT_EQ(admin->GetContactList()->GetCount(), 2u) << "the contacts were read";
        EXPECT_EQ(buttons(), (std::vector<bool>{false, false, false, false}));
        SaveScreenshot(dialog, "Preferences_8_EProof_Admin_addresses_not_read");
        // Typing or a save reached some other way writes nothing.
        ASSERT_TRUE(m_service.ClearLog());
        admin->GetEmailField()->ChangeValue("late@b.example");
        admin->OnEmailTextChanged();
        admin->OnAddEmail();
        admin->OnSaveEmails();
        EXPECT_EQ(buttons(), (std::vector<bool>{false, false, false, false}));
        EXPECT_TRUE(m_service.RequestLog().empty());
        EXPECT_EQ(m_service.RunSql("SELECT COUNT(*) FROM KV_CUSTOMERPROOFEMAIL WHERE CUST_ID = 100"),
                  (TestServiceProcess::Rows{{"2"}}));

        // Read again, the list is the customer's, with nothing to save.
        admin->OnShowContacts();
        EXPECT_EQ(admin->GetEmailList()->GetItemCount(), 2);
        EXPECT_EQ(buttons(), (std::vector<bool>{true, true, true, false}));

        // Contacts not read are no customer without contacts; the same
        // customer picked again reads them.
        ASSERT_TRUE(m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::SoapFault, 0, 0,
                                          "FROM CONTACTPERSON WHERE"));
        admin->OnShowContacts();
        ASSERT_TRUE(m_service.ClearFaults());
        EXPECT_EQ(admin->GetContactList()->GetCount(), 0u);
        EXPECT_FALSE(admin->GetContactList()->IsEnabled());
        pickCustomer("Harbour");
        EXPECT_EQ(admin->GetContactList()->GetCount(), 2u);
        EXPECT_TRUE(admin->GetContactList()->IsEnabled());

        // A customer without addresses: nothing to remove, and nothing to add
        // until an address is typed.
        pickCustomer("O'Brien");
        EXPECT_EQ(admin->GetCustomerId(), 150);
        EXPECT_EQ(admin->GetEmailList()->GetItemCount(), 0);
        EXPECT_EQ(buttons(), (std::vector<bool>{true, false, false, false}));
        admin->GetEmailField()->SetValue("obrien@motors.example.invalid");
        EXPECT_EQ(buttons(), (std::vector<bool>{true, true, false, false}));
        SaveScreenshot(dialog, "Preferences_8_EProof_Admin_no_addresses");
        Press(dialog->FindWindow(PREFS_ID_CANCEL));
    });
    wxCommandEvent menu(wxEVT_MENU, KV_ID_PREFERENCES);
    frame->GetEventHandler()->ProcessEvent(menu);
    SettleEvents();
    ASSERT_TRUE(seen);
    // One box for each failed read, nothing else.
    ASSERT_EQ(m_prompt->Shown().size(), 2u);
    for (const auto& prompt : m_prompt->Shown())
        EXPECT_EQ(prompt.message, "Problem with Webservice, Please contact your network administrator");
    QuitProgram(frame);
}

INSTANTIATE_TEST_SUITE_P(Dialects, PrefsProgramGuiTest, ::testing::Values("oracle"));

TEST(PrefsDlgGuiTest, WithoutRight9EightPagesAndTheStoredPageIgnored)
{
    TempDir config;
    CSystemPaths::ReplaceUserConfigFolder(config.Path());
    ResetSessionState();
    CReadPrefs::Reset();
    CUser::Instance("none");  // no rights read
    CReadPrefs::Instance()->SetText(CReadPrefs::PreferenceLastPageSelected, "8");
    // Neither is an item of its list.
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsFinalNamingConvn, "JobNumber");
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsProofFormat, "TIFF");
    {
        CPrefsDlg dialog(nullptr);
        EXPECT_EQ(dialog.GetNotebook()->GetPageCount(), 8u);
        EXPECT_EQ(dialog.GetCurrentPage(), 0);
        // The naming list shows what an unknown naming works as, and names
        // the stored one; the proof format shows the text.
        EXPECT_EQ(static_cast<wxComboBox*>(dialog.Control(PREFS_ID_FINAL_NAMING))->GetValue(), "AdNumber");
        EXPECT_NE(dialog.GetUnlistedNote()->GetLabelText().Find("\"JobNumber\", shown as \"AdNumber\""),
                  wxNOT_FOUND)
            << dialog.GetUnlistedNote()->GetLabelText();
        EXPECT_EQ(static_cast<wxComboBox*>(dialog.Control(PREFS_ID_PROOF_FORMAT))->GetValue(), "TIFF");
        auto* groups = dialog.Control(PREFS_ID_GROUP_CHOICE);
        EXPECT_TRUE(groups->IsEnabled());
        dialog.SelectPage(4);
        EXPECT_FALSE(groups->IsEnabled());
        EXPECT_EQ(CEproofAdminPanel::Get(), nullptr);
        // The number field keeps to digits as it is typed into.
        auto* field = static_cast<wxTextCtrl*>(dialog.Control(PREFS_ID_MAX_RESULTS));
        field->ChangeValue("1e5");
        field->SetInsertionPoint(2);
        wxCommandEvent typed(wxEVT_TEXT, PREFS_ID_MAX_RESULTS);
        typed.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(typed);
        EXPECT_EQ(field->GetValue(), "15");
        EXPECT_EQ(field->GetInsertionPoint(), 1);
        dialog.Show();
        dialog.SelectPage(3);
        SaveScreenshot(&dialog, "Preferences_without_right9_Config");
    }
    ResetSessionState();
    CReadPrefs::Reset();
    CSystemPaths::ReplaceUserConfigFolder("");
}

TEST(PrefsDlgGuiTest, StoredValuesAreShownWholeAndOkKeepsWhatTheUserLeftAlone)
{
    TempDir config;
    CSystemPaths::ReplaceUserConfigFolder(config.Path());
    ResetSessionState();
    CReadPrefs::Reset();
    CUser::Instance("none");
    ScopedTestPrompt prompt;
    CReadPrefs& prefs = *CReadPrefs::Instance();
    // Written by another client or an older version: longer than the fields
    // take when typing, out of range, and an operator that is empty (match
    // anywhere).
    prefs.SetText(CReadPrefs::PrefsIsAutoRefresh, "1");
    prefs.SetText(CReadPrefs::PrefsRefreshInterval, "71583");
    prefs.SetText(CReadPrefs::QuickSearchOperator, "");
    prefs.SetText(CReadPrefs::SearchOrderByOperator, "");
    prefs.SetText(CReadPrefs::ValidateCalender, "5");
    prefs.SetText(CReadPrefs::QuoteAds, "2");
    prefs.SetText(CReadPrefs::PreferenceLastPageSelected, "12");
    prefs.SetFlag(CReadPrefs::PrefsOverWriteMaxSrchReslt, true);
    // Versions a newer client lists and this one does not: no item shows.
    prefs.SetInDesignVersion(9);
    prefs.SetQuarkVersion(7);
    prefs.SetPhotoshopVersion(3);
    prefs.UpdateSelectedVersions();
    const struct
    {
        const char* stored;
        const char* effective;
    } maxima[] = {{"123456", "123456"}, {"0", "100"}, {"abc", "100"}};
    for (const auto& maximum : maxima)
    {
        prefs.SetText(CReadPrefs::MaxResults, maximum.stored);
        CPrefsDlg dialog(nullptr);
        const auto text = [&dialog](int id) { return static_cast<wxTextCtrl*>(dialog.Control(id))->GetValue(); };
        EXPECT_EQ(text(PREFS_ID_MAX_RESULTS), maximum.stored);
        EXPECT_EQ(text(PREFS_ID_REFRESH_INTERVAL), "71583");
        // An empty operator matches anywhere, as "Like" does.
        EXPECT_EQ(static_cast<wxComboBox*>(dialog.Control(PREFS_ID_QUICK_SEARCH_OPERATOR))->GetValue(), "Like");
        dialog.Show();
        dialog.SelectPage(3);
        SaveScreenshot(&dialog, wxString("Preferences_stored_values_whole_") + maximum.stored);
        // Back on the page it opened on: the page on view is stored too.
        dialog.SelectPage(0);
        Press(dialog.FindWindow(PREFS_ID_OK));
        // The maximum shows and is stored as the searches use it; nothing else
        // the user left alone is written back, corrected or not.
        EXPECT_EQ(text(PREFS_ID_MAX_RESULTS), maximum.effective);
        EXPECT_EQ(prefs.GetMaxResults(), maximum.effective);
        EXPECT_EQ(EffectiveMaxResults.Get(), maximum.effective);
        EXPECT_EQ(prefs.GetPrefsRefreshInterval(), "71583");
        EXPECT_EQ(prefs.GetQuickSearchOperator(), "");
        EXPECT_EQ(prefs.GetSearchOrderByOperator(), "");
        EXPECT_EQ(prefs.GetValidateCalender(), "5");
        EXPECT_EQ(prefs.GetQuoteAds(), "2");
        EXPECT_EQ(prefs.GetPreferenceLastPageSelected(), "12");
        EXPECT_EQ(prefs.GetInDesignVersion(), 9);
        EXPECT_EQ(prefs.GetQuarkVersion(), 7);
        EXPECT_EQ(prefs.GetPhotoshopVersion(), 3);
        EXPECT_EQ(SelectedInDesignVersion.Get(), 11);
        EXPECT_EQ(SelectedQuarkVersion.Get(), 6);
        EXPECT_TRUE(prompt->Shown().empty());
    }
    {
        // A typed number that is none of its field's is corrected by OK, shown
        // so in its field and stored, with no box: a maximum that is no
        // positive number is 100; with Auto Refresh checked, an interval of 0
        // runs the timer for one minute. What the user changes is stored.
        int restartedFor = 0;
        CPrefsHost::Instance().restartAutoRefresh = [&restartedFor](int minutes) { restartedFor = minutes; };
        const struct
        {
            const char* maxResults;
            const char* interval;
            const char* maxShown;
            const char* intervalShown;
            int minutes;  // the timer restarted for; 0: not restarted
        } typed[] = {
            {"0", "71583", "100", "71583", 0},
            {"", "71583", "100", "71583", 0},
            {"-5", "71583", "100", "71583", 0},
            {"250", "0", "250", "1", 1},
            {"250", "", "250", "1", 1},
            {"250", "15", "250", "15", 15},
        };
        for (const auto& t : typed)
        {
            prefs.SetText(CReadPrefs::MaxResults, "abc");
            prefs.SetText(CReadPrefs::PrefsRefreshInterval, "71583");
            restartedFor = 0;
            prompt->Clear();
            CPrefsDlg dialog(nullptr);
            dialog.Show();
            auto* maxResults = static_cast<wxTextCtrl*>(dialog.Control(PREFS_ID_MAX_RESULTS));
            auto* interval = static_cast<wxTextCtrl*>(dialog.Control(PREFS_ID_REFRESH_INTERVAL));
            static_cast<wxComboBox*>(dialog.Control(PREFS_ID_QUICK_SEARCH_OPERATOR))->SetValue("Equal");
            maxResults->ChangeValue(t.maxResults);
            interval->ChangeValue(t.interval);
            Press(dialog.FindWindow(PREFS_ID_OK));
            EXPECT_TRUE(prompt->Shown().empty()) << prompt->Shown().front().message;
            EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
            EXPECT_EQ(maxResults->GetValue(), t.maxShown);
            EXPECT_EQ(interval->GetValue(), t.intervalShown);
            EXPECT_EQ(prefs.GetMaxResults(), t.maxShown);
            EXPECT_EQ(EffectiveMaxResults.Get(), t.maxShown);
            EXPECT_EQ(prefs.GetPrefsRefreshInterval(), t.intervalShown);
            EXPECT_EQ(restartedFor, t.minutes) << t.maxResults << "/" << t.interval;
            EXPECT_EQ(prefs.GetQuickSearchOperator(), "Equal");
            prefs.SetText(CReadPrefs::QuickSearchOperator, "");
        }
        CPrefsHost::Instance().restartAutoRefresh = nullptr;
    }
    ResetSessionState();
    CReadPrefs::Reset();
    CSystemPaths::ReplaceUserConfigFolder("");
}

// Stored values no choice holds, as another client or an older version
// wrote them: each choice shows what the program works with (or the stored
// value itself where that is none of its entries), one note names every
// stored value, and OK writes none of them back.
TEST(PrefsDlgGuiTest, StoredValuesNoChoiceHoldsAreNamedAndKept)
{
    TempDir config;
    CSystemPaths::ReplaceUserConfigFolder(config.Path());
    ResetSessionState();
    CReadPrefs::Reset();
    CUser::Instance("none");
    ScopedTestPrompt prompt;
    CReadPrefs& prefs = *CReadPrefs::Instance();
    const struct
    {
        CReadPrefs::Key key;
        const char* stored;
        int control;
        const char* shown;
    } cases[] = {
        {CReadPrefs::DecimalPos, "7", PREFS_ID_DECIMAL_POS, "4"},
        {CReadPrefs::TodoSearchOn, "Someday", PREFS_ID_TODO_SEARCH, "Someday"},
        {CReadPrefs::SearchOrderByOperator, "Bogus", PREFS_ID_SEARCH_ORDER_BY, "None"},
        {CReadPrefs::PrefsInDesignVersion, "42", PREFS_ID_INDESIGN_VERSION, "42"},
        {CReadPrefs::ValidateCalender, "5", PREFS_ID_VALIDATE_CALENDAR, "No"},
        {CReadPrefs::QuickSearchOperator, "Contains", PREFS_ID_QUICK_SEARCH_OPERATOR, "Like"},
        // A list whose caption is its frame's.
        {CReadPrefs::AdFolderStruct, "%Y\\%m\\%d", PREFS_ID_AD_FOLDER_STRUCT, "%Y\\%m\\%d"},
    };
    for (const auto& c : cases)
        prefs.SetText(c.key, c.stored);
    prefs.UpdateSelectedVersions();
    {
        CPrefsDlg dialog(nullptr);
        dialog.Show();
        dialog.SelectPage(4);
        const wxString note = dialog.GetUnlistedNote()->GetLabelText();
        EXPECT_TRUE(dialog.GetUnlistedNote()->IsShown());
        for (const auto& c : cases)
        {
            wxWindow* control = dialog.Control(c.control);
            const wxString shown = wxDynamicCast(control, wxRadioBox)
                                       ? static_cast<wxRadioBox*>(control)->GetStringSelection()
                                       : static_cast<wxComboBox*>(control)->GetValue();
            EXPECT_EQ(shown, c.shown) << c.stored;
            const wxString named = wxString("\"") + c.stored + "\"";
            EXPECT_NE(note.Find(named), wxNOT_FOUND) << c.stored << " in " << note;
            EXPECT_EQ(note.Find(named), note.rfind(named)) << c.stored << " named once";
            EXPECT_EQ(note.Find(" : " + named), wxNOT_FOUND) << c.stored << " named without its caption";
        }
        SaveScreenshot(&dialog, "Preferences_unlisted_stored_values");
        Press(dialog.FindWindow(PREFS_ID_OK));
    }
    for (const auto& c : cases)
        EXPECT_EQ(prefs.Text(c.key), c.stored) << "not written back";
    EXPECT_TRUE(prompt->Shown().empty());
    {
        // Values an entry holds: no note.
        prefs.SetText(CReadPrefs::DecimalPos, "2");
        for (const auto& c : cases)
            if (c.key != CReadPrefs::DecimalPos)
                prefs.SetText(c.key, wxString());
        CPrefsDlg dialog(nullptr);
        EXPECT_FALSE(dialog.GetUnlistedNote()->IsShown()) << dialog.GetUnlistedNote()->GetLabelText();
    }
    ResetSessionState();
    CReadPrefs::Reset();
    CSystemPaths::ReplaceUserConfigFolder("");
}

TEST(PrefsDlgGuiTest, AnEditStillShownAfterAGroupSwitchIsStoredByOk)
{
    TempDir config;
    CSystemPaths::ReplaceUserConfigFolder(config.Path());
    ResetSessionState();
    CReadPrefs::Reset();
    CUser::Instance("none");
    ScopedTestPrompt prompt;
    CReadPrefs& prefs = *CReadPrefs::Instance();
    // Settings a group switch does not load again (empty), and a unit the
    // list does not hold, which it shows again as what it works as.
    prefs.SetFlag(CReadPrefs::PrefsOverWriteMaxSrchReslt, true);
    prefs.SetText(CReadPrefs::MaxResults, "");
    prefs.SetText(CReadPrefs::PrefsIsAutoRefresh, "");
    prefs.SetText(CReadPrefs::PrefsRefreshInterval, "");
    prefs.SetText(CReadPrefs::DepthUnits, "Furlongs");
    prefs.SetFlag(CReadPrefs::ShowArchivedAds, false);

    CPrefsDlg dialog(nullptr);
    dialog.Show();
    dialog.SelectPage(3);
    static_cast<wxTextCtrl*>(dialog.Control(PREFS_ID_MAX_RESULTS))->ChangeValue("250");
    static_cast<wxCheckBox*>(dialog.Control(PREFS_ID_AUTO_REFRESH))->SetValue(true);
    static_cast<wxTextCtrl*>(dialog.Control(PREFS_ID_REFRESH_INTERVAL))->ChangeValue("15");
    static_cast<wxComboBox*>(dialog.Control(PREFS_ID_DEPTH_UNITS))->SetValue("Picas");
    // Loaded again by the switch: the edit is gone from the window.
    static_cast<wxCheckBox*>(dialog.Control(PREFS_ID_ARCHIVED_ADS))->SetValue(true);

    dialog.SelectPage(0);
    auto* groups = static_cast<wxChoice*>(dialog.Control(PREFS_ID_GROUP_CHOICE));
    wxCommandEvent chosen(wxEVT_CHOICE, PREFS_ID_GROUP_CHOICE);
    chosen.SetEventObject(groups);
    groups->GetEventHandler()->ProcessEvent(chosen);
    const auto text = [&dialog](int id) { return static_cast<wxTextCtrl*>(dialog.Control(id))->GetValue(); };
    ASSERT_EQ(text(PREFS_ID_MAX_RESULTS), "250");
    ASSERT_EQ(text(PREFS_ID_REFRESH_INTERVAL), "15");
    ASSERT_EQ(static_cast<wxComboBox*>(dialog.Control(PREFS_ID_DEPTH_UNITS))->GetValue(), "Inches");
    ASSERT_FALSE(static_cast<wxCheckBox*>(dialog.Control(PREFS_ID_ARCHIVED_ADS))->GetValue());

    Press(dialog.FindWindow(PREFS_ID_OK));
    EXPECT_TRUE(prompt->Shown().empty());
    // What the window still shows as the user's is what OK stores.
    EXPECT_EQ(prefs.GetMaxResults(), "250");
    EXPECT_EQ(EffectiveMaxResults.Get(), "250");
    EXPECT_EQ(prefs.Text(CReadPrefs::PrefsIsAutoRefresh), "1");
    EXPECT_EQ(prefs.GetPrefsRefreshInterval(), "15");
    EXPECT_EQ(prefs.GetDepthUnits(), "Furlongs") << "shown as loaded: kept as stored";
    EXPECT_FALSE(prefs.Flag(CReadPrefs::ShowArchivedAds));
    ResetSessionState();
    CReadPrefs::Reset();
    CSystemPaths::ReplaceUserConfigFolder("");
}
}  // namespace
