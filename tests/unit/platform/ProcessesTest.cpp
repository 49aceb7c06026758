#include "platform/LinuxProcesses.h"
#include "platform/MemoryRegistry.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <set>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
// Waits up to five seconds for a started program to write its file.
std::string WaitForFile(const wxString& path)
{
    for (int i = 0; i < 500; ++i)
    {
        if (wxFileName::FileExists(path))
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return ReadFileBytes(path);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "(never written)";
}

// The processes whose parent is this one, zombies included.
std::set<pid_t> ChildrenOfThisProcess()
{
    std::set<pid_t> children;
    wxDir proc("/proc");
    wxString entry;
    for (bool more = proc.GetFirst(&entry, wxEmptyString, wxDIR_DIRS); more; more = proc.GetNext(&entry))
    {
        long pid = 0;
        if (!entry.ToLong(&pid))
            continue;
        const std::string stat = ReadFileBytes("/proc/" + entry + "/stat");
        const size_t name = stat.rfind(')');
        int parent = 0;
        if (name != std::string::npos && std::sscanf(stat.c_str() + name + 1, " %*c %d", &parent) == 1 &&
            parent == getpid())
            children.insert(static_cast<pid_t>(pid));
    }
    return children;
}

wxString WriteScript(const TempDir& dir, const wxString& name, const std::string& body)
{
    const wxString path = dir.File(name);
    WriteFileBytes(path, "#!/bin/sh\n" + body);
    chmod(path.fn_str(), 0700);
    return path;
}
}

TEST(LinuxProcessesTest, ExecutableNameIsTheFirstArgumentsLastElement)
{
    struct Case
    {
        std::string cmdline;
        std::string comm;
        const char* name;
    } const cases[] = {
        {std::string("/usr/bin/bash\0-c\0echo /x\0", 24), "", "bash"},
        {std::string("C:\\Program Files\\Adobe\\InDesign.exe\0", 36), "", "InDesign.exe"},
        {std::string("QuarkXPress.exe\0", 16), "", "QuarkXPress.exe"},
        {"", "kworker/0:1-events\n", "kworker/0:1-events"},
        {std::string("/opt/tool/\0", 11), "tool\n", "tool"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLinuxProcesses::ExecutableName(c.cmdline, c.comm), c.name) << c.name;
}

TEST(LinuxProcessesTest, ListsNumberedEntriesOfTheProcFolderAndMatchesNamesWithCase)
{
    TempDir proc;
    wxFileName::Mkdir(proc.File("17"));
    WriteFileBytes(proc.File("17/cmdline"), std::string("C:\\Apps\\InDesign.exe\0-x\0", 24));
    wxFileName::Mkdir(proc.File("42"));
    WriteFileBytes(proc.File("42/comm"), "kthreadd\n");
    wxFileName::Mkdir(proc.File("self"));
    WriteFileBytes(proc.File("self/cmdline"), std::string("Quark\0", 6));
    wxFileName::Mkdir(proc.File("99")); // ended while listed: no files left

    CLinuxProcesses processes(proc.Path());
    std::vector<CProcessEntry> list;
    ASSERT_TRUE(processes.ListProcesses(list));
    ASSERT_EQ(list.size(), 2u);
    std::sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.pid < b.pid; });
    EXPECT_EQ(list[0].pid, 17);
    EXPECT_EQ(list[0].name, "InDesign.exe");
    EXPECT_EQ(list[1].name, "kthreadd");

    EXPECT_TRUE(processes.IsRunning("InDesign"));
    EXPECT_FALSE(processes.IsRunning("indesign"));
    EXPECT_FALSE(processes.IsRunning("Quark"));

    CLinuxProcesses missing(proc.File("nothing"));
    EXPECT_FALSE(missing.ListProcesses(list));
    EXPECT_FALSE(missing.IsRunning("k"));
}

TEST(LinuxProcessesTest, AStandInProgramIsListedAsTheApplicationTheRegistrySaysItPlays)
{
    TempDir proc;
    wxFileName::Mkdir(proc.File("7"));
    WriteFileBytes(proc.File("7/cmdline"), std::string("/opt/kv/tests/kv_plugin_peer\0--log\0x\0", 37));
    wxFileName::Mkdir(proc.File("8"));
    WriteFileBytes(proc.File("8/cmdline"), std::string("/usr/bin/kv_plugin_peer_old\0", 28));

    auto registry = std::make_shared<CMemoryRegistry>();
    const std::shared_ptr<IRegistry> previous = IRegistry::Replace(registry);
    CLinuxProcesses processes(proc.Path());
    // Without a stand-in key every program is what its file name says.
    EXPECT_FALSE(processes.IsRunning("InDesign"));

    registry->WriteValue(CLinuxProcesses::kStandInsKey + "\\kv_plugin_peer", "Plays", "InDesign.exe");
    registry->WriteValue(CLinuxProcesses::kStandInsKey + "\\quark_peer", "Plays", "QuarkXPress.exe");
    registry->CreateKey(CLinuxProcesses::kStandInsKey + "\\empty_peer");
    std::vector<CProcessEntry> list;
    ASSERT_TRUE(processes.ListProcesses(list));
    std::sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.pid < b.pid; });
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "InDesign.exe");
    // Only the whole executable name counts.
    EXPECT_EQ(list[1].name, "kv_plugin_peer_old");
    EXPECT_TRUE(processes.IsRunning("InDesign"));
    EXPECT_FALSE(processes.IsRunning("Quark"));
    // Its window is the application's, as the window checks look for it.
    const std::vector<CTopWindow> windows = processes.ListTopWindows();
    EXPECT_TRUE(std::any_of(windows.begin(), windows.end(),
                            [](const CTopWindow& w) { return w.pid == 7 && w.title == "InDesign.exe"; }));
    IRegistry::Replace(previous);
}

TEST(LinuxProcessesTest, TheRealProcessListHoldsThisTestWithAWindowStandingForIt)
{
    CLinuxProcesses processes;
    std::vector<CProcessEntry> list;
    ASSERT_TRUE(processes.ListProcesses(list));
    const wxString self = wxFileName(wxStandardPathsBase::Get().GetExecutablePath()).GetFullName();
    const auto me = std::find_if(list.begin(), list.end(), [](auto& p) { return p.pid == getpid(); });
    ASSERT_NE(me, list.end());
    EXPECT_EQ(me->name, self);

    const std::vector<CTopWindow> windows = processes.ListTopWindows();
    const auto mine = std::find_if(windows.begin(), windows.end(), [](auto& w) { return w.pid == getpid(); });
    ASSERT_NE(mine, windows.end());
    EXPECT_EQ(mine->title, self);
    EXPECT_TRUE(mine->visible && !mine->owned && !mine->minimised);
}

TEST(LinuxProcessesTest, LaunchPassesEachArgumentWholeAndNoShellSeesThem)
{
    TempDir dir;
    const wxString out = dir.File("args.txt");
    const wxString script = WriteScript(dir, "record.sh", "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$KV_OUT.tmp\"\n"
                                                          "mv \"$KV_OUT.tmp\" \"$KV_OUT\"\n");
    wxSetEnv("KV_OUT", out);
    const std::vector<wxString> args = {"two words", "it's \"quoted\"", "$(touch " + dir.File("pwned") + ")",
                                        "; rm -rf x", "*", ""};
    ASSERT_TRUE(CLinuxProcesses().Launch(script, args));
    EXPECT_EQ(WaitForFile(out), "[two words]\n[it's \"quoted\"]\n[$(touch " + dir.File("pwned").utf8_string() +
                                    ")]\n[; rm -rf x]\n[*]\n[]\n");
    EXPECT_FALSE(wxFileName::FileExists(dir.File("pwned")));
    wxUnsetEnv("KV_OUT");
}

TEST(LinuxProcessesTest, AMissingOrNonExecutableProgramIsNotCreated)
{
    TempDir dir;
    WriteFileBytes(dir.File("plain.txt"), "text");
    CLinuxProcesses processes;
    EXPECT_FALSE(processes.Launch(dir.File("missing"), {}));
    EXPECT_FALSE(processes.Launch(dir.File("plain.txt"), {}));
    EXPECT_FALSE(processes.Launch("", {}));
}

TEST(LinuxProcessesTest, TheStartedProgramInheritsNoDescriptorOfOurs)
{
    TempDir dir;
    const int held = open(dir.File("held.txt").fn_str(), O_CREAT | O_WRONLY, 0600); // no close-on-exec
    ASSERT_GE(held, 3);
    const wxString out = dir.File("fds.txt");
    ASSERT_TRUE(CLinuxProcesses().Launch(
        "/bin/sh", {"-c", "for f in /proc/$$/fd/*; do readlink $f; done > " + out + ".tmp; mv " + out + ".tmp " + out}));
    const std::string open = WaitForFile(out);
    close(held);
    EXPECT_NE(open, "(never written)");
    EXPECT_EQ(open.find("held.txt"), std::string::npos) << open;
}

TEST(LinuxProcessesTest, WatchesPendingWhenTheObjectGoesLeaveNoChildBehind)
{
    TempDir dir;
    const wxString pidFile = dir.File("running.pid");
    const std::set<pid_t> before = ChildrenOfThisProcess();
    std::set<pid_t> started;
    const auto start = std::chrono::steady_clock::now();
    {
        CLinuxProcesses processes;
        // Still running, ended with a failure, ended well: each watched far
        // longer than the object lives.
        for (const char* script : {"echo $$ > \"$0\".tmp && mv \"$0\".tmp \"$0\" && exec sleep 5", "exit 3", "exit 0"})
            ASSERT_TRUE(processes.LaunchWatched("/bin/sh", {"-c", script, pidFile}, 60000, [](int) {}));
        ASSERT_NE(WaitForFile(pidFile), "(never written)");
        for (pid_t child : ChildrenOfThisProcess())
            if (!before.count(child))
                started.insert(child);
        ASSERT_FALSE(started.empty()) << "the running program's watch is pending";
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4)) << "nobody waits out the watch";
    for (pid_t child : started)
    {
        errno = 0;
        EXPECT_EQ(waitpid(child, nullptr, WNOHANG), -1) << child;
        EXPECT_EQ(errno, ECHILD) << child << " is still a child of ours";
    }
    for (pid_t child : ChildrenOfThisProcess())
        if (!before.count(child))
        {
            ADD_FAILURE() << "child " << child << " is left";
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    // The program itself is the user's: it runs on.
    const pid_t program = static_cast<pid_t>(std::stol(ReadFileBytes(pidFile)));
    EXPECT_EQ(kill(program, 0), 0);
    kill(program, SIGTERM);
}
