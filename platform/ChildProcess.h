#pragma once
/// Outside programs and outside libraries that may hang run in a child
/// process with a time-out, so that a damaged file can never freeze the
/// program. Arguments travel as an array; no shell is involved.
#include <functional>
#include <string>
#include <vector>

class CChildProcess
{
public:
    /// Runs `work` in a forked copy of this process, its standard streams on
    /// /dev/null, and waits at most `timeoutMs`. Returns the value `work`
    /// returned (0..255), or -1 when the child could not be made, died, or
    /// ran out of time (it is then killed). `work` must only call code that
    /// was loaded before the call.
    static int RunForked(const std::function<int()>& work, int timeoutMs);

    /// Runs `argv[0]` with the arguments, standard input and output on
    /// /dev/null, and keeps at most `maxBytes` of its error output until it
    /// ends. False when it could not be started or ran out of time (it is
    /// then killed); `errors` holds what it wrote either way.
    static bool RunCapturingErrors(const std::vector<std::string>& argv, int timeoutMs,
                                   size_t maxBytes, std::string& errors);
};
