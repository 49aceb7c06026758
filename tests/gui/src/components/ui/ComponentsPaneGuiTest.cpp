// The Components page in the real program against the local test service,
// with the demo components' files on the demo file server: the florist's ad
// shows its components on the three pages, a header click sorts, the popup
// menu follows the selection, Locate and Open reach the desktop's opener,
// Full View shows the preview dialog, and an imported component is added.
#include "src/Dialogs/CPrevDlg.h"
#include "src/components/ComponentStatusChange.h"
#include "src/components/ui/CComponentsPane.h"
#include "src/lists/ui/CKvListCtrl.h"
#include "src/shell/ui/CMainPropertySheet.h"
#include "src/shell/ui/ShellPanes.h"
#include "tests/support/FakeShellOpen.h"
#include "tests/support/ComponentsPaneGui.h"
#include "tests/support/GuiProgramFixture.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/GuiListClicks.h"
#include "tests/support/ListColumns.h"
#include "tests/support/LocalPaths.h"

#include <gtest/gtest.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/statbmp.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

namespace
{
class ComponentsPaneGuiTest : public ProgramGuiTest
{
protected:
    static int ColumnOf(CKvListCtrl& list, const wxString& header)
    {
        for (int c = 0; c < list.Data().GetColumnCount(); ++c)
            if (list.Data().GetColumn(c).header == header)
                return c;
        return -1;
    }
    /// The enabled items of the popup menu, "1" or "0" for items 1 to 12.
    static wxString Enabled(CComponentsPane& pane)
    {
        pane.UpdateMenuEnabling();
        wxString out;
        for (int id = kCompMenuProperties; id <= kCompMenuLast; ++id)
            out << (pane.Menu()->IsEnabled(id) ? "1" : "0");
        return out;
    }
    /// Selects the Small list's rows with these component ids.
    static void SelectIds(CComponentsPane& pane, std::initializer_list<const char*> ids)
    {
        SelectComponentIds(pane, ids);
    }
};
} // namespace

TEST_P(ComponentsPaneGuiTest, TheFloristsAdShowsItsComponents)
{
    ASSERT_TRUE(StartProgram());
    SettleEvents(25);
    wxFrame* frame = m_app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    // The demo file server, as scripts/run.sh fills it.
    const wxString script = wxString(KV_SOURCE_DIR) + "/testservice/demo_files.py";
    wxArrayString output, errors;
    ASSERT_EQ(wxExecute(wxString(KV_PYTHON) + " \"" + script + "\" \"" + LocalDrivesRoot() + "\"", output, errors, wxEXEC_SYNC),
              0);

    CComponentsPane* pane = ShowComponentsPage();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(CMainPropertySheet::Instance()->GetPage(kDetailComponents), pane);
    ASSERT_EQ(pane->Notebook()->GetPageCount(), 3u);
    EXPECT_EQ(pane->Notebook()->GetPageText(2), "Large");

    // The print list hands the page the ad 0000000982-01.
    pane->LoadAd(FloristsPrintAd());
    SettleEvents();
    CKvListCtrl& small = *pane->List(kComponentsSmall);
    EXPECT_EQ(ColumnTexts(small.Data(), "ID"), "7001|7002|7003");
    EXPECT_EQ(ColumnTexts(small.Data(), "Type"), "PNG|JPG|EPS");
    EXPECT_EQ(ColumnTexts(small.Data(), "Placed"), "YES|NO|NO");
    EXPECT_EQ(ColumnTexts(small.Data(), "Component Attributes"), "Template|E-Proof|Sorwick");
    EXPECT_EQ(small.Data().GetCell(0, 1).backColour, CKvColour(237, 200, 247));
    // Three header pictures, then one picture per row.
    ASSERT_NE(small.GetImageList(), nullptr);
    EXPECT_EQ(small.GetImageList()->GetImageCount(), 6);
    SaveScreenshot(frame, wxString("components_small_") + GetParam());

    // A header click sorts the page in view: Name from A to Z.
    ClickMouse(HeaderPoint(small, ColumnOf(small, "Name")));
    EXPECT_EQ(ColumnTexts(small.Data(), "Name"), "Florist logo|Spring artwork|Tulip photo");
    EXPECT_EQ(small.Data().GetColumn(ColumnOf(small, "Name")).arrow, KvSortArrow::Down);

    pane->Notebook()->SetSelection(kComponentsMedium);
    SettleEvents();
    CKvListCtrl& medium = *pane->List(kComponentsMedium);
    EXPECT_EQ(ColumnTexts(medium.Data(), "ID"), "7001|7002|7003") << "the Medium page keeps the loaded order";
    EXPECT_EQ(medium.GetImageList()->GetImageCount(), 6);
    // Each id beside its 48-pixel picture reads whole: the picture and the
    // text with the cell's margins (2 pixels each side of both), the pixel
    // the grid draws text in from its place and the grid line's pixel.
    SettleEvents(3);
    for (int row = 0; row < medium.Data().GetItemCount(); ++row)
    {
        const CKvListCell cell = medium.Data().GetCell(row, 0);
        EXPECT_GE(medium.GetColSize(0), 48 + medium.GetTextExtent(cell.text).x + 4 * 2 + 2) << cell.text;
    }
    SaveScreenshot(frame, wxString("components_medium_") + GetParam());
    pane->Notebook()->SetSelection(kComponentsLarge);
    SettleEvents();
    ASSERT_EQ(pane->LargeList()->GetItemCount(), 3);
    EXPECT_EQ(pane->LargeList()->GetItemText(1), "Tulip photo");
    SaveScreenshot(frame, wxString("components_large_") + GetParam());

    // The popup menu follows the selection of the Small page.
    pane->Notebook()->SetSelection(kComponentsSmall);
    SettleEvents();
    SelectIds(*pane, {"7002"}); // E-Proof, camera ready, not placed
    EXPECT_EQ(Enabled(*pane), "111111010111");
    SelectIds(*pane, {"7003"}); // archived, its original in the archive
    EXPECT_EQ(Enabled(*pane), "111111011001");
    SelectIds(*pane, {"7001", "7002"});
    EXPECT_EQ(Enabled(*pane), "000001000000");

    // Locate and Open reach the desktop's opener; Full View shows the preview.
    ScopedFakeShellOpen opener;
    SelectIds(*pane, {"7001"});
    pane->RunMenuCommand(kCompMenuLocate);
    pane->RunMenuCommand(kCompMenuOpen);
    const std::vector<RecordedOpen> opened = opener->Opened();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].path, LocalPathOf("S:\\Comp\\Display\\7001\\Original"));
    EXPECT_EQ(opened[1].path, LocalPathOf("S:\\Comp\\Display\\7001\\Original\\7001.png"));

    wxSize shown;
    wxTimer closeDialog;
    closeDialog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<CPrevDlg*>(window))
                if (dialog->IsModal())
                {
                    closeDialog.Stop();
                    SaveScreenshot(dialog, wxString("components_full_view_") + GetParam());
                    shown = dialog->GetPicture()->GetBitmap().GetSize();
                    dialog->EndModal(wxID_OK);
                }
    });
    closeDialog.Start(200);
    pane->RunMenuCommand(kCompMenuFullView);
    ASSERT_TRUE(WaitUntil([&] { return shown != wxSize(); }, 30000));
    EXPECT_GT(shown.x, 0);

    // A component imported for the ad is added to both lists; an unknown
    // one, or one imported for another ad, adds nothing.
    wxCommandEvent unknown(wxEVT_MENU, KV_ID_COMPONENT_IMPORT_DONE);
    unknown.SetString("999999#");
    pane->GetEventHandler()->ProcessEvent(unknown);
    EXPECT_EQ(small.Data().GetItemCount(), 3);
    wxCommandEvent imported(wxEVT_MENU, KV_ID_COMPONENT_IMPORT_DONE);
    imported.SetString("7006#" + LocalPathOf("S:\\Comp\\Display\\7006\\Original\\7006.jpg"));
    pane->GetEventHandler()->ProcessEvent(imported);
    EXPECT_EQ(small.Data().GetItemCount(), 3);
    ASSERT_TRUE(m_service.RunScript("INSERT INTO KV_GRAPHICASADINFO (ADINFOID, ISPREPRINT, GRAPHICADLOGOID, ISCAMERAREADY) "
                                    "VALUES (1600, 0, 7006, 0)"));
    pane->GetEventHandler()->ProcessEvent(imported);
    EXPECT_EQ(small.Data().GetItemCount(), 4);
    EXPECT_EQ(medium.Data().GetItemCount(), 4);
    EXPECT_EQ(pane->LargeList()->GetItemCount(), 4);
    EXPECT_EQ(ColumnTexts(small.Data(), "Name").AfterLast('|'), "Bakery logo");

    // A status the database refused ends the pending action but marks nothing.
    pane->Model().markUsablePending = true;
    SelectIds(*pane, {"7002"});
    const wxString attributesBefore = ColumnTexts(small.Data(), "Component Attributes");
    wxCommandEvent refused(wxEVT_MENU, KV_ID_COMPONENT_ASSOCIATE_DONE);
    refused.SetString("Approved");
    refused.SetInt(kComponentStatusNotRecorded);
    pane->GetEventHandler()->ProcessEvent(refused);
    EXPECT_FALSE(pane->Model().markUsablePending);
    EXPECT_EQ(ColumnTexts(small.Data(), "Component Attributes"), attributesBefore);

    // After Mark Art Usable's status dialog the selected row is usable art.
    pane->Model().markUsablePending = true;
    SelectIds(*pane, {"7002"});
    wxCommandEvent status(wxEVT_MENU, KV_ID_COMPONENT_ASSOCIATE_DONE);
    status.SetString("Approved");
    pane->GetEventHandler()->ProcessEvent(status);
    EXPECT_FALSE(pane->Model().markUsablePending);
    EXPECT_EQ(ColumnTexts(small.Data(), "Component Attributes").BeforeLast('|'), "Template|Sorwick|Default");
    for (const auto& prompt : m_prompt->Shown())
        if (prompt.caption != "Skip Preflight")
            ADD_FAILURE() << prompt.caption << ": " << prompt.message;

    // Read again after work on the ad, the page shows what is stored; a read
    // that fails keeps the rows it showed, and its box says so.
    ASSERT_TRUE(m_service.RunScript("DELETE FROM KV_GRAPHICASADINFO WHERE ADINFOID = 1600 AND GRAPHICADLOGOID = 7006"));
    ASSERT_TRUE(m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::Http500, 1, 0,
                                      "ORDER BY MGL.GraphicAdLogoID"));
    m_prompt->Clear();
    pane->ReloadShownAd();
    EXPECT_EQ(small.Data().GetItemCount(), 4);
    EXPECT_EQ(m_prompt->Shown().size(), 1u);
    pane->ReloadShownAd();
    EXPECT_EQ(small.Data().GetItemCount(), 3);
    EXPECT_EQ(m_prompt->Shown().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Dialects, ComponentsPaneGuiTest, ::testing::Values("oracle", "sqlserver"));
