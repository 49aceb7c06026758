#include "Common/Log/CLogWriter.h"
#include "platform/Clock.h"
#include "platform/PathMap.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <thread>
#include <vector>

namespace
{
class LogWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CPathMap::SetTable({{"C:\\logs", m_dir.Path()}});
        // 2026-01-05 is a Monday.
        CClock::Replace([] { return wxDateTime(5, wxDateTime::Jan, 2026, 9, 3, 7); });
        CLogWriter::Reset();
    }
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
    CLogWriter::Reset();
    EXPECT_EQ(CLogWriter::Instance("C:\\logs")->GetPath(), "C:\\logs\\Kestrovan_Monday.txt");
    EXPECT_EQ(CLogWriter::Get()->GetLocalPath(), m_dir.File("Kestrovan_Monday.txt"));
}

TEST_F(LogWriterTest, EntryIsEightFramedLinesWithCrLf)
{
    CLogWriter::Instance("C:\\logs")->Write(L"Query Failed", -5, "", L"F", 8356, "");
    CLogWriter::Get()->Write(nullptr, 3, "x\ny", nullptr, -1, nullptr);
    const std::string stars(36, '*');
    const std::string expected = stars + "\r\n MSG: Query Failed\r\n File: F\r\n Line: 8356\r\n Function: \r\n"
                                         " OptionalInt: -5\r\n OptionalString: \r\n" + stars + "\r\n" +
                                 stars + "\r\n MSG: \r\n File: \r\n Line: -1\r\n Function: \r\n"
                                         " OptionalInt: 3\r\n OptionalString: x\r\ny\r\n" + stars + "\r\n";
    EXPECT_EQ(ReadFileBytes(m_dir.File("Kestrovan_Monday.txt")), expected);
}

TEST_F(LogWriterTest, FileFromAnEarlierWeekIsReplacedButTodaysIsKept)
{
    const wxString file = m_dir.File("Kestrovan_Monday.txt");
    ASSERT_TRUE(WriteFileBytes(file, "old"));
    wxDateTime sixDaysAgo(30, wxDateTime::Dec, 2025, 10, 0, 0);
    ASSERT_TRUE(wxFileName(file).SetTimes(&sixDaysAgo, &sixDaysAgo, nullptr));
    CLogWriter::Instance("C:\\logs");
    EXPECT_FALSE(wxFileName::FileExists(file));

    CLogWriter::Reset();
    ASSERT_TRUE(WriteFileBytes(file, "today"));
    wxDateTime earlierToday(5, wxDateTime::Jan, 2026, 1, 0, 0);
    ASSERT_TRUE(wxFileName(file).SetTimes(&earlierToday, &earlierToday, nullptr));
    CLogWriter::Instance("C:\\logs")->Write(L"m", -5, "", L"f", 1, "");
    EXPECT_EQ(ReadFileBytes(file).substr(0, 5), "today");
}

TEST_F(LogWriterTest, Latin1BytesAndReplacementBeyondIt)
{
    CLogWriter::Instance("C:\\logs")->Write(L"M\u00fcller \u20ac", -5, "", L"f", 1, "");
    const std::string bytes = ReadFileBytes(m_dir.File("Kestrovan_Monday.txt"));
    EXPECT_NE(bytes.find(" MSG: M\xfcller ?\r\n"), std::string::npos);
}

TEST_F(LogWriterTest, EmptyFolderGivesAPathStartingWithTheSeparator)
{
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
    wxDateTime lastWeek(29, wxDateTime::Dec, 2025, 10, 0, 0);
    ASSERT_TRUE(wxFileName(file).SetTimes(&lastWeek, &lastWeek, nullptr));

    CLogWriter::Instance(wxString::FromUTF8("C:\\L\xc3\xb6gs\\"))->Write(L"m", -5, "", L"f", 1, "");
    const std::string bytes = ReadFileBytes(file);
    EXPECT_EQ(bytes.find("last week"), std::string::npos);
    EXPECT_NE(bytes.find(" MSG: m\r\n"), std::string::npos);
    EXPECT_FALSE(wxFileName::DirExists(m_dir.Path() + "/L_gs"));
}

TEST_F(LogWriterTest, EntriesFromManyThreadsNeverInterleave)
{
    CLogWriter::Instance("C:\\logs");
    const int threads = 8, perThread = 40;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([t] {
            const wxString detail(wxUniChar('a' + t), 20000);
            for (int i = 0; i < perThread; ++i)
                KVLOG(wxString::Format("thread %d entry %d", t, i), detail);
        });
    for (std::thread& w : workers)
        w.join();

    const std::string bytes = ReadFileBytes(m_dir.File("Kestrovan_Monday.txt"));
    const std::string stars(36, '*');
    std::vector<std::string> lines;
    for (size_t at = 0, end; at < bytes.size(); at = end + 2)
    {
        end = bytes.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(bytes.substr(at, end - at));
    }
    ASSERT_EQ(lines.size(), size_t(threads * perThread * 8));
    for (size_t e = 0; e < lines.size(); e += 8)
    {
        ASSERT_EQ(lines[e], stars);
        ASSERT_EQ(lines[e + 1].rfind(" MSG: thread ", 0), 0u);
        const char mark = static_cast<char>('a' + (lines[e + 1][13] - '0'));
        ASSERT_EQ(lines[e + 6], " OptionalString: " + std::string(20000, mark));
        ASSERT_EQ(lines[e + 7], stars);
    }
}

TEST_F(LogWriterTest, EntriesBeforeTheWriterExistsAreWrittenFirst)
{
    KVLOG("early", "detail");
    CLogWriter::Instance("C:\\logs");
    KVLOG("KESTROVAN LAUNCH START", "");
    const std::string bytes = ReadFileBytes(m_dir.File("Kestrovan_Monday.txt"));
    const size_t early = bytes.find(" MSG: early\r\n");
    ASSERT_NE(early, std::string::npos);
    EXPECT_LT(early, bytes.find(" MSG: KESTROVAN LAUNCH START\r\n"));
    EXPECT_NE(bytes.find(" OptionalString: detail\r\n"), std::string::npos);
}
