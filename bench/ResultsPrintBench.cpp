// The print-ad results' roads as the File menu takes them, at 600, 6,000 and
// 60,000 rows of the print list (filled as a search fills it): Print Ads
// (the columns split for the paper, the pages counted and every page drawn
// on an A4 page), Print Preview (its first page shown; then every page
// counted, as the preview goes on while the user looks) and Export CSV (up
// to its save box, then the file written). Each time is printed as a ratio
// to a bare reading of the same cells in the same run, with the memory each
// road takes at its peak and what the preview leaves taken once closed. A
// road whose cost grows no faster than the rows keeps its ratio from one size
// to the next (the preview's first page reads every cell once, to know the
// columns' widths, then lays out one page). Fails when a ratio more than
// doubles.
// Needs a display: xvfb-run -a build/bench/bench_results_print [rows...]
#include "Common/Prefs/ListColumnSets.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/ui/CPrintAdView.h"
#include "src/shell/ResultExports.h"
#include "src/shell/ui/CHtmlPrinting.h"
#include "src/shell/ui/CPagePreview.h"
#include "tests/support/TempDir.h"

#include "bench/BenchTiming.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/gdicmn.h>
#include <wx/init.h>
#include <wx/math.h>
#include <wx/print.h>
#include <wx/prntbase.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <fstream>
#include <string>
#include <vector>

namespace
{
/// Rows as the large test department's search gives them.
std::vector<CPrintAdSearch> MakeRows(int count)
{
    std::vector<CPrintAdSearch> rows;
    rows.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        CPrintAdSearch row(0);
        const int customer = 10000 + i % 250;
        row.m_strAdNumber = wxString::Format("%010d-01", 200000 + i);
        row.m_strCustomerName = wxString::Format("Customer %d & Sons", customer);
        row.m_strCustomerNumber = wxString::Format("L-%d", customer);
        if (i % 3)
            row.m_strProdComments = wxString::Format("Comment %d", i);
        if (i % 5 == 0)
            row.m_strPickupNumber = wxString::Format("P-%d", i);
        row.m_dtStart = wxDateTime(17, wxDateTime::Dec, 2026) + wxDateSpan::Days(i % 10);
        row.m_dtEnd = row.m_dtStart;
        row.m_dtDeadline = row.m_dtStart;
        row.m_nAdId = 200000 + i;
        rows.push_back(row);
    }
    return rows;
}

/// The process's memory in use now, and the most it has used since the
/// last ResetPeak, in megabytes.
double MemoryMb(const char* field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(std::string(field).size())) / 1024.0;
    return 0;
}
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

/// The printer as the toolkit drives it once its print window is answered
/// with every page: an A4 page at the resolution the printer prints the
/// print data's quality in, as the preview lays it out, each page drawn
/// (on a canvas of 96 pixels an inch, as the preview draws its pages).
class BenchPrinting : public CHtmlPrinting
{
public:
    using CHtmlPrinting::CHtmlPrinting;
    int pages = 0;

protected:
    bool RunPrinter(wxPrintout* printout, wxPrintDialogData& data) override
    {
        const int dpi = CPagePreview::PrinterResolution(data.GetPrintData());
        wxBitmap paper(794, 1123);
        wxMemoryDC dc(paper);
        printout->SetPPIScreen(wxGetDisplayPPI());
        printout->SetPPIPrinter(dpi, dpi);
        printout->SetDC(&dc);
        const wxSize page(wxRound(210 * dpi / 25.4), wxRound(297 * dpi / 25.4));
        printout->SetPageSizePixels(page.x, page.y);
        printout->SetPaperRectPixels(wxRect(page));
        printout->SetPageSizeMM(210, 297);
        printout->OnPreparePrinting();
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

wxPreviewFrame* OpenPreview()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* preview = dynamic_cast<wxPreviewFrame*>(window))
            return preview;
    return nullptr;
}

struct Figures
{
    int rows = 0;
    double bare = 0;
    double print = 0;
    int printPages = 0;
    double previewFirst = 0;
    double previewAll = 0;
    int previewPages = 0;
    double csvBox = 0;
    double csv = 0;
    double printMb = 0;
    double previewMb = 0;
    double leftMb = 0;
};

Figures Measure(CPrintAdView& view, wxFrame* frame, int rows)
{
    Figures f;
    f.rows = rows;
    CPrintAdController::Instance()->TakeRows(MakeRows(rows));
    view.RefillRows();
    wxYield();
    const CKvListData& list = view.Data();
    const int columns = list.GetColumnCount();
    // Bare: every cell read once and put one after another.
    f.bare = BestSeconds({[&] {
                             wxString all;
                             for (int row = 0; row < list.GetItemCount(); ++row)
                                 for (int col = 0; col < columns; ++col)
                                     all += list.GetCell(row, col).text;
                         }},
                         3)[0];

    BenchPrinting printer("Kestrovan Ad Catalog", frame);
    printer.SetHeader("<p>Kestrovan Search Results (@PAGENUM@/@PAGESCNT@)</p><hr>");
    double base = MemoryMb("VmRSS:");
    ResetPeak();
    double start = CpuSeconds();
    printer.PrintResults(view.PrintedResults());
    f.print = CpuSeconds() - start;
    f.printPages = printer.pages;
    f.printMb = MemoryMb("VmHWM:") - base;

    base = MemoryMb("VmRSS:");
    ResetPeak();
    start = CpuSeconds();
    printer.PreviewResults(view.PrintedResults());
    wxPreviewFrame* preview = OpenPreview();
    auto* pages = preview ? dynamic_cast<CPagePreview*>(preview->GetControlBar()->GetPrintPreview()) : nullptr;
    if (pages)
    {
        pages->UpdatePageRendering();
        f.previewFirst = CpuSeconds() - start;
        pages->CountAll();
        f.previewAll = CpuSeconds() - start;
        f.previewPages = pages->GetMaxPage();
    }
    f.previewMb = MemoryMb("VmHWM:") - base;
    if (preview)
        preview->Close(true);
    for (int i = 0; i < 10; ++i)
        wxYield();
    f.leftMb = MemoryMb("VmRSS:") - base;

    TempDir dir;
    start = CpuSeconds();
    ExportResultsCsv({view.Data().GetItemCount(), [&view](wxString& text) { return view.BuildResultsCsv(text); }},
                     [&](const KvSaveRequest& request) {
                         f.csvBox = CpuSeconds() - start;
                         return dir.File(request.defaultName);
                     });
    f.csv = CpuSeconds() - start;
    return f;
}
}  // namespace

int main(int argc, char** argv)
{
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {600, 6000, 60000};
    int one = 1;
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(one, argv) || !wxTheApp->CallOnInit())
        return 2;
    LoadPrintColumnHeaders();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1200, 700));
    CPrintAdView* view = CPrintAdView::Instance(frame);
    frame->Show();
    std::vector<Figures> all;
    for (const int rows : sizes)
    {
        const Figures f = Measure(*view, frame, rows);
        all.push_back(f);
        std::printf("%6d rows, bare reading %.3f s:\n", f.rows, f.bare);
        std::printf("  Print Ads       %8.3f s (%6.1f x bare), %5d pages, peak +%.0f MB\n", f.print, f.print / f.bare,
                    f.printPages, f.printMb);
        std::printf("  Preview page 1  %8.3f s (%6.1f x bare); all %5d pages counted %8.3f s (%6.1f x bare), "
                    "peak +%.0f MB, +%.0f MB left after Close\n",
                    f.previewFirst, f.previewFirst / f.bare, f.previewPages, f.previewAll, f.previewAll / f.bare,
                    f.previewMb, f.leftMb);
        std::printf("  Export CSV      save box after %.3f s, written %8.3f s (%6.1f x bare)\n", f.csvBox, f.csv,
                    f.csv / f.bare);
        std::fflush(stdout);
    }
    bool fine = FiguresMakeSense({{"print pages", static_cast<double>(all.back().printPages), 1, 1e7},
                                  {"preview pages", static_cast<double>(all.back().previewPages),
                                   static_cast<double>(all.back().printPages),
                                   static_cast<double>(all.back().printPages)}});
    for (size_t i = 1; i < all.size(); ++i)
    {
        const Figures& a = all[i - 1];
        const Figures& b = all[i];
        const auto growth = [&](double Figures::*road) { return (b.*road / b.bare) / (a.*road / a.bare); };
        const double growths[] = {growth(&Figures::print), growth(&Figures::previewFirst),
                                  growth(&Figures::previewAll), growth(&Figures::csv)};
        std::printf("%d to %d rows, growth of the ratio: print %.2f, preview's first page %.2f, all its pages %.2f, "
                    "csv %.2f\n",
                    a.rows, b.rows, growths[0], growths[1], growths[2], growths[3]);
        fine = fine && *std::max_element(std::begin(growths), std::end(growths)) <= 2;
    }
    std::printf("%s (target: no ratio more than doubles)\n", fine ? "fine" : "FAILED");
    frame->Destroy();
    wxYield();
    wxEntryCleanup();
    return fine ? 0 : 1;
}
