// The real program against the test service: the mail commands of the main
// menu and of the list's menu reach the mail dialog's place with the ad's
// inputs, and a plug-in's e-proof mail and component import requests, sent
// through the callback server, reach the mail and import dialogs' places;
// the import is answered with one refresh request.
#include "Common/Base/CommandIds.h"
#include "platform/PluginConnector.h"
#include "src/layoutapps/LayoutAppsState.h"
#include "src/layoutapps/PluginRequests.h"
#include "src/panes/PanesState.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/ImportRequests.h"
#include "src/printlist/PrintListRules.h"
#include "src/printlist/ProofMails.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "src/shell/ui/CServiceWait.h"
#include "tests/support/FreshProgram.h"
#include "tests/support/GuiPeerProgramFixture.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/GuiSettle.h"

#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/stattext.h>

#include <gtk/gtk.h>

#include <memory>

namespace
{
class MailsAndRequestsGuiTest : public InDesignPeerProgramTest
{
protected:
    void TearDown() override
    {
        ProofMailDialogRunner() = nullptr;
        ImportFileDialogRunner() = nullptr;
        InDesignPeerProgramTest::TearDown();
    }
    /// The dialogs' places record what they are given.
    void RecordDialogs()
    {
        ProofMailDialogRunner() = [this](const ProofMailArgs& args) {
            m_mails.push_back(args);
            return -1;
        };
        ImportFileDialogRunner() = [this](const CImportRequest& request, const wxString& path) {
            m_imports.push_back(wxString(request.m_order) + ":" + path);
            return ImportFileResult{5100, wxString::Format("%zu", 700 + m_imports.size()), "S:\\Comp\\x.eps"};
        };
    }
    bool CallProgram(int32_t kind, const std::string& xml)
    {
        CPluginCaller plugin;
        if (!WaitUntil([&] { return plugin.Connect(); }, 10000))
            return false;
        int32_t status = -1, result = -1;
        return plugin.Call(kind, xml, status, result);
    }

    std::vector<ProofMailArgs> m_mails;
    std::vector<wxString> m_imports;
};

GdkWindow* GdkWindowOf(wxWindow& window)
{
    return gtk_widget_get_window(static_cast<GtkWidget*>(window.GetHandle()));
}

// Whether the window manager has minimised `window`, as the toolkit last
// heard it.
bool MinimisedOnScreen(wxWindow& window)
{
    return (gdk_window_get_state(GdkWindowOf(window)) & GDK_WINDOW_STATE_ICONIFIED) != 0;
}

// The window manager's word that `window` is minimised, queued behind what
// the toolkit has read so far: as it comes when the manager minimised the
// window and has not come to the restore asked after it yet.
void QueueMinimisedWord(wxWindow& window)
{
    GdkEvent* word = gdk_event_new(GDK_WINDOW_STATE);
    word->window_state.window = GDK_WINDOW(g_object_ref(GdkWindowOf(window)));
    word->window_state.changed_mask = GDK_WINDOW_STATE_ICONIFIED;
    word->window_state.new_window_state = GDK_WINDOW_STATE_ICONIFIED;
    gdk_display_put_event(gdk_window_get_display(GdkWindowOf(window)), word);
    gdk_event_free(word);
}
}  // namespace

TEST_P(MailsAndRequestsGuiTest, MailCommandsAndPluginRequestsReachTheirDialogs)
{
    ASSERT_TRUE(StartAndSearchDemoAds());
    SelectedInDesignVersion.Set(8);
    wxFrame* frame = m_app->GetMainFrame();
    CPrintAdController& rows = *CPrintAdController::Instance();
    ASSERT_TRUE(WaitUntil([&] { return rows.FindRowByAdNumber("A1000") >= 0; }, 30000));
    const int row = rows.FindRowByAdNumber("A1000");
    CCatalogNoteBook::Instance()->SetSelection(1);
    CPrintAdView* view = CPrintAdView::Instance();
    view->SelectOnly(row);
    view->OnRowSelected(row);
    SettleEvents(5);
    RecordDialogs();

    // The sales rep's proof from the main menu and from the list's menu.
    wxCommandEvent fromFrame(wxEVT_MENU, KV_ID_EMAIL_PROOF_TO_SALES_REP);
    frame->GetEventHandler()->ProcessEvent(fromFrame);
    wxCommandEvent fromList(wxEVT_MENU, kMenuEmailProofSalesRep);
    view->GetEventHandler()->ProcessEvent(fromList);
    ASSERT_EQ(m_mails.size(), 2u);
    for (const ProofMailArgs& mail : m_mails)
    {
        EXPECT_EQ(mail.adNumber, "A1000");
        EXPECT_TRUE(mail.toSalesRep);
        EXPECT_FALSE(mail.toCustomer);
        EXPECT_EQ(mail.appKind, 2);
        EXPECT_FALSE(mail.stayOnTop);
    }
    // A1000 is not produced camera ready: both camera-ready commands say so.
    const size_t boxes = m_prompt->Shown().size();
    wxCommandEvent cameraFromFrame(wxEVT_MENU, KV_ID_CAMERA_READY_EMAIL_TO_CUSTOMER);
    frame->GetEventHandler()->ProcessEvent(cameraFromFrame);
    wxCommandEvent cameraFromList(wxEVT_MENU, kMenuCameraReadyEmail);
    view->GetEventHandler()->ProcessEvent(cameraFromList);
    ASSERT_EQ(m_prompt->Shown().size(), boxes + 2);
    EXPECT_EQ(m_prompt->Shown().back().message, "CameraReady Production Method mismatch. ");
    EXPECT_EQ(m_mails.size(), 2u);

    // A plug-in asks for the sales rep's proof of an ad the list does not show.
    CMailRequest mail;
    mail.m_adNumber = "Z-404";
    mail.m_isSalesRepMail = true;
    ASSERT_TRUE(CallProgram(EPROOFMAIL_REQUEST, mail.ToXml()));
    ASSERT_TRUE(WaitUntil([&] { return m_mails.size() == 3; }, 15000));
    EXPECT_EQ(m_mails[2].adNumber, "Z-404");
    EXPECT_TRUE(m_mails[2].accountNumber.empty());
    EXPECT_EQ(m_mails[2].appKind, 1);
    EXPECT_TRUE(m_mails[2].stayOnTop);

    // The commands without a request only minimise the window.
    CPrintAdView::PostPluginRequest(KV_ID_EPROOF_MAIL, nullptr);
    CPrintAdView::PostPluginRequest(KV_ID_IMPORT_COMPONENT, nullptr);
    SettleEvents(5);
    EXPECT_EQ(m_mails.size(), 3u);

    // Two component files to import for InDesign's ad: one refresh answer.
    CImportRequest import;
    import.m_order = "A1000";
    import.m_qxpIndn = 1;
    import.m_compFilePath = {"/art/logo.eps", "/art/photo.tif"};
    ASSERT_TRUE(CallProgram(IMPORTCOMPONENT_REQUEST, import.ToXml()));
    ASSERT_TRUE(WaitUntil([&] { return m_peer.Calls().size() >= 1; }, 20000));
    EXPECT_EQ(m_imports, (std::vector<wxString>{"A1000:/art/logo.eps", "A1000:/art/photo.tif"}));
    const std::vector<CPeerCall> calls = m_peer.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, COMPONENT_REFRESH_REQUEST);
    auto* refresh = dynamic_cast<CRefreshComponentRequest*>(calls[0].message.get());
    ASSERT_NE(refresh, nullptr);
    EXPECT_EQ(refresh->m_order, "A1000");
    EXPECT_EQ(refresh->m_components.size(), 2u);

    // While a box is open, a plug-in's e-proof mail and its reports (a
    // status report on an ad the database does not hold, which a box tells;
    // a comment, which is written) do nothing under it; once it is closed,
    // each runs once.
    const auto notApplied = [&] {
        size_t told = 0;
        for (const auto& shown : m_prompt->Shown())
            told += shown.message.Contains("was not applied: the database holds no such ad") ? 1 : 0;
        return told;
    };
    const auto commentsWritten = [this] {
        const TestServiceProcess::Rows rows = m_service.RunSql(
            "SELECT COUNT(*) FROM KV_HISTORY WHERE PROCEDURENAME = 'PDU_KV_CHANGESTATUS' AND COMMENTS = 'Checked under a box'");
        return rows.size() == 1 && rows[0].size() == 1 ? rows[0][0] : std::string("not read");
    };
    const size_t mailsBefore = m_mails.size();
    const size_t promptsBefore = m_prompt->Shown().size();
    CMailRequest waitingMail;
    waitingMail.m_adNumber = "Z-405";
    waitingMail.m_isSalesRepMail = true;
    CChangeStatusRequest status(CHANGESTATUS_REQUEST);
    status.m_order = "A9901";
    status.m_action = "Opening an Ad";
    CChangeStatusRequest comment(ADDCOMMENT_REQUEST);
    comment.m_order = "A1000";
    comment.m_prodComments = "Checked under a box";
    comment.m_action = "Comments";
    wxDialog box(frame, wxID_ANY, "Import Error");
    new wxStaticText(&box, wxID_ANY, "The file was not imported.", wxPoint(20, 20));
    box.SetClientSize(320, 80);
    box.CentreOnParent();
    bool acted = false;
    OnceShown underTheBox([&] {
        acted = true;
        EXPECT_TRUE(CallProgram(EPROOFMAIL_REQUEST, waitingMail.ToXml()));
        EXPECT_TRUE(CallProgram(CHANGESTATUS_REQUEST, status.ToXml()));
        EXPECT_TRUE(CallProgram(ADDCOMMENT_REQUEST, comment.ToXml()));
        // The request timer ticks a few times meanwhile.
        WaitUntil([] { return false; }, 3000);
        EXPECT_EQ(m_mails.size(), mailsBefore);
        EXPECT_EQ(m_prompt->Shown().size(), promptsBefore);
        EXPECT_EQ(commentsWritten(), "0");
        SaveScreenArea(frame->GetScreenRect(), wxString("plugin_requests_under_open_box_") + GetParam());
        box.EndModal(wxID_OK);
    });
    box.ShowModal();
    ASSERT_TRUE(acted);
    EXPECT_TRUE(WaitUntil([&] { return m_mails.size() == mailsBefore + 1 && notApplied() == 1; }, 15000));
    SettleEvents(20);
    WaitUntil([] { return false; }, 1500);
    ASSERT_EQ(m_mails.size(), mailsBefore + 1);
    EXPECT_EQ(m_mails.back().adNumber, "Z-405");
    EXPECT_EQ(notApplied(), 1u);
    EXPECT_EQ(m_prompt->Shown().size(), promptsBefore + 1);
    EXPECT_EQ(commentsWritten(), "1");
}

// A plug-in's import request (command 4444, queued to the list) that comes
// while a refresh waits on the service is neither run inside the wait, nor
// dropped by what holds the user's input meanwhile: once the refresh is over
// it is imported, once, and answered.
TEST_P(MailsAndRequestsGuiTest, AnImportRequestSentDuringAWaitIsImportedAfterIt)
{
    ASSERT_TRUE(StartAndSearchDemoAds());
    SelectedInDesignVersion.Set(8);
    wxFrame* frame = m_app->GetMainFrame();
    CPrintAdController& rows = *CPrintAdController::Instance();
    ASSERT_TRUE(WaitUntil([&] { return rows.FindRowByAdNumber("A1000") >= 0; }, 30000));
    RecordDialogs();
    CImportRequest import;
    import.m_order = "A1000";
    import.m_qxpIndn = 1;
    import.m_compFilePath = {"/art/during-wait.eps"};
    // The search's own preview has had its answer: the call held below is
    // the refresh's first read, however slow the machine.
    ASSERT_TRUE(WaitUntil([] { return !PreviewLoaderRunning(); }, 30000));
    SettleEvents(10);
    // That read is held until the wait is on the screen, then answered.
    ASSERT_TRUE(m_service.InjectFault("*", TestServiceProcess::FaultMode::Hold, 1, 120));
    int shown = 0;
    bool sent = false;
    size_t importedInWait = 0;
    CServiceWait::SetShownHook([&](wxDialog&) {
        ++shown;
        sent = CallProgram(IMPORTCOMPONENT_REQUEST, import.ToXml());
        importedInWait = m_imports.size();
        m_service.ReleaseHeld();
    });
    wxCommandEvent refresh(wxEVT_MENU, KV_ID_REFRESH_ALL);
    frame->GetEventHandler()->ProcessEvent(refresh);
    CServiceWait::SetShownHook(nullptr);
    ASSERT_EQ(shown, 1);
    ASSERT_TRUE(sent);
    EXPECT_EQ(importedInWait, 0u);
    ASSERT_TRUE(WaitUntil([&] { return m_peer.Calls().size() >= 1; }, 20000));
    WaitUntil([] { return false; }, 1500);
    EXPECT_EQ(m_imports, std::vector<wxString>{"A1000:/art/during-wait.eps"});
    ASSERT_EQ(m_peer.Calls().size(), 1u);
    EXPECT_EQ(m_peer.Calls()[0].kind, COMPONENT_REFRESH_REQUEST);
}

// A plug-in's request minimises the main window while its dialog runs; once
// the request is done the window is back as the user left it. Under a window
// manager, which alone minimises a window.
TEST_P(MailsAndRequestsGuiTest, APluginsRequestGivesTheMainWindowBackWhenDone)
{
    if (GetParam() != std::string("oracle"))
        GTEST_SKIP() << "one dialect is enough";
    if (FreshProgramCase().empty())
    {
        for (const FreshRun& run : RunFreshPrograms(
                 "Dialects/MailsAndRequestsGuiTest.APluginsRequestGivesTheMainWindowBackWhenDone/0", {"openbox"}))
            EXPECT_EQ(run.status, 0) << FreshRunFailures(run);
        return;
    }
    ASSERT_TRUE(StartAndSearchDemoAds());
    wxFrame* frame = m_app->GetMainFrame();
    ASSERT_TRUE(WaitUntil([&] { return frame->IsShownOnScreen(); }, 10000));
    RecordDialogs();
    // What the window manager told, and the import the plug-in asks for
    // when it tells the window is minimised; kept as long as the window.
    struct Told
    {
        bool minimised = false;
        std::unique_ptr<CImportRequest> importOnWord;
    };
    auto told = std::make_shared<Told>();
    frame->Bind(wxEVT_ICONIZE, [told](wxIconizeEvent& event) {
        told->minimised = told->minimised || event.IsIconized();
        if (event.IsIconized() && told->importOnWord)
            CPrintAdView::PostPluginRequest(KV_ID_IMPORT_COMPONENT, std::move(told->importOnWord));
        event.Skip();
    });
    // Requests refused (an e-proof mail or an import that came without its
    // data) leave the window as it was.
    for (const int command : {KV_ID_EPROOF_MAIL, KV_ID_IMPORT_COMPONENT})
    {
        wxCommandEvent refused(wxEVT_MENU, command);
        refused.SetInt(1);
        CPrintAdView::Instance()->GetEventHandler()->ProcessEvent(refused);
    }
    WaitUntil([] { return false; }, 1500);
    EXPECT_FALSE(told->minimised) << "a refused request minimised the main window";
    EXPECT_FALSE(frame->IsIconized());
    // The window manager's word that the mail minimised the window comes
    // once the mail's restore is asked, and the plug-in asks for an import
    // just then: the import's dialog finds the window minimised all the
    // same.
    const auto recordMail = ProofMailDialogRunner();
    ProofMailDialogRunner() = [&](const ProofMailArgs& args) {
        auto import = std::make_unique<CImportRequest>();
        import->m_order = "A1000";
        import->m_qxpIndn = 1;
        import->m_compFilePath = {"/art/logo.eps"};
        told->importOnWord = std::move(import);
        QueueMinimisedWord(*frame);
        return recordMail(args);
    };
    bool minimisedInDialog = false;
    const auto recordImport = ImportFileDialogRunner();
    ImportFileDialogRunner() = [&](const CImportRequest& request, const wxString& path) {
        minimisedInDialog = WaitUntil([&] { return MinimisedOnScreen(*frame); }, 10000);
        return recordImport(request, path);
    };
    CMailRequest mail;
    mail.m_adNumber = "Z-404";
    mail.m_isSalesRepMail = true;
    ASSERT_TRUE(CallProgram(EPROOFMAIL_REQUEST, mail.ToXml()));
    ASSERT_TRUE(WaitUntil([&] { return m_mails.size() == 1; }, 15000));
    ASSERT_TRUE(WaitUntil([&] { return m_imports.size() == 1; }, 30000));
    EXPECT_TRUE(minimisedInDialog) << "the import did not minimise the main window";
    EXPECT_TRUE(WaitUntil([&] { return !frame->IsIconized() && !MinimisedOnScreen(*frame); }, 10000))
        << "the main window stayed minimised";
}

// The user gives the window back while a request's dialog runs, then
// minimises it: the next request leaves it minimised, as the user left it
// (the restore asked after the first had nothing to tell, and the user's
// minimising was taken for that request's).
TEST_P(MailsAndRequestsGuiTest, AWindowTheUserMinimisedStaysMinimisedThroughTheNextRequest)
{
    if (GetParam() != std::string("oracle"))
        GTEST_SKIP() << "one dialect is enough";
    if (FreshProgramCase().empty())
    {
        for (const FreshRun& run : RunFreshPrograms(
                 "Dialects/MailsAndRequestsGuiTest.AWindowTheUserMinimisedStaysMinimisedThroughTheNextRequest/0",
                 {"openbox"}))
            EXPECT_EQ(run.status, 0) << FreshRunFailures(run);
        return;
    }
    ASSERT_TRUE(StartAndSearchDemoAds());
    wxFrame* frame = m_app->GetMainFrame();
    ASSERT_TRUE(WaitUntil([&] { return frame->IsShownOnScreen(); }, 10000));
    RecordDialogs();
    const auto minimised = [&] { return frame->IsIconized() && MinimisedOnScreen(*frame); };
    const auto shown = [&] { return !frame->IsIconized() && !MinimisedOnScreen(*frame); };
    const auto recordMail = ProofMailDialogRunner();
    bool givenBack = false;
    ProofMailDialogRunner() = [&](const ProofMailArgs& args) {
        if (m_mails.empty() && WaitUntil(minimised, 10000))
        {
            frame->Iconize(false);
            givenBack = WaitUntil(shown, 10000);
        }
        return recordMail(args);
    };
    CMailRequest mail;
    mail.m_adNumber = "Z-404";
    mail.m_isSalesRepMail = true;
    ASSERT_TRUE(CallProgram(EPROOFMAIL_REQUEST, mail.ToXml()));
    ASSERT_TRUE(WaitUntil([&] { return m_mails.size() == 1; }, 15000));
    ASSERT_TRUE(givenBack) << "the request did not minimise the window, or the user could not give it back";
    WaitUntil([] { return false; }, 1000);
    ASSERT_TRUE(shown());
    frame->Iconize(true);
    ASSERT_TRUE(WaitUntil(minimised, 10000));
    ASSERT_TRUE(CallProgram(EPROOFMAIL_REQUEST, mail.ToXml()));
    ASSERT_TRUE(WaitUntil([&] { return m_mails.size() == 2; }, 15000));
    WaitUntil([] { return false; }, 1500);
    EXPECT_TRUE(minimised()) << "the next request gave the window back";
}

INSTANTIATE_TEST_SUITE_P(Dialects, MailsAndRequestsGuiTest, ::testing::Values("oracle", "sqlserver"));
