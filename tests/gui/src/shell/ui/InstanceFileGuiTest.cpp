// The single-instance file keeps the process id of the run that wrote it. A
// run that ended leaves it behind, and its id may be taken by any other
// program since: only a running copy of this program keeps another out.
#include "src/shell/CAppStartup.h"
#include "platform/AtomicFile.h"
#include "tests/support/GuiProgramFixture.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <csignal>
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

INSTANTIATE_TEST_SUITE_P(Dialects, InstanceFileGuiTest, ::testing::Values("oracle"));
