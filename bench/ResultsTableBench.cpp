// Builds the results of a 20,000-row, 12-column list as the HTML table and
// as CSV text, and prints each time beside a bare concatenation of the same
// cells (each followed by a comma), as a ratio. Fails when either takes more
// than three times the bare cells.
#include "src/lists/CKvListData.h"
#include "src/printlist/ResultsTable.h"

#include "bench/BenchTiming.h"

#include <wx/init.h>

#include <algorithm>
#include <cstdio>

namespace
{
constexpr int kRows = 20000;
constexpr int kColumns = 12;
constexpr int kRounds = 5;
}  // namespace

int main(int argc, char** argv)
{
    wxInitializer init(argc, argv);
    CKvListData list;
    for (int col = 0; col < kColumns; ++col)
        list.InsertColumn(col, wxString::Format("Header %d", col));
    list.InsertItems(0, kRows);
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col)
            list.SetItem(row, col, wxString::Format("Cell %d & %d, text", row, col));

    size_t sink = 0;
    const std::vector<double> best = BestSeconds(
        {[&] {
             wxString text;
             BuildResultsHtml(list, kColumns, text);
             sink += text.length();
         },
         [&] {
             wxString text;
             BuildResultsCsv(list, kColumns, text);
             sink += text.length();
         },
         [&] {
             wxString text;
             for (int row = 0; row < kRows; ++row)
                 for (int col = 0; col < kColumns; ++col)
                     text << list.GetCell(row, col).text << ",";
             sink += text.length();
         }},
        kRounds);
    std::printf("%d rows x %d columns (best of %d)\n", kRows, kColumns, kRounds);
    std::printf("HTML table    %8.3f s  %5.1f x bare\n", best[0], best[0] / best[2]);
    std::printf("CSV text      %8.3f s  %5.1f x bare\n", best[1], best[1] / best[2]);
    std::printf("bare cells    %8.3f s\n", best[2]);
    const double worst = std::max(best[0], best[1]) / best[2];
    std::printf("worst ratio %.2f (target: at most 3)\n", worst);
    return sink > 0 && worst <= 3.0 ? 0 : 1;
}
