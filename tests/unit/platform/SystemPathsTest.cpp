// The program's temporary files: private, named by their run, and what a
// killed run left is removed by the next start while a running instance's
// files stay.
#include "platform/SystemPaths.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// The id of a process that has ended.
long EndedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return long(child);
}
}  // namespace

TEST(SystemPathsTest, TemporaryFilesArePrivateAndWhatEndedRunsLeftGoes)
{
    TempDir temp;
    CSystemPaths::ReplaceTempFolder(temp.Path());
    const wxString made = CSystemPaths::NewTempFileName("CL");
    ASSERT_FALSE(made.empty());
    EXPECT_TRUE(wxFileName(made).GetFullName().StartsWith(CSystemPaths::RunPrefix("CL")));
    struct stat info;
    ASSERT_EQ(stat(made.fn_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    const std::string ended = std::to_string(EndedProcess());
    const std::string mine = std::to_string(getpid());
    // The first process of the system runs as long as the system does.
    const std::string running = "1";
    ASSERT_TRUE(WriteFileBytes(temp.File("CL" + ended + "-a1b2c3"), "a killed run's proof"));
    ASSERT_TRUE(wxFileName::Mkdir(temp.File("kvgs-" + ended + "-x1y2z3"), 0700));
    ASSERT_TRUE(WriteFileBytes(temp.File("kvgs-" + ended + "-x1y2z3/page.jpg"), "a page"));
    ASSERT_TRUE(wxFileName::Mkdir(temp.File("kvprivate-" + ended + "-q1"), 0700));
    ASSERT_EQ(symlink(temp.File("kept").fn_str().data(), temp.File("kvprivate-" + ended + "-link").fn_str().data()), 0);
    ASSERT_TRUE(WriteFileBytes(temp.File("kept"), "another's"));
    const std::vector<std::string> stay = {"CL" + running + "-abc", "kvgs-" + mine + "-def", "CLnot-a-run",
                                           "other-" + ended + "-ghi", "kept"};
    for (const std::string& name : stay)
        if (!wxFileName::Exists(temp.File(name)))
        {
            ASSERT_TRUE(WriteFileBytes(temp.File(name), "stays"));
        }

    EXPECT_EQ(CSystemPaths::RemoveEndedRunsFiles({"CL", "kvgs-", "kvprivate-"}), 3);
    for (const std::string& name :
         {"CL" + ended + "-a1b2c3", "kvgs-" + ended + "-x1y2z3", "kvprivate-" + ended + "-q1"})
        EXPECT_FALSE(wxFileName::Exists(temp.File(name))) << name;
    for (const std::string& name : stay)
        EXPECT_TRUE(wxFileName::Exists(temp.File(name))) << name;
    // A link named like a run's is not followed, nor removed as a folder.
    EXPECT_EQ(ReadFileBytes(temp.File("kept")), "another's");
    EXPECT_TRUE(wxFileName::Exists(made));
    CSystemPaths::ReplaceTempFolder("");
}
