// Sorts 20,000 internet rows by one column of each key kind and prints each
// time beside a std::stable_sort of the same keys, bare (already reduced to
// what is compared: lower-case texts, integers, milliseconds). Fails when a
// sort takes more than twice its bare sort. Then rebuilds the all-ads
// row map over those rows and 20,000 print rows and reads its first page.
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "platform/SystemPaths.h"
#include "src/allads/AllAdsData.h"
#include "src/internetads/CInternetAdController.h"
#include "src/printlist/CPrintAdController.h"

#include "bench/BenchTiming.h"

#include <wx/filename.h>
#include <wx/init.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace
{
constexpr int kRows = 20000;
constexpr int kRounds = 7;

std::vector<CInternetAdSearch> MakeRows()
{
    std::mt19937 random(11);
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const wxDateTime base(1, wxDateTime::Jan, 2026);
    std::vector<CInternetAdSearch> rows;
    rows.reserve(kRows);
    for (int r = 0; r < kRows; ++r)
    {
        CInternetAdSearch row(2);
        row.m_strAdNumber = wxString::Format("W%06d", pick(1000000));
        row.m_nCampaignUnitId = pick(1000000);
        row.m_strCustomerName = wxString::Format("%s Customer %d", pick(2) ? "the" : "The", pick(5000));
        row.m_strCustomerNumber = wxString::Format("%d", pick(1000000));
        row.m_strOrderNumber = wxString::Format("%d", pick(2000000) - 1000000);
        row.m_nStatusId = pick(40);
        row.m_nAssignedToId = pick(300);
        row.m_nPriority = pick(100);
        if (pick(10))
        {
            row.m_dtStart = base + wxTimeSpan::Hours(pick(24 * 365));
            row.m_dtInternet1 = row.m_dtStart;
        }
        rows.push_back(row);
    }
    return rows;
}

template <class Sort>
double BestOf(Sort sort, const std::function<void()>& prepare)
{
    double best = 1e9;
    for (int round = 0; round < kRounds; ++round)
    {
        prepare();
        const double start = CpuSeconds();
        sort();
        best = std::min(best, CpuSeconds() - start);
    }
    return best;
}

template <class Key>
double BareSort(const std::vector<Key>& keys)
{
    std::vector<Key> work;
    return BestOf([&] { std::stable_sort(work.begin(), work.end()); }, [&] { work = keys; });
}

template <class Key, class KeyOf>
std::vector<Key> KeysOf(const std::vector<CInternetAdSearch>& rows, KeyOf keyOf)
{
    std::vector<Key> keys;
    for (const CInternetAdSearch& row : rows)
        keys.push_back(keyOf(row));
    return keys;
}
}  // namespace

int main()
{
    wxInitializer init;
    CSystemPaths::ReplaceUserConfigFolder(wxFileName::GetTempDir());
    for (int id = 0; id < 40; ++id)
        CAoAdProdStatusTbl::Instance()->Insert(id, {wxString::Format("Status %c%d", 'A' + id % 26, id), 0, 0, 0, 0}, id);
    for (int id = 0; id < 300; ++id)
    {
        CUsrUsersRow user;
        user.loginName = wxString::Format("user%03d", (id * 37) % 300);
        CUsrUsersTbl::Instance()->Insert(id, user);
    }
    const std::vector<CInternetAdSearch> rows = MakeRows();
    CInternetAdController* controller = CInternetAdController::Instance();
    const auto reload = [&] {
        controller->CopyRows(rows);
        free(malloc(4096));
    };
    const auto ms = [](const wxDateTime& d) { return d.IsValid() ? d.GetValue().GetValue() : INT64_MIN; };
    using R = CInternetAdSearch;

    struct Line
    {
        const char* header;
        const char* kind;
        double bare;
    };
    const Line lines[] = {
        {"Campaign Number", "text", BareSort(KeysOf<wxString>(rows, [](const R& r) { return r.m_strAdNumber.Lower(); }))},
        {"Customer", "text", BareSort(KeysOf<wxString>(rows, [](const R& r) { return r.m_strCustomerName.Lower(); }))},
        {"Status", "table name", BareSort(KeysOf<wxString>(rows, [](const R& r) {
                                      return CAoAdProdStatusTbl::Instance()->GetName(r.m_nStatusId)->Lower();
                                  }))},
        {"Assigned To", "user login", BareSort(KeysOf<wxString>(rows, [](const R& r) {
                                           return CUsrUsersTbl::Instance()->GetName(r.m_nAssignedToId)->Lower();
                                       }))},
        {"Campaign Unit", "integer", BareSort(KeysOf<int32_t>(rows, [](const R& r) { return r.m_nCampaignUnitId; }))},
        {"Priority", "integer", BareSort(KeysOf<int32_t>(rows, [](const R& r) { return r.m_nPriority; }))},
        {"Order", "number in text", BareSort(KeysOf<int32_t>(rows, [](const R& r) {
                                         return static_cast<int32_t>(wxAtol(r.m_strOrderNumber));
                                     }))},
        {"Customer No.", "unsigned in text", BareSort(KeysOf<uint32_t>(rows, [](const R& r) {
                                                  return static_cast<uint32_t>(wxAtol(r.m_strCustomerNumber));
                                              }))},
        {"Start Date", "date", BareSort(KeysOf<int64_t>(rows, [&](const R& r) { return ms(r.m_dtStart); }))},
        {"Deadline", "reversed date", BareSort(KeysOf<int64_t>(rows, [&](const R& r) { return -ms(r.m_dtStart); }))},
    };

    std::printf("%d internet rows; best of %d rounds\n", kRows, kRounds);
    std::printf("%-16s %-18s %10s %10s %7s\n", "column", "key kind", "sort ms", "bare ms", "ratio");
    double worst = 0;
    for (const Line& line : lines)
    {
        for (bool ascending : {true, false})
        {
            const double sort = BestOf([&] { controller->SortByColumn(line.header, ascending); }, reload);
            const double ratio = sort / line.bare;
            worst = std::max(worst, ratio);
            std::printf("%-16s %-18s %10.3f %10.3f %7.2f  (%s)\n", line.header, line.kind, sort * 1e3, line.bare * 1e3,
                        ratio, ascending ? "ascending" : "descending");
        }
    }
    std::printf("worst ratio %.2f (target: at most 2)\n", worst);

    // The all-ads list over both: its map and the first page of cells.
    std::vector<CPrintAdSearch> print;
    print.reserve(kRows);
    for (int r = 0; r < kRows; ++r)
    {
        CPrintAdSearch row(0);
        row.m_strAdNumber = wxString::Format("%010d-01", r);
        row.m_nStatusId = r % 40;
        print.push_back(row);
    }
    CPrintAdController::Instance()->TakeRows(print);
    controller->CopyRows(rows);
    CAllAdsData data;
    for (const char* header : {"Ad Number", "Start Date", "Status", "Customer", "Deadline"})
        data.InsertColumn(data.GetColumnCount(), header);
    data.SetColumnIds({4, 5, 9, 15, 16});
    const double rebuild = BestOf(
        [&] {
            data.BuildRowMap();
            data.InsertItems(0, static_cast<int>(data.GetRowMap().size()));
            for (int row = 0; row < 40; ++row)
                for (int col = 0; col < data.GetColumnCount(); ++col)
                    data.GetCell(row, col);
        },
        [&] { data.DeleteAllItems(); });
    std::printf("all-ads rebuild of %d rows (map, items, first page): %.3f ms\n", data.GetItemCount(), rebuild * 1e3);

    CPrintAdController::Reset();
    CInternetAdController::Reset();
    CUsrUsersTbl::Reset();
    CAoAdProdStatusTbl::Reset();
    CReadPrefs::Reset();
    return worst <= 2.0 ? 0 : 1;
}
