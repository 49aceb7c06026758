// Importing components in the real program against the local test service:
// a PDF made here dropped on the Components page of the florist's ad opens
// "Import Component" and Import adds the row; the association tree takes a
// typed ad and keeps a placed one, and in edit mode shows the camera-ready
// marks stored for a component; the customer picker finds a customer by
// part of its name; Properties shows a component read-only.
#include "Common/Base/CommandIds.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/CComponentFileInfo.h"
#include "Common/Db/ComponentProcedures.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/WriteResult.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Session/ComponentFolders.h"
#include "Common/Text/CUtils.h"
#include "src/components/DroppedFileImport.h"
#include "src/components/ComponentImport.h"
#include "src/components/ComponentQueries.h"
#include "src/components/ImportIntake.h"
#include "src/components/ui/CAdvAssocDlg.h"
#include "src/components/ui/CComponentsPane.h"
#include "src/components/ui/CDnDComponent.h"
#include "src/components/ui/CImportDlg.h"
#include "src/customers/ui/CCustSearchDlg.h"
#include "src/layoutapps/PluginRequests.h"
#include "src/panes/ui/CPreviewPane.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/lists/ui/CKvListCtrl.h"
#include "src/printlist/ImportRequests.h"
#include "src/shell/ShellRules.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "src/shell/ui/CMainPropertySheet.h"
#include "src/shell/ui/CServiceWait.h"
#include "src/shell/ui/ShellPanes.h"
#include "tests/support/DeclaredSizePictures.h"
#include "tests/support/DosEpsFile.h"
#include "tests/support/GuiProgramFixture.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/HostileWebServer.h"
#include "tests/support/ListColumns.h"
#include "tests/support/LocalPaths.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPrompt.h"
#include "tests/support/UsersOwnFiles.h"
#include "platform/SystemPaths.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/eventfilter.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/progdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
template <class T>
T* ShownDialog()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<T*>(window); dialog && dialog->IsModal())
            return dialog;
    return nullptr;
}

void Press(wxWindow* button)
{
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

/// A one-page PDF of 200 x 100 points.
std::string SmallPdf()
{
    const std::string content = "0 0 1 rg 10 10 180 80 re f";
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    auto object = [&](const std::string& body) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>");
    object("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    const size_t xref = pdf.size();
    pdf += "xref\n0 5\n0000000000 65535 f \n";
    for (size_t offset : offsets)
    {
        char line[32];
        snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

class ComponentImportGuiTest : public ProgramGuiTest
{
protected:
    /// The demo's file server, with every group's folder, under this test's drives.
    static bool FillDemoFileServer()
    {
        const wxString script = wxString(KV_SOURCE_DIR) + "/testservice/demo_files.py";
        wxArrayString output, errors;
        return wxExecute(wxString(KV_PYTHON) + " \"" + script + "\" \"" + LocalDrivesRoot() + "\"", output, errors,
                         wxEXEC_SYNC) == 0;
    }

    /// The program started, the demo file server filled and the florist's
    /// ad on the Components page, selected in a print list of its own.
    CComponentsPane* OpenFloristsComponents()
    {
        if (!StartProgram())
            return nullptr;
        SettleEvents(25);
        if (!FillDemoFileServer())
            return nullptr;
        CMainPropertySheet::Instance()->SetSelection(kDetailComponents);
        // Drops go to the ads of the list in view.
        CCatalogNoteBook::Instance()->SetSelection(kCatalogPrintAds);
        SettleEvents();
        CComponentsPane* pane = CComponentsPane::Get();
        AdReference ad;
        ad.kind = kAdRefPrint;
        ad.id = 1600;
        ad.adNumber = "0000000982-01";
        ad.row = 0;
        // The list's snapshot of the row travels with the reference.
        ad.print.fields = {{1, "0000000982-01"}, {9, "Full Colour"}, {12, "Quayside Florist"}, {27, "1"}, {30, "1600"}};
        pane->LoadAd(ad);
        SettleEvents();
        // The print list in view has the florist's ad selected; the other
        // pages keep the program's own road.
        m_selected = {ad};
        m_previousRoad = DropTargetsOfCatalog();
        m_roadReplaced = true;
        DropTargetsOfCatalog() = [this](CDropTargets& targets) {
            const CCatalogNoteBook* catalog = CCatalogNoteBook::Instance();
            if (catalog && catalog->GetCurrentPage() == kCatalogPrintAds)
                return CollectPrintDropTargets(m_selected, targets);
            return m_previousRoad(targets);
        };
        return pane;
    }
    /// Runs the association dialog over `import`'s state; `act` works in it
    /// once it shows. Its modal result.
    int RunAssociations(CImportDlg& import, bool editMode, const wxString& componentId,
                        const std::function<void(CAdvAssocDlg&, wxTreeCtrl&)>& act)
    {
        bool shown = false;
        OnceShown once([&] {
            CAdvAssocDlg* dialog = ShownDialog<CAdvAssocDlg>();
            EXPECT_NE(dialog, nullptr);
            if (!dialog)
                return;
            shown = true;
            act(*dialog, *dialog->Tree());
        });
        CAdvAssocDlg dialog(&import, IsOracleDialect.load());
        const int result = dialog.ShowAssociations("Display Ads", editMode, true, componentId, wxString());
        EXPECT_TRUE(shown);
        return result;
    }
    void TearDown() override
    {
        if (m_roadReplaced)
            DropTargetsOfCatalog() = m_previousRoad;
        ProgramGuiTest::TearDown();
    }

    /// Another workstation's row of a file, in another group, as its import writes it.
    static wxString AnotherWorkstationsRow(uint32_t crc)
    {
        CComponentFileInfo record;
        record.name = record.description = "theirs";
        record.notes = " ";
        record.extension = record.extensionUpper = "pdf";
        record.checksum = crc;
        record.productionGroupId = "2";
        record.productionGroupName = "Classified";
        int32_t id = 0;
        EXPECT_TRUE(SaveComponentRecord(record, id));
        return wxString::Format("%d", id);
    }
    static wxString LinksOf(const wxString& componentId)
    {
        wxString links;
        EXPECT_TRUE(RunScalarQuery("select count(*) from KV_GRAPHICASADINFO where GRAPHICADLOGOID = " + componentId,
                                   links));
        return links;
    }

    std::vector<AdReference> m_selected;
    std::function<DropTargetVerdict(CDropTargets&)> m_previousRoad;
    bool m_roadReplaced = false;
    TempDir m_files;
};
} // namespace

TEST_P(ComponentImportGuiTest, ADroppedPdfIsImportedForTheSelectedAd)
{
    CComponentsPane* pane = OpenFloristsComponents();
    ASSERT_NE(pane, nullptr);
    const wxString pdf = m_files.File("Spring offer.pdf");
    ASSERT_TRUE(WriteFileBytes(pdf, SmallPdf()));
    const int before = pane->List(kComponentsSmall)->Data().GetItemCount();

    bool shown = false;
    OnceShown act([&] {
        CImportDlg* dialog = ShownDialog<CImportDlg>();
        ASSERT_NE(dialog, nullptr);
        shown = true;
        SaveScreenshot(dialog, wxString("import_component_") + GetParam());
        EXPECT_EQ(dialog->GetTitle(), "Import Component");
        EXPECT_EQ(dialog->NameText()->GetValue(), "Spring offer");
        EXPECT_EQ(dialog->AdNumberText()->GetValue(), "0000000982-01");
        EXPECT_EQ(dialog->CustomerText()->GetValue(), "Quayside Florist");
        EXPECT_FALSE(dialog->AdvancedAssociationButton()->IsShown()) << "drop mode";
        EXPECT_FALSE(dialog->ProductionGroupChoice()->IsEnabled());
        EXPECT_EQ(dialog->ProductionGroupChoice()->GetStringSelection(), "Display Ads");
        EXPECT_FALSE(dialog->ImportAllButton()->IsShown()) << "one file";
        dialog->NameText()->ChangeValue("Spring offer artwork");
        Press(dialog->ImportButton());
        if (dialog->IsModal())
        {
            ADD_FAILURE() << "Import left the dialog open";
            dialog->EndModal(wxID_CANCEL);
        }
    });
    CDnDComponent target(pane);
    EXPECT_TRUE(target.OnDropFiles(0, 0, wxArrayString(1, &pdf)));
    EXPECT_TRUE(shown);
    SettleEvents(10);
    const CKvListData& rows = pane->List(kComponentsSmall)->Data();
    EXPECT_EQ(rows.GetItemCount(), before + 1);
    EXPECT_TRUE(ColumnTexts(rows, "Name").Contains("Spring offer artwork")) << ColumnTexts(rows, "Name");
    SaveScreenshot(pane, wxString("components_after_import_") + GetParam());

    // Stored with its link to the ad and to the florist as customer.
    AdReference florist = pane->ShownAd();
    wxString newId;
    for (const CComponentRow& row : LoadComponents(florist, 0))
        if (row.name == "Spring offer artwork")
            newId = row.id;
    ASSERT_FALSE(newId.empty());
    wxString customerLinks;
    ASSERT_TRUE(RunScalarQuery("select count(*) from KV_GRAPHICASCUSTOMER where GRAPHICADLOGOID = " + newId,
                               customerLinks));
    EXPECT_EQ(customerLinks, "1");

    // An import for another ad (a plug-in's request) is told to this page
    // too: a component not linked to the ad shown gets no row here.
    {
        ScopedTestPrompt preflightQuestion;
        const wxString unlinked = AnotherWorkstationsRow(0x5eedu);
        wxCommandEvent imported(wxEVT_MENU, KV_ID_COMPONENT_IMPORT_DONE);
        imported.SetString(unlinked + "#" + pdf);
        pane->GetEventHandler()->ProcessEvent(imported);
        SettleEvents();
    }
    EXPECT_EQ(rows.GetItemCount(), before + 1);
    EXPECT_FALSE(ColumnTexts(rows, "Name").Contains("theirs")) << ColumnTexts(rows, "Name");

    // The same file again: its checksum is known, so the existing component
    // is offered for association instead, and the dialog stays closed.
    ScopedTestPrompt prompt;
    prompt->Answer(wxYES);
    bool shownAgain = false;
    OnceShown guard([&] {
        if (CImportDlg* dialog = ShownDialog<CImportDlg>())
        {
            shownAgain = true;
            dialog->EndModal(wxID_CANCEL);
        }
    });
    EXPECT_TRUE(target.OnDropFiles(0, 0, wxArrayString(1, &pdf)));
    EXPECT_FALSE(shownAgain);
    ASSERT_FALSE(prompt->Shown().empty());
    EXPECT_TRUE(prompt->Shown()[0].message.StartsWith("CRC Check Failed!\nComponent Already Exists.\n\nSpring offer"))
        << prompt->Shown()[0].message;
    EXPECT_TRUE(prompt->Shown()[0].message.EndsWith("ComponentID: " + newId));

    // Another workstation imports a file while the dialog is open and its
    // row comes first: Import takes ours back and offers theirs as above.
    const wxString summer = m_files.File("Summer offer.pdf");
    ASSERT_TRUE(WriteFileBytes(summer, SmallPdf() + "% summer\n"));
    const uint32_t crc = ComputeFileCrc32(summer).value();
    wxString theirs;
    guard.Stop();
    prompt->Clear();
    prompt->Answer(wxYES);
    OnceShown race([&] {
        CImportDlg* dialog = ShownDialog<CImportDlg>();
        ASSERT_NE(dialog, nullptr);
        theirs = AnotherWorkstationsRow(crc);
        Press(dialog->ImportButton());
        if (dialog->IsModal())
        {
            ADD_FAILURE() << "Import left the dialog open";
            dialog->EndModal(wxID_CANCEL);
        }
    });
    EXPECT_TRUE(target.OnDropFiles(0, 0, wxArrayString(1, &summer)));
    std::vector<wxString> rowsOfFile;
    RunListQuery(wxString::Format("select GRAPHICADLOGOID as COL from KV_GRAPHICADLOGO where CHECKSUM = %u", crc),
                 rowsOfFile);
    EXPECT_EQ(rowsOfFile, std::vector<wxString>{theirs});
    ASSERT_EQ(prompt->Shown().size(), 1u);
    EXPECT_TRUE(prompt->Shown()[0].message.StartsWith("CRC Check Failed!\nComponent Already Exists.\n\nSummer offer"))
        << prompt->Shown()[0].message;
    EXPECT_TRUE(prompt->Shown()[0].message.EndsWith("ComponentID: " + theirs)) << prompt->Shown()[0].message;
    EXPECT_EQ(LinksOf(theirs), "1");

    // The link with the known component fails: its own box tells why, and
    // the drop adds no second one.
    const struct
    {
        TestServiceProcess::FaultMode fault;
        wxString box;
    } failures[] = {
        {TestServiceProcess::FaultMode::IsError, "Operation could not be completed due to database error"},
        // Not run: reading back finds no link, and it may still come.
        {TestServiceProcess::FaultMode::Http500,
         NotKnownText("the links of component " + newId + " were changed", "the component's associations")},
    };
    for (const auto& failure : failures)
    {
        m_service.RunSql(("DELETE FROM KV_GRAPHICASADINFO WHERE GRAPHICADLOGOID = " + newId).ToStdString());
        prompt->Clear();
        prompt->Answer(wxYES);
        ASSERT_TRUE(m_service.InjectFault("WS_ExecuteProcedureRequest", failure.fault, 1, 0,
                                          "PDU_KV_MANAGEASSOCIATIONUSAGE"));
        EXPECT_TRUE(target.OnDropFiles(0, 0, wxArrayString(1, &pdf)));
        m_service.ClearFaults();
        ASSERT_EQ(prompt->Shown().size(), 2u) << prompt->Shown().back().message;
        EXPECT_EQ(prompt->Shown()[1].message, failure.box);
    }

    // The customer looked up with the ads is the one the dialog takes: a
    // look-up failing after it leaves no component without its customer.
    const wxString autumn = m_files.File("Autumn offer.pdf");
    ASSERT_TRUE(WriteFileBytes(autumn, SmallPdf() + "% autumn\n"));
    const auto road = DropTargetsOfCatalog();
    DropTargetsOfCatalog() = [&](CDropTargets& targets) {
        const DropTargetVerdict verdict = road(targets);
        m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::Http500, 0, 0, "FROM CUSTOMER");
        return verdict;
    };
    prompt->Clear();
    OnceShown import([&] {
        CImportDlg* dialog = ShownDialog<CImportDlg>();
        ASSERT_NE(dialog, nullptr);
        m_service.ClearFaults();
        dialog->NameText()->ChangeValue("Autumn offer");
        Press(dialog->ImportButton());
        if (dialog->IsModal())
            dialog->EndModal(wxID_CANCEL);
    });
    EXPECT_TRUE(target.OnDropFiles(0, 0, wxArrayString(1, &autumn)));
    DropTargetsOfCatalog() = road;
    m_service.ClearFaults();
    EXPECT_TRUE(prompt->Shown().empty()) << prompt->Shown().front().message;
    std::vector<wxString> autumnRows;
    RunListQuery(wxString::Format("select GRAPHICADLOGOID as COL from KV_GRAPHICADLOGO where CHECKSUM = %u",
                                  ComputeFileCrc32(autumn).value()),
                 autumnRows);
    ASSERT_EQ(autumnRows.size(), 1u);
    ASSERT_TRUE(RunScalarQuery("select count(*) from KV_GRAPHICASCUSTOMER where GRAPHICADLOGOID = " + autumnRows[0],
                               customerLinks));
    EXPECT_EQ(customerLinks, "1");
}

// A dropped file whose page is larger than a picture may be is refused with
// one box naming it and its size: no dialog for it, nothing stored, no
// preview left, and an EPS's own preview is no stand-in for its page. The
// drop goes on: the dialog comes for the next file as ever.
TEST_P(ComponentImportGuiTest, APageTooLargeToDrawIsRefusedWithOneBoxNamingItsSize)
{
    CComponentsPane* pane = OpenFloristsComponents();
    ASSERT_NE(pane, nullptr);
    TempDir temp;
    CSystemPaths::ReplaceTempFolder(temp.Path());
    struct Restore
    {
        ~Restore() { CSystemPaths::ReplaceTempFolder(""); }
    } restore;
    const std::string huge = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 30001 10\nshowpage\n";
    wxImage small(8, 8);
    small.SetRGB(wxRect(0, 0, 8, 8), 10, 200, 30);
    wxMemoryOutputStream out;
    ASSERT_TRUE(small.SaveFile(out, wxBITMAP_TYPE_TIFF));
    std::string tiff(out.GetSize(), '\0');
    out.CopyTo(&tiff[0], tiff.size());
    // The same length as the box it replaces: the cross-reference still holds.
    std::string widePdf = SmallPdf();
    const size_t box = widePdf.find("[0 0 200 100]");
    ASSERT_NE(box, std::string::npos);
    widePdf.replace(box, 13, "[0 0 40000 1]");
    const struct
    {
        const char* name;
        std::string bytes;
        const char* size;
    } cases[] = {
        {"Huge.eps", huge, "30001 x 10"},
        {"Huge with preview.eps", DosEpsFile(huge, tiff), "30001 x 10"},
        {"Wide.pdf", widePdf, "40000 x 1"},
        // A picture too large to be decoded is refused alike, never shown
        // with its size line and imported as 0 x 0 (the group takes no PNG).
        {"Huge.jpg", DeclaredSizeJpeg(12000, 12000), "12000 x 12000"},
        {"Wide.jpg", DeclaredSizeJpeg(30001, 10), "30001 x 10"},
    };
    const wxString next = m_files.File("Next offer.pdf");
    ASSERT_TRUE(WriteFileBytes(next, SmallPdf()));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString path = m_files.File(c.name);
        ASSERT_TRUE(WriteFileBytes(path, c.bytes));
        ScopedTestPrompt prompt;
        std::vector<wxString> opened;
        OnceShown act([&] {
            CImportDlg* dialog = ShownDialog<CImportDlg>();
            ASSERT_NE(dialog, nullptr);
            opened.push_back(dialog->NameText()->GetValue());
            SaveScreenshot(dialog, wxString("import_after_too_large_") + GetParam());
            dialog->EndModal(wxID_CANCEL);
        });
        wxArrayString paths;
        paths.Add(path);
        paths.Add(next);
        EXPECT_TRUE(CDnDComponent(pane).OnDropFiles(0, 0, paths));
        EXPECT_EQ(opened, std::vector<wxString>{"Next offer"});
        ASSERT_EQ(prompt->Shown().size(), 1u);
        EXPECT_TRUE(prompt->Shown()[0].message.StartsWith(wxString(c.name) +
                                                          " draws larger than can be shown:\nThe picture is " +
                                                          c.size + " pixels"))
            << prompt->Shown()[0].message;
        EXPECT_EQ(prompt->Shown()[0].caption, "Import Error");
        wxString rows;
        ASSERT_TRUE(RunScalarQuery(wxString::Format("select count(*) from KV_GRAPHICADLOGO where CHECKSUM = %u",
                                                    ComputeFileCrc32(path).value()),
                                   rows));
        EXPECT_EQ(rows, "0");
        SettleEvents(5);
        EXPECT_EQ(temp.Entries(), std::vector<wxString>{});
    }
}

// Cancel in the wait of a dropped file's drawing ends the drop there: no
// box (neither the service's failure nor a failed association), no dialog
// for it or the files after it, nothing stored, and its EPS preview is no
// stand-in for the drawing the user ended. The next drop opens the dialog.
TEST_P(ComponentImportGuiTest, CancelOfTheDrawingEndsTheDropWithNoBox)
{
    if (std::string(GetParam()) != "oracle")
        GTEST_SKIP() << "the drawing's wait does not depend on the dialect: run once";
    CComponentsPane* pane = OpenFloristsComponents();
    ASSERT_NE(pane, nullptr);
    wxImage small(8, 8);
    small.SetRGB(wxRect(0, 0, 8, 8), 10, 200, 30);
    wxMemoryOutputStream out;
    ASSERT_TRUE(small.SaveFile(out, wxBITMAP_TYPE_TIFF));
    std::string tiff(out.GetSize(), '\0');
    out.CopyTo(&tiff[0], tiff.size());
    const wxString endless = m_files.File("Endless.eps");
    ASSERT_TRUE(WriteFileBytes(
        endless, DosEpsFile("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n{ } loop\n", tiff)));
    const wxString next = m_files.File("Next offer.pdf");
    ASSERT_TRUE(WriteFileBytes(next, SmallPdf()));
    ScopedTestPrompt prompt;
    int waits = 0;
    wxString waitText;
    CServiceWait::SetShownHook([&](wxDialog& window) {
        ++waits;
        for (wxWindow* child : window.GetChildren())
            if (auto* label = wxDynamicCast(child, wxStaticText))
                waitText = label->GetLabel();
        if (wxWindow* cancel = window.FindWindow(wxID_CANCEL))
            Press(cancel);
    });
    struct Unhook
    {
        ~Unhook() { CServiceWait::SetShownHook(nullptr); }
    } unhook;
    {
        int dialogs = 0;
        OnceShown guard([&] {
            if (CImportDlg* dialog = ShownDialog<CImportDlg>())
            {
                ++dialogs;
                dialog->EndModal(wxID_CANCEL);
            }
        });
        wxArrayString paths;
        paths.Add(endless);
        paths.Add(next);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(CDnDComponent(pane).OnDropFiles(0, 0, paths));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
        SettleEvents(5);
        EXPECT_EQ(dialogs, 0);
    }
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(waitText, "Waiting for Ghostscript to draw the file...");
    EXPECT_TRUE(prompt->Shown().empty()) << prompt->Shown().front().message;
    for (const wxString& path : {endless, next})
    {
        wxString rows;
        ASSERT_TRUE(RunScalarQuery(wxString::Format("select count(*) from KV_GRAPHICADLOGO where CHECKSUM = %u",
                                                    ComputeFileCrc32(path).value()),
                                   rows));
        EXPECT_EQ(rows, "0") << path;
    }
    // The handler that ran the drop returned: the next drop is work of its own.
    CServiceWait::Get()->WorkEnded();
    bool opened = false;
    OnceShown act([&] {
        if (CImportDlg* dialog = ShownDialog<CImportDlg>())
        {
            opened = true;
            dialog->EndModal(wxID_CANCEL);
        }
    });
    EXPECT_TRUE(CDnDComponent(pane).OnDropFiles(0, 0, wxArrayString(1, &next)));
    EXPECT_TRUE(opened);
    EXPECT_TRUE(prompt->Shown().empty());
}

// The dialog's preview is the user's alone and goes with what shows it: with
// the dialog on Cancel, after the new row was drawn from it on Import. An EPS
// that asks for a page far larger than it declares is drawn, measured and
// stored at the size it declares.
TEST_P(ComponentImportGuiTest, ThePreviewIsDrawnAtTheDeclaredSizeAndGoesWithWhatShowsIt)
{
    CComponentsPane* pane = OpenFloristsComponents();
    ASSERT_NE(pane, nullptr);
    const wxString eps = m_files.File("Tall order.eps");
    ASSERT_TRUE(WriteFileBytes(eps, "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\n"
                                    "<< /PageSize [20000 20000] >> setpagedevice\n"
                                    "0 0 moveto 50 50 lineto stroke showpage\n"));
    TempDir temp;
    CSystemPaths::ReplaceTempFolder(temp.Path());
    struct Restore
    {
        ~Restore() { CSystemPaths::ReplaceTempFolder(""); }
    } restore;
    CDnDComponent target(pane);
    const int before = pane->List(kComponentsSmall)->Data().GetItemCount();

    for (const bool import : {false, true})
    {
        SCOPED_TRACE(import ? "Import" : "Cancel");
        wxString preview;
        OnceShown act([&] {
            CImportDlg* dialog = ShownDialog<CImportDlg>();
            ASSERT_NE(dialog, nullptr);
            preview = dialog->PreviewFilePath();
            EXPECT_TRUE(preview.StartsWith(temp.Path() + "/")) << preview;
            struct stat made;
            EXPECT_EQ(lstat(preview.fn_str(), &made), 0) << preview;
            EXPECT_EQ(made.st_mode & 07777, 0600u);
            wxImage picture;
            if (picture.LoadFile(preview))
                EXPECT_EQ(picture.GetSize(), wxSize(100, 100));
            else
                ADD_FAILURE() << "no preview drawn";
            if (import)
                Press(dialog->ImportButton());
            if (dialog->IsModal())
                dialog->EndModal(wxID_CANCEL);
        });
        EXPECT_TRUE(target.OnDropFiles(0, 0, wxArrayString(1, &eps)));
        EXPECT_FALSE(preview.empty());
        SettleEvents(10);
        EXPECT_EQ(temp.Entries(), std::vector<wxString>{});
    }

    const CKvListData& rows = pane->List(kComponentsSmall)->Data();
    ASSERT_EQ(rows.GetItemCount(), before + 1);
    wxString id, width, height;
    ASSERT_TRUE(RunScalarQuery("select max(GRAPHICADLOGOID) from KV_GRAPHICADLOGO where EXTERNALNAME = 'Tall order'", id));
    ASSERT_TRUE(RunScalarQuery("select XPIXELCOUNT from KV_GRAPHICADLOGO where GRAPHICADLOGOID = " + id, width));
    ASSERT_TRUE(RunScalarQuery("select YPIXELCOUNT from KV_GRAPHICADLOGO where GRAPHICADLOGOID = " + id, height));
    EXPECT_EQ(width + " x " + height, "100 x 100");
    // The pictures stored for it on the file server are of that size at most.
    wxSize largest;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(LocalDrivesRoot().fn_str())))
        if (entry.is_regular_file() && entry.path().filename() == std::string((id + ".jpg").fn_str()))
        {
            wxImage stored;
            ASSERT_TRUE(stored.LoadFile(wxString(entry.path().string().c_str(), *wxConvFileName)));
            if (stored.GetWidth() * stored.GetHeight() > largest.x * largest.y)
                largest = stored.GetSize();
        }
    EXPECT_EQ(largest, wxSize(100, 100));
}

TEST_P(ComponentImportGuiTest, NothingSelectedOrAMissingFileImportsNothing)
{
    CComponentsPane* pane = OpenFloristsComponents();
    ASSERT_NE(pane, nullptr);
    CDnDComponent target(pane);
    const std::vector<AdReference> florist = m_selected;
    m_selected.clear();
    EXPECT_TRUE(target.OnDropFiles(0, 0, wxArrayString(1, &"/nowhere/x.pdf"[0])));
    m_selected = florist;
    // A folder is skipped; a missing file never opens the dialog.
    wxArrayString paths;
    paths.Add(m_files.Path());
    paths.Add(m_files.File("missing.pdf"));
    EXPECT_TRUE(target.OnDropFiles(0, 0, paths));

    // "All Ads" in view: the drop is refused, even with a print ad selected.
    CCatalogNoteBook::Instance()->SetSelection(kCatalogAllAds);
    SettleEvents();
    bool shown = false;
    OnceShown guard([&] {
        if (CImportDlg* dialog = ShownDialog<CImportDlg>())
        {
            shown = true;
            dialog->EndModal(wxID_CANCEL);
        }
    });
    const wxString pdf = m_files.File("All ads.pdf");
    ASSERT_TRUE(WriteFileBytes(pdf, SmallPdf()));
    EXPECT_FALSE(target.OnDropFiles(0, 0, wxArrayString(1, &pdf)));
    EXPECT_FALSE(shown);
}

// A bad file in a drop is named once and the drop goes on: the dialog still
// comes for the file after it, its long name cut to what the field holds.
TEST_P(ComponentImportGuiTest, ADropGoesOnPastFilesItCannotTake)
{
    CComponentsPane* pane = OpenFloristsComponents();
    ASSERT_NE(pane, nullptr);
    const wxString slashed = m_files.File("back\\slash.pdf");
    const wxString longName = wxString('L', 66);
    const wxString pdf = m_files.File(longName + ".pdf");
    ASSERT_TRUE(WriteFileBytes(slashed, SmallPdf()));
    ASSERT_TRUE(WriteFileBytes(pdf, SmallPdf()));
    ScopedTestPrompt prompt;
    wxString name;
    OnceShown act([&] {
        if (CImportDlg* dialog = ShownDialog<CImportDlg>())
        {
            name = dialog->NameText()->GetValue();
            dialog->EndModal(wxID_CANCEL);
        }
    });
    wxArrayString paths;
    paths.Add(slashed);
    paths.Add(m_files.File("gone.pdf"));
    paths.Add(pdf);
    EXPECT_TRUE(CDnDComponent(pane).OnDropFiles(0, 0, paths));
    EXPECT_EQ(name, longName.Left(64));
    ASSERT_EQ(prompt->Shown().size(), 2u);
    EXPECT_TRUE(prompt->Shown()[0].message.StartsWith(slashed + " was not imported")) << prompt->Shown()[0].message;
    EXPECT_TRUE(prompt->Shown()[1].message.StartsWith(m_files.File("gone.pdf") + " was not imported"))
        << prompt->Shown()[1].message;
}

// "Import All" goes through the drop's other files under a progress box
// with Cancel: Cancel ends the drop at the next file, and nothing more is
// shown (no box, no import dialog) than what the Cancel itself closes.
TEST_P(ComponentImportGuiTest, ImportAllsCancelStopsAtTheNextFileWithNoFurtherBox)
{
    CComponentsPane* pane = OpenFloristsComponents();
    ASSERT_NE(pane, nullptr);
    wxArrayString paths;
    std::vector<uint32_t> crcs;
    for (const char* name : {"First", "Second", "Third", "Fourth"})
    {
        paths.Add(m_files.File(wxString(name) + " offer.pdf"));
        ASSERT_TRUE(WriteFileBytes(paths.Last(), SmallPdf() + "% " + name + "\n"));
        crcs.push_back(ComputeFileCrc32(paths.Last()).value());
    }
    ScopedTestPrompt prompt;
    bool importAllPressed = false;
    OnceShown act([&] {
        CImportDlg* dialog = ShownDialog<CImportDlg>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->ImportAllButton()->IsShown());
        importAllPressed = true;
        Press(dialog->ImportAllButton());
        if (dialog->IsModal())
        {
            ADD_FAILURE() << "Import All left the dialog open";
            dialog->EndModal(wxID_CANCEL);
        }
    });
    // The user presses Cancel as soon as the progress shows; an import
    // dialog that still came would be closed (and counted).
    struct CancelAtSight : wxEventFilter
    {
        CancelAtSight() { wxEvtHandler::AddFilter(this); }
        ~CancelAtSight() override { wxEvtHandler::RemoveFilter(this); }
        int FilterEvent(wxEvent& event) override
        {
            auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
            if (m_inside || !window)
                return Event_Skip;
            m_inside = true;
            wxWindow* top = wxGetTopLevelParent(window);
            if (auto* progress = dynamic_cast<wxGenericProgressDialog*>(top); progress && !cancelled)
                if (wxWindow* cancel = progress->FindWindow(wxID_CANCEL); cancel && progress->IsShown())
                {
                    cancelled = true;
                    boxesBefore = boxes();
                    Press(cancel);
                }
            if (auto* dialog = dynamic_cast<CImportDlg*>(top); dialog && cancelled && dialog->IsModal())
            {
                ++lateDialogs;
                dialog->EndModal(wxID_CANCEL);
            }
            m_inside = false;
            return Event_Skip;
        }
        std::function<size_t()> boxes;
        bool cancelled = false;
        size_t boxesBefore = 0;
        int lateDialogs = 0;
        bool m_inside = false;
    } user;
    user.boxes = [&] { return prompt->Shown().size(); };

    EXPECT_TRUE(CDnDComponent(pane).OnDropFiles(0, 0, paths));
    EXPECT_TRUE(importAllPressed);
    EXPECT_TRUE(user.cancelled);
    EXPECT_EQ(user.lateDialogs, 0);
    EXPECT_EQ(prompt->Shown().size(), user.boxesBefore)
        << ::testing::PrintToString(prompt->Shown().empty() ? std::string() : std::string(prompt->Shown().back().message.utf8_str()));
    // The first file came with the dialog's Import All; none after the Cancel.
    for (size_t i = 0; i < crcs.size(); ++i)
    {
        wxString rows;
        ASSERT_TRUE(RunScalarQuery(wxString::Format("select count(*) from KV_GRAPHICADLOGO where CHECKSUM = %u", crcs[i]),
                                   rows));
        EXPECT_EQ(rows, i == 0 ? "1" : "0") << paths[i];
    }
}

// Import All refuses a picture too large to be decoded as the dialog does:
// one box naming it and its size, nothing stored, and goes on with the
// next file.
TEST_P(ComponentImportGuiTest, ImportAllRefusesAPictureTooLargeToDecodeAndGoesOn)
{
    CComponentsPane* pane = OpenFloristsComponents();
    ASSERT_NE(pane, nullptr);
    const struct
    {
        const char* name;
        std::string bytes;
        const char* refusal;  ///< the start of its box; nullptr: imported
    } files[] = {
        {"First offer.pdf", SmallPdf() + "% first\n", nullptr},
        {"Wide photo.png", DeclaredSizePng(30001, 10), "Wide photo.png draws larger than can be shown:\nThe picture is 30001 x 10 pixels"},
        {"Big photo.jpg", DeclaredSizeJpeg(12000, 12000),
         "Big photo.jpg draws larger than can be shown:\nThe picture is 12000 x 12000 pixels"},
        {"Last offer.pdf", SmallPdf() + "% last\n", nullptr},
    };
    wxArrayString paths;
    for (const auto& file : files)
    {
        paths.Add(m_files.File(file.name));
        ASSERT_TRUE(WriteFileBytes(paths.Last(), file.bytes));
    }
    ScopedTestPrompt prompt;
    OnceShown act([&] {
        CImportDlg* dialog = ShownDialog<CImportDlg>();
        ASSERT_NE(dialog, nullptr);
        Press(dialog->ImportAllButton());
        if (dialog->IsModal())
        {
            ADD_FAILURE() << "Import All left the dialog open";
            dialog->EndModal(wxID_CANCEL);
        }
    });
    EXPECT_TRUE(CDnDComponent(pane).OnDropFiles(0, 0, paths));
    std::vector<wxString> refusals;
    for (const auto& shown : prompt->Shown())
        if (shown.message.Contains("draws larger"))
            refusals.push_back(shown.message);
    ASSERT_EQ(refusals.size(), 2u);
    size_t refused = 0;
    for (size_t i = 0; i < paths.size(); ++i)
    {
        SCOPED_TRACE(files[i].name);
        if (files[i].refusal)
        {
            EXPECT_TRUE(refusals[refused].StartsWith(files[i].refusal)) << refusals[refused];
            ++refused;
        }
        wxString rows;
        ASSERT_TRUE(RunScalarQuery(wxString::Format("select count(*) from KV_GRAPHICADLOGO where CHECKSUM = %u",
                                                    ComputeFileCrc32(paths[i]).value()),
                                   rows));
        EXPECT_EQ(rows, files[i].refusal ? "0" : "1");
    }
}

// A drop that comes while a box is open, or while another drop's work runs,
// is refused with the pointer's no and opens nothing; a plug-in's import
// waits for the box to close. The same drop after it opens its dialog.
TEST_P(ComponentImportGuiTest, NothingOpensOverAnOpenBoxOrAnotherDrop)
{
    if (GetParam() != std::string("oracle"))
        GTEST_SKIP() << "the drop gate and the import timer do not depend on the dialect: run once";
    CComponentsPane* pane = OpenFloristsComponents();
    ASSERT_NE(pane, nullptr);
    const wxString pdf = m_files.File("Winter offer.pdf");
    ASSERT_TRUE(WriteFileBytes(pdf, SmallPdf() + "% winter\n"));
    CPreviewPane* preview = CPreviewPane::Get();
    ASSERT_NE(preview, nullptr);
    auto* onPreview = dynamic_cast<wxTextDropTarget*>(preview->GetDropTarget());
    auto* onList = dynamic_cast<wxTextDropTarget*>(CPrintAdView::Instance()->GetGridWindow()->GetDropTarget());
    ASSERT_NE(onPreview, nullptr);
    ASSERT_NE(onList, nullptr);
    CDnDComponent target(pane);
    ScopedTestPrompt prompt;

    // Every import dialog is closed as it shows, and counted with what stood
    // open beneath it.
    struct CloseAtSight : wxTimer
    {
        CloseAtSight() { Start(100); }
        void Notify() override
        {
            CImportDlg* dialog = ShownDialog<CImportDlg>();
            if (!closing || !dialog)
                return;
            (boxOpen ? overTheBox : alone)++;
            dialog->EndModal(wxID_CANCEL);
        }
        bool closing = true;
        bool boxOpen = false;
        int overTheBox = 0;
        int alone = 0;
    } user;

    auto request = std::make_unique<CImportRequest>();
    request->m_order = "0000000982-01";
    request->m_customerName = "Quayside Florist";
    request->m_compFilePath = {std::string(pdf.utf8_str())};
    wxDialog box(m_app->GetMainFrame(), wxID_ANY, "Import Error");
    new wxStaticText(&box, wxID_ANY, "The file was not imported.", wxPoint(20, 20));
    box.SetClientSize(320, 80);
    box.CentreOnParent();
    bool acted = false;
    OnceShown dropOnTheBox([&] {
        acted = true;
        user.boxOpen = true;
        EXPECT_EQ(target.OnDragOver(5, 5, wxDragCopy), wxDragNone);
        EXPECT_EQ(onPreview->OnDragOver(5, 5, wxDragCopy), wxDragNone);
        EXPECT_FALSE(target.OnDropFiles(0, 0, wxArrayString(1, &pdf)));
        EXPECT_FALSE(onPreview->OnDropText(10, 10, ",7006,1,Bakery logo,jpg,2,Present"));
        EXPECT_FALSE(onList->OnDropText(2, 2, ",7006,1,Bakery logo,jpg,2,Present"));
        SettleEvents();
        SaveScreenArea(m_app->GetMainFrame()->GetScreenRect(), wxString("drop_under_open_box_") + GetParam());
        // The plug-in's import ticks twice (its batch's wait) while the box stays.
        CPrintAdView::PostPluginRequest(KV_ID_IMPORT_COMPONENT, std::move(request));
        WaitUntil([] { return false; }, 2 * CImportRequestQueue::kIntervalMs + 800);
        user.boxOpen = false;
        box.EndModal(wxID_OK);
    });
    box.ShowModal();
    ASSERT_TRUE(acted);
    EXPECT_EQ(user.overTheBox, 0);
    EXPECT_TRUE(prompt->Shown().empty()) << prompt->Shown().front().message;
    // Closed, the box lets the plug-in's batch open its dialog.
    EXPECT_TRUE(WaitUntil([&] { return user.alone == 1; }, 3 * CImportRequestQueue::kIntervalMs + 2000));

    // A drop the toolkit delivers inside another drop's work (its wait on
    // the service) is refused; the first drop goes on to its dialog.
    const auto road = DropTargetsOfCatalog();
    bool nested = true;
    DropTargetsOfCatalog() = [&](CDropTargets& targets) {
        nested = target.OnDropFiles(0, 0, wxArrayString(1, &pdf));
        user.closing = false;
        return road(targets);
    };
    bool shown = false;
    OnceShown act([&] {
        CImportDlg* dialog = ShownDialog<CImportDlg>();
        ASSERT_NE(dialog, nullptr);
        shown = true;
        SaveScreenshot(dialog, wxString("drop_after_box_closed_") + GetParam());
        EXPECT_EQ(dialog->NameText()->GetValue(), "Winter offer");
        dialog->EndModal(wxID_CANCEL);
    });
    user.alone = 0;
    EXPECT_TRUE(target.OnDropFiles(0, 0, wxArrayString(1, &pdf)));
    DropTargetsOfCatalog() = road;
    EXPECT_FALSE(nested);
    EXPECT_TRUE(shown);
    EXPECT_EQ(user.alone, 0) << "the refused drop opened a dialog";
    EXPECT_TRUE(prompt->Shown().empty()) << prompt->Shown().front().message;
}

// A name and a description longer than a new component's, as another
// client or an older version stored them, are shown whole.
TEST_P(ComponentImportGuiTest, PropertiesShowAComponentReadOnly)
{
    const std::string name = "Harbour Bakery spring campaign logo, full colour, with the new harbour outline 2026";
    const std::string description = name + " (approved by the customer)";
    ASSERT_GT(name.length(), 64u);
    m_service.RunSql("UPDATE KV_GRAPHICADLOGO SET EXTERNALNAME = '" + name + "', DESCRIPTION = '" + description + "'");
    CComponentsPane* pane = OpenFloristsComponents();
    ASSERT_NE(pane, nullptr);
    CKvListCtrl& small = *pane->List(kComponentsSmall);
    ASSERT_GT(small.Data().GetItemCount(), 0);
    small.SelectOnly(0);
    SettleEvents(2);
    bool shown = false;
    OnceShown act([&] {
        CImportDlg* dialog = ShownDialog<CImportDlg>();
        ASSERT_NE(dialog, nullptr);
        shown = true;
        SaveScreenshot(dialog, wxString("component_properties_") + GetParam());
        EXPECT_EQ(dialog->GetTitle(), "Properties");
        EXPECT_EQ(dialog->ImportButton()->GetLabel(), "&OK");
        EXPECT_FALSE(dialog->NameText()->IsEnabled());
        EXPECT_FALSE(dialog->CameraReadyCheck()->IsEnabled());
        EXPECT_FALSE(dialog->ImportAllButton()->IsShown());
        EXPECT_EQ(dialog->NameText()->GetValue(), ColumnTexts(pane->List(kComponentsSmall)->Data(), "Name")
                                                      .BeforeFirst('|'));
        EXPECT_EQ(dialog->NameText()->GetValue(), name);
        EXPECT_EQ(dialog->DescriptionText()->GetValue(), description);
        EXPECT_NE(dialog->StatusCombo()->FindString("None"), wxNOT_FOUND);
        // A status the table lacks is named, not shown as "None".
        EXPECT_EQ(dialog->StatusCombo()->GetStringSelection(), "Status 99 (not in the list)");
        EXPECT_EQ(dialog->StatusCombo()->GetValue(), "Status 99 (not in the list)");
        EXPECT_NE(dialog->ProductionGroupChoice()->GetSelection(), wxNOT_FOUND);
        Press(dialog->ImportButton());
        EXPECT_FALSE(dialog->IsModal()) << "OK closes it";
    });
    m_service.RunSql("UPDATE KV_GRAPHICADLOGO SET STATUSID = 99");
    pane->RunMenuCommand(kCompMenuProperties);
    EXPECT_TRUE(shown);
}

TEST_P(ComponentImportGuiTest, TheAssociationTreeTakesATypedAdAndKeepsAPlacedOne)
{
    CComponentsPane* pane = OpenFloristsComponents();
    ASSERT_NE(pane, nullptr);
    ScopedTestPrompt prompt;
    CImportDlg import(m_app->GetMainFrame(), {}, kImportModeAdImport, wxDEFAULT_DIALOG_STYLE);
    CAssociatedAdInfo placed;
    placed.adNumber = "A1000";
    placed.adId = "1000";
    placed.isUsed = true;
    import.AssocData().assocAds = {placed};
    import.AssocData().assocCustomerIds.Add("160");

    EXPECT_EQ(RunAssociations(import, false, wxString(), [&](CAdvAssocDlg& dialog, wxTreeCtrl& tree) {
                  EXPECT_EQ(tree.GetChildrenCount(dialog.AdGroup(), false), 1u);
                  EXPECT_EQ(tree.GetChildrenCount(dialog.CustomerGroup(), false), 1u);
                  wxTreeItemIdValue cookie;
                  EXPECT_EQ(tree.GetItemText(tree.GetFirstChild(dialog.CustomerGroup(), cookie)), "Quayside Florist");

                  // The placed ad cannot go.
                  tree.SelectItem(tree.GetFirstChild(dialog.AdGroup(), cookie));
                  SettleEvents(2);
                  EXPECT_TRUE(dialog.RemoveButton()->IsEnabled());
                  Press(dialog.RemoveButton());
                  ASSERT_EQ(prompt->Shown().size(), 1u);
                  EXPECT_EQ(prompt->Shown()[0].message, "Placed Component can not be unassociated!");
                  EXPECT_EQ(tree.GetChildrenCount(dialog.AdGroup(), false), 1u);

                  // A typed short number is found under its stored form; twice is refused.
                  dialog.AdNumberField()->ChangeValue("982");
                  Press(dialog.FindWindow(10034));
                  EXPECT_EQ(tree.GetChildrenCount(dialog.AdGroup(), false), 2u);
                  dialog.AdNumberField()->ChangeValue("982");
                  Press(dialog.FindWindow(10034));
                  EXPECT_EQ(prompt->Shown().back().message, "This Value is already selected!");
                  dialog.AdNumberField()->ChangeValue("nothing-like-it");
                  Press(dialog.FindWindow(10034));
                  EXPECT_EQ(prompt->Shown().back().message, "Invalid AdNumber");
                  SaveScreenshot(&dialog, wxString("advance_associations_") + GetParam());
                  Press(dialog.FindWindow(wxID_OK));
              }),
              wxID_OK);
    const CImportAssocData& data = import.AssocData();
    ASSERT_EQ(data.assocAds.size(), 2u);
    EXPECT_EQ(data.assocAdNumbers[0], "0000000982-01");
    EXPECT_EQ(data.assocAdIds[0], "1600");
    EXPECT_TRUE(data.assocAds[1].isUsed);
    EXPECT_EQ(import.AdNumberText()->GetValue(), "0000000982-01");
    EXPECT_EQ(import.CustomerText()->GetValue(), "Quayside Florist");
}

TEST_P(ComponentImportGuiTest, InEditModeTheTreeShowsTheStoredCameraReadyMarks)
{
    ASSERT_TRUE(StartProgram());
    SettleEvents(25);
    ScopedTestPrompt prompt;
    CImportDlg import(m_app->GetMainFrame(), {}, kImportModeAdImport, wxDEFAULT_DIALOG_STYLE);
    // The demo's tulip photo (7002) is stored as camera-ready for ad 982, not
    // linked to preprint 983; the import dialog's own flags say the opposite.
    CAssociatedAdInfo print;
    print.adNumber = "0000000982-01";
    print.adId = "1600";
    CAssociatedAdInfo preprint;
    preprint.adNumber = "0000000983-01";
    preprint.adId = "3600";
    preprint.isPreprint = true;
    preprint.isCameraReady = true;
    import.AssocData().assocAds = {print, preprint};
    import.AssocData().componentId = "7002";

    EXPECT_EQ(RunAssociations(import, true, "7002", [&](CAdvAssocDlg& dialog, wxTreeCtrl& tree) {
                  ASSERT_EQ(tree.GetChildrenCount(dialog.AdGroup(), false), 2u);
                  wxTreeItemIdValue cookie;
                  const wxTreeItemId first = tree.GetFirstChild(dialog.AdGroup(), cookie);
                  EXPECT_EQ(tree.GetItemText(first), "0000000982-01");
                  tree.SelectItem(first);
                  SettleEvents(2);
                  EXPECT_TRUE(dialog.CameraReadyBox()->GetValue());
                  EXPECT_TRUE(dialog.CameraReadyBox()->IsEnabled());
                  SaveScreenshot(&dialog, wxString("advance_associations_edit_") + GetParam());
                  tree.SelectItem(tree.GetNextChild(dialog.AdGroup(), cookie));
                  SettleEvents(2);
                  EXPECT_FALSE(dialog.CameraReadyBox()->GetValue());
                  EXPECT_TRUE(dialog.CameraReadyBox()->IsEnabled());
                  Press(dialog.FindWindow(wxID_OK));
              }),
              wxID_OK);
    EXPECT_TRUE(prompt->Shown().empty()) << prompt->Shown().front().message;
    EXPECT_EQ(import.AssocData().assocIsCameraReady, (std::vector<int32_t>{1, 0}));
    EXPECT_TRUE(import.CameraReadyCheck()->GetValue());
}

TEST_P(ComponentImportGuiTest, TheCustomerPickerFindsPartOfAName)
{
    ASSERT_TRUE(StartProgram());
    SettleEvents(25);
    bool shown = false;
    OnceShown act([&] {
        CCustSearchDlg* dialog = ShownDialog<CCustSearchDlg>();
        ASSERT_NE(dialog, nullptr);
        shown = true;
        EXPECT_EQ(dialog->GetTitle(), "Customer Search");
        EXPECT_TRUE(dialog->GoButton()->IsEnabled());
        ASSERT_EQ(dialog->List()->GetItemCount(), 1) << "searched before it was shown";
        EXPECT_EQ(dialog->List()->GetItemText(0, 1), "O'Brien Motors");
        EXPECT_EQ(dialog->List()->GetItemText(0, 6), "Retail");
        SaveScreenshot(dialog, wxString("customer_search_") + GetParam());
        Press(dialog->FindWindow(wxID_OK));
        EXPECT_TRUE(dialog->IsModal()) << "OK without a row keeps it open";
        dialog->List()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        Press(dialog->FindWindow(wxID_OK));
    });
    CCustSearchDlg search(m_app->GetMainFrame(), false);
    wxString name;
    int32_t id = 0;
    EXPECT_EQ(search.SetSearch("o'brien", &name, &id, nullptr), wxID_OK);
    EXPECT_TRUE(shown);
    EXPECT_EQ(name, "O'Brien Motors");
    EXPECT_EQ(id, 150);
}

TEST_P(ComponentImportGuiTest, APlugInRequestNamesTheAdItsFilesGoTo)
{
    ASSERT_TRUE(StartProgram());
    SettleEvents(25);
    ASSERT_TRUE(FillDemoFileServer());
    CImportRequest request;
    request.m_order = "0000000982-01";
    request.m_customerName = "Quayside Florist";
    CImportDlg dialog(m_app->GetMainFrame(), {}, kImportModeAdImport, wxDEFAULT_DIALOG_STYLE | wxSTAY_ON_TOP);
    dialog.LoadAdContext(request);
    EXPECT_EQ(dialog.AdNumberText()->GetValue(), "0000000982-01");
    EXPECT_EQ(dialog.CustomerText()->GetValue(), "Quayside Florist");
    EXPECT_EQ(dialog.ContextProdGroupId(), "1");
    EXPECT_EQ(dialog.ProductionGroupChoice()->GetStringSelection(), "Display Ads");
    EXPECT_FALSE(dialog.ProductionGroupChoice()->IsEnabled());
    EXPECT_TRUE(dialog.AdvancedAssociationButton()->IsShown());
    ASSERT_EQ(dialog.AssocData().assocCustomerIds.size(), 1u);
    EXPECT_FALSE(dialog.AssocData().assocCustomerIds[0].empty());

    // Another workstation imports the file while the dialog is open and its
    // row comes first: on Import the ad is offered theirs, and gets it.
    const wxString art = m_files.File("Plug-in art.pdf");
    ASSERT_TRUE(WriteFileBytes(art, SmallPdf() + "% plug-in\n"));
    ScopedTestPrompt prompt;
    prompt->Answer(wxYES);
    wxString theirs;
    OnceShown race([&] {
        theirs = AnotherWorkstationsRow(ComputeFileCrc32(art).value());
        Press(dialog.ImportButton());
        if (dialog.IsModal())
        {
            ADD_FAILURE() << "Import left the dialog open";
            dialog.EndModal(wxID_CANCEL);
        }
    });
    wxString id, serverPath;
    std::vector<CAssociatedAdInfo> contexts;
    EXPECT_EQ(dialog.LoadFile(art, id, serverPath, LoggedInUserId.load(), contexts, 0), 5);
    EXPECT_EQ(id, theirs);
    ASSERT_EQ(prompt->Shown().size(), 1u);
    EXPECT_TRUE(prompt->Shown()[0].message.EndsWith("ComponentID: " + theirs)) << prompt->Shown()[0].message;
    EXPECT_EQ(LinksOf(theirs), "1");

    // The file is known in another group only, and checked per group: it is
    // copied into the ad's group. A copy whose link is refused is told once
    // (the link's box), and is no component reused.
    const wxString known = m_files.File("Known elsewhere.pdf");
    const std::string knownBytes = SmallPdf() + "% known elsewhere\n";
    ASSERT_TRUE(WriteFileBytes(known, knownBytes));
    const uint32_t knownCrc = ComputeFileCrc32(known).value();
    const wxString elsewhere = AnotherWorkstationsRow(knownCrc);
    wxString original;
    BuildComponentFilePath("Classified", elsewhere, &original);
    original = LocalPathOf(original + ComponentStoredOriginalName(elsewhere, "pdf"));
    ASSERT_TRUE(wxFileName::Mkdir(wxFileName(original).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(WriteFileBytes(original, knownBytes));
    CReadPrefs::Instance()->SetFlag(CReadPrefs::PrefsAppIsChkCRCOnPGLevel, true);
    prompt->Clear();
    ASSERT_TRUE(m_service.InjectFault("WS_ExecuteProcedureRequest", TestServiceProcess::FaultMode::IsError, 1, 0,
                                      "PDU_KV_MANAGEASSOCIATIONUSAGE"));
    CImportDlg copying(m_app->GetMainFrame(), {}, kImportModeAdImport, wxDEFAULT_DIALOG_STYLE | wxSTAY_ON_TOP);
    copying.LoadAdContext(request);
    wxString copyId = "-1", copyPath;
    EXPECT_EQ(copying.LoadFile(known, copyId, copyPath, LoggedInUserId.load(), contexts, 0), -1);
    m_service.ClearFaults();
    CReadPrefs::Instance()->SetFlag(CReadPrefs::PrefsAppIsChkCRCOnPGLevel, false);
    std::vector<wxString> boxes;
    for (const auto& shown : prompt->Shown())
        boxes.push_back(shown.message);
    EXPECT_EQ(boxes, std::vector<wxString>{"Operation could not be completed due to database error"});
    std::vector<wxString> inGroup;
    RunListQuery(wxString::Format("select GRAPHICADLOGOID as COL from KV_GRAPHICADLOGO where CHECKSUM = %u and "
                                  "ASSIGNEDPRODUCTIONGROUP = 1",
                                  knownCrc),
                 inGroup);
    EXPECT_TRUE(inGroup.empty());

    // A quote in the request's number stays inside its literal: no ad, no group.
    CImportRequest odd;
    odd.m_order = "x' OR '1'='1";
    CImportDlg other(m_app->GetMainFrame(), {}, kImportModeAdImport, wxDEFAULT_DIALOG_STYLE);
    other.LoadAdContext(odd);
    EXPECT_TRUE(other.ContextProdGroupId().empty());
}

// A plug-in's request and a drop that name a file on the share which is a
// link to the user's own file: nothing is imported, the import dialog never
// opens, and the user is told which file was not taken and why.
TEST_P(ComponentImportGuiTest, AFileOnTheShareThatIsALinkIsNotImported)
{
    CComponentsPane* pane = OpenFloristsComponents();
    ASSERT_NE(pane, nullptr);
    UsersOwnFiles mine({"secret.txt"});
    const wxString folder = LocalPathOf("S:\\ads\\4711");
    ASSERT_TRUE(wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    const wxString local = folder + "/logo.jpg";
    ASSERT_EQ(::symlink(mine.File("secret.txt").fn_str(), local.fn_str()), 0);
    const int before = pane->List(kComponentsSmall)->Data().GetItemCount();

    ScopedTestPrompt prompt;
    bool shown = false;
    OnceShown guard([&] {
        if (CImportDlg* dialog = ShownDialog<CImportDlg>())
        {
            shown = true;
            dialog->EndModal(wxID_CANCEL);
        }
    });
    CImportRequest request;
    request.m_order = "0000000982-01";
    request.m_customerName = "Quayside Florist";
    ASSERT_TRUE(ImportFileDialogRunner());
    EXPECT_EQ(ImportFileDialogRunner()(request, "S:\\ads\\4711\\logo.jpg").code, -1);
    CDnDComponent target(pane);
    EXPECT_TRUE(target.OnDropFiles(0, 0, wxArrayString(1, &local)));
    SettleEvents(10);

    EXPECT_FALSE(shown);
    ASSERT_EQ(prompt->Shown().size(), 2u);
    const wxString why = " was not imported: it is a link, and such a link is not followed.";
    EXPECT_EQ(prompt->Shown()[0].message, "S:\\ads\\4711\\logo.jpg" + why);
    EXPECT_EQ(prompt->Shown()[1].message, local + why);
    EXPECT_EQ(pane->List(kComponentsSmall)->Data().GetItemCount(), before);
    mine.ExpectUntouched(LocalPathOf("S:\\"));
}

// A JPEG cut short and 4 KB of zeros named .jpg are refused with one box
// naming the file, the dialog never opens and no component row is written;
// the whole JPEG opens the dialog. A damaged file whose checksum a stored
// component carries is refused the same way, not offered for that component.
TEST_P(ComponentImportGuiTest, APictureThatCannotBeReadIsRefusedWithOneBox)
{
    ASSERT_TRUE(StartProgram());
    SettleEvents(25);
    ASSERT_TRUE(FillDemoFileServer());
    CImportRequest request;
    request.m_order = "0000000982-01";
    request.m_customerName = "Quayside Florist";
    wxImage photo(40, 30);
    photo.SetRGB(wxRect(0, 0, 40, 30), 200, 40, 40);
    wxMemoryOutputStream out;
    ASSERT_TRUE(photo.SaveFile(out, wxBITMAP_TYPE_JPEG));
    std::string jpeg(out.GetSize(), '\0');
    out.CopyTo(&jpeg[0], jpeg.size());
    const struct
    {
        const char* name;
        std::string bytes;
        bool opens;
        bool known = false;
    } cases[] = {
        {"Cut photo.jpg", jpeg.substr(0, jpeg.size() * 2 / 3), false},
        {"Zeros.jpg", std::string(4096, '\0'), false},
        {"Whole photo.jpg", jpeg, true},
        {"Known cut photo.jpg", jpeg.substr(0, jpeg.size() / 2), false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString path = m_files.File(c.name);
        ASSERT_TRUE(WriteFileBytes(path, c.bytes));
        // An archived component of the file's checksum: found without its files.
        if (c.known)
            m_service.RunSql(wxString::Format("UPDATE KV_GRAPHICADLOGO SET CHECKSUM = %u, FILESTATUS = 1 WHERE "
                                              "GRAPHICADLOGOID = 7002",
                                              ComputeFileCrc32(path).value())
                                 .ToStdString());
        ScopedTestPrompt prompt;
        bool opened = false;
        OnceShown guard([&] {
            if (CImportDlg* dialog = ShownDialog<CImportDlg>())
            {
                opened = true;
                dialog->EndModal(wxID_CANCEL);
            }
        });
        CImportDlg dialog(m_app->GetMainFrame(), {}, kImportModeAdImport, wxDEFAULT_DIALOG_STYLE | wxSTAY_ON_TOP);
        dialog.LoadAdContext(request);
        wxString id, serverPath;
        std::vector<CAssociatedAdInfo> contexts;
        const int result = dialog.LoadFile(path, id, serverPath, LoggedInUserId.load(), contexts, 0);
        EXPECT_EQ(opened, c.opens);
        std::vector<wxString> boxes;
        for (const auto& shown : prompt->Shown())
            boxes.push_back(shown.message);
        if (c.opens)
        {
            EXPECT_TRUE(boxes.empty()) << boxes.front();
            continue;
        }
        EXPECT_EQ(result, -1);
        EXPECT_EQ(boxes, std::vector<wxString>{UnreadablePictureText(c.name)});
        wxString rows;
        ASSERT_TRUE(RunScalarQuery(wxString::Format("select count(*) from KV_GRAPHICADLOGO where CHECKSUM = %u",
                                                    ComputeFileCrc32(path).value()),
                                   rows));
        EXPECT_EQ(rows, c.known ? "1" : "0");
    }
}

// A file given by its web address is read from a temporary copy; the
// component is named after the file the address names (its query left out),
// never after that copy.
TEST_P(ComponentImportGuiTest, AComponentByWebAddressIsNamedAfterTheFileTheAddressNames)
{
    ASSERT_TRUE(StartProgram());
    SettleEvents(25);
    CImportRequest request;
    request.m_order = "0000000982-01";
    request.m_customerName = "Quayside Florist";
    wxImage photo(40, 30);
    photo.SetRGB(wxRect(0, 0, 40, 30), 20, 140, 40);
    wxMemoryOutputStream out;
    ASSERT_TRUE(photo.SaveFile(out, wxBITMAP_TYPE_JPEG));
    std::string jpeg(out.GetSize(), '\0');
    out.CopyTo(&jpeg[0], jpeg.size());
    HostileWebServer web;
    web.Serve("/ads/Harbour-logo.jpg?size=large", jpeg);
    ScopedTestPrompt prompt;
    wxString name, description;
    OnceShown act([&] {
        if (CImportDlg* dialog = ShownDialog<CImportDlg>())
        {
            name = dialog->NameText()->GetValue();
            description = dialog->DescriptionText()->GetValue();
            dialog->EndModal(wxID_CANCEL);
        }
    });
    CImportDlg dialog(m_app->GetMainFrame(), {}, kImportModeAdImport, wxDEFAULT_DIALOG_STYLE | wxSTAY_ON_TOP);
    dialog.LoadAdContext(request);
    wxString id, serverPath;
    std::vector<CAssociatedAdInfo> contexts;
    dialog.LoadFile(web.Url("/ads/Harbour-logo.jpg?size=large"), id, serverPath, LoggedInUserId.load(), contexts, 0);
    for (const auto& shown : prompt->Shown())
        ADD_FAILURE() << shown.message;
    EXPECT_EQ(name, "Harbour-logo");
    EXPECT_EQ(description, "Harbour-logo");
}

INSTANTIATE_TEST_SUITE_P(Dialects, ComponentImportGuiTest, ::testing::Values("oracle", "sqlserver"));
