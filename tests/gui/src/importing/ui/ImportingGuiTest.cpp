// The job-jacket and outsourcing dialogs as the lists open them: their
// controls, enabling rules and a request sent from each.
#include "Common/Base/SessionState.h"
#include "Common/Db/OutsourcingSettings.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Session/LoginState.h"
#include "src/importing/ui/CImportJobJacket.h"
#include "src/importing/ui/COutsourcingDlg.h"
#include "tests/support/FakeWsBackend.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/TestPrompt.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

namespace
{
// Opens the job-jacket and outsourcing dialogs over a fake service and works their controls by
// events sent straight to the handlers. The backend keeps a copy of each outsourcing mail call,
// reports success and hands back history id 5. The fixture puts this backend in place before a
// test and the former one back after it. Each test registers its steps with OnceShown before it
// calls Run, since the steps have to happen while the dialog is up; what was mailed is checked
// once Run has returned.
class OutsourcerBackend : public FakeWsBackend
{
public:
    int SendMailToOutsourcer(const char*, const COutsourceMailCall& call, int& historyId) override
    {
        mails.push_back(call);
        historyId = 5;
        return 0;
    }
    std::vector<COutsourceMailCall> mails;
};

// The handler runs before this returns, so a check on the next line sees its effect. The button's
// enabled state is not asked.
void Press(wxWindow* button)
{
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// SetValue alone sends no event in wxWidgets, so the event is sent by hand; without it the
// dialog's enabling rules would not run.
void Choose(wxRadioButton* button)
{
    button->SetValue(true);
    wxCommandEvent chosen(wxEVT_RADIOBUTTON, button->GetId());
    chosen.SetEventObject(button);
    chosen.SetInt(1);
    button->GetEventHandler()->ProcessEvent(chosen);
}

// As with Choose, the event has to follow SetValue. Its int is what a handler reads as the checked
// state.
void Toggle(wxCheckBox* box, bool on)
{
    box->SetValue(on);
    wxCommandEvent toggled(wxEVT_CHECKBOX, box->GetId());
    toggled.SetEventObject(box);
    toggled.SetInt(on ? 1 : 0);
    box->GetEventHandler()->ProcessEvent(toggled);
}

class ImportingGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetSessionState();
        m_previous = IWsBackend::Replace(m_service);
        // The row is for group 3, the group both tests pass to Run, so this is the address the
        // outsourcing dialog shows.
        OutsourcingSettingsList = {{"3", "OSEmailAddress", "studio@example.org"}};
        for (const auto& [name, id] : {std::make_pair("New Work Order", "20"), std::make_pair("Proof Requested", "21"),
                                       std::make_pair("Change Ad", "22"), std::make_pair("Killed Ad", "23")})
            ProdActionIds.Set(name, id);
    }
    void TearDown() override
    {
        // Puts back the backend that Replace handed out in SetUp.
        IWsBackend::Replace(m_previous);
        ResetSessionState();
    }
    std::shared_ptr<OutsourcerBackend> m_service = std::make_shared<OutsourcerBackend>();
    std::shared_ptr<IWsBackend> m_previous;
    ScopedTestPrompt m_prompt;
};
}  // namespace

TEST_F(ImportingGuiTest, JobJacketReasonEproofAndStatusEnableEachOther)
{
    CImportJobJacket dialog(nullptr);
    OnceShown act([&] {
        EXPECT_EQ(dialog.GetTitle(), "ImportJobJacket Window");
        EXPECT_TRUE(dialog.GetProofButton()->GetValue());
        ASSERT_EQ(dialog.GetStatusChoice()->GetCount(), 2u);
        EXPECT_EQ(dialog.GetStatusChoice()->GetString(1), "Job Jacket Proof Disapproved");
        EXPECT_EQ(dialog.GetStatusChoice()->GetSelection(), 0);
        EXPECT_TRUE(dialog.GetStatusChoice()->IsEnabled());
        SaveScreenshot(&dialog, "import_job_jacket");

        // The reason is still Proof here; "Eproof" alone turns the status choice off.
        Toggle(dialog.GetEproofBox(), true);
        EXPECT_FALSE(dialog.GetStatusChoice()->IsEnabled());
        Choose(dialog.GetOutputButton());
        EXPECT_FALSE(dialog.GetEproofBox()->IsEnabled() || dialog.GetStatusChoice()->IsEnabled());
        EXPECT_EQ(dialog.Choice().reason, "Output");
        // Back to Proof: the choice comes back although "Eproof" is still on.
        Choose(dialog.GetProofButton());
        EXPECT_TRUE(dialog.GetEproofBox()->IsEnabled() && dialog.GetStatusChoice()->IsEnabled());

        // No "In" folder for this group: the import stops and says so.
        CReadPrefs::Instance()->SetText(CReadPrefs::RootPath, "/tmp");
        CJobJacketAd ad;
        ad.groupId = "3";
        ad.adFolder = "/tmp";
        dialog.SetAd(ad);
        Press(dialog.GetImportButton());
        ASSERT_EQ(m_prompt->Shown().size(), 1u);
        EXPECT_EQ(m_prompt->Shown()[0].message, "'In' directory on FTP is Blank. so can't do selected operation.");
        // A refused import leaves the button enabled, so the user can try again.
        EXPECT_TRUE(dialog.GetImportButton()->IsEnabled());
        Press(dialog.FindWindow(wxID_OK));
    });
    dialog.Run("3", "901", "4711", "Bakery", "0", 0, false);
}

TEST_F(ImportingGuiTest, OutsourcingOffersTheGroupsActionsAndMailsAKilledAd)
{
    COutsourcingDlg dialog(nullptr);
    COutsourceAd ad;
    ad.adChange = 256;
    dialog.SetAd(ad);
    // Killed as stored, as the row shows.
    m_service->Answer("SELECT HASHADCHANGES AS COL1 FROM KV_ADCHANGES WHERE AOADINFOID = 901 AND ISDIGITALAD = 1",
                      ResultXml({{{"COL1", "256"}}}));
    OnceShown act([&] {
        EXPECT_EQ(dialog.GetTitle(), "Outsourcing Window");
        EXPECT_EQ(dialog.GetOutsourcer()->GetValue(), "studio@example.org");
        ASSERT_EQ(dialog.GetAction()->GetCount(), 4u);
        EXPECT_EQ(dialog.GetAction()->GetString(3), "Killed Ad");
        dialog.GetComment()->SetValue("Cancelled by the customer");
        SaveScreenshot(&dialog, "outsourcing");
        // Index 3 is "Killed Ad", as checked above.
        dialog.GetAction()->SetSelection(3);
        Press(dialog.GetSendButton());
        // Once sent, the button and both fields are off, so the same request cannot be pressed
        // again.
        EXPECT_FALSE(dialog.GetSendButton()->IsEnabled());
        EXPECT_FALSE(dialog.GetOutsourcer()->IsEnabled() || dialog.GetAction()->IsEnabled());
        Press(dialog.FindWindow(wxID_OK));
    });
    // The "901" returns as AOADINFOID in the query answered above, and "4711" as the mail's
    // adNumber checked below.
    dialog.Run("3", "901", "4711", "Bakery", "0", 0, false);
    // The backend copied the call, so it can be read after the dialog has ended.
    ASSERT_EQ(m_service->mails.size(), 1u);
    EXPECT_EQ(m_service->mails[0].ToEmailId, "studio@example.org");
    EXPECT_EQ(m_service->mails[0].manualcomments, "Cancelled by the customer");
    EXPECT_EQ(m_service->mails[0].adNumber, "4711");
}
