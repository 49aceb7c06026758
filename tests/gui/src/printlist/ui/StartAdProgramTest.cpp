// Start Ad end to end: the real program against the test service, the
// plug-in peer playing InDesign. The user picks the application, the peer
// receives the whole open-ad request, then reports a new status through the
// callback server and the list row shows it.
#include "Common/Base/CommandIds.h"
#include "Common/Base/SessionState.h"
#include "Common/Prefs/CReadPrefs.h"
#include "platform/MemoryRegistry.h"
#include "src/layoutapps/LayoutAppsState.h"
#include "src/layoutapps/OpenAdRequest.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "tests/support/FakePluginPeer.h"
#include "tests/support/FakeProcesses.h"
#include "tests/support/GuiProgramFixture.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/LocalPaths.h"

#include <wx/choicdlg.h>
#include <wx/filename.h>

namespace
{
class StartAdProgramTest : public ProgramGuiTest
{
protected:
    void SetUp() override
    {
        ProgramGuiTest::SetUp();
        m_previousRegistry = IRegistry::Replace(m_registry);
        m_registry->WriteValue("HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\InDesign.Application.CC\\CLSID", "",
                               CFakePluginPeer::kInDesignCCClassId);
        ASSERT_TRUE(m_peer.Serve(CFakePluginPeer::kInDesignCCClassId));
        m_processes->AddProcess(4242, "InDesign.exe");
        // The user is asked which application to start.
        m_service.RunSql("UPDATE SHAPPSETTINGS SET VARVALUE = 'No Default Application' WHERE PROGRAMID = 161 AND "
                         "VARNAME = 'Application'");
    }
    void TearDown() override
    {
        ProgramGuiTest::TearDown();
        m_peer.Stop();
        IRegistry::Replace(m_previousRegistry);
    }

    std::shared_ptr<CMemoryRegistry> m_registry = std::make_shared<CMemoryRegistry>();
    std::shared_ptr<IRegistry> m_previousRegistry;
    TempDir m_sockets;
    // Its folder also takes the program's callback socket.
    CFakePluginPeer m_peer{m_sockets.Path()};
    ScopedFakeProcesses m_processes;
};

wxSingleChoiceDialog* ShownChoice()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxSingleChoiceDialog*>(window); dialog && dialog->IsModal())
            return dialog;
    return nullptr;
}
}  // namespace

TEST_P(StartAdProgramTest, TheOpenAdRequestReachesThePluginAndItsStatusReachesTheRow)
{
    ASSERT_TRUE(StartAndSearchDemoAds());
    wxFrame* frame = m_app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    SelectedInDesignVersion.Set(8);
    CPrintAdController& rows = *CPrintAdController::Instance();
    ASSERT_TRUE(WaitUntil([&] { return rows.FindRowByAdNumber("A1000") >= 0; }, 30000));
    const int row = rows.FindRowByAdNumber("A1000");
    CCatalogNoteBook::Instance()->SetSelection(1);
    IAdListView* print = CCatalogNoteBook::Instance()->GetPrintPage();
    ASSERT_NE(print, nullptr);
    CPrintAdView::Instance()->SelectOnly(row);
    print->OnRowSelected(row);
    SettleEvents(5);
    CReadPrefs::Instance()->SelectProdGroup(rows.GetProdGroupId(row));
    wxFileName::Mkdir(LocalPathOf(CReadPrefs::Instance()->GetRootPath()), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);

    bool chosen = false;
    OnceShown chooser([&] {
        wxSingleChoiceDialog* dialog = ShownChoice();
        if (!dialog)
            return;
        SaveScreenshot(dialog, "start_ad_choice");
        chosen = dialog->GetTitle() == "Select Launch Application";
        dialog->SetSelection(1);
        dialog->EndModal(wxID_OK);
    });
    ASSERT_EQ(CPrintAdView::Instance()->GetSelectedItems(), std::vector<int>{row});
    wxCommandEvent command(wxEVT_MENU, KV_ID_START_AD);
    frame->GetEventHandler()->ProcessEvent(command);
    wxString shown;
    for (const RecordedPrompt& prompt : m_prompt->Shown())
        shown << prompt.caption << ": " << prompt.message << "\n";
    EXPECT_TRUE(chosen) << shown;
    ASSERT_TRUE(m_peer.WaitForCalls(1, std::chrono::milliseconds(20000))) << shown;
    EXPECT_TRUE(shown.empty()) << shown;

    const std::vector<CPeerCall> calls = m_peer.Calls();
    ASSERT_EQ(calls[0].kind, OPENAD_REQUEST);
    auto* request = dynamic_cast<COpenAdRequest*>(calls[0].message.get());
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->m_order, "A1000");
    EXPECT_EQ(request->m_prodGroup, "1");
    EXPECT_EQ(request->m_userId, std::to_string(LoggedInUserId.load()));
    EXPECT_EQ(request->m_customerName, "Harbour Bakery");
    EXPECT_EQ(request->m_status, rows.GetColumnText(row, 6).ToStdString());
    EXPECT_EQ(request->m_totalInsertions, "2");
    EXPECT_EQ(request->m_insertionDateList.size(), 2u);
    EXPECT_EQ(request->m_proofDone, "1");
    EXPECT_EQ(request->m_prePrintSides, "-1");
    EXPECT_FALSE(request->m_isPreprint);
    EXPECT_TRUE(InDesignOpenDocs.Contains("A1000"));
    EXPECT_EQ(rows.GetRow(row).m_strDocumentType, "InDn");
    EXPECT_EQ(m_service.RunSql("SELECT COUNT(*) FROM KV_LOCKOBJECT WHERE OBJECTID = 1000 AND ISPREPRINT = 0").at(0).at(0),
              "1");

    // The plug-in reports the ad's new status.
    CChangeStatusRequest report(CHANGESTATUS_REQUEST);
    report.m_order = "A1000";
    report.m_action = "Create Output";
    report.m_prodStatus = "Approved";
    report.m_prodComments = "output made";
    CPluginCaller plugin;
    ASSERT_TRUE(WaitUntil([&] { return plugin.Connect(); }, 10000));
    int32_t status = -1, result = -1;
    ASSERT_TRUE(plugin.Call(CHANGESTATUS_REQUEST, report.ToXml(), status, result));
    plugin.Close();
    CPrintAdView* view = CPrintAdView::Instance();
    const int statusCol = view->FindColumnByHeader("Status");
    ASSERT_GE(statusCol, 0);
    EXPECT_TRUE(WaitUntil([&] { return view->GetCellValue(row, statusCol) == "Approved"; }, 15000));
    SaveScreenshot(frame, wxString("start_ad_list_") + GetParam());
}

INSTANTIATE_TEST_SUITE_P(Dialects, StartAdProgramTest, ::testing::Values("oracle", "sqlserver"));
