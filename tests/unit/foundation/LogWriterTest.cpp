#include "Common/CLogWriter.h"
#include "platform/Clock.h"
#include "platform/PathMap.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

namespace
{
class LogWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CPathMap::SetTable({{"C:\\logs", m_dir.Path()}});
        // 2026-01-05 is a Monday.
        CClock::Override([] { return wxDateTime(5, wxDateTime::Jan, 2026, 9, 3, 7); });
        CLogWriter::Destroy();
    }
    void TearDown() override
    {
        CLogWriter::Destroy();
        CClock::Override({});
        CPathMap::SetTable({});
    }
    TempDir m_dir;
};
}

TEST_F(LogWriterTest, PathIsFolderAppNameAndWeekdayWithOrWithoutTrailingBackslash)
{
    EXPECT_EQ(CLogWriter::Instance("C:\\logs\\")->GetPath(), "C:\\logs\\Kestrovan_Monday.txt");
    CLogWriter::Destroy();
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

    CLogWriter::Destroy();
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
