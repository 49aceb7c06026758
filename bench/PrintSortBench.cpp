// Sorts 20,000 print rows by one column of each key kind and prints each
// time beside a std::stable_sort of the same keys, bare (already reduced to
// what is compared: folded texts, integers, milliseconds). Fails when a sort
// takes more than twice its bare sort, or a sort by a time (the run dates,
// the deadline, the time left on the service's clock) more than 1.3 times.
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "platform/Clock.h"
#include "platform/SystemPaths.h"
#include "src/printlist/CPrintAdController.h"

#include "bench/BenchTiming.h"

#include <wx/filename.h>
#include <wx/init.h>

#include <cstdlib>
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int kRows = 20000;
constexpr int kRounds = 7;

std::vector<CPrintAdSearch> MakeRows()
{
    // The fixed seed gives the same rows on each run of a build, so times from separate runs can
    // be compared.
    std::mt19937 random(7);
    // Returns 0 to n - 1, so n must be above zero: pick(40) gives 0 to 39.
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const wxDateTime base(1, wxDateTime::Jan, 2026);
    std::vector<CPrintAdSearch> rows;
    rows.reserve(kRows);
    for (int r = 0; r < kRows; ++r)
    {
        CPrintAdSearch row(0);
        row.m_strAdNumber = wxString::Format("%010d-%02d", pick(100000000), pick(5));
        // The two spellings differ only in case, so "the Customer 5" and "The Customer 5" become
        // equal keys once folded, as in the bare sort's Lower().
        row.m_strCustomerName = wxString::Format("%s Customer %d", pick(2) ? "the" : "The", pick(5000));
        row.m_strCustomerNumber = wxString::Format("%d", pick(1000000));
        // Runs from -1000000 to 999999, so the numeric sort also meets negative numbers, which
        // text order would place differently.
        row.m_strOrderNumber = wxString::Format("%d", pick(2000000) - 1000000);
        // Status and user IDs must stay within the 40 and 300 entries main inserts, because the
        // bare keys dereference the result of GetName without checking it.
        row.m_nStatusId = pick(40);
        row.m_nAssignedToId = pick(300);
        row.m_bBleed = pick(2) != 0;
        row.m_nPriority = pick(100);
        // About one row in ten keeps the start date it was constructed with, and the same goes for
        // the deadline below.
        if (pick(10))
            row.m_dtStart = base + wxTimeSpan::Hours(pick(24 * 365));
        if (pick(10))
            row.m_dtDeadline = base + wxTimeSpan::Minutes(pick(60 * 24 * 365));
        // About a third of the rows get a delivery time, a third a text of minutes from -100 to
        // 4899, and a third neither, so the time-left sort has to deal with mixed sources.
        if (pick(3) == 0)
            row.m_dtDelivery = base + wxTimeSpan::Minutes(pick(60 * 24 * 365));
        else if (pick(2))
            row.m_strTimeLeft = wxString::Format("%d", pick(5000) - 100);
        row.m_bDoubleTruck = pick(4) == 0;
        row.m_bPreprint = pick(10) == 0;
        // Gives 0.5 to 7.5. The bare key for the production size cuts this to a whole number, so
        // 2.5 counts as 2.
        row.m_dColumns = pick(8) + 0.5;
        row.m_dProducedDepth = pick(20000);
        row.m_dBookedWidth = pick(10000);
        row.m_dBookedDepth = pick(10000);
        rows.push_back(row);
    }
    return rows;
}

/// Best time of `sort` over several rounds, each on the rows in their first order.
template <class Sort>
double BestOf(Sort sort, const std::function<void()>& prepare)
{
    double best = 1e9;
    for (int round = 0; round < kRounds; ++round)
    {
        // Runs before the clock is read, so restoring the rows costs the result nothing. Without
        // it, every round after the first would sort rows already in order.
        prepare();
        const double start = CpuSeconds();
        sort();
        best = std::min(best, CpuSeconds() - start);
    }
    return best;
}

// Sorts the keys alone, with no rows attached. The work vector is copied from the untouched keys
// before each round, outside the timed part.
template <class Key>
double BareSort(const std::vector<Key>& keys)
{
    std::vector<Key> work;
    return BestOf([&] { std::stable_sort(work.begin(), work.end()); }, [&] { work = keys; });
}

// Key has to be named by the caller, while KeyOf is deduced. The keys keep the order of the rows,
// so the bare sort and the controller's sort start from the same arrangement.
template <class Key, class KeyOf>
std::vector<Key> KeysOf(const std::vector<CPrintAdSearch>& rows, KeyOf keyOf)
{
    std::vector<Key> keys;
    for (const CPrintAdSearch& row : rows)
        keys.push_back(keyOf(row));
    return keys;
}
}  // namespace

int main()
{
    // Must outlive everything below that uses the toolkit; its destructor shuts the toolkit down
    // when main returns.
    wxInitializer init;
    // Replaced before the first preference is set, so that what the run stores there stays out of
    // the user's own folder.
    CSystemPaths::ReplaceUserConfigFolder(wxFileName::GetTempDir());
    // The letter makes name order differ from ID order: 0 is "Status A0", 1 is "Status B1" and 26
    // is "Status A26", so 26 sorts ahead of 1. Sorting by the bare ID would give another result.
    for (int id = 0; id < 40; ++id)
        CAoAdProdStatusTbl::Instance()->Insert(id, {wxString::Format("Status %c%d", 'A' + id % 26, id), 0, 0, 0, 0}, id);
    for (int id = 0; id < 300; ++id)
    {
        CUsrUsersRow user;
        // 37 and 300 share no factor, so each user gets a different login, out of ID order: ID 1
        // becomes user037 and ID 9 becomes user033.
        user.loginName = wxString::Format("user%03d", (id * 37) % 300);
        CUsrUsersTbl::Instance()->Insert(id, user);
    }
    const std::vector<CPrintAdSearch> rows = MakeRows();
    const wxDateTime now(1, wxDateTime::Jun, 2026);
    // The clock stands still at the moment the bare time-left keys also use, so both sides work
    // from the same present however long the run takes.
    CClock::Replace([now] { return now; });
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppShowOrderTaker, "1");
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppTimeLeftOn, "1");
    CPrintAdController* controller = CPrintAdController::Instance();
    // Fresh rows for each round. The old ones are freed here; the allocator
    // tidies up after them now rather than inside the timed sort.
    const auto reload = [&] {
        controller->TakeRows(rows);
        free(malloc(4096));
    };
    // Milliseconds for a valid date. An invalid one has no value to read, so it gets the smallest
    // integer and sorts ahead of all real dates.
    const auto ms = [](const wxDateTime& d) { return d.IsValid() ? d.GetValue().GetValue() : INT64_MIN; };

    struct Line
    {
        // Also passed to SortByColumn to choose the column, so changing it alters more than the
        // printed label.
        const char* header;
        const char* kind;
        double bare;
        bool time = false;  ///< a sort by a time: its target is 1.3
    };
    // Filling this array runs all the bare sorts, before the controller sorts anything. Collecting
    // the keys is not part of their times.
    const Line lines[] = {
        {"Ad Number", "text", BareSort(KeysOf<wxString>(rows, [](const CPrintAdSearch& r) {
                                 return r.m_strAdNumber.Lower();
                             }))},
        {"Customer", "text", BareSort(KeysOf<wxString>(rows, [](const CPrintAdSearch& r) {
                                return r.m_strCustomerName.Lower();
                            }))},
        {"Status", "table name", BareSort(KeysOf<wxString>(rows, [](const CPrintAdSearch& r) {
                                      return CAoAdProdStatusTbl::Instance()->GetName(r.m_nStatusId)->Lower();
                                  }))},
        {"Assigned To", "user login", BareSort(KeysOf<wxString>(rows, [](const CPrintAdSearch& r) {
                                           return CUsrUsersTbl::Instance()->GetName(r.m_nAssignedToId)->Lower();
                                       }))},
        {"Bleed", "yes/no", BareSort(KeysOf<wxString>(rows, [](const CPrintAdSearch& r) {
                                return wxString(r.m_bBleed ? "yes" : "no");
                            }))},
        {"Priority", "integer", BareSort(KeysOf<int32_t>(rows, [](const CPrintAdSearch& r) { return r.m_nPriority; }))},
        {"Order", "number in text", BareSort(KeysOf<int32_t>(rows, [](const CPrintAdSearch& r) {
                                         return static_cast<int32_t>(wxAtol(r.m_strOrderNumber));
                                     }))},
        {"Customer No.", "unsigned in text", BareSort(KeysOf<uint32_t>(rows, [](const CPrintAdSearch& r) {
                                                  return static_cast<uint32_t>(wxAtol(r.m_strCustomerNumber));
                                              }))},
        {"Start Date", "run date", BareSort(KeysOf<int64_t>(rows, [&](const CPrintAdSearch& r) { return ms(r.m_dtStart); })), true},
        {"Deadline", "deadline", BareSort(KeysOf<int64_t>(rows, [&](const CPrintAdSearch& r) { return ms(r.m_dtDeadline); })), true},
        {"Time Left", "minutes left", BareSort(KeysOf<int64_t>(rows, [&](const CPrintAdSearch& r) {
                                          // A delivery time wins over the text. Milliseconds
                                          // become whole minutes, cut towards zero: 90 seconds
                                          // ahead is 1, 90 seconds past is -1, and 2 June 00:30 is
                                          // 1470.
                                          return r.m_dtDelivery.IsValid()
                                                     ? (r.m_dtDelivery - now).GetValue().GetValue() / 60000
                                                     : static_cast<int64_t>(wxAtol(r.m_strTimeLeft));
                                      })), true},
        {"Double Truck", "text", BareSort(KeysOf<wxString>(rows, [](const CPrintAdSearch& r) {
                                     // A preprint gets an empty key whatever its double-truck flag
                                     // says, so it comes before "no" and "yes".
                                     return r.m_bPreprint ? wxString() : wxString(r.m_bDoubleTruck ? "yes" : "no");
                                 }))},
        {"Production Size", "columns and depth", BareSort(KeysOf<std::pair<int32_t, double>>(rows, [](const CPrintAdSearch& r) {
                                                       // Pairs compare the column count first and the depth
                                                       // only on a tie: 2 columns at depth 300 come before
                                                       // 3 columns at depth 10.
                                                       return std::make_pair(static_cast<int32_t>(r.m_dColumns), r.m_dProducedDepth);
                                                   }))},
        {"Booked Size", "area", BareSort(KeysOf<double>(rows, [](const CPrintAdSearch& r) {
                                    return r.m_dBookedWidth * r.m_dBookedDepth;
                                }))},
    };

    std::printf("%d rows; best of %d rounds\n", kRows, kRounds);
    std::printf("%-16s %-18s %10s %10s %7s\n", "column", "key kind", "sort ms", "bare ms", "ratio");
    double worst = 0;
    double worstTime = 0;
    for (const Line& line : lines)
    {
        // Both directions are measured against the same ascending bare time, and either can set
        // the worst ratio.
        for (uint8_t d : {1, 0})
        {
            const double sort = BestOf([&] { controller->SortByColumn(line.header, d); }, reload);
            const double ratio = sort / line.bare;
            // Sorts by a time count here as well, so they are held to both limits.
            worst = std::max(worst, ratio);
            if (line.time)
                worstTime = std::max(worstTime, ratio);
            std::printf("%-16s %-18s %10.3f %10.3f %7.2f  (direction %d)\n", line.header, line.kind, sort * 1e3,
                        line.bare * 1e3, ratio, d);
        }
    }
    std::printf("worst ratio %.2f (target: at most 2)\n", worst);
    std::printf("worst ratio of the times %.2f (target: at most 1.3)\n", worstTime);
    // The shared objects are dropped here, while the toolkit is still up, rather than at program
    // exit after init has gone.
    CPrintAdController::Reset();
    CUsrUsersTbl::Reset();
    CAoAdProdStatusTbl::Reset();
    CReadPrefs::Reset();
    // Both limits must hold for exit code 0, and a ratio exactly on its limit passes.
    return worst <= 2.0 && worstTime <= 1.3 ? 0 : 1;
}
