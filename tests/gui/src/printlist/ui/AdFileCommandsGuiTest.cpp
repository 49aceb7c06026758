// The commands on an ad's files end to end: the real program against the
// local test service, the demo ad on the demo file server (drive S: under
// the user's folder), Create Final Output and Locate Ad from the frame's
// menu, Export PDF and Restart Ad with their progress boxes, Outsourcer.
#include "Common/Base/CommandIds.h"
#include "Common/Prefs/AdFolderPaths.h"
#include "src/printlist/CommandProgress.h"
#include "src/printlist/PrintListRules.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "src/shell/ui/CFrame.h"
#include "tests/support/FakeShellOpen.h"
#include "tests/support/GuiProgramFixture.h"
#include "tests/support/GuiQuickSearch.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/LocalPaths.h"

#include <wx/filename.h>
#include <wx/progdlg.h>

namespace
{
const wxString kAd = "0000000982-01";

/// Passes every step on to the program's progress box and saves a picture
/// of the box at one step.
class PictureAtStep : public ICommandProgress
{
public:
    PictureAtStep(std::unique_ptr<ICommandProgress> inner, int step, wxString name, int& taken)
        : m_inner(std::move(inner)), m_step(step), m_name(std::move(name)), m_taken(taken)
    {
    }
    void Update(int position, const wxString& message) override
    {
        m_inner->Update(position, message);
        if (position != m_step)
            return;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* box = dynamic_cast<wxProgressDialog*>(window))
            {
                wxYield();
                SaveScreenshot(box, m_name);
                ++m_taken;
            }
    }

private:
    std::unique_ptr<ICommandProgress> m_inner;
    int m_step;
    wxString m_name;
    int& m_taken;
};

class AdFileCommandsGuiTest : public ProgramGuiTest
{
protected:
    void TearDown() override
    {
        if (m_previousProgress)
            ICommandProgress::Replace(m_previousProgress);
        QuitProgram(m_frame);
        ProgramGuiTest::TearDown();
    }
    /// Pictures of the progress box titled `title` at `step`.
    void PictureProgress(int step, const wxString& name)
    {
        ICommandProgress::Factory program = ICommandProgress::Replace(nullptr);
        if (!m_previousProgress)
            m_previousProgress = program;
        ICommandProgress::Replace([program, step, name, this](const wxString& title) -> std::unique_ptr<ICommandProgress> {
            return std::make_unique<PictureAtStep>(program(title), step, name, m_pictures);
        });
    }
    void Command(wxEvtHandler* target, int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        target->ProcessEvent(event);
        SettleEvents();
    }

    CFrame* m_frame = nullptr;
    ICommandProgress::Factory m_previousProgress;
    int m_pictures = 0;
};
}  // namespace

TEST_P(AdFileCommandsGuiTest, TheFourCommandsOnTheDemoAd)
{
    ASSERT_TRUE(StartProgram());
    m_frame = dynamic_cast<CFrame*>(m_app->GetMainFrame());
    ASSERT_NE(nullptr, m_frame);
    SettleEvents(25);
    CReadPrefs::Instance()->SelectProdGroup(1);
    const wxString folder = LocalPathOf(BuildAdFolderPath(kAd, "Quayside Florist", 1, false));
    const wxString output = LocalPathOf("S:\\Output\\Display\\");
    ASSERT_TRUE(wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    for (const char* sub : {"Specified", "FinalBW", "FinalColor", "ProofColor"})
        ASSERT_TRUE(wxFileName::Mkdir(output + sub, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(WriteFileBytes(folder + kAd + ".indd", "document"));
    ASSERT_TRUE(WriteFileBytes(folder + kAd + "_Final.pdf", "%PDF final"));
    ASSERT_TRUE(WriteFileBytes(output + "ProofColor/" + kAd + ".pdf", "%PDF proof"));
    const int row = QuickSearchAndSelect("982", kAd);
    ASSERT_GE(row, 0);
    CCatalogNoteBook::Instance()->GetPrintPage()->OnRowSelected(row);
    CPrintAdView* view = CPrintAdView::Instance();
    ASSERT_NE(nullptr, view);

    // Create Final Output from the frame: delivered, renamed, status and history written.
    Command(m_frame->GetEventHandler(), KV_ID_CREATE_FINAL_OUTPUT);
    EXPECT_EQ(ReadFileBytes(output + "Specified/" + kAd + ".pdf"), "%PDF final");
    EXPECT_TRUE(wxFileExists(folder + kAd + ".pdf"));
    EXPECT_EQ(m_service.RunSql("SELECT COUNT(*) FROM KV_HISTORY WHERE OBJECTID = 1600 AND ACTIONID = 8"),
              (TestServiceProcess::Rows{{"1"}}));

    // Export PDF into a folder of the user's: the ad's PDF, with its progress box.
    TempDir exported;
    PictureProgress(10, "export_pdf_progress");
    EXPECT_TRUE(view->ExportPdfSelected(exported.Path()));
    // Its box is gone when the command returns, not left for the idle time
    // (the loop it made for itself was freed there while yielding).
    for (wxWindow* window : wxTopLevelWindows)
        EXPECT_EQ(dynamic_cast<wxGenericProgressDialog*>(window), nullptr) << window->GetLabel();
    EXPECT_EQ(ReadFileBytes(exported.Path() + "/" + kAd + ".pdf"), "%PDF final");

    // Locate Ad from the frame shows the document's folder.
    {
        ScopedFakeShellOpen opener;
        Command(m_frame->GetEventHandler(), KV_ID_LOCATE_AD);
        ASSERT_EQ(opener->Opened().size(), 1u);
        EXPECT_EQ(opener->Opened()[0].path + "/", folder);
    }

    // Outsourcer opens the outsourcing dialog for the row.
    m_prompt->Clear();
    wxString outsourcingTitle;
    OnceShown closeOutsourcing([&outsourcingTitle] {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
            {
                outsourcingTitle = dialog->GetTitle();
                dialog->EndModal(wxID_OK);
            }
    });
    Command(m_frame->GetEventHandler(), KV_ID_OUTSOURCER);
    EXPECT_EQ(outsourcingTitle, "Outsourcing Window");
    EXPECT_TRUE(m_prompt->Shown().empty());

    // Restart Ad from the list's menu: the files, the output and the proof go.
    m_prompt->Clear();
    m_prompt->Answer(wxYES);
    PictureProgress(30, "restart_ad_progress");
    Command(view->GetEventHandler(), kMenuRestartAd);
    EXPECT_FALSE(wxFileExists(folder + kAd + ".indd"));
    EXPECT_FALSE(wxFileExists(output + "Specified/" + kAd + ".pdf"));
    EXPECT_FALSE(wxFileExists(output + "ProofColor/" + kAd + ".pdf"));
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "Are you sure you want to delete all previous Ad Contents");
    EXPECT_EQ(m_pictures, 2);
}

INSTANTIATE_TEST_SUITE_P(Dialects, AdFileCommandsGuiTest, ::testing::Values("oracle", "sqlserver"));
