// The "Mail" dialog as a user works it: addresses on the three pages, the
// comment counter, Send to the sales rep and Cancel for a plug-in.
#include "Common/Base/SessionState.h"
#include "src/Dialogs/CEProofMailDlg.h"
#include "tests/support/FakeProcesses.h"
#include "tests/support/FakeWsBackend.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/TestPrompt.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
class SalesRepBackend : public FakeWsBackend
{
public:
    int SendMailToSalesRep(const char*, const char* mailXml, int& historyId) override
    {
        sent.push_back(mailXml);
        historyId = 9;
        return 0;
    }
    std::vector<std::string> sent;
};

void Press(wxWindow* button)
{
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

class EProofMailGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetSessionState();
        m_previous = IWsBackend::Replace(m_service);
    }
    void TearDown() override
    {
        IWsBackend::Replace(m_previous);
        ResetSessionState();
    }
    std::shared_ptr<SalesRepBackend> m_service = std::make_shared<SalesRepBackend>();
    std::shared_ptr<IWsBackend> m_previous;
    ScopedTestPrompt m_prompt;
};
}  // namespace

TEST_F(EProofMailGuiTest, AddressesAreCollectedPerPageAndSentToTheSalesRep)
{
    CEProofMailDlg dialog(nullptr, wxDEFAULT_DIALOG_STYLE, 2);
    OnceShown act([&] {
        EXPECT_EQ(dialog.GetTitle(), "Mail");
        EXPECT_EQ(dialog.GetNotebook()->GetSelection(), 0);
        EXPECT_EQ(dialog.GetList(0)->GetCount(), 2u);
        EXPECT_EQ(dialog.GetCounter()->GetLabel(), "0/255");
        for (int page = 0; page < 3; ++page)
            EXPECT_FALSE(dialog.GetAddButton(page)->IsEnabled() || dialog.GetRemoveButton(page)->IsEnabled());

        // Cc: a short address is refused, a good one added once; the same
        // address in other letters is another mailbox.
        dialog.GetNotebook()->SetSelection(1);
        dialog.GetEntry(1)->SetValue("a@b.cde");
        EXPECT_TRUE(dialog.GetAddButton(1)->IsEnabled());
        Press(dialog.GetAddButton(1));
        ASSERT_EQ(m_prompt->Shown().size(), 1u);
        EXPECT_EQ(m_prompt->Shown()[0].message, "Invalid Mail ID");
        EXPECT_EQ(dialog.GetEntry(1)->GetValue(), "a@b.cde");
        dialog.GetEntry(1)->SetValue("desk@example.org");
        Press(dialog.GetAddButton(1));
        EXPECT_EQ(dialog.GetList(1)->GetCount(), 1u);
        EXPECT_EQ(dialog.GetList(1)->GetSelection(), 0);
        EXPECT_FALSE(dialog.GetAddButton(1)->IsEnabled());
        dialog.GetEntry(1)->SetValue("desk@example.org");
        EXPECT_FALSE(dialog.GetAddButton(1)->IsEnabled());
        dialog.GetEntry(1)->SetValue("DESK@example.org");
        EXPECT_TRUE(dialog.GetAddButton(1)->IsEnabled());
        Press(dialog.GetAddButton(1));
        EXPECT_EQ(dialog.GetList(1)->GetCount(), 2u);

        // Selecting an entry offers it for removal.
        dialog.GetList(0)->SetSelection(1);
        wxCommandEvent selected(wxEVT_LISTBOX, dialog.GetList(0)->GetId());
        selected.SetEventObject(dialog.GetList(0));
        selected.SetInt(1);
        dialog.GetList(0)->GetEventHandler()->ProcessEvent(selected);
        EXPECT_EQ(dialog.GetEntry(0)->GetValue(), "second@example.org");
        EXPECT_TRUE(dialog.GetRemoveButton(0)->IsEnabled());
        EXPECT_FALSE(dialog.GetAddButton(0)->IsEnabled());
        Press(dialog.GetRemoveButton(0));
        EXPECT_EQ(dialog.GetList(0)->GetCount(), 1u);
        EXPECT_FALSE(dialog.GetRemoveButton(0)->IsEnabled());

        dialog.GetComment()->SetValue(wxString::FromUTF8("Grüße € & <ok>"));
        EXPECT_EQ(dialog.GetCounter()->GetLabel(), "14/255");
        dialog.GetNotebook()->SetSelection(0);
        SettleEvents();
        SaveScreenshot(&dialog, "eproof_mail");
        Press(dialog.GetSendButton());
    });
    const int result = dialog.Run("0000004711-01", 0, "cust@example.org; second@example.org", false, true, 0, "C-1",
                                  "", 0, 0);
    EXPECT_EQ(result, 0);
    ASSERT_EQ(m_service->sent.size(), 1u);
    const std::string& xml = m_service->sent[0];
    EXPECT_NE(xml.find("<TO>cust@example.org</TO><CC>desk@example.org;DESK@example.org</CC><BCC></BCC>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<![CDATA[Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC & <ok>]]>"), std::string::npos);
}

// Every address the mail goes to is in view: the usual few without
// scrolling, more beside a scrollbar that stays in view (GTK's own shows
// only under the pointer); the dialog fits a 1024x768 screen.
TEST_F(EProofMailGuiTest, EveryAddressTheMailGoesToIsInView)
{
    using OverlayOf = int (*)(void* scrolledWindow);
    const auto overlay =
        reinterpret_cast<OverlayOf>(dlsym(RTLD_DEFAULT, "gtk_scrolled_window_get_overlay_scrolling"));
    ASSERT_TRUE(overlay);
    const struct
    {
        int addresses;
        bool scrolls;
    } cases[] = {{4, false}, {6, false}, {9, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.addresses);
        wxString toList;
        for (int i = 1; i <= c.addresses; ++i)
            toList << (i > 1 ? "; " : "") << wxString::Format("reader%d@example.org", i);
        CEProofMailDlg dialog(nullptr, wxDEFAULT_DIALOG_STYLE, 2);
        OnceShown act([&] {
            SettleEvents();
            wxListBox* list = dialog.GetList(0);
            EXPECT_EQ(static_cast<int>(list->GetCount()), c.addresses);
            if (c.scrolls)
                EXPECT_LT(list->GetCountPerPage(), c.addresses);
            else
                EXPECT_GE(list->GetCountPerPage(), c.addresses);
            EXPECT_EQ(overlay(list->GetHandle()), 0) << "the scrollbar stays in view";
            EXPECT_LE(dialog.GetSize().GetHeight(), 700);
            EXPECT_LE(dialog.GetSize().GetWidth(), 1024);
            SaveScreenshot(&dialog, wxString::Format("eproof_mail_%d_addresses", c.addresses));
            Press(dialog.FindWindow(wxID_CANCEL));
        });
        EXPECT_EQ(dialog.Run("0000004711-01", 0, toList, true, false, 0, "C-1", "", 0, 0), -1);
    }
    EXPECT_TRUE(m_service->sent.empty());
}

// The e-proof reaches the customer's contacts through the customer, not its
// To list: the dialog names them under the list, so none is dropped unseen.
TEST_F(EProofMailGuiTest, TheContactsReachedThroughTheCustomerAreNamed)
{
    CEProofMailDlg dialog(nullptr, wxDEFAULT_DIALOG_STYLE, 2);
    OnceShown act([&] {
        SettleEvents();
        wxStaticText* line = dialog.GetThroughCustomer();
        EXPECT_TRUE(line->IsShown());
        wxString shown = line->GetLabel();
        shown.Replace("\n", " ");  // wrapped to the dialog's width
        EXPECT_EQ(shown, "Sent through the customer's account, not in To: contact@example.org");
        SaveScreenshot(&dialog, "eproof_mail_through_customer");
        // Taken off the To list, the contact is named no more.
        dialog.GetList(0)->SetSelection(0);
        dialog.GetEntry(0)->SetValue("contact@example.org");
        dialog.GetRemoveButton(0)->Enable();
        Press(dialog.GetRemoveButton(0));
        EXPECT_FALSE(line->IsShown());
        Press(dialog.FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(dialog.Run("0000004711-01", 0, "contact@example.org; proof@example.org", false, false, 0, "C-1",
                         "contact@example.org", 0, 0),
              -1);
}

TEST_F(EProofMailGuiTest, CancelForAPlugInBringsItsApplicationBack)
{
    ScopedFakeProcesses processes;
    processes->AddProcess(40, "InDesign.exe");
    CTopWindow window;
    window.pid = 40;
    window.title = "Adobe InDesign";
    processes->AddWindow(window);
    CEProofMailDlg dialog(nullptr, wxDEFAULT_DIALOG_STYLE | wxSTAY_ON_TOP, 1);
    OnceShown act([&] {
        Press(dialog.FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(dialog.Run("0000004711-01", 0, "", false, false, 0, "", "", 0, 0), -1);
    EXPECT_EQ(processes->Activations().size(), 1u);
    EXPECT_TRUE(m_service->sent.empty());
}
