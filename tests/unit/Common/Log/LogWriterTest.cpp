/*
 * Checks the day log written through CLogWriter: its path, the layout and encoding of entries, the
 * replacement of an earlier week's file, writing from several threads, and links or other people's
 * files at the log's name. The writer is shared by the whole process, so the fixture drops the
 * previous one before a test calls Instance with a folder; Get and KVLOG then use that writer. The
 * path map turns the Windows spelling of the folder into a scratch folder, where the tests read
 * the file back as bytes. A fixed clock makes the file's name predictable.
 */
#include "Common/Log/CLogWriter.h"
#include "platform/Clock.h"
#include "platform/PathMap.h"
#include "tests/support/TempDir.h"
#include "tests/support/UsersOwnFiles.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
class LogWriterTest : public ::testing::Test
{
protected:
    // The map and the clock are in place before a test makes its writer, because the writer's file
    // name and its check for an old file depend on them.
    void SetUp() override
    {
        CPathMap::SetTable({{"C:\\logs", m_dir.Path()}});
        // 2026-01-05 is a Monday.
        CClock::Replace([] { return wxDateTime(5, wxDateTime::Jan, 2026, 9, 3, 7); });
        CLogWriter::Reset();
    }
    // Undone with the writer first, while its folder is still mapped.
    void TearDown() override
    {
        CLogWriter::Reset();
        CClock::Replace({});
        CPathMap::SetTable({});
    }
    TempDir m_dir;
};
}

TEST_F(LogWriterTest, PathIsFolderAppNameAndWeekdayWithOrWithoutTrailingBackslash)
{
    EXPECT_EQ(CLogWriter::Instance("C:\\logs\\")->GetPath(), "C:\\logs\\Kestrovan_Monday.txt");
    // Without this the second folder would meet the writer made for the first, and the spelling
    // without a trailing backslash would go untested.
    CLogWriter::Reset();
    EXPECT_EQ(CLogWriter::Instance("C:\\logs")->GetPath(), "C:\\logs\\Kestrovan_Monday.txt");
}

TEST_F(LogWriterTest, EntryIsEightFramedLinesWithCrLf)
{
    // The arguments come as message, number, text, source file, line and function, while the entry
    // prints file, line and function ahead of the number and the text. The second call passes null
    // for three of them, which must give empty fields and still eight lines.
    CLogWriter::Instance("C:\\logs")->Write(L"Query Failed", -5, "", L"F", 8356, "");
    CLogWriter::Get()->Write(nullptr, 3, "x", nullptr, -1, nullptr);
    const std::string stars(36, '*');
    const std::string expected = stars + "\r\n MSG: Query Failed\r\n File: F\r\n Line: 8356\r\n Function: \r\n"
                                         " OptionalInt: -5\r\n OptionalString: \r\n" + stars + "\r\n" +
                                 stars + "\r\n MSG: \r\n File: \r\n Line: -1\r\n Function: \r\n"
                                         " OptionalInt: 3\r\n OptionalString: x\r\n" + stars + "\r\n";
    EXPECT_EQ(ReadFileBytes(m_dir.File("Kestrovan_Monday.txt")), expected);
}

TEST_F(LogWriterTest, FileFromAnEarlierWeekIsReplacedButTodaysIsKept)
{
    const wxString file = m_dir.File("Kestrovan_Monday.txt");
    ASSERT_TRUE(WriteFileBytes(file, "old"));
    // The name holds just the weekday and so comes round again after seven days. This time is a
    // little under six days before the fixed clock, so the check cannot simply wait for a full
    // week to pass.
    wxDateTime sixDaysAgo(30, wxDateTime::Dec, 2025, 10, 0, 0);
    ASSERT_TRUE(wxFileName(file).SetTimes(&sixDaysAgo, &sixDaysAgo, nullptr));
    CLogWriter::Instance("C:\\logs");
    // The old file is gone as soon as the writer is made, before an entry is written.
    EXPECT_FALSE(wxFileName::FileExists(file));

    CLogWriter::Reset();
    ASSERT_TRUE(WriteFileBytes(file, "today"));
    // Eight hours before the fixed clock on the same date: this file belongs to today and has to
    // be appended to.
    wxDateTime earlierToday(5, wxDateTime::Jan, 2026, 1, 0, 0);
    ASSERT_TRUE(wxFileName(file).SetTimes(&earlierToday, &earlierToday, nullptr));
    CLogWriter::Instance("C:\\logs")->Write(L"m", -5, "", L"f", 1, "");
    EXPECT_EQ(ReadFileBytes(file).substr(0, 5), "today");
}

TEST_F(LogWriterTest, Latin1BytesAndReplacementBeyondIt)
{
    // U+00FC fits into Latin-1 and is written as the single byte FC; the euro sign lies beyond it
    // and becomes a question mark.
    CLogWriter::Instance("C:\\logs")->Write(L"M\u00fcller \u20ac", -5, "", L"f", 1, "");
    const std::string bytes = ReadFileBytes(m_dir.File("Kestrovan_Monday.txt"));
    EXPECT_NE(bytes.find(" MSG: M\xfcller ?\r\n"), std::string::npos);
}

TEST_F(LogWriterTest, EmptyFolderGivesAPathStartingWithTheSeparator)
{
    // An empty folder leaves a path that begins with the backslash, so the map gets an entry for
    // that root to let the file land in the scratch folder.
    CPathMap::SetTable({{"\\", m_dir.Path()}});
    CLogWriter::Instance("")->Write(L"m", -5, "", L"f", 1, "");
    EXPECT_EQ(CLogWriter::Get()->GetPath(), "\\Kestrovan_Monday.txt");
    EXPECT_TRUE(wxFileName::FileExists(m_dir.File("Kestrovan_Monday.txt")));
}

// One name for the rotation check and for writing, also outside ASCII.
TEST_F(LogWriterTest, FolderOutsideAsciiIsUsedUnderItsFullName)
{
    const wxString folder = m_dir.Path() + wxString::FromUTF8("/L\xc3\xb6gs");
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    CPathMap::SetTable({{wxString::FromUTF8("C:\\L\xc3\xb6gs"), folder}});
    const wxString file = folder + "/Kestrovan_Monday.txt";
    ASSERT_TRUE(WriteFileBytes(file, "last week"));
    // Monday a week earlier, so the file bears the same name as today's but is out of date.
    wxDateTime lastWeek(29, wxDateTime::Dec, 2025, 10, 0, 0);
    ASSERT_TRUE(wxFileName(file).SetTimes(&lastWeek, &lastWeek, nullptr));

    CLogWriter::Instance(wxString::FromUTF8("C:\\L\xc3\xb6gs\\"))->Write(L"m", -5, "", L"f", 1, "");
    const std::string bytes = ReadFileBytes(file);
    // If the check for old files used another form of the folder's name than the writing does, the
    // old text would survive in front of the new entry.
    EXPECT_EQ(bytes.find("last week"), std::string::npos);
    EXPECT_NE(bytes.find(" MSG: m\r\n"), std::string::npos);
    // A folder with the letter replaced would show that the name had been narrowed to ASCII on the
    // way.
    EXPECT_FALSE(wxFileName::DirExists(m_dir.Path() + "/L_gs"));
}

TEST_F(LogWriterTest, EntriesFromManyThreadsNeverInterleave)
{
    CLogWriter::Instance("C:\\logs");
    const int threads = 8, perThread = 40;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([t] {
            // Each thread has a letter of its own, 20000 times over. An entry that long gives
            // other threads ample time to cut in if writing were not exclusive, and the letter
            // shows whose text it is.
            const wxString detail(wxUniChar('a' + t), 20000);
            for (int i = 0; i < perThread; ++i)
                KVLOG(wxString::Format("thread %d entry %d", t, i), detail);
        });
    for (std::thread& w : workers)
        w.join();

    const std::string bytes = ReadFileBytes(m_dir.File("Kestrovan_Monday.txt"));
    const std::string stars(36, '*');
    std::vector<std::string> lines;
    // Splits at CR LF, moving on by the two bytes of the line end. Text without one at the end
    // fails the test.
    for (size_t at = 0, end; at < bytes.size(); at = end + 2)
    {
        end = bytes.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(bytes.substr(at, end - at));
    }
    // 8 threads x 40 entries x 8 lines make 2560; a lost entry shows here. The order of entries
    // between threads is left open.
    ASSERT_EQ(lines.size(), size_t(threads * perThread * 8));
    for (size_t e = 0; e < lines.size(); e += 8)
    {
        ASSERT_EQ(lines[e], stars);
        ASSERT_EQ(lines[e + 1].rfind(" MSG: thread ", 0), 0u);
        // " MSG: thread " is 13 characters long, so index 13 is the thread's number: 3 gives the
        // letter d. One digit is read, which limits the test to ten threads.
        const char mark = static_cast<char>('a' + (lines[e + 1][13] - '0'));
        ASSERT_EQ(lines[e + 6], " OptionalString: " + std::string(20000, mark));
        ASSERT_EQ(lines[e + 7], stars);
    }
}

TEST_F(LogWriterTest, EntriesBeforeTheWriterExistsAreWrittenFirst)
{
    // No writer exists at this point, since SetUp has dropped it. The entry has to be held until
    // Instance makes one and must then come out ahead of later entries.
    KVLOG("early", "detail");
    CLogWriter::Instance("C:\\logs");
    KVLOG("KESTROVAN LAUNCH START", "");
    const std::string bytes = ReadFileBytes(m_dir.File("Kestrovan_Monday.txt"));
    const size_t early = bytes.find(" MSG: early\r\n");
    ASSERT_NE(early, std::string::npos);
    EXPECT_LT(early, bytes.find(" MSG: KESTROVAN LAUNCH START\r\n"));
    EXPECT_NE(bytes.find(" OptionalString: detail\r\n"), std::string::npos);
}

// Whatever an entry records stays on its own line: a file name or a detail
// holding a line break, a carriage return or another control character
// (C0, DEL, C1) cannot add a line of its own to the file.
TEST_F(LogWriterTest, AnEntryNeverSpansLines)
{
    // Control characters come out as visible escapes: short ones for line feed, carriage return
    // and tab, otherwise \x with two upper-case digits, as \x1B for escape. Backslashes already in
    // the text are not doubled, so the path stays readable.
    CLogWriter::Instance("C:\\logs")->Write(L"Could not copy\n$(true)", -5, "S:\\ads\\x\n$(true)\r\x1b[2J\x7f\tend",
                                           L"F\r\nG", 1, "f\n\x85");
    KVLOG("pending", wxString(wxUniChar(0x85)) + "x\n");
    const std::string bytes = ReadFileBytes(m_dir.File("Kestrovan_Monday.txt"));
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(bytes.substr(at, end - at));
    // Two entries of eight lines. The second starts at index 8, which puts its OptionalString at
    // 14.
    ASSERT_EQ(lines.size(), 16u) << bytes;
    EXPECT_EQ(lines[1], " MSG: Could not copy\\n$(true)");
    EXPECT_EQ(lines[2], " File: F\\r\\nG");
    EXPECT_EQ(lines[4], " Function: f\\n\\x85");
    EXPECT_EQ(lines[6], " OptionalString: S:\\ads\\x\\n$(true)\\r\\x1B[2J\\x7F\\tend");
    EXPECT_EQ(lines[14], " OptionalString: \\x85x\\n");
    for (const std::string& line : lines)
        EXPECT_EQ(line.find_first_of("\r\n\x1b\x7f\x85"), std::string::npos) << line;
}

// The log folder may lie on the share (Log Path takes any folder, in either
// spelling): no entry goes through a link planted at the day's name, at the
// folder or on the way to it, nor into a second name of someone's file, and
// the user's own files stay as they were.
TEST_F(LogWriterTest, ALogFolderOnTheShareWritesNothingThroughALink)
{
    // A case plants its link either before the writer is made or between the two entries, which
    // tells the check at the start from the one at each write.
    struct Case
    {
        const char* what;
        const char* folder;  // below the share; "" for the share's local spelling
        std::function<void(const wxString& share, const UsersOwnFiles& mine)> plant;
        bool plantAfterStart;
        bool logged;  // the entries land in a file of the log's own
    };
    const wxString name = "Kestrovan_Monday.txt";
    // Makes the parent folder first, since symlink does not. The assertion leaves just this
    // lambda; the case itself goes on.
    auto link = [](const wxString& to, const wxString& at) {
        wxFileName::Mkdir(wxFileName(at).GetPath(), 0777, wxPATH_MKDIR_FULL);
        ASSERT_EQ(::symlink(to.fn_str(), at.fn_str()), 0) << at;
    };
    // Where the obstacle is the day's name itself and is there from the start, it gives way to a
    // new file of the log's own and both entries are kept. Where it is the folder or a folder
    // above, or turns up while the log runs, entries are given up rather than written elsewhere.
    const std::vector<Case> cases = {
        {"a link at the day's name", "S:\\logs",
         [&](const wxString& share, const UsersOwnFiles& mine) { link(mine.File("secret.txt"), share + "/logs/" + name); },
         false, true},
        {"a dangling link at the day's name", "S:\\logs",
         [&](const wxString& share, const UsersOwnFiles& mine) { link(mine.File("new.txt"), share + "/logs/" + name); },
         false, true},
        {"a link planted at the name once the log runs", "S:\\logs",
         [&](const wxString& share, const UsersOwnFiles& mine) {
             ::unlink((share + "/logs/" + name).fn_str());
             link(mine.File("secret.txt"), share + "/logs/" + name);
         },
         true, false},
        {"the log folder a link", "S:\\logs",
         [&](const wxString& share, const UsersOwnFiles& mine) { link(mine.Path(), share + "/logs"); }, false, false},
        {"a folder on the way a link", "S:\\a\\logs",
         [&](const wxString& share, const UsersOwnFiles& mine) { link(mine.Path(), share + "/a"); }, false, false},
        {"the folder in its local spelling, a link at the name", "",
         [&](const wxString& share, const UsersOwnFiles& mine) { link(mine.File("secret.txt"), share + "/logs/" + name); },
         false, true},
        {"a second name of the user's file at the day's name", "S:\\logs",
         [&](const wxString& share, const UsersOwnFiles& mine) {
             wxFileName::Mkdir(share + "/logs", 0777, wxPATH_MKDIR_FULL);
             // Both folders are temporary ones, on one file system.
             ASSERT_EQ(::link(mine.File("secret.txt").fn_str(), (share + "/logs/" + name).fn_str()), 0);
         },
         false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh writer, share and set of user's files, as the writer's choice of
        // file is made when it is created.
        CLogWriter::Reset();
        TempDir share;
        UsersOwnFiles mine({"secret.txt"});
        CPathMap::SetTable({{"C:\\logs", m_dir.Path()}, {"S:\\", share.Path()}});
        // The local spelling is the share's real path, which must be treated like the S: spelling
        // that maps to it.
        const wxString folder = *c.folder ? wxString(c.folder) : share.File("logs");
        if (!c.plantAfterStart)
            c.plant(share.Path(), mine);
        CLogWriter::Instance(folder)->Write(L"first", -5, "", L"f", 1, "");
        if (c.plantAfterStart)
            c.plant(share.Path(), mine);
        KVLOG("second", "");
        mine.ExpectUntouched(share.Path());
        struct stat st;
        const wxString log = share.Path() + "/logs/" + name;
        // lstat looks at the name itself and does not follow a link there. A regular file with a
        // link count of 1 is neither a link nor a second name of the user's file.
        if (c.logged)
        {
            ASSERT_EQ(::lstat(log.fn_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode) && st.st_nlink == 1);
            const std::string text = ReadFileBytes(log);
            EXPECT_NE(text.find(" MSG: first\r\n"), std::string::npos);
            EXPECT_NE(text.find(" MSG: second\r\n"), std::string::npos);
        }
        else
            EXPECT_TRUE(::lstat(log.fn_str(), &st) != 0 || !S_ISREG(st.st_mode));
    }
}

// The Log Path may be a folder every account writes to: the log is a file of
// the user's own, readable by the user alone (one the user's earlier version
// left readable by all is made so), and a file another account left at the
// day's name, today's or an earlier week's, is neither appended to nor
// removed. Another account is the administrator's to make: without one the
// owner is left to the file-mode cases.
TEST_F(LogWriterTest, ALogInASharedFolderIsTheUsersOwnAndPrivate)
{
    // Writable by everyone, with the sticky bit that keeps accounts from removing one another's
    // files, as temporary folders commonly have it.
    ASSERT_EQ(::chmod(m_dir.Path().fn_str(), 01777), 0);
    const wxString log = m_dir.File("Kestrovan_Monday.txt");
    // The mask leaves the permission bits and drops the file type. The structure starts zeroed, so
    // a missing file reads as mode 0 and fails the comparison.
    const auto mode = [&] {
        struct stat st{};
        ::stat(log.fn_str(), &st);
        return st.st_mode & 07777;
    };
    CLogWriter::Instance("C:\\logs")->Write(L"new", -5, "", L"f", 1, "");
    EXPECT_EQ(mode(), 0600u);

    // The permissions are loosened while no writer exists, so the next one has to tighten them on
    // a file it finds. The entry after that shows the file was taken over.
    CLogWriter::Reset();
    ASSERT_EQ(::chmod(log.fn_str(), 0644), 0);
    CLogWriter::Instance("C:\\logs")->Write(L"again", -5, "", L"f", 1, "");
    EXPECT_EQ(mode(), 0600u);
    EXPECT_NE(ReadFileBytes(log).find(" MSG: again\r\n"), std::string::npos);

    // Giving a file to another owner takes root. The checks above have run by then; the test is
    // reported as skipped for the rest.
    if (::geteuid() != 0)
        GTEST_SKIP() << "no second account to leave a file";
    const uid_t other = 65534;
    for (const bool earlierWeek : {false, true})
    {
        SCOPED_TRACE(earlierWeek ? "an earlier week's" : "today's");
        CLogWriter::Reset();
        ::unlink(log.fn_str());
        ASSERT_TRUE(WriteFileBytes(log, "another account's"));
        // Anyone may write to this file, so its permissions are no obstacle and the owner is what
        // must keep the log away from it.
        ASSERT_EQ(::chmod(log.fn_str(), 0666), 0);
        ASSERT_EQ(::chown(log.fn_str(), other, other), 0);
        wxDateTime when = earlierWeek ? wxDateTime(29, wxDateTime::Dec, 2025, 10, 0, 0)
                                      : wxDateTime(5, wxDateTime::Jan, 2026, 1, 0, 0);
        // Set after the content, since writing the file would change its time again.
        ASSERT_TRUE(wxFileName(log).SetTimes(&when, &when, nullptr));
        CLogWriter::Instance("C:\\logs")->Write(L"mine", -5, "", L"f", 1, "");
        // Unchanged bytes rule out both an appended entry and a replacement, for today's file and
        // for the one that is due to be discarded by its date.
        EXPECT_EQ(ReadFileBytes(log), "another account's");
    }
}
