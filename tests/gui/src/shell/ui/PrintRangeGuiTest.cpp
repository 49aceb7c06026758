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
#include <functional>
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

/// A printout prepared on an A4 page at `dpi` dots an inch, each page drawn
/// on demand.
class PaperPages
{
public:
    PaperPages(wxPrintout& printout, int dpi)
        : m_printout(printout), m_paper(210 * dpi * 10 / 254, 297 * dpi * 10 / 254), m_dc(m_paper)
    {
        printout.SetPPIScreen(96, 96);
        printout.SetPPIPrinter(dpi, dpi);
        printout.SetDC(&m_dc);
        printout.SetPageSizePixels(m_paper.GetWidth(), m_paper.GetHeight());
        printout.SetPaperRectPixels(wxRect(m_paper.GetSize()));
        printout.SetPageSizeMM(210, 297);
        printout.OnPreparePrinting();
        int minPage = 0, from = 0, to = 0;
        printout.GetPageInfo(&minPage, &m_pages, &from, &to);
    }
    int Count() const { return m_pages; }
    wxImage Page(int page)
    {
        m_dc.SetBackground(*wxWHITE_BRUSH);
        m_dc.Clear();
        m_printout.OnPrintPage(page);
        m_dc.SelectObject(wxNullBitmap);
        wxImage image = m_paper.ConvertToImage();
        m_dc.SelectObject(m_paper);
        return image;
    }

private:
    wxPrintout& m_printout;
    wxBitmap m_paper;
    wxMemoryDC m_dc;
    int m_pages = 0;
};

/// The program's printing, keeping the printout it hands the printer.
class KeepingPrinting : public CHtmlPrinting
{
public:
    using CHtmlPrinting::CHtmlPrinting;
    int dpi = 96;
    std::function<void(PaperPages&)> check;

protected:
    bool RunPrinter(wxPrintout* printout, wxPrintDialogData&) override
    {
        PaperPages pages(*printout, dpi);
        check(pages);
        return true;
    }
};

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

// A long list prints page for page as the toolkit's own HTML printout lays
// it out and draws it: the same page breaks between rows (rows of one line
// and of several, cells empty and full, a part of the columns on pages of
// its own), the same header with its page of the count, at the screen's and
// at a printer's resolution.
TEST(PrintRange, PrintsEveryPageAsTheToolkitsPrintoutDoes)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Print", wxPoint(10, 10), wxSize(600, 400));
    frame->Show();
    SettleEvents();
    const wxString header = "Kestrovan Search Results\nDate: Thu Dec 17 12:25:22 2026(@PAGENUM@/@PAGESCNT@)<hr>";
    for (const char* table : {"<table>", "<table border=1>"})
    {
        wxString html;
        for (int part = 0; part < 2; ++part)
        {
            if (part > 0)
                html << "<div style=\"page-break-before:always\"></div>";
            html << table << "<tr class=\"first\"><td style=\"width:94px\"><div class=\"divHeader\">Ad Number</div></td>"
                 << "<td style=\"width:200px\"><div class=\"divHeader\">Production Comments</div></td></tr>";
            for (int row = 0; row < 150; ++row)
            {
                wxString comment;
                for (int words = 0; words < (row % 7 == 3 ? 40 : row % 5); ++words)
                    comment << "Logo top left ";
                html << "<tr><td>" << wxString::Format("0000011%03d-01", row) << "</td><td>" << comment
                     << "</td></tr>";
            }
            html << "</table>";
        }
        for (const int dpi : {96, 200})
        {
            KeepingPrinting printer("Kestrovan Ad Catalog", frame);
            printer.SetHeader(header, wxPAGE_ALL);
            wxHtmlPrintout toolkit("Kestrovan Ad Catalog");
            toolkit.SetHtmlText(html);
            toolkit.SetHeader(header, wxPAGE_ALL);
            toolkit.SetMargins(*printer.GetPageSetupData());
            PaperPages expected(toolkit, dpi);
            ASSERT_GT(expected.Count(), 10) << table;
            printer.dpi = dpi;
            bool checked = false;
            printer.check = [&](PaperPages& pages) {
                checked = true;
                ASSERT_EQ(pages.Count(), expected.Count()) << table << " at " << dpi;
                for (int page = 1; page <= pages.Count(); ++page)
                {
                    const wxImage want = expected.Page(page);
                    const wxImage got = pages.Page(page);
                    ASSERT_TRUE(got.GetSize() == want.GetSize() &&
                                std::equal(want.GetData(), want.GetData() + want.GetWidth() * want.GetHeight() * 3,
                                           got.GetData()))
                        << "page " << page << " of " << pages.Count() << ", " << table << " at " << dpi;
                }
            };
            ASSERT_TRUE(printer.PrintText(html));
            EXPECT_TRUE(checked);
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
