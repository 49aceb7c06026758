// The print-ad list's results in their printed and exported forms: the
// list's own columns and cells through the save dialog's seam, and the
// print preview of the results table under its page header.
#include "Common/Prefs/ListColumnSets.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/printlist/ProofPages.h"
#include "src/shell/ResultExports.h"
#include "src/shell/ui/CHtmlPrinting.h"
#include "src/shell/ui/PagedPrintouts.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPrompt.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/imagjpeg.h>
#include <wx/html/htmprint.h>
#include <wx/infobar.h>
#include <wx/prntbase.h>
#include <wx/uiaction.h>

namespace
{
class ResultsPrintGuiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LoadPrintColumnHeaders();
        CPrintAdController::Reset();
        std::vector<CPrintAdSearch> rows;
        for (const char* number : {"Q-982", "Q-983"})
        {
            CPrintAdSearch row(0);
            row.m_strAdNumber = number;
            row.m_strCustomerName = "Bloom, Florist & Co";
            rows.push_back(row);
        }
        CPrintAdController::Instance()->TakeRows(rows);
        m_frame = new wxFrame(nullptr, wxID_ANY, "Print Ads", wxPoint(10, 10), wxSize(1000, 400));
        m_view = CPrintAdView::Instance(m_frame);
        ASSERT_NE(m_view, nullptr);
        m_view->RefillRows();
        m_frame->Show();
        SettleEvents();
    }
    void TearDown() override
    {
        ExportPathChooser() = nullptr;
        if (m_frame)
            m_frame->Destroy();
        SettleEvents(2);
        CPrintAdController::Reset();
    }

    wxFrame* m_frame = nullptr;
    CPrintAdView* m_view = nullptr;
    ScopedTestPrompt m_prompt;
};
}  // namespace

TEST_F(ResultsPrintGuiTest, ExportsTheListAsItShowsThroughTheSaveDialog)
{
    TempDir dir;
    WriteFileBytes(dir.File("JavaScript.txt"), "<html>\n<body>\n");
    std::vector<KvSaveRequest> asked;
    ExportPathChooser() = [&](const KvSaveRequest& request) {
        asked.push_back(request);
        return dir.File(request.defaultName);
    };
    CPrintAdView* view = m_view;
    const int rows = view->Data().GetItemCount();
    ASSERT_TRUE(ExportResultsCsv({rows, [view](wxString& t) { return view->BuildResultsCsv(t); }}, ExportPathChooser()));
    ASSERT_TRUE(ExportResultsHtml(dir.File("JavaScript.txt"),
                                  {rows, [view](wxString& t) { return view->BuildResultsHtml(t); }}, ExportPathChooser()));
    ASSERT_EQ(asked.size(), 2u);

    const std::string csv = ReadFileBytes(dir.File("KestrovanSearchResults.csv"));
    const std::string html = ReadFileBytes(dir.File("KestrovanSearchResults.html"));
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3);
    EXPECT_NE(csv.find("Q-982,"), std::string::npos);
    EXPECT_EQ(html.rfind("\n<html>\n<body><table><tr class=\"first\">", 0), 0u);
    EXPECT_NE(html.find("Q-983</td>"), std::string::npos);
    EXPECT_EQ(html.substr(html.size() - 14), "</body></html>");
    // The columns are the list's own, in its order.
    const wxString firstHeader = m_view->Data().GetColumn(0).header;
    EXPECT_EQ(csv.rfind(firstHeader.ToStdString() + ",", 0), 0u);
    EXPECT_TRUE(m_prompt->Shown().empty());
}

/// Whether `window` or a window in it is a shown info bar: the preview's
/// word that the document is cut at the page's edge.
bool ShowsInfoBar(wxWindow* window)
{
    if (dynamic_cast<wxInfoBar*>(window) && window->IsShown())
        return true;
    for (wxWindow* child : window->GetChildren())
        if (ShowsInfoBar(child))
            return true;
    return false;
}

/// Opens the preview of `html` as the program does, saves its screenshot
/// under `name` and closes it by Escape, as the user does; `cut` gets
/// whether the preview says that the pages are cut.
void PreviewAndShoot(CHtmlPrinting& printer, const wxString& html, const wxString& basePath, const wxString& name,
                     bool* cut = nullptr)
{
    ASSERT_TRUE(printer.PreviewText(html, basePath));
    wxPreviewFrame* preview = nullptr;
    WaitUntil([&] {
        for (wxWindow* window : wxTopLevelWindows)
            if ((preview = dynamic_cast<wxPreviewFrame*>(window)) != nullptr)
                return true;
        return false;
    });
    ASSERT_NE(preview, nullptr);
    SettleEvents();
    SaveScreenshot(preview, name);
    if (cut)
        *cut = ShowsInfoBar(preview);
    // The preview has the keys from the start: Escape closes it.
    SettleEvents(10);
    wxUIActionSimulator().Char(WXK_ESCAPE);
    const bool closed = WaitUntil(
        [&] {
            for (wxWindow* window : wxTopLevelWindows)
                if (dynamic_cast<wxPreviewFrame*>(window) && !window->IsBeingDeleted())
                    return false;
            return true;
        },
        3000);
    EXPECT_TRUE(closed) << name << ": Escape left the preview open";
    if (!closed)
        preview->Close(true);
    // The printer this preview draws from goes when the caller returns: the
    // preview's window must be gone by then, not only on its way out.
    WaitUntil(
        [] {
            for (wxWindow* window : wxTopLevelWindows)
                if (dynamic_cast<wxPreviewFrame*>(window))
                    return false;
            return true;
        },
        5000);
    SettleEvents(2);
}

TEST_F(ResultsPrintGuiTest, PreviewShowsTheResultsUnderTheirHeader)
{
    // A4 inside the default margins: every column, on further pages as needed.
    const wxString table = m_view->PrintedResults()->Split(604, PrintedResultsMeasure()).Html();
    CHtmlPrinting printer("Kestrovan Ad Catalog", m_frame);
    printer.SetHeader(ResultsPageHeader(wxDateTime::Now()), wxPAGE_ALL);
    PreviewAndShoot(printer, table, wxString(), "ResultsPrintPreview");
}

// Texts of wide letters, wider than their count of bytes tells, a name
// wider than any page without a space and one of many words: at both paper
// sizes every column prints whole, and the preview never says that the pages
// are cut at their edge.
TEST_F(ResultsPrintGuiTest, EveryColumnPrintsWholeAtEachPaperSize)
{
    std::vector<CPrintAdSearch> rows;
    for (const char* number : {"0000011402-0", "0000011403-0", "0000011404-0"})
    {
        CPrintAdSearch row(0);
        row.m_strAdNumber = number;
        row.m_strCustomerName = wxString('W', number[9] == '4' ? 90 : 36);
        for (int words = 0; number[9] == '3' && words < 40; ++words)
            row.m_strProdComments << "Logo top left ";
        row.m_strCustomerAlias = wxString('M', 24);
        row.m_strOrderNumber = wxString('W', 16);
        rows.push_back(row);
    }
    CPrintAdController::Instance()->TakeRows(rows);
    m_view->RefillRows();
    const struct
    {
        const char* paper;
        wxPaperSize id;
        wxPrintOrientation orientation;
        int pageWidth;  // inside 25 mm margins, 96 px an inch
    } cases[] = {{"A4_portrait", wxPAPER_A4, wxPORTRAIT, 604}, {"Letter_landscape", wxPAPER_LETTER, wxLANDSCAPE, 867}};
    for (const auto& c : cases)
    {
        const wxString table = m_view->PrintedResults()->Split(c.pageWidth, PrintedResultsMeasure()).Html();
        CHtmlPrinting printer("Kestrovan Ad Catalog", m_frame);
        printer.GetPrintData()->SetPaperId(c.id);
        printer.GetPrintData()->SetOrientation(c.orientation);
        printer.GetPageSetupData()->SetPaperId(c.id);
        printer.GetPageSetupData()->SetPaperSize(c.id == wxPAPER_A4 ? wxSize(210, 297) : wxSize(216, 279));
        printer.SetHeader(ResultsPageHeader(wxDateTime::Now()), wxPAGE_ALL);
        bool cut = true;
        PreviewAndShoot(printer, table, wxString(), wxString("ResultsPrintWide_") + c.paper, &cut);
        EXPECT_FALSE(cut) << c.paper;
    }
}

// The list as a search shows it: dates, names of several words, headers of
// two words, which the printout wraps. Each page holds the columns that fit
// beside the ad number as the printout lays them out together, so every page
// but the last is mostly filled, and none reaches past its edge.
TEST_F(ResultsPrintGuiTest, EveryPageButTheLastIsFilledAndNoneIsCut)
{
    std::vector<CPrintAdSearch> rows;
    for (const char* number : {"0000011000-01", "0000011001-01", "A1000"})
    {
        CPrintAdSearch row(0);
        row.m_strAdNumber = number;
        row.m_strCustomerName = "Harbour Bakery and Sons";
        row.m_strCustomerAlias = "Harbour";
        row.m_strOrderNumber = "660";
        row.m_strProdComments = "Logo top left";
        row.m_dtStart = wxDateTime(17, wxDateTime::Dec, 2026);
        row.m_dtEnd = wxDateTime(15, wxDateTime::Feb, 2027);
        row.m_dtDeadline = wxDateTime(16, wxDateTime::Dec, 2026, 17, 30);
        rows.push_back(row);
    }
    CPrintAdController::Instance()->TakeRows(rows);
    m_view->RefillRows();
    const wxString pageBreak = "<div style=\"page-break-before:always\"></div>";
    for (const int pageWidth : {604, 867, 404})  // A4 portrait, Letter landscape, A5 portrait
    {
        const wxString table = m_view->PrintedResults()->Split(pageWidth, PrintedResultsMeasure()).Html();
        std::vector<wxString> pages;
        wxString rest = table;
        for (int at; (at = rest.Find(pageBreak)) != wxNOT_FOUND; rest = rest.Mid(at + pageBreak.length()))
            pages.push_back(rest.Left(at));
        pages.push_back(rest);
        ASSERT_GT(pages.size(), 1u) << pageWidth;
        for (size_t page = 0; page < pages.size(); ++page)
        {
            // The page's table as narrow as the printout can lay it out.
            const long right = PrintedResultsMeasure().columnWidth(pages[page]);
            EXPECT_LE(right, pageWidth) << "page " << page + 1 << " of " << pages.size() << " at " << pageWidth;
            if (page + 1 < pages.size())
            {
                EXPECT_GE(right, pageWidth * 3 / 4)
                    << "page " << page + 1 << " of " << pages.size() << " at " << pageWidth;
            }
        }
    }
    // As the user sees it on A4 (the printer's default paper).
    const wxString table = m_view->PrintedResults()->Split(604, PrintedResultsMeasure()).Html();
    CHtmlPrinting printer("Kestrovan Ad Catalog", m_frame);
    printer.SetHeader(ResultsPageHeader(wxDateTime::Now()), wxPAGE_ALL);
    bool cut = true;
    PreviewAndShoot(printer, table, wxString(), "ResultsPrintFilled_A4_portrait", &cut);
    EXPECT_FALSE(cut);
}

TEST_F(ResultsPrintGuiTest, ProofPreviewShowsHeaderScheduleAndImage)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
        wxImage::AddHandler(new wxJPEGHandler);
    TempDir dir;
    wxImage picture(300, 200);
    picture.SetRGB(wxRect(0, 0, 300, 200), 40, 120, 200);
    const wxString image = dir.File("Q-982.jpg");
    ASSERT_TRUE(picture.SaveFile(image, wxBITMAP_TYPE_JPEG));
    KvProofPageData data;
    data.headerLines[0] = {"Ad#: Q-982", "Cust: Bloom, Florist & Co"};
    data.headerLines[2] = {"Prod: Daily"};
    data.customerApproval = true;
    data.scheduleExplosion = true;
    data.product = "Daily";
    data.totalInsertions = "1";
    const KvProofJob job = BuildProofJob({image}, [&](const wxString& path) { return BuildProofPageHtml(data, path); });
    EXPECT_EQ(job.basePath, dir.Path());
    CHtmlPrinting printer("Kestrovan Ad Catalog", m_frame);
    PreviewAndShoot(printer, job.html, job.basePath, "ProofPrintPreview");
}
