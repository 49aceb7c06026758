#pragma once
/// Outside programs and outside libraries that may hang run in a child
/// process with a time-out, so that a damaged file can never freeze the
/// program. Arguments travel as an array; no shell is involved. A child dies
/// with the thread that started it, so a program that is killed leaves none
/// running.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// What a child may use and how long it is waited for.
struct CChildOptions
{
    /// Whether `environment` replaces this process's environment (else the
    /// child inherits it).
    bool ownEnvironment = false;
    /// The child's whole environment, "NAME=value" each.
    std::vector<std::string> environment;
    /// Address space the child may take beyond what it starts with, and the
    /// size any file it writes may reach; 0: no bound.
    uint64_t memoryBytes = 0;
    uint64_t fileBytes = 0;
    /// Asked every few milliseconds while the child runs, with the time
    /// waited so far; false ends the child at once (it is killed).
    std::function<bool(std::chrono::milliseconds)> keepWaiting;
};

/// What a thread does while a child it started runs: the UI thread shows
/// the wait and lets the user end it, a worker ends it when asked to stop.
class IChildWait
{
public:
    virtual ~IChildWait() = default;
    /// Asked before a child starts: false starts none (the user ended the
    /// work it belongs to).
    virtual bool MayStart() = 0;
    /// Asked every few milliseconds while the child runs, with the time
    /// waited; false kills it at once. Never asked again from within itself.
    virtual bool ChildRunning(std::chrono::milliseconds waited) = 0;
    /// The child that was running is over, however it ended.
    virtual void ChildOver() = 0;
};

class CChildProcess
{
public:
    /// Installs `wait` for the children the calling thread starts (null:
    /// none); returns the previous one. The caller keeps it alive while installed.
    static IChildWait* ReplaceThreadWait(IChildWait* wait);

    /// For a program that quits: every child running on another thread than
    /// the calling (quitting) one is killed at once, and none starts there
    /// any more; the quitting thread's own children run as before.
    static void AbandonChildren();
    /// Children start again (tests).
    static void ResumeChildren();

    /// Runs `work` in a forked copy of this process, its standard streams on
    /// /dev/null, and waits at most `timeoutMs`. Returns the value `work`
    /// returned (0..255), or -1 when the child could not be made, died, ran
    /// out of time or was ended by `options.keepWaiting`, the thread's wait or
    /// AbandonChildren (it is then killed).
    /// `work` must only call code that was loaded before the call.
    static int RunForked(const std::function<int()>& work, int timeoutMs, const CChildOptions& options = {});

    /// Runs `argv[0]` with the arguments, standard input and output on
    /// /dev/null, and keeps at most `maxBytes` of its error output until it
    /// ends. False when it could not be started, ran out of time or was ended
    /// as RunForked's is (it is then killed); `errors` holds what it wrote
    /// either way.
    static bool RunCapturingErrors(const std::vector<std::string>& argv, int timeoutMs, size_t maxBytes,
                                   std::string& errors, const CChildOptions& options = {});
};
