#include "Common/Prefs/CConfig.h"
#include "Common/Log/CLogWriter.h"
#include "platform/PathMap.h"
#include "platform/SystemPaths.h"
#include "tests/support/TempDir.h"
#include "tracelog/clog.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
class ConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CPathMap::SetTable({{"C:\\logs", m_logs.Path()}});
        CLogWriter::Reset();
        CLogWriter::Instance("C:\\logs");
        CSystemPaths::ReplaceTempFolder(m_temp.Path());
    }
    void TearDown() override
    {
        CLogWriter::Reset();
        CPathMap::SetTable({});
        CSystemPaths::ReplaceTempFolder("");
    }
    int ConfigLogEntries() const
    {
        wxArrayString files;
        wxDir::GetAllFiles(m_logs.Path(), &files);
        int count = 0;
        for (const wxString& f : files)
        {
            const std::string bytes = ReadFileBytes(f);
            for (size_t at = bytes.find(" MSG: Config.xml"); at != std::string::npos;
                 at = bytes.find(" MSG: Config.xml", at + 1))
                ++count;
        }
        return count;
    }
    std::string TempTracePath() const { return (m_temp.Path() + "/KestrovanLog.log").utf8_string(); }

    TempDir m_logs;
    TempDir m_temp;
    TempDir m_dir;
};

const char* Settings(const char* inner)
{
    static std::string text;
    text = std::string("<?xml version=\"1.0\"?>\n<Kestrovan>\n <KestrovanConfig>\n") + inner +
           "\n </KestrovanConfig>\n</Kestrovan>\n";
    return text.c_str();
}
}

TEST_F(ConfigTest, SettingsAreReadByPositionAfterTheAnchor)
{
    struct Case
    {
        const char* name;
        std::string xml;
        bool tracePath;
        const char* level;
        bool joins, queries, timing;
    };
    const Case cases[] = {
        {"all five", Settings("<MacLogFilePath>ignored</MacLogFilePath><TracePath>%temp%</TracePath>"
                              "<TraceLevel>Trace</TraceLevel><Joins>1</Joins><Queries>1</Queries>"
                              "<Timing>1</Timing><Extra>1</Extra>"),
         true, "Trace", true, true, true},
        {"only two", Settings("<MacLogFilePath/><a>%temp%</a><b>Trace</b>"), true, "Trace", false, false, false},
        {"a path instead of %temp%", Settings("<MacLogFilePath/><a>C:\\logs\\t.log</a><b>Debug</b>"), false,
         "Debug", false, false, false},
        {"queries without joins", Settings("<MacLogFilePath/><a/><b/><c>0</c><d>1</d>"), false, "", false, true,
         false},
        {"comment between settings", Settings("<MacLogFilePath/><a>%temp%</a><!-- level next --><b>Warn</b>"
                                              "<c>1</c>"),
         true, "Warn", true, false, false},
        {"exact texts only", Settings("<MacLogFilePath/><a>%TEMP%</a><b>Error</b><c> 1</c><d>true</d><e>1 </e>"),
         false, "Error", false, false, false},
        {"settings before the anchor", Settings("<a>%temp%</a><b>Trace</b><c>1</c><MacLogFilePath/>"), false, "",
         false, false, false},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(WriteFileBytes(m_dir.File("Config.xml"), c.xml));
        const CConfig config(m_dir.File("Config.xml"));
        EXPECT_EQ(config.GetTraceLogPath(), c.tracePath ? TempTracePath() : "") << c.name;
        EXPECT_EQ(config.m_traceLevel, c.level) << c.name;
        EXPECT_EQ(config.m_oracleJoins, c.joins) << c.name;
        EXPECT_EQ(config.m_logQueries, c.queries) << c.name;
        EXPECT_EQ(config.m_logSearchTime, c.timing) << c.name;
    }
    EXPECT_EQ(ConfigLogEntries(), 0);
}

TEST_F(ConfigTest, BadFilesLeaveDefaultsWithOneLogEntryEach)
{
    struct Case { const char* name; const char* bytes; };
    // A pipe's open would wait for a writer that never comes; a file of
    // megabytes is no configuration.
    const std::string huge = std::string(Settings("<MacLogFilePath/><a>%temp%</a>")) + std::string(2 << 20, ' ');
    const Case cases[] = {
        {"missing", nullptr},
        {"named pipe", "fifo"},
        {"too large", huge.c_str()},
        {"empty", ""},
        {"truncated", "<Kestrovan><KestrovanConfig><MacLogFilePath/><a>%temp%</a><b>Trace</b><c>1"},
        {"not XML", "PK\x03\x04\x14\x00binary"},
        {"no anchor", "<Kestrovan><KestrovanConfig><a>%temp%</a></KestrovanConfig></Kestrovan>"},
        {"other root", "<Settings><KestrovanConfig><MacLogFilePath/><a>%temp%</a></KestrovanConfig></Settings>"},
    };
    int expectedEntries = 0;
    for (const Case& c : cases)
    {
        const wxString file = m_dir.File(wxString("Config-") + c.name + ".xml");
        if (c.bytes && std::string(c.name) == "named pipe")
        {
            ASSERT_EQ(::mkfifo(file.fn_str(), 0600), 0);
        }
        else if (c.bytes)
        {
            ASSERT_TRUE(WriteFileBytes(file, c.bytes));
        }
        const CConfig config(file);
        EXPECT_EQ(config.GetTraceLogPath(), "") << c.name;
        EXPECT_EQ(config.m_traceLevel, "") << c.name;
        EXPECT_FALSE(config.m_oracleJoins || config.m_logQueries || config.m_logSearchTime) << c.name;
        EXPECT_EQ(ConfigLogEntries(), ++expectedEntries) << c.name;
    }
}

// An administrator's link to the real file is read as that file.
TEST_F(ConfigTest, ALinkToAPlainFileIsRead)
{
    ASSERT_TRUE(WriteFileBytes(m_dir.File("real.xml"), Settings("<MacLogFilePath/><a>%temp%</a><b>Error</b>")));
    ASSERT_EQ(::symlink(m_dir.File("real.xml").fn_str(), m_dir.File("Config.xml").fn_str()), 0);
    const CConfig config(m_dir.File("Config.xml"));
    EXPECT_EQ(config.GetTraceLogPath(), TempTracePath());
    EXPECT_EQ(config.m_traceLevel, "Error");
    EXPECT_EQ(ConfigLogEntries(), 0);
}

// Read before the main log exists, as at start-up: the note still reaches it.
TEST_F(ConfigTest, ProblemFoundBeforeTheLogExistsIsWrittenWhenItIsCreated)
{
    CLogWriter::Reset();
    const CConfig config(m_dir.File("none.xml"));
    EXPECT_EQ(ConfigLogEntries(), 0);
    CLogWriter::Instance("C:\\logs");
    EXPECT_EQ(ConfigLogEntries(), 1);
}

TEST_F(ConfigTest, InstanceReadsTheWorkingFolderAndStartsTheTraceLog)
{
    ASSERT_TRUE(WriteFileBytes(m_dir.File("Config.xml"), Settings("<MacLogFilePath/><a>%temp%</a><b>Error</b>")));
    const wxString previous = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(m_dir.Path()));
    CConfig::Reset();
    CConfig* config = CConfig::Instance();
    EXPECT_EQ(CConfig::Instance(), config);
    wxSetWorkingDirectory(previous);

    // Start-up: the file is created even when nothing reaches its level.
    ClogInfo* trace = clog_open(config->GetTraceLogPath().c_str(), clog_level_from_text(config->m_traceLevel.c_str()),
                                nullptr, 0);
    EXPECT_EQ(trace->fileLevel, CLOG_ERROR);
    clog_log(trace, CLOG_TRACE, "Function Entered : %s", "CReadPrefs::CreateXML");
    std::fclose(trace->file);
    std::free(trace);
    EXPECT_TRUE(wxFileName::FileExists(m_temp.Path() + "/KestrovanLog.log"));
    EXPECT_EQ(ReadFileBytes(m_temp.Path() + "/KestrovanLog.log"), "");
    CConfig::Reset();
}
