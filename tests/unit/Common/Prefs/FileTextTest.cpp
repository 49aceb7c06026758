#include "Common/Text/CodePage.h"
#include "platform/AtomicFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// Every change of the process-wide file mask in this test program is
// counted: another thread's new file would take a mask changed for a moment.
static std::atomic<int> g_umaskCalls{0};
extern "C" mode_t umask(mode_t mask) noexcept
{
    ++g_umaskCalls;
    return mode_t(syscall(SYS_umask, mask));
}

TEST(SystemCodePage, EveryByteHasACharacterAndComesBack)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const wxString text = FromSystemCodePage(all);
    ASSERT_EQ(text.length(), 256u);
    EXPECT_EQ(ToSystemCodePage(text), all);

    const struct
    {
        const char* utf8;
        const char* bytes;
    } cases[] = {{"€", "\x80"}, {"é", "\xe9"}, {"Ÿ", "\x9f"}, {"\xc2\x81", "\x81"}, {"A", "A"}, {"中", "?"}, {"Ā", "?"}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(ToSystemCodePage(wxString::FromUTF8(c.utf8)), c.bytes) << c.utf8;
        if (std::string(c.bytes) != "?")
        {
            EXPECT_EQ(FromSystemCodePage(c.bytes), wxString::FromUTF8(c.utf8)) << c.utf8;
        }
    }
}

namespace
{
size_t EntriesIn(const wxString& folder)
{
    wxDir dir(folder);
    size_t count = 0;
    wxString name;
    for (bool found = dir.GetFirst(&name, "", wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); found;
         found = dir.GetNext(&name))
        ++count;
    return count;
}
}

TEST(AtomicFile, ReplacesTheWholeFile)
{
    TempDir dir;
    const wxString path = dir.File("prefs.xml");
    ASSERT_TRUE(CAtomicFile::Write(path, "first, longer content"));
    ASSERT_TRUE(CAtomicFile::Write(path, "second"));
    EXPECT_EQ(ReadFileBytes(path), "second");
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

// The start writes the plug-in's preference file this way: a pipe left at
// its name must not hold the start waiting for a writer.
TEST(AtomicFile, WriteIfChangedOverAPipeReplacesItWithoutWaiting)
{
    TempDir dir;
    const wxString path = dir.File("prefs.xml");
    ASSERT_EQ(::mkfifo(path.fn_str(), 0600), 0);
    // Should the write wait in the pipe's open, a writer comes after a few
    // seconds and lets it go on: the test fails instead of hanging.
    std::atomic<bool> written{false};
    std::thread rescue([&] {
        for (int i = 0; i < 60 && !written; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (written)
            return;
        const int fd = ::open(path.fn_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    });
    const auto start = std::chrono::steady_clock::now();
    const bool ok = CAtomicFile::WriteIfChanged(path, "<a>1</a>");
    const auto took = std::chrono::steady_clock::now() - start;
    written = true;
    rescue.join();
    EXPECT_LT(took, std::chrono::seconds(2));
    EXPECT_TRUE(ok);
    EXPECT_EQ(ReadFileBytes(path), "<a>1</a>");
}

TEST(AtomicFile, WriteIfChangedLeavesAFileThatHoldsTheBytes)
{
    TempDir dir;
    const wxString path = dir.File("prefs.xml");
    // Whether the path still names the file open on `fd`. While that file is
    // open its device and inode number cannot pass to another file, so a
    // replaced file shows as another one.
    const auto namesOpenFile = [&](int fd) {
        struct stat open, named;
        return ::fstat(fd, &open) == 0 && ::stat(path.fn_str(), &named) == 0 && open.st_dev == named.st_dev &&
               open.st_ino == named.st_ino;
    };
    ASSERT_TRUE(CAtomicFile::WriteIfChanged(path, "<a>1</a>"));
    EXPECT_EQ(ReadFileBytes(path), "<a>1</a>");
    int held = ::open(path.fn_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_TRUE(CAtomicFile::WriteIfChanged(path, "<a>1</a>"));
    EXPECT_TRUE(namesOpenFile(held)) << "the same bytes were written again";
    // Same length, other bytes; then longer, then shorter: each replaces it.
    for (const char* next : {"<a>2</a>", "<a>22</a>", "<a/>"})
    {
        ASSERT_TRUE(CAtomicFile::WriteIfChanged(path, next));
        EXPECT_EQ(ReadFileBytes(path), next);
        EXPECT_FALSE(namesOpenFile(held)) << next;
        ::close(held);
        held = ::open(path.fn_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
    }
    ::close(held);
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);
}

TEST(AtomicFile, TheFileTakesTheUsualModeWithoutAChangeOfTheProcessMask)
{
    TempDir dir;
    const mode_t saved = mode_t(syscall(SYS_umask, 027));
    g_umaskCalls = 0;
    const bool written = CAtomicFile::Write(dir.File("prefs.xml"), "content");
    const int calls = g_umaskCalls;
    syscall(SYS_umask, saved);
    ASSERT_TRUE(written);
    EXPECT_EQ(calls, 0);
    struct stat st;
    ASSERT_EQ(::stat(dir.File("prefs.xml").fn_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(AtomicFile, AFailedWriteLeavesTheOldFileAndNoLeftovers)
{
    TempDir dir;
    // The temporary's name fits beside a name at the length limit.
    const wxString longName = dir.File(wxString('p', 255));
    ASSERT_TRUE(WriteFileBytes(longName, "old"));
    EXPECT_TRUE(CAtomicFile::Write(longName, "new"));
    EXPECT_EQ(ReadFileBytes(longName), "new");

    // A folder in the file's place: the rename fails and the temporary goes.
    ASSERT_TRUE(wxFileName::Mkdir(dir.File("taken"), 0755));
    wxString error;
    EXPECT_FALSE(CAtomicFile::Write(dir.File("taken"), "new", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(wxFileName::DirExists(dir.File("taken")));
    EXPECT_EQ(EntriesIn(dir.Path()), 2u);

    EXPECT_FALSE(CAtomicFile::Write(dir.File("no/such/folder/file"), "new"));
}

// Every writer of the program's files meets a full disk alike: it fails, the
// old file stays whole and no part of the new one is left, and the watch of
// the work (every one open on the thread) learns the folder and the cause.
TEST(AtomicFile, EveryWriterTellsAFullDiskByItsFolder)
{
    TempDir dir;
    const wxString old = dir.File("kept.xml");
    const struct
    {
        const char* what;
        std::function<bool()> write;
    } cases[] = {
        {"a file replaced whole", [&] { return CAtomicFile::Write(old, "new content"); }},
        {"a part file committed",
         [&] {
             CFilePart part(old);
             return part.IsOpen() && part.Write("new content", 11) && part.Commit();
         }},
        {"a temporary file filled", [&] { return FillLocalFile(dir.File("made.tmp"), "new content", 11); }},
        {"a new file made", [&] { return CreateLocalFile(dir.File("new.xml"), "new content"); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFileBytes(old, "old"));
        ASSERT_TRUE(WriteFileBytes(dir.File("made.tmp"), ""));
        ::unlink(dir.File("new.xml").fn_str());
        const CWriteWatch work;
        {
            const CTestFolderRoom full(dir.Path(), 4);
            const CWriteWatch step;
            EXPECT_FALSE(c.write());
            EXPECT_TRUE(step.NoRoom());
            EXPECT_EQ(step.First().folder, dir.Path());
            EXPECT_EQ(step.First().code, ENOSPC);
        }
        EXPECT_TRUE(work.NoRoom());
        EXPECT_EQ(ReadFileBytes(old), "old");
        EXPECT_FALSE(wxFileName::Exists(dir.File("new.xml")));
        EXPECT_EQ(EntriesIn(dir.Path()), 2u);
        // With room again, it lands and nothing is told.
        const CWriteWatch again;
        EXPECT_TRUE(c.write());
        EXPECT_FALSE(again.Failed());
    }
}
