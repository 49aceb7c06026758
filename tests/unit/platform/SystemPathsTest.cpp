// The program's temporary files: private, named by their run, and what a
// killed run left is removed by the next start while a running instance's
// files stay.
#include "platform/SystemPaths.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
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

// Files an earlier version left, named without their run's id, cannot tell
// whether their run ended: the user's own go once a day untouched, another
// name or a fresh one stays.
TEST(SystemPathsTest, UnmarkedFilesOfAnEarlierVersionGoOnceADayOld)
{
    TempDir temp;
    CSystemPaths::ReplaceTempFolder(temp.Path());
    const time_t twoDaysAgo = time(nullptr) - 2 * 24 * 60 * 60;
    const auto age = [&](const std::string& name) {
        const struct timeval times[2] = {{twoDaysAgo, 0}, {twoDaysAgo, 0}};
        return lutimes(temp.File(name).fn_str(), times) == 0;
    };
    for (const char* name : {"CLa1B2c3", "CLd4e5f6", "CLa1b2c3d", "CLab-c12", "kvepsprev"})
        ASSERT_TRUE(WriteFileBytes(temp.File(name), "a page"));
    ASSERT_TRUE(wxFileName::Mkdir(temp.File("kvgs-x1y2z3"), 0700));
    ASSERT_TRUE(WriteFileBytes(temp.File("kvgs-x1y2z3/page.jpg"), "a page"));
    ASSERT_TRUE(WriteFileBytes(temp.File("kept"), "another's"));
    ASSERT_EQ(symlink(temp.File("kept").fn_str().data(), temp.File("KVJPGq1w2e3").fn_str().data()), 0);
    for (const char* name : {"CLa1B2c3", "CLa1b2c3d", "CLab-c12", "kvepsprev", "kvgs-x1y2z3", "KVJPGq1w2e3"})
        ASSERT_TRUE(age(name)) << name;

    EXPECT_EQ(CSystemPaths::RemoveEndedRunsFiles({"CL", "kvepsprev", "KVJPG", "kvgs-"}), 2);
    EXPECT_EQ(temp.Entries(), (std::vector<wxString>{"CLa1b2c3d", "CLab-c12", "CLd4e5f6", "KVJPGq1w2e3", "kept",
                                                     "kvepsprev"}));
    EXPECT_EQ(ReadFileBytes(temp.File("kept")), "another's");
    CSystemPaths::ReplaceTempFolder("");
}

// The temporary folder is the user's alone, as the system's one is on the
// desktops the program was first made for: the system's folder itself when
// nobody else may enter it, else a folder of the user's made in it (0700),
// else, when another account took that name first, one in the user's cache.
TEST(SystemPathsTest, TheTemporaryFolderIsTheUsersAlone)
{
    struct Saved
    {
        const char* name;
        bool had = false;
        std::string value;
    } saved[] = {{"TMPDIR"}, {"XDG_CACHE_HOME"}};
    for (Saved& s : saved)
        if (const char* v = std::getenv(s.name))
            s.had = true, s.value = v;
    TempDir shared, cache, elsewhere;
    ::setenv("XDG_CACHE_HOME", cache.Path().fn_str(), 1);
    CSystemPaths::ReplaceTempFolder("");
    ASSERT_EQ(::chmod(shared.Path().fn_str(), 01777), 0);
    ::setenv("TMPDIR", shared.Path().fn_str(), 1);
    const wxString own = shared.Path() + wxString::Format("/kestrovan-temp-%lu", (unsigned long)::geteuid());
    const auto privateTo = [](const wxString& folder) {
        struct stat st;
        return ::lstat(folder.fn_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
               (st.st_mode & 07777) == 0700;
    };
    EXPECT_EQ(CSystemPaths::TempFolder(), own);
    EXPECT_TRUE(privateTo(own));
    const wxString made = CSystemPaths::NewTempFileName("CL");
    EXPECT_TRUE(made.StartsWith(own + "/")) << made;

    // A system folder of the user's own that nobody else may enter is used as it is.
    ::setenv("TMPDIR", elsewhere.Path().fn_str(), 1);
    EXPECT_EQ(CSystemPaths::TempFolder(), elsewhere.Path());

    // Another account's folder, or a link, at the name is never used.
    ::setenv("TMPDIR", shared.Path().fn_str(), 1);
    const wxString fallback = cache.Path() + "/kestrovan/temp";
    for (const bool link : {false, true})
    {
        SCOPED_TRACE(link ? "a link at the name" : "a folder others may enter at the name");
        wxFileName::Rmdir(own, wxPATH_RMDIR_RECURSIVE);
        if (link)
        {
            ASSERT_EQ(::symlink(elsewhere.Path().fn_str(), own.fn_str()), 0);
        }
        else
        {
            ASSERT_EQ(::mkdir(own.fn_str(), 0700), 0);
            ASSERT_EQ(::chmod(own.fn_str(), 0777), 0);
        }
        EXPECT_EQ(CSystemPaths::TempFolder(), fallback);
        EXPECT_TRUE(privateTo(fallback));
        ::unlink(own.fn_str());
    }
    for (const Saved& s : saved)
        s.had ? ::setenv(s.name, s.value.c_str(), 1) : ::unsetenv(s.name);
    CSystemPaths::ReplaceTempFolder("");
}
