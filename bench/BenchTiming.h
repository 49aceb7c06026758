#pragma once
// Timing for the benchmarks: thread CPU time, so other work on a busy
// machine does not count, and the best of several rounds or the median of
// each round's ratio to the bare work.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>

/// Memory stays with the process between rounds: a round then pays for its
/// work, not for the kernel handing back the pages the round before gave up,
/// which on a shared machine costs several times more in one round than in
/// the next.
inline void KeepFreedMemory()
{
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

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

/// Processor time of this thread and of the child processes it has waited
/// for: work done in a child of its own is counted, a busy neighbour not.
inline double CpuSecondsWithChildren()
{
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    return CpuSeconds() + children.ru_utime.tv_sec + children.ru_stime.tv_sec +
           (children.ru_utime.tv_usec + children.ru_stime.tv_usec) * 1e-6;
}

/// Each piece's time in each round (times[piece][round]), the pieces taking
/// turns as in BestSeconds, after a first round that is not counted: it
/// pays for the heap and the caches the later ones find.
inline std::vector<std::vector<double>> RoundSeconds(const std::vector<std::function<void()>>& work, int rounds,
                                                     double (*clock)() = CpuSeconds)
{
    for (const std::function<void()>& piece : work)
        piece();
    std::vector<std::vector<double>> times(work.size());
    for (int round = 0; round < rounds; ++round)
        for (size_t i = 0; i < work.size(); ++i)
        {
            const double start = clock();
            work[i]();
            times[i].push_back(clock() - start);
        }
    return times;
}

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

/// The median over the rounds of `piece`'s time over the bare work's in the
/// same round: a neighbour that slows a round slows both sides of its
/// ratio, and the few rounds it slows unevenly fall to the edges.
inline double MedianRatio(const std::vector<std::vector<double>>& times, size_t piece, size_t bare = 0)
{
    std::vector<double> ratios;
    for (size_t round = 0; round < times[piece].size(); ++round)
        ratios.push_back(times[piece][round] / times[bare][round]);
    return Median(ratios);
}

/// A figure a benchmark prints, with the range inside which it means what
/// its name says (a time is above nought and finite, a count is the count
/// the work was given).
struct BenchFigure
{
    const char* what;
    double value;
    double low;
    double high;
};

/// Whether every figure lies in its range; each one that does not is named
/// on the error stream. A benchmark whose figures make no sense fails rather
/// than print a number that measures something else.
inline bool FiguresMakeSense(const std::vector<BenchFigure>& figures)
{
    bool sensible = true;
    for (const BenchFigure& f : figures)
        if (!(f.value >= f.low && f.value <= f.high))
        {
            std::fprintf(stderr, "nonsense figure: %s = %g (expected %g to %g)\n", f.what, f.value, f.low, f.high);
            sensible = false;
        }
    return sensible;
}
