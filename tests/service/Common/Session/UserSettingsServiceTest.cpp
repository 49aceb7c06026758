#include "tests/service/Common/Session/SettingsServiceFixture.h"
#include "Common/Prefs/PrefsState.h"

#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/ListColumnSets.h"
#include "platform/PathMap.h"
#include "tests/support/CancellingWait.h"
#include "tests/support/LocalPaths.h"
#include "tests/support/TempDir.h"

#include "webservice/CWsCallContext.h"

#include <algorithm>
#include <chrono>

namespace
{
int Count(TestServiceProcess& service, const std::string& where)
{
    const auto rows = service.RunSql("SELECT COUNT(*) FROM SHAPPSETTINGS WHERE " + where);
    return rows.empty() ? -1 : std::stoi(rows[0][0]);
}

std::string Stored(TestServiceProcess& service, const std::string& name, int user = 2)
{
    const auto rows = service.RunSql("SELECT VARVALUE FROM SHAPPSETTINGS WHERE PROGRAMID = 161 AND USERID = " +
                                     std::to_string(user) + " AND VARNAME = '" + name + "'");
    return rows.size() == 1 ? rows[0][0] : "<" + std::to_string(rows.size()) + " rows>";
}

// A start of the program as far as the settings go, for jdoe (2).
CReadPrefs& Start(const std::string& url)
{
    CReadPrefs::SetColumnSnapshot(nullptr);
    CReadPrefs::Reset();
    CReadPrefs& prefs = *CReadPrefs::Instance();
    prefs.SetWebserviceUrl(wxString::FromUTF8(url));
    LoggedInUserId = 2;
    prefs.LoadUserSettings();
    return prefs;
}

std::vector<std::string> Updates(TestServiceProcess& service)
{
    std::vector<std::string> updates;
    for (const auto& request : service.RequestLog())
        if (request.operation == "WS_DoDatabaseWrite" && request.text.find("UPDATE") == 0)
            updates.push_back(request.text);
    return updates;
}
}

TEST_P(SettingsServiceTest, FirstStartInsertsTheDefaultsOnceAndTheNextReadsThem)
{
    const std::string user = "PROGRAMID = 161 AND USERID = 2";
    ASSERT_EQ(Count(m_service, user), 0);

    CReadPrefs* prefs = &Start(m_service.Url());
    // 37 settings and one row per column of both lists.
    EXPECT_EQ(Count(m_service, user), 37 + 44 + 30);
    EXPECT_EQ(Stored(m_service, "MaxResults"), "100");
    EXPECT_EQ(Stored(m_service, "IsMaximizedWindow"), "1");
    EXPECT_EQ(Stored(m_service, "FrameWidth"), "0");
    EXPECT_EQ(Stored(m_service, "Prod Icon"), "1,0,21,1,#PRINT#");
    EXPECT_EQ(Stored(m_service, "Ad Number"), "1,4,-1,1,#PRINT#");
    EXPECT_EQ(Count(m_service, user + " AND VARNAME = 'Ad Number'"), 1);
    EXPECT_EQ(Count(m_service, user + " AND VARVALUE LIKE '%#INTERNET#'"), 30);
    EXPECT_EQ(PrintColumnSet.size(), 44u);
    EXPECT_EQ(PrintColumnSet[0].m_header, "Prod Icon");
    EXPECT_TRUE(m_prompt->Shown().empty());

    m_service.RunSql("UPDATE SHAPPSETTINGS SET VARVALUE = '250' WHERE USERID = 2 AND VARNAME = 'MaxResults'");
    m_service.RunSql("UPDATE SHAPPSETTINGS SET VARVALUE = '0,2,90,1,#PRINT#' WHERE USERID = 2 AND VARNAME = 'Status' "
                     "AND VARVALUE LIKE '%#PRINT#'");
    m_service.ClearLog();
    prefs = &Start(m_service.Url());
    EXPECT_EQ(Count(m_service, user), 37 + 44 + 30);
    EXPECT_EQ(prefs->GetMaxResults(), "250");
    const auto status = std::find_if(PrintColumnSet.begin(), PrintColumnSet.end(),
                                     [](const CListColumn& c) { return c.m_header == "Status"; });
    ASSERT_NE(status, PrintColumnSet.end());
    EXPECT_FALSE(status->m_shown);
    EXPECT_EQ(status->m_width, 90);
    for (const auto& request : m_service.RequestLog())
        EXPECT_NE(request.operation, "WS_ExecuteProcedureRequest") << request.text;
}

TEST_P(SettingsServiceTest, ChangedSettingsAreWrittenAtExit)
{
    CReadPrefs& prefs = Start(m_service.Url());
    m_service.ClearLog();
    EXPECT_TRUE(prefs.SaveChangedUserSettings());
    EXPECT_TRUE(Updates(m_service).empty());  // nothing changed, nothing written

    prefs.SetFrameWidth(1024);
    prefs.SetText(CReadPrefs::QuickSearchOperator, "Don't care");
    prefs.SetFlag(CReadPrefs::PrefsIsSearchInternetAd, true);  // jdoe has no CUser object here: not written
    const auto adType = std::find_if(PrintColumnSet.begin(), PrintColumnSet.end(),
                                     [](const CListColumn& c) { return c.m_header == "Ad Type"; });
    ASSERT_NE(adType, PrintColumnSet.end());
    adType->m_width = 77;
    const int adTypeIndex = static_cast<int>(adType - PrintColumnSet.begin());
    EXPECT_TRUE(prefs.SaveChangedUserSettings());

    const auto updates = Updates(m_service);
    ASSERT_EQ(updates.size(), 2u + 44u);
    EXPECT_NE(std::find(updates.begin(), updates.end(),
                        "UPDATE SHAPPSETTINGS SET VarValue = '1024' WHERE UserID =2 AND ProgramID=161 AND "
                        "VarName='FrameWidth'"),
              updates.end());
    EXPECT_EQ(Stored(m_service, "FrameWidth"), "1024");
    EXPECT_EQ(Stored(m_service, "QuickSearchOperator"), "Don't care");
    EXPECT_EQ(Stored(m_service, "PrefsIsSearchInternetAd"), "0");
    EXPECT_EQ(Stored(m_service, "Ad Type"), "1," + std::to_string(adTypeIndex) + ",77,1,#PRINT#");
    for (const auto& update : updates)
        EXPECT_EQ(update.find("#INTERNET#"), std::string::npos) << update;
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(SettingsServiceTest, WhatTheListSetsUpItselfIsNoChange)
{
    // A new user's first start stores the default layout; the print list then
    // shows its four icon columns 21 wide and writes that into their records.
    CReadPrefs& prefs = Start(m_service.Url());
    for (CListColumn& column : PrintColumnSet)
        if (column.m_header == "Prod Icon" || column.m_header == "Comments" || column.m_header == "Ad Changes" ||
            column.m_header == "Manuscript")
            column.m_width = 21;
    m_service.ClearLog();
    EXPECT_TRUE(prefs.SaveChangedUserSettings());
    EXPECT_TRUE(Updates(m_service).empty());
}

TEST_P(SettingsServiceTest, AFailedWriteEndsTheWriteBackWithOneMessage)
{
    TempDir logs;
    CPathMap::SetTable({{"C:\\logs", logs.Path()}});
    CLogWriter::Reset();
    CLogWriter::Instance("C:\\logs");
    CReadPrefs& prefs = Start(m_service.Url());
    prefs.SetText(CReadPrefs::MaxResults, "300");
    prefs.SetFrameHeight(700);
    PrintColumnSet[3].m_width = 55;
    m_service.ClearLog();
    // The service is gone for good.
    m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::Http500);

    EXPECT_FALSE(prefs.SaveChangedUserSettings());
    EXPECT_EQ(m_service.RequestLog().size(), 1u);
    EXPECT_EQ(m_prompt->Shown().size(), 1u);
    m_service.ClearFaults();
    EXPECT_EQ(Stored(m_service, "MaxResults"), "100");
    EXPECT_EQ(Stored(m_service, "FrameHeight"), "0");
    const std::string log = ReadFileBytes(LocalPathOf(CLogWriter::Get()->GetPath()));
    // The failed write's answer did not come: its key is logged apart.
    EXPECT_NE(log.find("FrameHeight (print-list columns)"), std::string::npos) << log;
    const size_t perhaps = log.find("User setting perhaps saved");
    ASSERT_NE(perhaps, std::string::npos) << log;
    EXPECT_NE(log.find("OptionalString: MaxResults", perhaps), std::string::npos) << log;
    CLogWriter::Reset();
    CPathMap::SetTable({});
}

// A write the service ran and answered that it changed no row saved nothing:
// the exit says so, as for a write that failed.
TEST_P(SettingsServiceTest, AWriteAnsweredNotUpdatedIsNotCountedAsSaved)
{
    const struct
    {
        const char* what;
        const char* sql;       // the write that changes nothing
        bool keysSaved;        // what SaveChangedUserSettings answers
        const char* named;     // in the box
    } cases[] = {
        {"a setting", "'MaxResults'", false, "Max Search Results"},
        {"a column of the print list", "#PRINT#", true, "print list"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CReadPrefs& prefs = Start(m_service.Url());
        prefs.SetText(CReadPrefs::MaxResults, "300");
        PrintColumnSet[3].m_width = 55 + static_cast<int>(&c - cases);
        m_prompt->Clear();
        ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::NotUpdated, 1, 0, c.sql));
        EXPECT_EQ(prefs.SaveChangedUserSettings(), c.keysSaved);
        m_service.ClearFaults();
        ASSERT_EQ(m_prompt->Shown().size(), 1u);
        EXPECT_NE(m_prompt->Shown().back().message.find(c.named), wxString::npos) << m_prompt->Shown().back().message;
    }
}

// Quit against a slow service that answers: the quit's own writes wait for
// it, and what the user changed is kept.
TEST_P(SettingsServiceTest, AtQuitASlowServiceStillKeepsWhatTheUserChanged)
{
    CReadPrefs& prefs = Start(m_service.Url());
    prefs.SetText(CReadPrefs::MaxResults, "300");
    prefs.SetFrameHeight(700);
    ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::Delay, 1, 6));
    AbandonWsCalls();
    EXPECT_TRUE(prefs.SaveChangedUserSettings());
    ResumeWsCalls();
    EXPECT_TRUE(m_prompt->Shown().empty());
    EXPECT_EQ(Stored(m_service, "MaxResults"), "300");
    EXPECT_EQ(Stored(m_service, "FrameHeight"), "700");
}

// Quit against a service slow on every write: each of the quit's writes
// waits its own time, as every call does, so neither a budget the writes
// share nor a wait counted from the first write cuts the later ones off.
// The user would end one write's wait after 10 s; each takes 4 and more (the
// service's own time on a busy machine comes on top).
TEST_P(SettingsServiceTest, AtQuitEachSlowWriteWaitsItsOwnTime)
{
    CReadPrefs& prefs = Start(m_service.Url());
    prefs.SetText(CReadPrefs::MaxResults, "300");
    prefs.SetFrameHeight(700);
    prefs.SetFrameWidth(900);
    ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::Delay, 0, 4));
    m_service.ClearLog();
    AbandonWsCalls();
    CancellingWait patient(std::chrono::seconds(10));
    {
        const ScopedCallWait watched(&patient);
        EXPECT_TRUE(prefs.SaveChangedUserSettings());
    }
    ResumeWsCalls();
    m_service.ClearFaults();
    EXPECT_EQ(Updates(m_service).size(), 3u);
    EXPECT_GT(patient.asked, 0);
    EXPECT_TRUE(m_prompt->Shown().empty());
    EXPECT_EQ(Stored(m_service, "MaxResults"), "300");
    EXPECT_EQ(Stored(m_service, "FrameHeight"), "700");
    EXPECT_EQ(Stored(m_service, "FrameWidth"), "900");
}

// A write the service answers "not updated" saved nothing: the write-back
// stops there and names what it left, as for a failed write; a setting's
// write and a column's alike.
TEST_P(SettingsServiceTest, AWriteAnsweredNotUpdatedIsNotSaved)
{
    const struct
    {
        const char* write;  ///< a piece of the write answered "not updated"
        const char* named;  ///< how the box ends
        bool settingLeft;   ///< a setting, not only a layout, was left unsaved
    } cases[] = {
        {"VarName='MaxResults'",
         "Max Search Results, the main window's size, position and panes, the print list's columns", true},
        {"VarName='FrameHeight'", "the main window's size, position and panes, the print list's columns", true},
        {"#PRINT#", "the print list's columns", false},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(m_service.Reset());
        m_prompt->Clear();
        CReadPrefs& prefs = Start(m_service.Url());
        prefs.SetText(CReadPrefs::MaxResults, "300");
        prefs.SetFrameHeight(700);
        PrintColumnSet[3].m_width = 55;
        ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::NotUpdated, 1, 0,
                                          c.write));
        EXPECT_EQ(prefs.SaveChangedUserSettings(), !c.settingLeft) << c.write;
        m_service.ClearFaults();
        ASSERT_EQ(m_prompt->Shown().size(), 1u) << c.write;
        const wxString box = m_prompt->Shown()[0].message;
        EXPECT_TRUE(box.EndsWith(wxString("These settings of yours were not saved: ") + c.named)) << c.write << "\n"
                                                                                                  << box;
    }
}

// Quit against a service that holds every write: the wait shows as every
// wait does, the user's Cancel ends it, and the user is told which settings
// were not saved and that the held one may have been (its answer never
// came), after the Cancel, not a failure of the service.
TEST_P(SettingsServiceTest, AtQuitTheUserEndsAHeldWriteAndTheUnsavedSettingsAreNamed)
{
    CReadPrefs& prefs = Start(m_service.Url());
    prefs.SetText(CReadPrefs::MaxResults, "300");
    prefs.SetFrameHeight(700);
    // Held until the service's next reset, which drops it: it never lands in
    // another test's database.
    ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::Hold));
    AbandonWsCalls();
    CancellingWait cancel(std::chrono::milliseconds(500));
    const auto began = std::chrono::steady_clock::now();
    {
        const ScopedCallWait watched(&cancel);
        EXPECT_FALSE(prefs.SaveChangedUserSettings());
    }
    EXPECT_GT(cancel.asked, 0);
    // Not the service's end of the hold.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(30));
    ResumeWsCalls();
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    const wxString box = m_prompt->Shown()[0].message;
    EXPECT_TRUE(box.StartsWith("The wait for the web service was cancelled.")) << box;
    // Named as the user knows them, not by their keys.
    EXPECT_TRUE(box.EndsWith("These settings of yours were not saved: the main window's size, position and panes\n"
                             "This setting may or may not have been saved: Max Search Results"))
        << box;
}

// A write whose answer was lost may have landed: its setting is named apart
// from those left unsent, and alone when nothing was left after it; a setting
// that several writes make, one of them unsent, was not saved.
TEST_P(SettingsServiceTest, AWriteWhoseAnswerWasLostIsNamedAsPerhapsSaved)
{
    const struct
    {
        const char* write;      ///< the write whose answer is lost
        bool widthToo;          ///< the window's width changed too (written after its height)
        bool columns;           ///< a print-list column changed too
        const char* notSaved;   ///< the first line's list, empty when none
        const char* perhaps;    ///< the setting that may have been saved, empty when none
    } cases[] = {
        {"VarName='MaxResults'", false, true, "the main window's size, position and panes, the print list's columns",
         "Max Search Results"},
        {"VarName='FrameHeight'", false, false, "", "the main window's size, position and panes"},
        {"VarName='FrameWidth'", true, false, "the main window's size, position and panes", ""},
        {"#PRINT#", false, true, "the print list's columns", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.write);
        ASSERT_TRUE(m_service.Reset());
        m_prompt->Clear();
        CReadPrefs& prefs = Start(m_service.Url());
        prefs.SetText(CReadPrefs::MaxResults, "300");
        prefs.SetFrameHeight(700);
        if (c.widthToo)
            prefs.SetFrameWidth(900);
        if (c.columns)
            PrintColumnSet[3].m_width = 55;
        ASSERT_TRUE(
            m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::Http500, 1, 0, c.write));
        // Its answer is false while a setting's write is not known to have landed.
        EXPECT_EQ(prefs.SaveChangedUserSettings(), std::string(c.write) == "#PRINT#");
        m_service.ClearFaults();
        ASSERT_EQ(m_prompt->Shown().size(), 1u);
        const wxString box = m_prompt->Shown()[0].message;
        wxString words;
        if (*c.notSaved)
            words << "These settings of yours were not saved: " << c.notSaved;
        if (*c.perhaps)
            words << (words.empty() ? "" : "\n") << "This setting may or may not have been saved: " << c.perhaps;
        EXPECT_TRUE(box.EndsWith("\n\n" + words)) << box;
    }
}

TEST_P(SettingsServiceTest, AFailedReadInsertsNothingAndWritesNothingBack)
{
    Start(m_service.Url());  // the user has rows now
    m_prompt->Clear();
    m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::Http500, 1);
    CReadPrefs& prefs = Start(m_service.Url());
    EXPECT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(Count(m_service, "PROGRAMID = 161 AND USERID = 2"), 37 + 44 + 30);

    m_service.ClearLog();
    prefs.SetFrameWidth(640);
    // A column dragged wider is a layout change: it stays unwritten too.
    ASSERT_FALSE(PrintColumnSet.empty());
    PrintColumnSet.front().m_width += 10;
    EXPECT_TRUE(prefs.SaveChangedUserSettings());
    EXPECT_TRUE(Updates(m_service).empty());
}

TEST_P(SettingsServiceTest, ApplicationSettingsAndTheEffectiveResultLimit)
{
    m_service.RunSql("DELETE FROM SHAPPSETTINGS WHERE PROGRAMID = 163 AND VARNAME LIKE 'PrefsIsGlobal%'");
    m_service.RunSql("DELETE FROM SHAPPSETTINGS WHERE PROGRAMID = 163 AND VARNAME LIKE 'PrefsGlobal%'");
    // The demo's bleed switch goes: only the wrongly spelt one below is left.
    m_service.RunSql("DELETE FROM SHAPPSETTINGS WHERE PROGRAMID = 163 AND VARNAME = 'PrefsAppShowBleed'");
    // The limit row comes before the switch that turns it off.
    m_service.RunSql("INSERT INTO SHAPPSETTINGS (PROGRAMID, VARNAME, VARVALUE) VALUES (163, 'PrefsGlobalMaxResults', "
                     "'300'), (163, 'PrefsIsGlobalMaxResultCheck', '0'), (163, 'prefsappshowbleed', '1'), "
                     "(163, 'PrefsAppShowPayor', 'yes')");
    EffectiveMaxResults.Set("");

    CReadPrefs& prefs = Start(m_service.Url());
    EXPECT_EQ(EffectiveMaxResults.Get(), "100");
    EXPECT_TRUE(prefs.Flag(CReadPrefs::PrefsEnableInternetAd));
    EXPECT_TRUE(prefs.Flag(CReadPrefs::PrefsAppShowPayor));  // anything but "0"
    EXPECT_EQ(prefs.Text(CReadPrefs::PrefsAppShowBleed), "0");  // other letter case: ignored

    m_service.RunSql("UPDATE SHAPPSETTINGS SET VARVALUE = '1' WHERE VARNAME = 'PrefsIsGlobalMaxResultCheck'");
    Start(m_service.Url());
    EXPECT_EQ(EffectiveMaxResults.Get(), "300");
    EffectiveMaxResults.Set("");
}

TEST_P(SettingsServiceTest, AStoredColumnWidthNoScreenHoldsIsShownAtItsDefaultAndLeftAsStored)
{
    // 2147483647 made the list control draw no header and no row at all.
    Start(m_service.Url());  // stores the whole default layout
    for (const char* row : {"'Start Date', '1,5,2147483647,1,#PRINT#'", "'End Date', '1,6,-7,1,#PRINT#'",
                            "'Ad Type', '1,7,133,1,#PRINT#'"})
    {
        const std::string assignment = row;
        const size_t comma = assignment.find("', '");
        m_service.RunSql("UPDATE SHAPPSETTINGS SET VARVALUE = " + assignment.substr(comma + 2) +
                         " WHERE USERID = 2 AND PROGRAMID = 161 AND VARNAME = " + assignment.substr(0, comma + 1) +
                         " AND VARVALUE LIKE '%#PRINT#'");
    }
    CReadPrefs& prefs = Start(m_service.Url());
    const auto width = [](const char* header) {
        return std::find_if(PrintColumnSet.begin(), PrintColumnSet.end(),
                            [&](const CListColumn& c) { return c.m_header == header; })
            ->m_width;
    };
    EXPECT_EQ(width("Start Date"), -1);
    EXPECT_EQ(width("End Date"), -1);
    EXPECT_EQ(width("Ad Type"), 133);
    m_service.ClearLog();
    EXPECT_TRUE(prefs.SaveChangedUserSettings());
    EXPECT_TRUE(Updates(m_service).empty());
    EXPECT_EQ(Count(m_service, "USERID = 2 AND VARNAME = 'Start Date' AND VARVALUE = '1,5,2147483647,1,#PRINT#'"), 1);

    // Another column resized rewrites the layout; the columns the user left
    // at the width used in place of theirs keep their stored widths.
    CReadPrefs& again = Start(m_service.Url());
    std::find_if(PrintColumnSet.begin(), PrintColumnSet.end(), [](const CListColumn& c) {
        return c.m_header == "Ad Type";
    })->m_width = 150;
    m_service.ClearLog();
    EXPECT_TRUE(again.SaveChangedUserSettings());
    EXPECT_FALSE(Updates(m_service).empty());
    EXPECT_EQ(Count(m_service, "USERID = 2 AND VARNAME = 'Start Date' AND VARVALUE = '1,5,2147483647,1,#PRINT#'"), 1);
    EXPECT_EQ(Count(m_service, "USERID = 2 AND VARNAME = 'End Date' AND VARVALUE = '1,6,-7,1,#PRINT#'"), 1);
    EXPECT_EQ(Count(m_service, "USERID = 2 AND VARNAME = 'Ad Type' AND VARVALUE = '1,7,150,1,#PRINT#'"), 1);
}

TEST_P(SettingsServiceTest, StoredLayoutsAreCheckedUpgradedAndPinned)
{
    m_service.RunSql("INSERT INTO SHAPPSETTINGS (USERID, PROGRAMID, VARNAME, VARVALUE) VALUES "
                     "(2, 161, 'Ad Number', '1,4,120'), (2, 161, 'Status', '0,74,50,1,#PRINT#'), "
                     "(2, 161, 'Comments', '1,0,30,1,#PRINT#'), (2, 161, 'Prod Icon', '0,1,21,1,#PRINT#'), "
                     "(2, 161, 'Manuscript', '0,3,21,1,#PRINT#'), (2, 161, 'Late ads.kvx', '<Search/>'), "
                     "(2, 161, 'Ad Number', '0,0,99,2,#INTERNET#')");
    Start(m_service.Url());

    std::vector<std::string> updates = Updates(m_service);
    EXPECT_NE(std::find(updates.begin(), updates.end(),
                        "UPDATE SHAPPSETTINGS SET VarValue = '1,4,120,1,#PRINT#' WHERE UserID =2 AND ProgramID=161 "
                        "AND VarName='Ad Number'"),
              updates.end());
    ASSERT_EQ(PrintColumnSet.size(), 44u);
    struct Case { size_t index; const char* header; bool shown; int width; };
    const Case cases[] = {{0, "Prod Icon", true, 21}, {1, "Comments", true, 21}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(PrintColumnSet[c.index].m_header, c.header);
        EXPECT_EQ(PrintColumnSet[c.index].m_shown, c.shown) << c.header;
        EXPECT_EQ(PrintColumnSet[c.index].m_width, c.width) << c.header;
    }
    const auto column = [](const std::vector<CListColumn>& set, const char* header) {
        return *std::find_if(set.begin(), set.end(), [&](const CListColumn& c) { return c.m_header == header; });
    };
    EXPECT_EQ(column(PrintColumnSet, "Ad Number").m_width, 120);
    EXPECT_FALSE(column(PrintColumnSet, "Manuscript").m_shown);  // a stored layout the header check doesn't know
    EXPECT_TRUE(column(PrintColumnSet, "Status").m_shown);       // its position was out of range: default again
    EXPECT_EQ(column(InternetColumnSet, "Ad Number").m_width, 99);
    EXPECT_EQ(Stored(m_service, "Late ads.kvx"), "<Search/>");
    EXPECT_EQ(Count(m_service, "USERID = 2 AND VARNAME = 'Prod Icon'"), 1);
    EXPECT_TRUE(m_prompt->Shown().empty());
}
