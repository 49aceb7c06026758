// The ad-number lookup with 20,000 rows from a canned answer: reading them
// through the lookup runner beside a bare parse of the same document, and
// sorting them by ad number and filling the lookup's list beside a stable
// sort of the bare keys.
#include "Common/Db/SpecialisedQueries.h"
#include "src/dialogmodels/AdNumLookup.h"
#include "webservice/WsOperations.h"

#include "bench/BenchTiming.h"
#include "bench/CannedService.h"

#include <tinyxml2.h>

#include <wx/init.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr int kRows = 20000;
constexpr int kRounds = 7;

std::string MakeAnswer()
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Response>\n";
    for (int r = 0; r < kRows; ++r)
    {
        // Numbers in no order, as a customer search returns them.
        const int number = (r * 7919) % 1000003;
        char ad[32];
        std::snprintf(ad, sizeof ad, "%010d-%02d", number, 1 + r % 3);
        xml += "  <Table>\n    <COL1>" + std::string(ad) + "</COL1>\n    <COL2>2026-12-" +
               std::to_string(10 + r % 18) + "T00:00:00</COL2>\n    <COL3>Black</COL3>\n    <COL4>Q-" +
               std::to_string(r % 500) + "</COL4>\n    <COL5>Customer " + std::to_string(r % 500) +
               " &amp; Sons</COL5>\n    <COL6>John Q Doe</COL6>\n    <COL7>" + std::to_string(100 + r % 500) +
               "</COL7>\n    <COL8>" + std::to_string(1000 + r) + "</COL8>\n    <COL9>1</COL9>\n  </Table>\n";
    }
    return xml + "</Response>\n";
}


/// The leading number of an ad number, as the lookup's comparator reads it.
int64_t Key(const char* text)
{
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value * 10 + (*text - '0');
    return value;
}

void Print(const char* what, double seconds)
{
    std::printf("%-44s %8.2f ms %8.2f us/row\n", what, seconds * 1e3, seconds * 1e6 / kRows);
}
}  // namespace

int main()
{
    wxInitializer init;
    const std::string answer = MakeAnswer();
    std::printf("answer: %d rows, %.1f MB\n", kRows, answer.size() / 1e6);

    IWsBackend::Replace(std::make_shared<CannedService>(answer));
    std::vector<CAdLookupRow> read;
    CAdLookupListData list;
    for (const CAdLookupColumn& column : kAdLookupColumns)
        list.InsertColumn(list.GetColumnCount(), column.header, KvAlign::Left, column.width);
    const std::vector<double> reading = BestSeconds({
        [&] {
            tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
            doc.Parse(answer.data(), answer.size());
        },
        [&] {
            // What the lookup does with an answer: the rows, then the list's
            // keys worked out once.
            read.clear();
            RunAdLookupQuery("SELECT ... lookup", read, false, false);
            list.SetRows(read);
        },
    }, kRounds);
    IWsBackend::Replace(nullptr);

    // The bare keys, read once from the document.
    std::vector<int64_t> bareKeys;
    {
        tinyxml2::XMLDocument doc;
        doc.Parse(answer.data(), answer.size());
        for (const tinyxml2::XMLElement* row = doc.RootElement()->FirstChildElement("Table"); row;
             row = row->NextSiblingElement("Table"))
            bareKeys.push_back(Key(row->FirstChildElement("COL1")->GetText()));
    }
    const std::vector<double> sorting = BestSeconds({
        [&] {
            std::vector<int64_t> keys = bareKeys;
            std::stable_sort(keys.begin(), keys.end());
        },
        [&] {
            // The rows as they came, sorted by ad number and shown.
            list.ShowArrivalOrder();
            list.Sort("Ad Number", true);
            list.Fill();
        },
    }, kRounds);
    const double lookupSort = sorting[1];

    Print("bare tinyxml2 parse", reading[0]);
    Print("RunAdLookupQuery (service seam)", reading[1]);
    Print("std::stable_sort of the bare keys", sorting[0]);
    Print("sort by ad number + list fill", lookupSort);
    const double readRatio = reading[1] / reading[0];
    const double sortRatio = lookupSort / sorting[0];
    std::printf("rows read: %zu; reading / bare parse = %.2f (target: at most 2); "
                "sort and fill / bare sort = %.2f (target: at most 2)\n",
                read.size(), readRatio, sortRatio);
    return readRatio <= 2.0 && sortRatio <= 2.0 ? 0 : 1;
}
