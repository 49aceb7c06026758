// A 5,000-ad print search of the large test department: the service's time
// to answer the program's search statement, the time from the service's raw
// answer to the finished result rows beside a bare XML parse of the same
// answer, and the time to hand 20,000 rows from the search worker to
// the UI thread beside a bare copy of them.
#include "Common/Base/SessionState.h"
#include "Common/Prefs/CReadPrefs.h"
#include "src/dblayer/SearchFetches.h"
#include "src/search/CSearchAdsHelper.h"
#include "src/search/SearchRun.h"
#include "src/search/SearchState.h"
#include "tests/support/FakeWsTransport.h"
#include "tests/support/SearchTestSetup.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestServiceProcess.h"

#include "bench/BenchTiming.h"

#include <tinyxml2.h>

#include <wx/init.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr int kRounds = 7;
constexpr size_t kHandOverRows = 20000;

/// Sends one whole HTTP request to the service and returns its whole reply.
std::string Forward(int port, const std::string& request)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size()))
    {
        char buffer[65536];
        size_t wanted = std::string::npos;
        for (;;)
        {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            reply.append(buffer, static_cast<size_t>(n));
            const size_t head = reply.find("\r\n\r\n");
            if (wanted == std::string::npos && head != std::string::npos)
            {
                std::string lower = reply.substr(0, head);
                for (char& c : lower)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                const size_t at = lower.find("content-length:");
                if (at != std::string::npos)
                    wanted = head + 4 + std::stoul(lower.substr(at + 15));
            }
            if (wanted != std::string::npos && reply.size() >= wanted)
                break;
        }
    }
    ::close(fd);
    return reply;
}

int PortOf(const std::string& url)
{
    const size_t colon = url.find(':', url.find("//") + 2);
    return std::stoi(url.substr(colon + 1));
}
} // namespace

int main()
{
    KeepFreedMemory();
    wxInitializer init;
    TempDir config;
    TestServiceProcess service("oracle");
    service.SetSeed("large");
    if (!service.Start())
    {
        std::fprintf(stderr, "test service: %s\n", service.Error().c_str());
        return 2;
    }
    ResetSearchEnvironment("oracle", config.Path());
    CReadPrefs* prefs = CReadPrefs::Instance();
    prefs->SetWebserviceUrl(service.Url());
    prefs->SetText(CReadPrefs::MaxResults, "5000");
    CKvProdGroupUsersTbl::Reset();
    CKvProdGroupUsersTbl::Instance()->AppendGroupId(1);
    CKvProdGroupUsersTbl::Instance()->BuildGroupList();

    CSearchState::Instance().SetSearchCriteria({{"ProductionGroup", "", "", "", "1"}});
    CSearchAdsHelper search;
    if (!search.BuildFromCriteria())
        return 2;
    search.AddCriterion(kCritJointAdNumber, "NULL");
    const wxString query = search.BuildSearchWhere(0);

    // The service's raw answer to the program's own search statement (every
    // column of the print row), taken off the wire; the service's time for
    // it is the best of a few rounds, the SQLite part included.
    std::string answer;
    std::vector<CPrintAdSearch> rows;
    double serviceSeconds = 1e9;
    {
        const int port = PortOf(service.Url());
        FakeWsTransport forward([&](const std::string& request) {
            const auto start = std::chrono::steady_clock::now();
            answer = Forward(port, request);
            serviceSeconds = std::min(serviceSeconds, std::chrono::duration<double>(
                                                          std::chrono::steady_clock::now() - start).count());
            return answer;
        });
        forward.AttachToAllCalls();
        for (int round = 0; round < 3; ++round)
            if (!FetchCatalogData(query, rows))
                return 2;
    }
    const size_t body = answer.find("\r\n\r\n") + 4;
    std::printf("answer: %zu ads, %.1f MB\n", rows.size(), (answer.size() - body) / 1e6);
    std::printf("%-40s %8.2f s\n", "the service's answer to the search", serviceSeconds);

    FakeWsTransport canned([&](const std::string&) { return answer; });
    canned.AttachToAllCalls();
    const std::vector<double> best = BestSeconds({
        [&] {
            tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
            doc.Parse(answer.data() + body, answer.size() - body);
        },
        [&] {
            std::vector<CPrintAdSearch> found;
            FetchCatalogData(query, found);
        },
    }, kRounds);
    std::printf("%-40s %8.2f ms\n", "bare tinyxml2 parse of the answer", best[0] * 1e3);
    std::printf("%-40s %8.2f ms\n", "answer to finished rows (print fetch)", best[1] * 1e3);
    std::printf("answer to rows / bare parse = %.2f (target: at most 1.3)\n", best[1] / best[0]);

    // Hand-over: the worker's vector of 20,000 rows reaches the UI thread.
    // Each round waits for its own rows: the mailbox runs in batches, and a
    // round that ended before its rows were taken would pair its fetch with
    // another round's arrival.
    if (rows.empty())
    {
        std::fprintf(stderr, "the search found no ads to hand over\n");
        return 2;
    }
    std::vector<CPrintAdSearch> many;
    many.reserve(kHandOverRows);
    while (many.size() < kHandOverRows)
        many.push_back(rows[many.size() % rows.size()]);
    std::vector<CPrintAdSearch> taken;
    std::chrono::steady_clock::time_point fetched, arrived;
    int fetchedRound = -1;
    int arrivedRound = -1;
    int round = 0;
    SearchRunTargets& targets = SearchTargets();
    targets.fetchers.catalog = [&](wxString, std::vector<CPrintAdSearch>& out) {
        out = many;
        fetched = std::chrono::steady_clock::now();
        fetchedRound = round;
        return true;
    };
    targets.takePrintRows = [&](std::vector<CPrintAdSearch> handed) {
        taken = std::move(handed);
        arrived = std::chrono::steady_clock::now();
        arrivedRound = round;
    };
    double handOver = 1e9;
    double uiThread = 1e9;
    for (round = 0; round < kRounds; ++round)
    {
        taken.clear();
        StartSearch(&search);
        double uiRound = 0;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (arrivedRound != round && std::chrono::steady_clock::now() < giveUp)
        {
            if (IsSearchRunning())
                continue;
            const double start = CpuSeconds();
            ProcessSearchMailbox();
            uiRound += CpuSeconds() - start;
        }
        if (arrivedRound != round || fetchedRound != round || taken.size() != kHandOverRows)
        {
            std::fprintf(stderr, "round %d: the rows of its own search did not arrive (%zu taken)\n", round,
                         taken.size());
            return 1;
        }
        uiThread = std::min(uiThread, uiRound);
        handOver = std::min(handOver, std::chrono::duration<double>(arrived - fetched).count());
    }
    const double copy = BestSeconds({[&] { std::vector<CPrintAdSearch> copied = many; }}, kRounds)[0];
    std::printf("%-40s %8.3f ms\n", "bare copy of 20,000 rows", copy * 1e3);
    std::printf("%-40s %8.3f ms\n", "20,000 rows worker -> UI thread (wall)", handOver * 1e3);
    std::printf("%-40s %8.3f ms\n", "UI thread's part of it (CPU)", uiThread * 1e3);
    std::printf("hand-over / bare copy = %.3f; rows taken: %zu\n", handOver / copy, taken.size());
    ResetSearchTargets();
    ClearSearchEnvironment();

    // A time is above nought and below the minute a round may take; the UI
    // thread's part of the hand-over is no longer than the hand-over itself
    // beyond the clocks' grain.
    if (!FiguresMakeSense({{"the service's answer (s)", serviceSeconds, 1e-6, 60},
                           {"bare parse (s)", best[0], 1e-9, 60},
                           {"answer to rows (s)", best[1], 1e-9, 60},
                           {"bare copy (s)", copy, 1e-9, 60},
                           {"hand-over (s)", handOver, 0, 60},
                           {"UI thread's part (s)", uiThread, 0, handOver + 0.01},
                           {"rows taken", double(taken.size()), double(kHandOverRows), double(kHandOverRows)}}))
        return 1;
    return best[1] / best[0] <= 1.3 ? 0 : 1;
}
