// Reads a search-sized answer (5,000 rows of 60 columns) through the select
// runner and prints its speed beside a bare parse of the same document.
// Fails when the runner takes more than 1.5 times the bare parse.
#include "Common/Db/QueryRunners.h"
#include "webservice/WsOperations.h"

#include "bench/BenchTiming.h"
#include "bench/CannedService.h"

#include <tinyxml2.h>

#include <wx/init.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr int kRows = 5000;
constexpr int kColumns = 60;
// Each round's ratio to the bare parse of the same round; the median of these
// many moved by a few hundredths between runs on a quiet machine.
constexpr int kRounds = 21;
constexpr double kGoal = 1.5;

std::string MakeAnswer()
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Response>\n";
    for (int r = 0; r < kRows; ++r)
    {
        xml += "  <Table>\n";
        for (int c = 1; c <= kColumns; ++c)
        {
            const std::string name = "C" + std::to_string(c);
            std::string value;
            // The 60 columns fall evenly into six kinds, ten columns each.
            switch (c % 6)
            {
            case 0: value = std::to_string(100000 + r * 7 + c); break;
            // The day runs from 10 to 27, so it always has two digits and is a real day in March.
            case 1: value = "2024-03-" + std::to_string(10 + c % 18) + " 14:30:00"; break;
            // The escaped ampersand gives the parsers an entity to decode in each such cell.
            case 2: value = "Customer " + std::to_string(r) + " &amp; Sons"; break;
            // The literal is split because "e" is a hex digit: joined up, it would be read as part
            // of the \x9F escape.
            case 3: value = "M\xC3\xBCller Stra\xC3\x9F" "e " + std::to_string(c); break;
            case 4: value = "AD" + std::to_string(2000000 + r); break;
            // Columns 5, 17, 29, 41 and 53 are empty and are written as self-closing tags below;
            // the other five of this kind hold "1".
            default: value = c % 12 == 5 ? "" : "1"; break;
            }
            xml += value.empty() ? "    <" + name + " />\n" : "    <" + name + ">" + value + "</" + name + ">\n";
        }
        xml += "  </Table>\n";
    }
    return xml + "</Response>\n";
}

// Megabytes are millions of bytes, and the last figure spreads the time over the rows: 50 ms is 10
// us a row.
void Print(const char* what, double seconds, size_t bytes)
{
    std::printf("%-34s %8.2f ms %8.1f MB/s %8.2f us/row\n", what, seconds * 1e3, bytes / seconds / 1e6,
                seconds * 1e6 / kRows);
}
}

int main()
{
    wxInitializer init;
    KeepFreedMemory();
    const std::string answer = MakeAnswer();
    std::printf("document: %d rows x %d columns, %.1f MB\n", kRows, kColumns, answer.size() / 1e6);

    std::vector<std::string> columnNames;
    for (int c = 1; c <= kColumns; ++c)
        columnNames.push_back("C" + std::to_string(c));
    // These pointers lead into columnNames, which must outlive them and must not grow or change
    // afterwards, or they would dangle.
    const std::vector<const char*> names = [&] {
        std::vector<const char*> pointers;
        for (const std::string& name : columnNames)
            pointers.push_back(name.c_str());
        return pointers;
    }();
    size_t cells = 0;
    // Put in place before the timing, so that the runner's query is answered with the document
    // built above.
    IWsBackend::Replace(std::make_shared<CannedService>(answer));
    // The order fixes the indexes used below: 0 is the bare parse, 1 the parse into columns, 2 the
    // whole runner.
    const std::vector<std::vector<double>> times = RoundSeconds({
        [&] {
            // Entities are decoded and white space is kept, so the baseline includes that work
            // too.
            tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
            doc.Parse(answer.data(), answer.size());
        },
        [&] {
            std::vector<std::vector<wxString>> columns;
            ParseNColumnRows(answer, names, columns);
            // Each inner vector holds one column, so its length is the row count: 5,000 rows make
            // 300,000 cells.
            cells = columns[0].size() * kColumns;
        },
        [&] {
            std::vector<std::vector<wxString>> columns;
            RunNColumnQuery("SELECT C1 ... C60", names, columns);
        },
    }, kRounds);
    IWsBackend::Replace(nullptr);
    Print("bare tinyxml2 parse", Median(times[0]), answer.size());
    Print("ParseNColumnRows (60 by name)", Median(times[1]), answer.size());
    Print("RunNColumnQuery (service seam)", Median(times[2]), answer.size());

    // Only the runner, index 2, is judged; the time of ParseNColumnRows is printed for
    // information.
    const double ratio = MedianRatio(times, 2);
    std::printf("cells read: %zu; runner / bare parse = %.2f (median of %d rounds; target: at most %.1f)\n", cells,
                ratio, kRounds, kGoal);
    return ratio <= kGoal ? 0 : 1;
}
