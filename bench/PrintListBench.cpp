// Fills the print-ad list with 20,000 rows and scrolls it a page, beside a
// bare list control that is given every cell's text up front (the way a
// list that copies its rows fills). Prints the times, their ratio and how
// many cells the print list worked out: only those on screen.
// Needs a display: xvfb-run -a build/bench/bench_print_list
#include "Common/Prefs/ListColumnSets.h"
#include "src/lists/ui/CKvListCtrl.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/ui/CPrintAdView.h"

#include "bench/BenchTiming.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cstdio>

namespace
{
constexpr int kRows = 20000;
constexpr int kRounds = 3;

std::vector<CPrintAdSearch> MakeRows()
{
    // Only the number, name, dates and ID differ between rows. Anything else keeps the value the
    // row was constructed with, and the same rows come out on each run.
    std::vector<CPrintAdSearch> rows;
    rows.reserve(kRows);
    for (int r = 0; r < kRows; ++r)
    {
        CPrintAdSearch row(0);
        // The product is taken before the remainder, so ad numbers are distinct but not in rising
        // order: r = 126 gives 997794 and r = 127 wraps to 5710. The product must fit an int,
        // which limits kRows to about 271,000.
        row.m_strAdNumber = wxString::Format("%010d-01", 7919 * r % 1000003);
        row.m_strCustomerName = wxString::Format("Customer %d", r % 977);
        row.m_strCustomerNumber = wxString::Format("K-%d", r % 977);
        row.m_strProdComments = "Logo top left";
        // Dates repeat every 300 rows, running from 1 January to 27 October 2026.
        row.m_dtStart = wxDateTime(1, wxDateTime::Jan, 2026) + wxDateSpan::Days(r % 300);
        row.m_dtDeadline = row.m_dtStart;
        row.m_nAdId = r + 1;
        rows.push_back(row);
    }
    return rows;
}

// Refresh only marks the window as needing a repaint and Update then does the pending repaint at
// once, so the order matters. The yield handles events still queued, which keeps the painting
// inside the timed step that asked for it.
void Paint(wxWindow* window)
{
    window->Refresh();
    window->Update();
    wxYield();
}
}  // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        return 2;
    LoadPrintColumnHeaders();
    const std::vector<CPrintAdSearch> rows = MakeRows();

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1200, 700));
    CPrintAdView* view = CPrintAdView::Instance(frame);
    frame->Show();
    wxFrame* bareFrame = new wxFrame(nullptr, wxID_ANY, "bare", wxPoint(0, 0), wxSize(1200, 700));
    CKvListCtrl* bare = new CKvListCtrl(bareFrame, wxID_ANY);
    const int columns = view->Data().GetColumnCount();
    // The bare list gets the same headers and widths, so both lists have equally many columns to
    // paint over the same width.
    for (int c = 0; c < columns; ++c)
        bare->Data().InsertColumn(c, view->Data().GetColumn(c).header, KvAlign::Left,
                                  view->Data().GetColumnWidth(c));
    bareFrame->Show();
    // Lets both frames be shown and laid out before the page height is read from the view's client
    // area below.
    wxYield();

    long fillReads = 0, scrollReads = 0;
    // Whole rows that fit the visible height: 610 pixels at 20 a row gives 30, the part row being
    // dropped. The lower bound of 1 prevents a division by zero.
    const int page = view->GetGridWindow()->GetClientSize().y / std::max(1, view->GetDefaultRowSize());
    // The results are read by position below: 0 and 1 are the print list's fill and scroll, 2 and
    // 3 the bare list's.
    const std::vector<double> best = BestSeconds(
        {[&] {
             CPrintAdController::Instance()->TakeRows(rows);
             // Reset after the rows are taken, so the count covers only the refill and the first
             // paint. Each round overwrites it, and the last one is printed.
             view->ListData().ResetCellReads();
             view->RefillRows();
             Paint(view);
             fillReads = view->ListData().GetCellReads();
         },
         [&] {
             view->ListData().ResetCellReads();
             int x = 0, y = 0;
             view->GetViewStart(&x, &y);
             view->Scroll(x, y + page);
             Paint(view);
             scrollReads = view->ListData().GetCellReads();
         },
         [&] {
             // The bare list is handed every cell's text as a copying list would be.
             bare->Data().DeleteAllItems();
             // The rows must exist before SetItem can address them by index.
             bare->Data().InsertItems(0, kRows);
             for (int r = 0; r < kRows; ++r)
                 for (int c = 0; c < columns; ++c)
                     bare->Data().SetItem(r, c, rows[r].m_strCustomerName);
             Paint(bare);
         },
         [&] {
             int x = 0, y = 0;
             bare->GetViewStart(&x, &y);
             bare->Scroll(x, y + page);
             Paint(bare);
         }},
        kRounds);

    std::printf("print list, %d rows x %d columns\n", kRows, columns);
    std::printf("  fill (sort, items, first paint): %8.4f s  bare list given every cell: %8.4f s  ratio %.3f\n",
                best[0], best[2], best[0] / best[2]);
    std::printf("  scroll one page (%d rows):       %8.4f s  bare list:                  %8.4f s  ratio %.3f\n",
                page, best[1], best[3], best[1] / best[3]);
    std::printf("  cells worked out: fill %ld, scroll %ld, of %ld in the list\n", fillReads, scrollReads,
                static_cast<long>(kRows) * columns);
    // Destroy on a frame only schedules its deletion, so the yield gives that a chance to happen
    // before the toolkit is shut down.
    frame->Destroy();
    bareFrame->Destroy();
    wxYield();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
