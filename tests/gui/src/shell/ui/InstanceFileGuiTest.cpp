// The single-instance file keeps the process id of the run that wrote it. A
// run that ended leaves it behind, and its id may be taken by any other
// program since: only a running copy of this program keeps another out.
#include "src/shell/CAppStartup.h"
#include "platform/AtomicFile.h"
#include "tests/support/GuiProgramFixture.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
class InstanceFileGuiTest : public ProgramGuiTest
{
protected:
    // The file as a run of the program leaves it: its process id, mode 0600.
    static wxString LeaveInstanceFile(long pid) { return LeaveInstanceText(std::to_string(pid) + "\n"); }
    static wxString LeaveInstanceText(const std::string& text)
    {
        const wxString folder = CAppStartup::SingleInstanceFolder();
        const wxString path = (folder.empty() ? wxGetHomeDir() : folder) + "/" + CAppStartup::SingleInstanceName();
        ::unlink(path.fn_str());
        const int fd = ::open(path.fn_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        EXPECT_GE(fd, 0) << path;
        EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        ::close(fd);
        return path;
    }
    size_t AlreadyRunningBoxes()
    {
        size_t boxes = 0;
        for (const auto& shown : m_prompt->Shown())
            if (shown.message == "Another Program Instance Is Already Running, Aborting Application...")
                ++boxes;
        return boxes;
    }
};
}  // namespace

TEST_P(InstanceFileGuiTest, AnIdTakenByAnotherProgramKeepsNothingOut)
{
    // The process that started the tests: alive, the same user's, another program.
    LeaveInstanceFile(static_cast<long>(::getppid()));
    ASSERT_TRUE(StartProgram());
    EXPECT_EQ(AlreadyRunningBoxes(), 0u);
}

TEST_P(InstanceFileGuiTest, ARunningCopyOfTheProgramKeepsTheNextOut)
{
    // A copy of this very program that runs.
    const pid_t copy = ::fork();
    if (copy == 0)
    {
        for (;;)
            ::pause();
    }
    ASSERT_GT(copy, 0);
    const wxString path = LeaveInstanceFile(static_cast<long>(copy));
    EXPECT_FALSE(StartProgram());
    EXPECT_EQ(AlreadyRunningBoxes(), 1u);
    EXPECT_TRUE(wxFileName::FileExists(path));
    ::kill(copy, SIGKILL);
    int status = 0;
    ::waitpid(copy, &status, 0);
}

TEST_P(InstanceFileGuiTest, ALeftOverFileKeepsNothingOutAndTheRunHoldsItsOwn)
{
    // What a run that ended while it wrote, or a damaged disk, leaves; and
    // the id of another program (the process that started the tests) in the
    // form the toolkit writes it, with its NUL.
    const std::string otherProgram = std::to_string(::getppid()) + std::string(1, '\0');
    for (const std::string& text : {std::string(), std::string("junk\n"), std::string("0\n"), std::string("-1\n"),
                                    otherProgram})
    {
        const wxString path = LeaveInstanceText(text);
        ASSERT_TRUE(StartProgram()) << '"' << text << '"';
        EXPECT_EQ(AlreadyRunningBoxes(), 0u) << '"' << text << '"';
        // The run holds the file as its own: a second copy is kept out.
        std::string held;
        ASSERT_TRUE(ReadLocalPlainFile(path, 64, held)) << '"' << text << '"';
        EXPECT_EQ(wxString::FromUTF8(held.c_str()).Trim(), wxString::Format("%ld", static_cast<long>(::getpid())))
            << '"' << text << '"';
    }
}

// A copy of the program starting at the same moment: it has made its file,
// and locks it and writes its id a moment later, or has locked it and not
// yet written its id (for longer than a start waits for it, when the copy
// is slow). The file is the copy's, not one a run left: it stays, and the
// second start is kept out.
TEST_P(InstanceFileGuiTest, ACopyStillStartingKeepsTheNextOut)
{
    const wxString folder = CAppStartup::SingleInstanceFolder();
    const wxString path = (folder.empty() ? wxGetHomeDir() : folder) + "/" + CAppStartup::SingleInstanceName();
    const struct
    {
        bool lockedFirst;
        int idAfterMs;
    } cases[] = {{false, 150}, {true, 150}, {true, 1500}};
    for (const auto& [lockedFirst, idAfterMs] : cases)
    {
        SCOPED_TRACE(testing::Message() << (lockedFirst ? "locked first" : "made first") << ", its id after "
                                        << idAfterMs << " ms");
        ::unlink(path.fn_str());
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        // The child only makes system calls: the test program runs threads.
        const std::string file(path.fn_str());
        const pid_t copy = ::fork();
        if (copy == 0)
        {
            // The toolkit's order: make the file, lock it, write the id.
            const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            if (lockedFirst && fd >= 0)
                ::lockf(fd, F_TLOCK, 0);
            const char made = fd >= 0 ? 'y' : 'n';
            if (::write(ready[1], &made, 1) != 1)
                ::_exit(1);
            ::usleep(static_cast<useconds_t>(idAfterMs) * 1000);
            if (!lockedFirst)
                ::lockf(fd, F_TLOCK, 0);
            char id[32];
            const int length = std::snprintf(id, sizeof id, "%d", static_cast<int>(::getpid()));
            if (::write(fd, id, static_cast<size_t>(length) + 1) < 0)
                ::_exit(1);
            for (;;)
                ::pause();
        }
        ASSERT_GT(copy, 0);
        char made = 'n';
        ASSERT_EQ(::read(ready[0], &made, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        ASSERT_EQ(made, 'y');
        const size_t before = AlreadyRunningBoxes();
        EXPECT_FALSE(StartProgram());
        EXPECT_EQ(AlreadyRunningBoxes(), before + 1);
        // The copy's file, its id written in the end.
        const wxString id = wxString::Format("%ld", static_cast<long>(copy));
        std::string held;
        WaitUntil([&] { return ReadLocalPlainFile(path, 64, held) && wxString::FromUTF8(held.c_str()).Trim() == id; },
                  3000);
        EXPECT_EQ(wxString::FromUTF8(held.c_str()).Trim(), id);
        ::kill(copy, SIGKILL);
        int status = 0;
        ::waitpid(copy, &status, 0);
    }
    ::unlink(path.fn_str());
}

INSTANTIATE_TEST_SUITE_P(Dialects, InstanceFileGuiTest, ::testing::Values("oracle"));
