// What a print hands the toolkit's printer: the range its print window
// offers, and the pages laid out on the printer's page, against what the
// preview of the same text shows.
#include "src/lists/CKvListData.h"
#include "src/printlist/ResultsTable.h"
#include "src/shell/ui/CHtmlPrinting.h"
#include "src/shell/ui/CPageSetupDialog.h"
#include "src/shell/ui/CPagePreview.h"
#include "src/shell/ui/PagedPrintouts.h"
#include "tests/support/GuiAccessibleNames.h"
#include "tests/support/GuiSettle.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/cmndata.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/generic/prntdlgg.h>
#include <wx/image.h>
#include <wx/math.h>
#include <wx/print.h>
#include <wx/prntbase.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace
{
/// For each line of pixels of `page`, whether anything is drawn on it: where
/// the text's lines, the rows' borders and the header stand.
std::vector<bool> InkedLines(const wxImage& page)
{
    const size_t width = static_cast<size_t>(page.GetWidth()) * 3;
    const std::vector<unsigned char> white(width, 0xff);
    std::vector<bool> inked(static_cast<size_t>(page.GetHeight()));
    for (size_t y = 0; y < inked.size(); ++y)
        inked[y] = std::memcmp(page.GetData() + y * width, white.data(), width) != 0;
    return inked;
}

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

/// A printout prepared on a page of `paper` millimetres (A4 unless told) at
/// `dpi` dots an inch, each page drawn on demand; `screen` the screen's
/// dots an inch the printer tells the printout; `laidOut`, when given, the
/// resolution the printer tells the printout it has, its page drawn at `dpi`
/// all the same.
class PaperPages
{
public:
    PaperPages(wxPrintout& printout, int dpi, wxSize paper = wxSize(210, 297), int screen = 96, int laidOut = 0)
        : m_printout(printout), m_paper(wxRound(paper.x * dpi / 25.4), wxRound(paper.y * dpi / 25.4)), m_dc(m_paper)
    {
        const int told = laidOut ? laidOut : dpi;
        printout.SetPPIScreen(screen, screen);
        printout.SetPPIPrinter(told, told);
        printout.SetDC(&m_dc);
        const wxSize page(wxRound(paper.x * told / 25.4), wxRound(paper.y * told / 25.4));
        printout.SetPageSizePixels(page.x, page.y);
        printout.SetPaperRectPixels(wxRect(page));
        printout.SetPageSizeMM(paper.x, paper.y);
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

/// The program's printing, keeping the printout it hands the printer: the
/// print window answered with `paper` (millimetres) at `dpi`.
class KeepingPrinting : public CHtmlPrinting
{
public:
    using CHtmlPrinting::CHtmlPrinting;
    int dpi = 96;
    wxSize paper = wxSize(210, 297);
    int screen = 96;
    std::function<void(PaperPages&)> check;

protected:
    bool RunPrinter(wxPrintout* printout, wxPrintDialogData&) override
    {
        PaperPages pages(*printout, dpi, paper, screen);
        check(pages);
        return true;
    }
};

/// The preview window open now, once it shows; null when none comes.
wxPreviewFrame* ShownPreview()
{
    wxPreviewFrame* preview = nullptr;
    WaitUntil([&] {
        for (wxWindow* window : wxTopLevelWindows)
            if ((preview = dynamic_cast<wxPreviewFrame*>(window)) != nullptr && window->IsShownOnScreen())
                return true;
        return false;
    });
    return preview;
}

void ClosePreview(wxPreviewFrame* preview)
{
    preview->Close(true);
    WaitUntil([] {
        for (wxWindow* window : wxTopLevelWindows)
            if (dynamic_cast<wxPreviewFrame*>(window))
                return false;
        return true;
    });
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
        wxPreviewFrame* preview = ShownPreview();
        ASSERT_NE(preview, nullptr);
        SettleEvents(5);
        wxPreviewControlBar* bar = ControlBarOf(preview);
        ASSERT_TRUE(bar && bar->GetPrintPreview());
        // Every page counted, as the preview goes on to while the user looks.
        if (auto* pages = dynamic_cast<CPagePreview*>(bar->GetPrintPreview()))
            pages->CountAll();
        const int shown = bar->GetPrintPreview()->GetMaxPage();
        const PrintedPages fromPreview = PrintAsTheToolkitDoes(*bar->GetPrintPreview()->GetPrintoutForPrinting());
        ClosePreview(preview);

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
// its own), the same lines of the same height in each row, the same header
// with its page of the count, at the screen's and at a printer's resolution.
// The toolkit's printout is laid out at the program's resolution for
// printouts; measured on the paper's device it spaces a line's words a pixel
// otherwise here and there, so the pages are held line by line.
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
            // The toolkit's printout laid out at the program's resolution
            // for printouts, drawn at the printer's.
            PaperPages expected(toolkit, dpi, wxSize(210, 297), 96, kPrintLayoutResolution);
            ASSERT_GT(expected.Count(), 10) << table;
            printer.dpi = dpi;
            bool checked = false;
            printer.check = [&](PaperPages& pages) {
                checked = true;
                ASSERT_EQ(pages.Count(), expected.Count()) << table << " at " << dpi;
                for (int page = 1; page <= pages.Count(); ++page)
                {
                    ASSERT_EQ(InkedLines(pages.Page(page)), InkedLines(expected.Page(page)))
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

namespace
{
/// The print list's results: `rows` rows of twelve columns.
std::shared_ptr<const CPrintedResults> Results(int rows)
{
    CKvListData list;
    const char* headers[] = {"Ad Number", "Customer Name",  "Start Date", "End Date",    "Status",      "Prod Group",
                             "Comments",  "Account Number", "Size",       "Assigned To", "Publication", "Deadline"};
    for (const char* header : headers)
        list.InsertColumn(list.GetColumnCount(), header);
    list.InsertItems(0, rows);
    for (int row = 0; row < rows; ++row)
    {
        const wxString cells[] = {wxString::Format("0000011%03d-01", row % 1000),
                                  "Harbour Bakery and Sons",
                                  "12/17/2026",
                                  "02/15/2027",
                                  row % 3 ? "Proofed" : "New",
                                  "Display 1",
                                  row % 4 ? "Logo top left" : "Logo top left, proof by noon",
                                  wxString::Format("L-%d", 10000 + row % 250),
                                  "2 x 4.5",
                                  "Designer Nine",
                                  "Porthaven Daily Courier",
                                  "12/16/2026 17:30"};
        for (int col = 0; col < 12; ++col)
            list.SetItem(row, col, cells[col]);
    }
    return std::make_shared<const CPrintedResults>(list, 12);
}

/// The width, in the pixels of the results' stated widths, of the text on
/// a page `paperWidth` millimetres wide inside the printing's margins.
int PageWidth(CHtmlPrinting& printer, int paperWidth)
{
    const wxPageSetupDialogData& setup = *printer.GetPageSetupData();
    const int millimetres = paperWidth - setup.GetMarginTopLeft().x - setup.GetMarginBottomRight().x;
    return static_cast<int>(millimetres * 96 / 25.4);
}

/// The pixels of the rows `top` to `top + height` of `page`.
std::vector<unsigned char> Band(const wxImage& page, int top, int height)
{
    const size_t row = static_cast<size_t>(page.GetWidth()) * 3;
    const unsigned char* data = page.GetData() + static_cast<size_t>(top) * row;
    return std::vector<unsigned char>(data, data + static_cast<size_t>(height) * row);
}

bool Same(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + static_cast<size_t>(a.GetWidth()) * a.GetHeight() * 3, b.GetData());
}
}  // namespace

/// A window for the printing to belong to.
class ResultsPrinting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Print", wxPoint(10, 10), wxSize(600, 400));
        m_frame->Show();
        SettleEvents();
    }
    void TearDown() override
    {
        m_frame->Destroy();
        SettleEvents(2);
    }

    wxFrame* m_frame = nullptr;
};

// The print window may end with another paper than the one the page setup
// had: the columns are split for the paper it gives (one page a part for a
// short list), landscape after portrait and portrait after landscape.
TEST_F(ResultsPrinting, TheResultsAreSplitForThePaperThePrintWindowGives)
{
    const auto results = Results(3);
    const struct
    {
        wxPrintOrientation setup;  // the page setup's, before the print window
        wxSize paper;              // the print window's answer
    } cases[] = {{wxPORTRAIT, wxSize(297, 210)}, {wxLANDSCAPE, wxSize(210, 297)}};
    std::set<size_t> splits;
    for (const auto& c : cases)
    {
        KeepingPrinting printer("Kestrovan Ad Catalog", m_frame);
        printer.GetPrintData()->SetOrientation(c.setup);
        printer.paper = c.paper;
        const size_t parts = results->Split(PageWidth(printer, c.paper.x), PrintedResultsMeasure()).Count();
        splits.insert(parts);
        int printed = 0;
        printer.check = [&](PaperPages& pages) { printed = pages.Count(); };
        ASSERT_TRUE(printer.PrintResults(results));
        EXPECT_EQ(printed, static_cast<int>(parts)) << c.paper.x << " mm wide";
    }
    EXPECT_EQ(splits.size(), 2u) << "the papers split the columns alike: the case shows nothing";
}

// A long list prints each part of its columns on many pages: every page
// begins with the header row of its part, the same as the part's first.
TEST_F(ResultsPrinting, EveryPageOfALongListBeginsWithItsPartsHeaderRow)
{
    const auto results = Results(150);
    KeepingPrinting printer("Kestrovan Ad Catalog", m_frame);
    const size_t parts = results->Split(PageWidth(printer, 210), PrintedResultsMeasure()).Count();
    bool checked = false;
    printer.check = [&](PaperPages& pages) {
        checked = true;
        ASSERT_GT(pages.Count(), static_cast<int>(parts) * 2);
        // The header row's band at the top of the text, page after page: a
        // part's pages share their band, and each part has its own.
        const int top = static_cast<int>(printer.GetPageSetupData()->GetMarginTopLeft().y * 96 / 25.4) + 2;
        std::vector<std::vector<unsigned char>> bands;
        for (int page = 1; page <= pages.Count(); ++page)
        {
            const std::vector<unsigned char> band = Band(pages.Page(page), top, 12);
            ASSERT_TRUE(std::any_of(band.begin(), band.end(), [](unsigned char c) { return c < 128; }))
                << "page " << page << " has nothing at the top of its text";
            if (bands.empty() || bands.back() != band)
                bands.push_back(band);
        }
        EXPECT_EQ(bands.size(), parts);
    };
    ASSERT_TRUE(printer.PrintResults(results));
    EXPECT_TRUE(checked);
}

// The preview lays its pages out as the paper gets them: as many, page N
// the paper's page N, the last one offered and none past it; its page box
// holds every digit of the count. The preview knows the page setup's
// resolution (the toolkit's 1200 dots an inch until a print), the paper gets
// the one the print window answers with (its printer's, 300 unless the
// printer says otherwise).
TEST_F(ResultsPrinting, ThePreviewShowsThePagesThePrintMakes)
{
    const auto results = Results(600);
    KeepingPrinting printer("Kestrovan Ad Catalog", m_frame);
    printer.dpi = 300;
    printer.screen = wxGetDisplayPPI().y;
    ASSERT_TRUE(printer.PreviewResults(results));
    wxPreviewFrame* window = ShownPreview();
    ASSERT_NE(window, nullptr);
    auto* preview = dynamic_cast<CPagePreview*>(window->GetControlBar()->GetPrintPreview());
    ASSERT_NE(preview, nullptr);
    preview->UpdatePageRendering();
    preview->CountAll();
    SettleEvents();
    const int shown = preview->GetMaxPage();
    wxPrintout* shownPages = preview->GetPrintout();
    EXPECT_FALSE(shownPages->HasPage(shown + 1));
    EXPECT_TRUE(shownPages->HasPage(shown));
    // The bar tells the same count, and the page box holds its digits.
    auto* box = dynamic_cast<wxTextCtrl*>(window->GetControlBar()->FindWindow(wxID_PREVIEW_GOTO));
    ASSERT_NE(box, nullptr);
    bool countTold = false;
    for (wxWindow* child : window->GetControlBar()->GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            countTold = countTold || text->GetLabel() == wxString::Format("/ %d", shown);
    EXPECT_TRUE(countTold);
    window->GetControlBar()->SetPageInfo(1, 2918);
    EXPECT_GE(box->GetSize().x, box->GetSizeFromText("2918").x);
    window->GetControlBar()->SetPageInfo(1, shown);

    // The preview's Print: the paper's pages, drawn as the preview draws them.
    bool printed = false;
    printer.check = [&](PaperPages& pages) {
        printed = true;
        ASSERT_EQ(pages.Count(), shown);
        for (const int page : {1, shown / 2, shown})
        {
            wxBitmap canvas(pages.Page(page).GetSize());
            wxMemoryDC dc(canvas);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            shownPages->SetDC(&dc);
            shownPages->OnPrintPage(page);
            shownPages->SetDC(nullptr);
            dc.SelectObject(wxNullBitmap);
            EXPECT_TRUE(Same(canvas.ConvertToImage(), pages.Page(page))) << "page " << page << " of " << shown;
        }
    };
    EXPECT_TRUE(preview->Print(false));
    EXPECT_TRUE(printed);
    ClosePreview(window);
}

// A long list's preview shows its first page while the others are still
// counted, and Cancel ends the count: the pages counted stay on show.
TEST_F(ResultsPrinting, ThePreviewShowsItsFirstPageAtOnceAndItsCountStopsOnCancel)
{
    KeepingPrinting printer("Kestrovan Ad Catalog", m_frame);
    ASSERT_TRUE(printer.PreviewResults(Results(20000)));
    wxPreviewFrame* window = ShownPreview();
    ASSERT_NE(window, nullptr);
    auto* preview = dynamic_cast<CPagePreview*>(window->GetControlBar()->GetPrintPreview());
    ASSERT_NE(preview, nullptr);
    preview->UpdatePageRendering();
    EXPECT_TRUE(preview->Counting());
    // A turn of the event loop at a time (a settling runs the whole count):
    // the count's progress shows with its Cancel.
    wxWindow* cancel = nullptr;
    wxGUIEventLoop loop;
    for (int turn = 0; turn < 500 && !cancel && preview->Counting(); ++turn)
    {
        loop.DispatchTimeout(20);
        cancel = window->FindWindow(wxID_CANCEL);
    }
    ASSERT_NE(cancel, nullptr);
    // The count's bar is told by the count beside it.
    for (const wxString& problem : MisnamedControls(window))
        ADD_FAILURE() << "Preview, counting: " << problem;
    wxCommandEvent press(wxEVT_BUTTON, wxID_CANCEL);
    press.SetEventObject(cancel);
    cancel->GetEventHandler()->ProcessEvent(press);
    EXPECT_FALSE(preview->Counting());
    const int counted = preview->GetMaxPage();
    EXPECT_GE(counted, 1);
    SettleEvents();
    EXPECT_EQ(preview->GetMaxPage(), counted);
    EXPECT_TRUE(preview->GetPrintout()->HasPage(counted));
    EXPECT_FALSE(preview->GetPrintout()->HasPage(counted + 1));
    ClosePreview(window);
}

// A paper of the user's own size chosen in the print window (GTK gives its
// size in tenths of a millimetre) is the page the preview shows next, and
// the size the next print window is given.
TEST_F(ResultsPrinting, APaperOfTheUsersOwnSizeIsThePageThePreviewShows)
{
    struct OwnPaperPrinting : CHtmlPrinting
    {
        using CHtmlPrinting::CHtmlPrinting;
        bool RunPrinter(wxPrintout*, wxPrintDialogData& data) override
        {
            data.GetPrintData().SetPaperId(wxPAPER_NONE);
            data.GetPrintData().SetPaperSize(wxSize(1000, 1500));
            return true;
        }
    } printer("Kestrovan Ad Catalog", m_frame);
    ASSERT_TRUE(printer.PrintResults(Results(3)));
    EXPECT_EQ(printer.GetPrintData()->GetPaperSize(), wxSize(100, 150));
    ASSERT_TRUE(printer.PreviewResults(Results(3)));
    wxPreviewFrame* window = ShownPreview();
    ASSERT_NE(window, nullptr);
    int width = 0, height = 0;
    window->GetControlBar()->GetPrintPreview()->GetPrintout()->GetPageSizeMM(&width, &height);
    EXPECT_EQ(wxSize(width, height), wxSize(100, 150));
    ClosePreview(window);
}

// The preview's window and the page setup are the toolkit's, which names
// none of their fields and picture buttons: each is told by a name, the
// label it shows where it shows one.
TEST_F(ResultsPrinting, ThePreviewAndThePageSetupTellEachControlByName)
{
    KeepingPrinting printer("Kestrovan Ad Catalog", m_frame);
    ASSERT_TRUE(printer.PreviewResults(Results(3)));
    wxPreviewFrame* window = ShownPreview();
    ASSERT_NE(window, nullptr);
    SettleEvents();
    for (const wxString& problem : MisnamedControls(window))
        ADD_FAILURE() << "Preview: " << problem;
    ClosePreview(window);

    wxPageSetupDialogData data;
    const std::unique_ptr<CPageSetupDialog> setup = NewPageSetupDialog(m_frame, &data);
    setup->Show();
    ASSERT_TRUE(WaitUntil([&] { return setup->IsShownOnScreen(); }, 3000));
    SettleEvents();
    for (const wxString& problem : MisnamedControls(setup.get()))
        ADD_FAILURE() << "Page Setup: " << problem;
    setup->Hide();
}
