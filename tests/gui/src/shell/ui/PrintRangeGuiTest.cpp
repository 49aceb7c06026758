// What a print hands the toolkit's printer: the range its print window
// offers, and the pages laid out on the printer's page, against what the
// preview of the same text shows.
#include "src/shell/ui/CHtmlPrinting.h"
#include "tests/support/GuiSettle.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/print.h>
#include <wx/prntbase.h>

#include <algorithm>
#include <climits>
#include <utility>

namespace
{
/// The pages the toolkit's printer prints of `printout`, the print window
/// answered as offered: a range unless the printout asked for every page
/// (its first page and no last one, or its last), then laid out on an A4
/// page as the printer lays it out.
struct PrintedPages
{
    bool allOffered = false;
    int printed = 0;
    int laidOut = 0;
    wxImage firstPage;  // as printed
};

PrintedPages PrintAsTheToolkitDoes(wxPrintout& printout)
{
    PrintedPages pages;
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    minPage = std::max(minPage, 1);
    if (maxPage < 1)
        maxPage = 9999;
    pages.allOffered = !((minPage != from && from != 0) || (maxPage != to && to != 0));
    // The range the print window is given: its first page alone where the
    // last is before it.
    const int rangeStart = from - 1;
    const int rangeEnd = to >= from ? to - 1 : from - 1;

    wxBitmap paper(794, 1123);  // A4 at 96 pixels an inch
    wxMemoryDC dc(paper);
    printout.SetPPIScreen(96, 96);
    printout.SetPPIPrinter(96, 96);
    printout.SetDC(&dc);
    printout.SetPageSizePixels(794, 1123);
    printout.SetPaperRectPixels(wxRect(0, 0, 794, 1123));
    printout.SetPageSizeMM(210, 297);
    printout.OnPreparePrinting();
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    for (int page = minPage; page <= maxPage; ++page)
        pages.laidOut += printout.HasPage(page) ? 1 : 0;
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    printout.OnPrintPage(minPage);
    dc.SelectObject(wxNullBitmap);
    pages.firstPage = paper.ConvertToImage();
    if (pages.allOffered)
        pages.printed = maxPage - minPage + 1;
    else
        pages.printed = std::min(rangeEnd, maxPage - 1) - std::max(rangeStart, minPage - 1) + 1;
    return pages;
}

/// The program's printing, its printer's print window answered as offered.
class RecordingPrinting : public CHtmlPrinting
{
public:
    using CHtmlPrinting::CHtmlPrinting;
    PrintedPages handed;

protected:
    bool RunPrinter(wxPrintout* printout, wxPrintDialogData&) override
    {
        handed = PrintAsTheToolkitDoes(*printout);
        return true;
    }
};

/// The preview window's control bar, which holds its preview.
wxPreviewControlBar* ControlBarOf(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* bar = dynamic_cast<wxPreviewControlBar*>(child))
            return bar;
        if (wxPreviewControlBar* bar = ControlBarOf(child))
            return bar;
    }
    return nullptr;
}

wxString LongTable(int rows)
{
    wxString html = "<table border=1>";
    for (int row = 0; row < rows; ++row)
        html << "<tr><td>" << wxString::Format("0000011%03d-01", row) << "</td><td>Harbour Bakery and Sons</td></tr>";
    return html + "</table>";
}
}  // namespace

TEST(PrintRange, PrintOffersEveryPageAndPrintsThePagesThePreviewShows)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Print", wxPoint(10, 10), wxSize(600, 400));
    frame->Show();
    SettleEvents();
    for (const int rows : {3, 400})
    {
        const wxString html = LongTable(rows);
        RecordingPrinting printer("Kestrovan Ad Catalog", frame);
        // The preview as the user opens it, with its Print button's printout.
        ASSERT_TRUE(printer.PreviewText(html));
        wxPreviewFrame* preview = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            for (wxWindow* window : wxTopLevelWindows)
                if ((preview = dynamic_cast<wxPreviewFrame*>(window)) != nullptr && window->IsShownOnScreen())
                    return true;
            return false;
        }));
        SettleEvents(5);
        wxPreviewControlBar* bar = ControlBarOf(preview);
        ASSERT_TRUE(bar && bar->GetPrintPreview());
        const int shown = bar->GetPrintPreview()->GetMaxPage();
        const PrintedPages fromPreview = PrintAsTheToolkitDoes(*bar->GetPrintPreview()->GetPrintoutForPrinting());
        preview->Close(true);
        WaitUntil([] {
            for (wxWindow* window : wxTopLevelWindows)
                if (dynamic_cast<wxPreviewFrame*>(window))
                    return false;
            return true;
        });

        // File > Print.
        ASSERT_TRUE(printer.PrintText(html));
        const std::pair<const char*, PrintedPages> roads[] = {{"Print", printer.handed},
                                                              {"the preview's Print", fromPreview}};
        for (const auto& [road, pages] : roads)
        {
            EXPECT_TRUE(pages.allOffered) << road << ", " << rows << " rows";
            EXPECT_EQ(pages.laidOut, shown) << road << ", " << rows << " rows";
            EXPECT_EQ(pages.printed, shown) << road << ", " << rows << " rows";
        }
        if (rows > 3)
        {
            EXPECT_GT(shown, 1);
        }
    }
    frame->Destroy();
    SettleEvents(2);
}

// A proof printed after the results is the proof printed first, without
// their header (their date and page count): a proof page has none.
TEST(PrintRange, AProofPrintedAfterTheResultsCarriesNoResultsHeader)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Print", wxPoint(10, 10), wxSize(600, 400));
    frame->Show();
    SettleEvents();
    const wxString proof = "<html><body><table width='85%' border=\"1\"><tr><th Align=left>A1000</th></tr></table>"
                           "</body></html>";
    RecordingPrinting first("Kestrovan Ad Catalog", frame);
    ASSERT_TRUE(first.PrintProof(proof, wxString(), false));
    RecordingPrinting after("Kestrovan Ad Catalog", frame);
    after.SetHeader("Kestrovan Search Results\nDate: Thu Dec 17 12:25:22 2026(@PAGENUM@/@PAGESCNT@)<hr>", wxPAGE_ALL);
    ASSERT_TRUE(after.PrintText(LongTable(3)));
    ASSERT_TRUE(after.PrintProof(proof, wxString(), false));
    const wxImage& a = first.handed.firstPage;
    const wxImage& b = after.handed.firstPage;
    ASSERT_TRUE(a.IsOk() && b.IsOk());
    EXPECT_TRUE(a.GetSize() == b.GetSize() &&
                std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData()))
        << "the proof printed after the results differs from the proof printed first";
    frame->Destroy();
    SettleEvents(2);
}
