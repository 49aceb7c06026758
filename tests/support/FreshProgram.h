#pragma once
// This test program started again as fresh processes, each on an X server of
// its own with a window manager (openbox, unless the case names none), for
// one case each: what a user meets at the first open of a window. The
// toolkit learns the window manager's frames from the first window of each
// kind and keeps that for the rest of a run, so a window opened after others
// shows nothing of it. GUI tests only.
//
//   if (!FreshProgramCase().empty()) ... the case this process was started for
//   RunFreshPrograms("Suite.Case", {"a", "b"})   the case once per value
//   RunFreshProgramsOnScreens("Suite.Case", {{"a", "1024x768x24"}, {"b", "1600x1000x24"}})
//   RunFreshProgramsOnScreens("Suite.Case", {{"a", "1024x768x24", 40}})   a 40-pixel panel at the bottom
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

struct FreshRun
{
    std::string value;   ///< the case's value
    int status = -1;     ///< the exit status; -1 when it could not start
    std::string output;  ///< what it printed
};

/// The value this process was started with by RunFreshPrograms; empty in a
/// normal run.
inline std::string FreshProgramCase()
{
    const char* value = std::getenv("KV_FRESH_CASE");
    return value ? value : "";
}

/// One fresh run: the case's value and the screen it runs on
/// (WIDTHxHEIGHTxDEPTH; empty: the default one), with a desktop panel of
/// `panel` pixels at its bottom, which the work area leaves out.
struct FreshCase
{
    std::string value;
    std::string screen;
    int panel = 0;
    std::string windowManager = "openbox";  ///< none where empty
};

/// Runs the test `test` ("Suite.Name") once per case, `parallel` at a time,
/// each in a fresh process of this program on its own X server (the case's
/// screen) with openbox.
inline std::vector<FreshRun> RunFreshProgramsOnScreens(const std::string& test, const std::vector<FreshCase>& cases,
                                                       size_t parallel = 4)
{
    char self[4096] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    const std::string program = length > 0 ? std::string(self, static_cast<size_t>(length)) : std::string();
    const std::string script = std::string(KV_SOURCE_DIR) + "/tests/support/xvfb-test.sh";
    const std::string filter = "--gtest_filter=" + test;
    char folderTemplate[] = "/tmp/kvfresh.XXXXXX";
    const std::string folder = mkdtemp(folderTemplate) ? folderTemplate : "/tmp";

    std::vector<FreshRun> runs(cases.size());
    std::vector<pid_t> pids(cases.size(), -1);
    auto start = [&](size_t i) {
        runs[i].value = cases[i].value;
        const std::string& screen = cases[i].screen;
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
        {
            const std::string entry = *e;
            if (entry.rfind("KV_FRESH_CASE=", 0) != 0 && entry.rfind("KV_XVFB_", 0) != 0)
                env.push_back(entry);
        }
        env.push_back("KV_FRESH_CASE=" + cases[i].value);
        if (!cases[i].windowManager.empty())
            env.push_back("KV_XVFB_WM=" + cases[i].windowManager);
        if (!screen.empty())
            env.push_back("KV_XVFB_SCREEN=" + screen);
        if (cases[i].panel > 0)
            env.push_back("KV_XVFB_PANEL=" + std::to_string(cases[i].panel));
        std::vector<char*> envp;
        for (std::string& entry : env)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::string a0 = "bash", a1 = script, a2 = program, a3 = filter;
        char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), nullptr};
        const std::string log = folder + "/" + std::to_string(i) + ".log";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawnp(&pids[i], "bash", &actions, nullptr, argv, envp.data()) != 0)
            pids[i] = -1;
        posix_spawn_file_actions_destroy(&actions);
    };
    auto finish = [&](size_t i) {
        int status = 0;
        if (pids[i] > 0 && waitpid(pids[i], &status, 0) == pids[i])
            runs[i].status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        const std::string log = folder + "/" + std::to_string(i) + ".log";
        std::ifstream in(log);
        runs[i].output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        unlink(log.c_str());
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        if (i >= parallel)
            finish(i - parallel);
        start(i);
    }
    for (size_t i = cases.size() > parallel ? cases.size() - parallel : 0; i < cases.size(); ++i)
        finish(i);
    rmdir(folder.c_str());
    return runs;
}

/// The same, every value on one screen (or the default one).
inline std::vector<FreshRun> RunFreshPrograms(const std::string& test, const std::vector<std::string>& values,
                                              const std::string& screen = "", size_t parallel = 4)
{
    std::vector<FreshCase> cases;
    for (const std::string& value : values)
        cases.push_back({value, screen});
    return RunFreshProgramsOnScreens(test, cases, parallel);
}

/// The failure lines of a fresh run's output (GoogleTest's and what follows
/// each), for the report of the test that started it.
inline std::string FreshRunFailures(const FreshRun& run)
{
    std::istringstream in(run.output);
    std::string line, failures;
    int following = 0;
    while (std::getline(in, line))
    {
        if (line.find(": Failure") != std::string::npos)
            following = 8;
        else if (line.empty() || line.rfind("[ ", 0) == 0)
            following = 0;
        if (following > 0)
        {
            failures += "  " + line + "\n";
            --following;
        }
    }
    return failures.empty() ? run.output : failures;
}
