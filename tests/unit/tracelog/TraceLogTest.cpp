#include "tracelog/clog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace
{
void Close(ClogInfo* info)
{
    if (info->file)
        std::fclose(info->file);
    std::free(info);
}

std::vector<std::pair<int32_t, std::string>> g_calls;
void Record(int32_t level, const char* text) { g_calls.emplace_back(level, text); }
}

TEST(TraceLog, LevelFromTheFirstLetter)
{
    struct Case { const char* text; int32_t level; };
    const Case cases[] = {
        {"Trace", 5}, {"trace", 5}, {"Debug", 4}, {"Warning", 3}, {"Error", 2}, {"f", 1},
        {"Mark", 0}, {"Info", 0}, {"", 0}, {nullptr, 0}, {" Trace", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clog_level_from_text(c.text), c.level) << (c.text ? c.text : "(null)");
}

TEST(TraceLog, LinesUpToTheFileLevelStampedAndEndingInCrLf)
{
    TempDir dir;
    const std::string path = dir.File("KestrovanLog.log").utf8_string();
    ASSERT_TRUE(WriteFileBytes(dir.File("KestrovanLog.log"), "earlier\r\n"));
    ClogInfo* info = clog_open(path.c_str(), CLOG_ERROR, nullptr, 0);
    ASSERT_NE(info->file, nullptr);
    EXPECT_EQ(info->fileLevel, CLOG_ERROR);
    EXPECT_EQ(info->callbackLevel, 0);

    clog_log(info, CLOG_TRACE, "Function Entered : %s", "CReadPrefs::CreateXML");
    clog_log(info, CLOG_WARN, "dropped");
    clog_log(info, CLOG_ERROR, "disk %d%% full", 90);
    clog_log(info, CLOG_FATAL, "%s", "100% literal");
    clog_log(info, 9, "out of range");
    clog_log(info, -1, "negative");
    Close(info);

    const std::string stamp = R"(\[\d{4}\.\d\d\.\d\d \d\d:\d\d:\d\d\] )";
    const std::regex expected("earlier\r\n" + stamp + "ERROR disk 90% full\r\n" + stamp + "FATAL 100% literal\r\n" +
                              stamp + "MARK  out of range\r\n" + stamp + "MARK  negative\r\n");
    const std::string bytes = ReadFileBytes(dir.File("KestrovanLog.log"));
    EXPECT_TRUE(std::regex_match(bytes, expected)) << bytes;
}

TEST(TraceLog, LongMessagesAreWrittenWhole)
{
    TempDir dir;
    const std::string path = dir.File("t.log").utf8_string();
    ClogInfo* info = clog_open(path.c_str(), CLOG_TRACE, nullptr, 0);
    const std::string text(2000, 'x');
    clog_log(info, CLOG_DEBUG, "%s", text.c_str());
    Close(info);
    const std::string bytes = ReadFileBytes(dir.File("t.log"));
    EXPECT_EQ(bytes.size(), 22u + 6u + text.size() + 2u);
    EXPECT_EQ(bytes.substr(22), "DEBUG " + text + "\r\n");
}

TEST(TraceLog, CallbackWithoutFile)
{
    g_calls.clear();
    ClogInfo* info = clog_open(nullptr, CLOG_TRACE, Record, CLOG_TRACE);
    EXPECT_EQ(info->file, nullptr);
    EXPECT_EQ(info->fileLevel, 0);
    clog_log(info, CLOG_TRACE, "a %d", 1);
    clog_log(info, 7, "b");
    Close(info);
    const std::vector<std::pair<int32_t, std::string>> expected = {{5, "a 1"}, {0, "b"}};
    EXPECT_EQ(g_calls, expected);

    ClogInfo* noCallback = clog_open(nullptr, CLOG_TRACE, nullptr, CLOG_TRACE);
    EXPECT_EQ(noCallback->callbackLevel, 0);
    clog_log(noCallback, CLOG_MARK, "nowhere");
    Close(noCallback);
    clog_log(nullptr, CLOG_MARK, "no record");
}

TEST(TraceLog, UnopenablePathLeavesNoFileAndSaysWhy)
{
    TempDir dir;
    for (const std::string& path : {std::string(), dir.File("missing/t.log").utf8_string()})
    {
        ::testing::internal::CaptureStderr();
        ClogInfo* info = clog_open(path.c_str(), CLOG_TRACE, nullptr, 0);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.rfind("clog_openfile -> open: ", 0), 0u) << err;
        EXPECT_EQ(info->file, nullptr);
        EXPECT_EQ(info->fileLevel, 0);
        clog_log(info, CLOG_MARK, "dropped silently");
        Close(info);
    }
    EXPECT_EQ(clog_openfile(nullptr), nullptr);
}

// The log's usual place is a fixed name in the temporary folder every local
// user writes to: what another user left at that name is never appended to.
TEST(TraceLog, WhatStandsAtTheLogsNameIsNotWrittenThrough)
{
    TempDir dir;
    const std::string own = dir.File("own.txt").utf8_string();
    const std::string path = dir.File("KestrovanLog.log").utf8_string();
    struct Case
    {
        const char* what;
        int (*plant)(const char* target, const char* at);
    };
    const Case cases[] = {
        {"a link to the user's file", [](const char* target, const char* at) { return ::symlink(target, at); }},
        {"a second name of the user's file", [](const char* target, const char* at) { return ::link(target, at); }},
        {"a pipe", [](const char*, const char* at) { return ::mkfifo(at, 0600); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFileBytes(dir.File("own.txt"), "the user's own"));
        ::unlink(path.c_str());
        ASSERT_EQ(c.plant(own.c_str(), path.c_str()), 0);
        ::testing::internal::CaptureStderr();
        ClogInfo* info = clog_open(path.c_str(), CLOG_TRACE, nullptr, 0);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(info->file, nullptr);
        EXPECT_EQ(err.rfind("clog_openfile -> open: ", 0), 0u) << err;
        clog_log(info, CLOG_MARK, "not for that file");
        Close(info);
        EXPECT_EQ(ReadFileBytes(dir.File("own.txt")), "the user's own");
    }
}
