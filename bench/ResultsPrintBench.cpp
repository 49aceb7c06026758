// Prints the print-ad results of 300 and of 3,000 rows as File > Print
// does (the table built and measured for the page, the pages counted on the
// printer's page, every page drawn), beside a bare drawing of the same cells
// one line each on the same page, and prints each piece's time as a ratio to
// the bare one. A piece whose time grows with the rows keeps its ratio from
// 300 rows to 3,000; fails when one grows more than twice.
// Needs a display: xvfb-run -a build/bench/bench_results_print
#include "src/lists/CKvListData.h"
#include "src/printlist/ResultsTable.h"
#include "src/shell/ui/CHtmlPrinting.h"

#include "bench/BenchTiming.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/print.h>

#include <algorithm>
#include <cstdio>

namespace
{
constexpr int kColumns = 14;
constexpr int kPageWidth = 604;  // A4 within the default margins, in the table's pixels

CKvListData MakeList(int rows)
{
    CKvListData list;
    const char* headers[kColumns] = {"Ad Number", "Customer Name", "Start Date", "End Date", "Status",
                                     "Production Group", "Size", "Colour", "Section", "Assigned To",
                                     "Comments", "Account Number", "Deadline", "Publication"};
    for (int col = 0; col < kColumns; ++col)
        list.InsertColumn(col, headers[col]);
    list.InsertItems(0, rows);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < kColumns; ++col)
            list.SetItem(row, col,
                         col == 0 ? wxString::Format("%010d-01", 200000 + row)
                                  : wxString::Format("%s %d", col == 10 ? "Logo top left, proof by noon" : "Text",
                                                     (row * 7 + col) % 997));
    return list;
}

/// The printer as the toolkit drives it once its print window is answered
/// with every page: an A4 page at 96 pixels an inch, each page drawn.
class BenchPrinting : public CHtmlPrinting
{
public:
    using CHtmlPrinting::CHtmlPrinting;
    int pages = 0;
    double counting = 0;  // the pages counted on the printer's page

protected:
    bool RunPrinter(wxPrintout* printout, wxPrintDialogData&) override
    {
        wxBitmap paper(794, 1123);
        wxMemoryDC dc(paper);
        printout->SetPPIScreen(96, 96);
        printout->SetPPIPrinter(96, 96);
        printout->SetDC(&dc);
        printout->SetPageSizePixels(794, 1123);
        printout->SetPaperRectPixels(wxRect(0, 0, 794, 1123));
        printout->SetPageSizeMM(210, 297);
        const double start = CpuSeconds();
        printout->OnPreparePrinting();
        counting = CpuSeconds() - start;
        int minPage = 0, maxPage = 0, from = 0, to = 0;
        printout->GetPageInfo(&minPage, &maxPage, &from, &to);
        printout->OnBeginPrinting();
        printout->OnBeginDocument(minPage, maxPage);
        pages = 0;
        for (int page = minPage; page <= maxPage && printout->HasPage(page); ++page)
        {
            dc.Clear();
            printout->OnPrintPage(page);
            ++pages;
        }
        printout->OnEndDocument();
        printout->OnEndPrinting();
        return true;
    }
};

/// The same cells drawn one line each, a page's worth of lines a page.
void DrawBare(const CKvListData& list)
{
    wxBitmap paper(794, 1123);
    wxMemoryDC dc(paper);
    int y = 0;
    for (int row = 0; row < list.GetItemCount(); ++row)
        for (int col = 0; col < kColumns; ++col)
        {
            if (y > 1100)
            {
                dc.Clear();
                y = 0;
            }
            dc.DrawText(list.GetCell(row, col).text, 10, y);
            y += 16;
        }
}
}  // namespace

int main(int argc, char** argv)
{
    KeepFreedMemory();
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        return 2;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(600, 400));
    // Each piece's time as a ratio to the bare drawing: the table built and
    // measured, the pages counted, the pages drawn.
    double ratios[2][3] = {};
    const int sizes[2] = {300, 3000};
    for (int i = 0; i < 2; ++i)
    {
        const CKvListData list = MakeList(sizes[i]);
        BenchPrinting printer("Kestrovan Ad Catalog", frame);
        printer.SetHeader("<p>Results (@PAGENUM@/@PAGESCNT@)</p>");
        double built = 1e9, counted = 1e9, drawn = 1e9;
        for (int round = 0; round < (i == 0 ? 3 : 1); ++round)
        {
            const double start = CpuSeconds();
            wxString table;
            BuildResultsPrintHtml(list, kColumns, kPageWidth, table, CHtmlPrinting::ColumnWidth);
            const double tableBuilt = CpuSeconds();
            printer.PrintText(table);
            const double printed = CpuSeconds();
            built = std::min(built, tableBuilt - start);
            counted = std::min(counted, printer.counting);
            drawn = std::min(drawn, printed - tableBuilt - printer.counting);
        }
        const double bare = BestSeconds({[&] { DrawBare(list); }}, 3)[0];
        const double pieces[3] = {built, counted, drawn};
        for (int piece = 0; piece < 3; ++piece)
            ratios[i][piece] = pieces[piece] / bare;
        std::printf("%5d rows, %d pages: table %.3f s (%.1f x bare), pages counted %.3f s (%.1f x), "
                    "pages drawn %.3f s (%.1f x); bare %.3f s\n",
                    sizes[i], printer.pages, built, ratios[i][0], counted, ratios[i][1], drawn, ratios[i][2], bare);
        std::fflush(stdout);
    }
    double worst = 0;
    const char* names[3] = {"table", "pages counted", "pages drawn"};
    for (int piece = 0; piece < 3; ++piece)
    {
        const double growth = ratios[1][piece] / ratios[0][piece];
        worst = std::max(worst, growth);
        std::printf("%-14s ratio at 3,000 rows / at 300 rows: %.2f\n", names[piece], growth);
    }
    std::printf("worst %.2f (target: at most 2)\n", worst);
    frame->Destroy();
    wxEntryCleanup();
    return worst <= 2 ? 0 : 1;
}
