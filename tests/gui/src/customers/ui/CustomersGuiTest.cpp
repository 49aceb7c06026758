// The customer windows as a user meets them against the demo department: the
// Customer Info page filled for the florist's print ad and sorted by a header
// click; Contacts opened from the order-information buttons under the
// customer lock, a contact record viewed from there; the account notes; the
// password dialog. Each window is saved as a screenshot.
#include "Common/Base/SessionState.h"
#include "Common/Db/LookupLoaders.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Session/CUser.h"
#include "Common/Session/LoginState.h"
#include "platform/SystemPaths.h"
#include "src/Dialogs/CSetKVPasswordDlg.h"
#include "src/customers/ContactsList.h"
#include "src/customers/ui/CCustContactDisplayDlg.h"
#include "src/customers/ui/CCustContactDlg.h"
#include "src/customers/ui/CCustomerInfoView.h"
#include "src/customers/ui/CCustomerNotesDlg.h"
#include "src/customers/ui/OrderInfoCustomerButtons.h"
#include "src/dialogmodels/DialogsState.h"
#include "src/lists/ui/CKvListCtrl.h"
#include "tests/support/GuiListClicks.h"
#include "tests/support/GuiLogin.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPrompt.h"
#include "tests/support/TestServiceProcess.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
void Press(wxButton* button)
{
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

template <class Dialog>
Dialog* ModalDialog()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<Dialog*>(window); dialog && dialog->IsModal())
            return dialog;
    return nullptr;
}

AdReference FloristPrintAd()
{
    AdReference ad;
    ad.kind = kAdRefPrint;
    ad.id = 1600;
    ad.adNumber = "0000000982-01";
    ad.row = 0;
    return ad;
}

class CustomersGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LogToStderr();
        ASSERT_TRUE(m_service.Start()) << m_service.Error();
        CSystemPaths::ReplaceUserConfigFolder(m_config.Path());
        ResetSessionState();
        CReadPrefs::Instance()->SetWebserviceUrl(m_service.Url());
        IsOracleDialect = false;
        CorvexDbVersion = 240;
        LoggedInUserId = 1;
        CUser::Reset();
        ASSERT_TRUE(CUser::Instance("1")->CanEditCustomer());
        LoadLookupTables();
        BusinessAreaTypeIds.Set({"1", "2", "3"});
        BusinessAreaTypeNames.Set({"Retail", "Real Estate", "Recruitment"});
        CurrentCustomerAccountId.Set("160");
        m_frame = new wxFrame(nullptr, wxID_ANY, "Details", wxDefaultPosition, wxSize(640, 300));
    }
    void TearDown() override
    {
        m_frame->Destroy();
        SettleEvents();
        ResetSessionState();
    }
    std::string One(const std::string& sql)
    {
        const TestServiceProcess::Rows rows = m_service.RunSql(sql);
        return rows.empty() || rows[0].empty() ? std::string("<none>") : rows[0][0];
    }
    std::string LockRows() { return One("SELECT COUNT(*) FROM LOCKOBJECT WHERE OBJECTTYPE = 1 AND OBJECTID = 160"); }

    TestServiceProcess m_service{"sqlserver"};
    TempDir m_config;
    ScopedTestPrompt m_prompt;
    wxFrame* m_frame = nullptr;
};
}  // namespace

TEST_F(CustomersGuiTest, TheCustomerInfoPageFillsForTheSelectedAdAndSortsByAHeaderClick)
{
    CCustomerInfoView* page = CCustomerInfoView::Instance(m_frame);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(page, 1, wxEXPAND);
    m_frame->SetSizer(sizer);
    m_frame->Show();
    SettleEvents();
    CKvListData& list = page->List()->Data();
    ASSERT_EQ(list.GetColumnCount(), 5);
    EXPECT_EQ(list.GetColumn(2).header, "IsOrderer");

    page->LoadAd(FloristPrintAd());
    SettleEvents();
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(0, 1), "Quayside Florist");
    EXPECT_EQ(list.GetItemText(0, 2), "YES");
    EXPECT_EQ(list.GetItemText(0, 3), "NO");
    EXPECT_EQ(list.GetItemText(1, 4), "Payer");
    EXPECT_EQ(list.GetItemText(2, 2), "");

    // A click on the "Account" header: ordered by account id, arrow down.
    CKvListCtrl* grid = page->List();
    wxWindow* header = grid->GetGridColLabelWindow();
    const int middle = (grid->ColumnLeft(0) + grid->ColumnRight(0)) / 2;
    const wxPoint at = header->ClientToScreen(wxPoint(middle, header->GetClientSize().y / 2));
    DragMouse(at, at);
    SettleEvents();
    EXPECT_EQ(list.GetColumn(0).arrow, KvSortArrow::Down);
    EXPECT_EQ(list.GetItemText(0, 0), "C-1000");
    EXPECT_EQ(list.GetItemText(2, 0), "Q-982");
    SaveScreenshot(m_frame, "customer_info_page");

    // No ad: emptied at once.
    page->LoadAd(AdReference());
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(CustomersGuiTest, ContactsOpenUnderTheCustomerLockAndARecordIsViewedFromThere)
{
    m_service.RunSql("INSERT INTO KV_CONTACTPERSONIDASROLES (CONTACTPERSONID, CONTACTPERSONROLEID) VALUES (60, 1), "
                     "(60, 5)");
    bool sawList = false;
    bool sawRecord = false;
    std::unique_ptr<OnceShown> recordDriver;
    OnceShown driver([&] {
        CCustContactDlg* contacts = ModalDialog<CCustContactDlg>();
        ASSERT_NE(contacts, nullptr);
        sawList = true;
        EXPECT_EQ(LockRows(), "1") << "the lock is held while the dialog is open";
        EXPECT_EQ(contacts->GetTitle(), "Customer Contacts");
        CKvListData& list = contacts->GetList()->Data();
        ASSERT_EQ(list.GetItemCount(), 2);
        EXPECT_EQ(list.GetItemText(0, 0), "Rose");
        EXPECT_EQ(list.GetItemText(0, 4), "Yes");
        EXPECT_EQ(list.GetItemText(1, 4), "No");
        EXPECT_FALSE(contacts->GetViewButton()->IsEnabled());
        SaveScreenshot(contacts, "customer_contacts");

        contacts->GetList()->SelectOnly(0);
        SettleEvents();
        EXPECT_TRUE(contacts->GetViewButton()->IsEnabled());
        recordDriver = std::make_unique<OnceShown>([&] {
            CCustContactDisplayDlg* record = ModalDialog<CCustContactDisplayDlg>();
            ASSERT_NE(record, nullptr);
            sawRecord = true;
            EXPECT_EQ(record->GetTitle(), "Customer Contact Record");
            EXPECT_EQ(record->GetCompanyName()->GetValue(), "Quayside Florist");
            EXPECT_EQ(record->GetField(CCustContactDisplayDlg::kFirstName)->GetValue(), "Rose");
            EXPECT_EQ(record->GetSaveButton()->GetLabel(), "Update");
            EXPECT_TRUE(record->GetRoleBox(kRoleApproveProof)->GetValue());
            EXPECT_TRUE(record->GetRoleBox(kRoleEmailReminder)->GetValue());
            EXPECT_FALSE(record->GetRoleBox(kRoleReadOnly)->GetValue());
            EXPECT_EQ(record->GetNotesText()->GetValue(), "New shop opens in May.");
            EXPECT_TRUE(record->GetNoteButton(10704)->IsEnabled());   // "->"
            EXPECT_FALSE(record->GetNoteButton(10705)->IsEnabled());  // "<-"
            EXPECT_TRUE(record->GetDeleteButton()->IsEnabled());

            // A letter typed into the phone goes at once.
            wxTextCtrl* phone = record->GetField(CCustContactDisplayDlg::kPhone);
            phone->SetFocus();
            phone->SetInsertionPointEnd();
            wxUIActionSimulator typing;
            typing.Text("7x");
            SettleEvents();
            EXPECT_EQ(phone->GetValue(), "55501607");
            Press(record->GetNoteButton(10704));
            EXPECT_EQ(record->GetNotesText()->GetValue(), "Spring campaign: tulips on every ad.");
            SaveScreenshot(record, "customer_contact_record");
            record->EndModal(wxID_CANCEL);
        });
        Press(contacts->GetViewButton());
        EXPECT_EQ(contacts->GetList()->GetSelectedItems(), std::vector<int>{0});

        // One row at a time, whatever key the user holds while clicking or
        // moving; "View" opens the row that has the focus.
        CKvListCtrl* grid = contacts->GetList();
        std::vector<int> opened;
        contacts->SetRecordOpener([&](wxWindow*, int index) { opened.push_back(index); });
        const struct
        {
            int key;    ///< held down
            int click;  ///< the row clicked, or -1 for the key Up or Down
            int row;    ///< the row selected and focused after it
        } steps[] = {
            {WXK_CONTROL, 1, 1}, {WXK_CONTROL, 0, 0}, {WXK_SHIFT, 1, 1}, {0, 0, 0}, {WXK_SHIFT, -1, 1},
        };
        for (const auto& step : steps)
        {
            SCOPED_TRACE(testing::Message() << "key " << step.key << ", row " << step.click);
            if (step.click >= 0)
                ClickCellHolding(*grid, step.click, 1, step.key);
            else
                wxUIActionSimulator().Char(WXK_DOWN, step.key == WXK_SHIFT ? wxMOD_SHIFT : wxMOD_NONE);
            SettleEvents();
            EXPECT_EQ(grid->GetSelectedItems(), std::vector<int>{step.row});
            EXPECT_EQ(grid->GetFocusedItem(), step.row);
            EXPECT_TRUE(contacts->GetViewButton()->IsEnabled());
            Press(contacts->GetViewButton());
            EXPECT_EQ(opened, std::vector<int>{step.row});
            opened.clear();
        }

        // By keyboard alone: Enter on a contact views it, the window stays;
        // Tab goes on from the list to View, Create New Contact and Close,
        // Shift+Tab back.
        wxUIActionSimulator keys;
        keys.Char(WXK_RETURN);
        SettleEvents();
        EXPECT_EQ(opened, std::vector<int>{1});
        EXPECT_TRUE(contacts->IsModal());
        for (wxWindow* next : {static_cast<wxWindow*>(contacts->GetViewButton()),
                               static_cast<wxWindow*>(contacts->GetNewButton()), contacts->FindWindow(wxID_OK)})
        {
            keys.Char(WXK_TAB);
            SettleEvents();
            EXPECT_EQ(wxWindow::FindFocus(), next);
        }
        for (int back = 0; back < 3; ++back)
            keys.Char(WXK_TAB, wxMOD_SHIFT);
        SettleEvents();
        EXPECT_EQ(wxWindow::FindFocus(), grid);
        contacts->EndModal(wxID_OK);
    });
    OnContacts(m_frame, FloristPrintAd(), 1, "160");
    EXPECT_TRUE(sawList);
    EXPECT_TRUE(sawRecord);
    EXPECT_EQ(LockRows(), "0") << "no lock row stays behind";
    EXPECT_TRUE(m_prompt->Shown().empty());
}

// A new note travels with the record's save once: saved again after another
// change, the record sends no note, so the contact does not get it twice.
TEST_F(CustomersGuiTest, ANewNoteIsStoredOnceThoughTheRecordIsSavedAgain)
{
    ASSERT_TRUE(LoadCustomerContacts("160"));
    const std::string notes = "SELECT COUNT(*) FROM contactPersonNotes WHERE OwnerLinkId = 61 AND NoteText = "
                              "'Prefers mornings'";
    bool saw = false;
    OnceShown driver([&] {
        CCustContactDisplayDlg* record = ModalDialog<CCustContactDisplayDlg>();
        ASSERT_NE(record, nullptr);
        saw = true;
        EXPECT_EQ(record->GetField(CCustContactDisplayDlg::kFirstName)->GetValue(), "Ivy");
        Press(record->GetNoteButton(10702));
        record->GetNotesText()->SetValue("Prefers mornings");
        Press(record->GetSaveButton());
        EXPECT_EQ(One(notes), "1");
        record->GetField(CCustContactDisplayDlg::kTitle)->SetValue("Dr");
        Press(record->GetSaveButton());
        EXPECT_EQ(One("SELECT TITLE FROM CONTACTPERSON WHERE CONTACTPERSONID = 61"), "Dr");
        EXPECT_EQ(One(notes), "1") << "the note went with the first save only";
        EXPECT_EQ(record->GetNotesText()->GetValue(), "Prefers mornings") << "the stored note is shown";
        record->EndModal(wxID_CANCEL);
    });
    CCustContactDisplayDlg record(m_frame);
    record.ShowContact(1);
    EXPECT_TRUE(saw);
    EXPECT_TRUE(m_prompt->Shown().empty());
}

// The record's sex and business area show what another client or an older
// version stored, as stored, and Update writes back what the user left.
TEST_F(CustomersGuiTest, TheSexAndBusinessAreaShowWhatIsStoredAndUpdateKeepsIt)
{
    const struct
    {
        const char* sex;   ///< SQL literal
        const char* area;  ///< SQL literal
        const char* sexShown;
        const char* areaShown;
        const char* sexKept;
        const char* areaKept;
    } cases[] = {
        {"'F'", "2", "Female", "Real Estate", "F", "2"},
        {"'female'", "9", "female", "Type 9 (not in the list)", "female", "9"},
        {"'f'", "NULL", "f", "None", "f", "<null>"},
        {"NULL", "3", "", "Recruitment", "<null>", "3"},
        {"'m'", "NULL", "m", "None", "m", "<null>"},
    };
    ASSERT_TRUE(LoadCustomerContacts("160"));
    const std::string stored = "SELECT COALESCE(SEX, '<null>') || '/' || COALESCE(CAST(BUSINESSAREAID AS TEXT), "
                               "'<null>') FROM CONTACTPERSON WHERE CONTACTPERSONID = 61";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.sex << ", " << c.area);
        m_service.RunSql(std::string("UPDATE CONTACTPERSON SET SEX = ") + c.sex + ", BUSINESSAREAID = " + c.area +
                         " WHERE CONTACTPERSONID = 61");
        bool saw = false;
        OnceShown driver([&] {
            CCustContactDisplayDlg* record = ModalDialog<CCustContactDisplayDlg>();
            ASSERT_NE(record, nullptr);
            saw = true;
            EXPECT_EQ(record->GetSexChoice()->GetStringSelection(), c.sexShown);
            EXPECT_EQ(record->GetSexChoice()->GetValue(), c.sexShown);
            EXPECT_EQ(record->GetBusinessArea()->GetStringSelection(), c.areaShown);
            record->GetField(CCustContactDisplayDlg::kTitle)->SetValue("Dr");
            Press(record->GetSaveButton());
            EXPECT_EQ(One(stored), std::string(c.sexKept) + "/" + c.areaKept);
            EXPECT_EQ(One("SELECT TITLE FROM CONTACTPERSON WHERE CONTACTPERSONID = 61"), "Dr");
            record->EndModal(wxID_CANCEL);
        });
        CCustContactDisplayDlg record(m_frame);
        record.ShowContact(1);
        EXPECT_TRUE(saw);
    }
    // Another entry chosen is stored in the list's form.
    OnceShown driver([&] {
        CCustContactDisplayDlg* record = ModalDialog<CCustContactDisplayDlg>();
        ASSERT_NE(record, nullptr);
        record->GetSexChoice()->SetSelection(1);
        record->GetBusinessArea()->SetSelection(1);
        Press(record->GetSaveButton());
        EXPECT_EQ(One(stored), "F/1");
        record->EndModal(wxID_CANCEL);
    });
    CCustContactDisplayDlg record(m_frame);
    record.ShowContact(1);
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_F(CustomersGuiTest, AnotherClientsLockKeepsTheCustomerDialogsClosed)
{
    m_service.RunSql("INSERT INTO LOCKOBJECT (USERID, OBJECTID, OBJECTTYPE) VALUES (2, 160, 1)");
    OnContacts(m_frame, FloristPrintAd(), 1, "160");
    OnCustomerNotes(m_frame, FloristPrintAd(), 1, "160");
    ASSERT_EQ(m_prompt->Shown().size(), 2u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "The Customer you are trying to open is Locked.");
    EXPECT_EQ(m_prompt->Shown()[0].caption, "Customer Locked Error");
    EXPECT_EQ(LockRows(), "1");
}

// Notes that could not be read are not shown as an account without notes,
// where what the user typed would be saved over the stored ones: the box
// tells why and the dialog does not open; the customer's lock goes with it.
TEST_F(CustomersGuiTest, AccountNotesNotReadOpenNoDialog)
{
    m_service.RunSql("ALTER TABLE KV_ACCOUNTNOTES RENAME TO KV_ACCOUNTNOTES_GONE");
    bool shown = false;
    {
        OnceShown driver([&] {
            if (CCustomerNotesDlg* notes = ModalDialog<CCustomerNotesDlg>())
            {
                shown = true;
                notes->EndModal(wxID_CANCEL);
            }
        });
        OnCustomerNotes(m_frame, FloristPrintAd(), 1, "160");
    }
    EXPECT_FALSE(shown);
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "Problem with Webservice, Please contact your network administrator");
    EXPECT_EQ(LockRows(), "0");
}

TEST_F(CustomersGuiTest, TheAccountNotesShowTheFiveCategoriesAndCloseWithoutAskingWhenUnchanged)
{
    // A name holding "&" is shown as it is, not as a mnemonic.
    m_service.RunSql("UPDATE CUSTOMER SET NAME1 = 'Quayside Florist & B&Q' WHERE ACCOUNTID = 160");
    bool seen = false;
    OnceShown driver([&] {
        CCustomerNotesDlg* notes = ModalDialog<CCustomerNotesDlg>();
        ASSERT_NE(notes, nullptr);
        seen = true;
        EXPECT_EQ(LockRows(), "1");
        EXPECT_EQ(notes->GetNameLabel()->GetLabelText(), "Quayside Florist & B&Q");
        EXPECT_EQ(notes->GetNumberLabel()->GetLabel(), "Q-982");
        EXPECT_EQ(notes->GetText(2)->GetValue(), "Green and white, serif headings");
        EXPECT_EQ(notes->GetSaveButton()->GetLabel(), "Update");
        EXPECT_FALSE(notes->GetSaveButton()->IsEnabled());
        notes->GetText(0)->SetValue("Pays by the month.");
        EXPECT_TRUE(notes->GetSaveButton()->IsEnabled());
        SaveScreenshot(notes, "customer_notes");
        notes->GetText(0)->SetValue(wxString());  // back as loaded: no question
        Press(notes->GetCloseButton());
    });
    OnCustomerNotes(m_frame, FloristPrintAd(), 1, "160");
    EXPECT_TRUE(seen);
    EXPECT_TRUE(m_prompt->Shown().empty());
    EXPECT_EQ(LockRows(), "0");
}

TEST_F(CustomersGuiTest, ThePasswordDialogShowsRuleMessagesInsideAndSetsTheUsersPassword)
{
    CSetKVPasswordDlg dialog(m_frame);
    CPasswordPolicy policy;
    policy.minLength = "6";
    policy.digitRequired = true;
    dialog.SetPolicy(policy);
    std::vector<wxString> sent;
    dialog.SetResetter([&sent](const wxString& id, const wxString& password, bool own) {
        sent = {id, password, own ? "own" : "contact"};
        return true;
    });
    OnceShown driver([&] {
        EXPECT_EQ(dialog.GetTitle(), "Password Dialog");
        EXPECT_TRUE(dialog.GetOkButton()->IsEnabled()) << "OK starts enabled";
        dialog.GetFirstField()->SetValue("Tulips");
        dialog.GetSecondField()->SetValue("Tulips");
        EXPECT_TRUE(dialog.GetOkButton()->IsEnabled());
        Press(dialog.GetOkButton());
        EXPECT_EQ(dialog.GetMessageLabel()->GetLabel(), "*Password must be conatins atleast 1 digit.");
        EXPECT_EQ(dialog.GetFirstField()->GetValue(), "");
        EXPECT_FALSE(dialog.GetOkButton()->IsEnabled());
        SaveScreenshot(&dialog, "password_dialog");

        dialog.GetFirstField()->SetValue(wxString::FromUTF8("T\xC3\xBClips1"));
        dialog.GetSecondField()->SetValue(wxString::FromUTF8("T\xC3\xBClips1"));
        Press(dialog.GetOkButton());
        EXPECT_TRUE(sent.empty()) << "a character the service cannot take is refused";
        EXPECT_TRUE(dialog.GetMessageLabel()->GetLabel().StartsWith("The password contains characters"));

        dialog.GetFirstField()->SetValue("Tulips1  ");
        dialog.GetSecondField()->SetValue("Tulips1");
        Press(dialog.GetOkButton());
    });
    dialog.Run("1", true);
    EXPECT_EQ(sent, (std::vector<wxString>{"1", "Tulips1", "own"}));
}
