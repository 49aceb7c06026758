#pragma once
// Timing for the benchmarks: thread CPU time, so other work on a busy
// machine does not count, and the best of several rounds.
#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

inline double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
}

/// Best time of each piece of work over several rounds, the pieces taking
/// turns so that none profits from a heap the others have warmed.
inline std::vector<double> BestSeconds(const std::vector<std::function<void()>>& work, int rounds)
{
    std::vector<double> best(work.size(), 1e9);
    for (int round = 0; round < rounds; ++round)
        for (size_t i = 0; i < work.size(); ++i)
        {
            const double start = CpuSeconds();
            work[i]();
            best[i] = std::min(best[i], CpuSeconds() - start);
        }
    return best;
}
