#include "tests/service/Common/Session/SettingsServiceFixture.h"

#include "Common/Session/CUtilsDb.h"
#include "Common/Db/WriteResult.h"
#include "Common/Session/ComponentChecks.h"
#include "platform/PathMap.h"
#include "tests/support/TempDir.h"

#include <functional>
#include <optional>

TEST_P(SettingsServiceTest, VersionCheckAndStoredAdNumbers)
{
    EXPECT_TRUE(CheckDatabaseVersion());
    m_service.RunSql("UPDATE KV_VERSIONS SET ID = 0");
    EXPECT_FALSE(CheckDatabaseVersion());

    m_service.RunSql("INSERT INTO AOADINFO (ID, ADNUMBER) VALUES (1100, '0000012345-01')");
    m_service.RunSql("INSERT INTO AOPREPRINTINFO (ID, PREPRINTNUMBER) VALUES (3100, 'PP3000-2')");
    struct Case { const char* typed; int kind; bool found; const char* stored; unsigned char preprint; };
    const Case cases[] = {
        {"12345", 0, true, "0000012345-01", 0},   // the padded form is asked for too
        {"12345-0", 2, true, "0000012345-01", 0},
        {"12345", 1, false, "12345", 9},           // only preprints
        {"PP3000-2", 2, true, "PP3000-2", 1},      // not an ad, so a preprint
        {"12'345' OR ''='", 2, false, "12'345' OR ''='", 9},
    };
    for (const Case& c : cases)
    {
        wxString number = c.typed;
        unsigned char preprint = 9;
        EXPECT_EQ(FindStoredAdNumber(number, preprint, c.kind), c.found) << c.typed;
        EXPECT_EQ(number, c.stored) << c.typed;
        EXPECT_EQ(preprint, c.preprint) << c.typed;
    }
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(SettingsServiceTest, ComponentQuestions)
{
    m_service.RunSql("INSERT INTO KV_COMPPREFLIGHTDETAIL (COMPONENTID, USERID, PREFLIGHTSTATUS, STOPTIMESTAMP) VALUES "
                     "(11, 2, 4, 2456000.5), (12, 2, 4, 2456000.5), (13, 2, 2, NULL), (20, 2, 3, 2456000.5)");
    m_service.RunSql("INSERT INTO KV_GRAPHICASADINFO (ADINFOID, ISPREPRINT, GRAPHICADLOGOID, ISCAMERAREADY) VALUES "
                     "(1000, 0, 50, 1)");
    m_service.RunSql("INSERT INTO KV_GRAPHICASINTERNETADINFO (CAMPAIGNID, CAMPAIGNUNIT, GRAPHICADLOGOID, ISCAMERAREADY) "
                     "VALUES (4000, 3, 60, 1)");
    // An archived component (its files are kept elsewhere) and, in group 1,
    // a row that never got its files.
    m_service.RunSql("INSERT INTO KV_GRAPHICADLOGO (GRAPHICADLOGOID, EXTERNALNAME, GRAPHICTYPE, "
                     "ASSIGNEDPRODUCTIONGROUP, CHECKSUM, FILESTATUS) VALUES (70, 'logo', 3, 2, 4000000000, 1), "
                     "(69, 'logo', 3, 1, 4000000000, 0)");

    EXPECT_EQ(AnyPreflightRunning({"11", "12", "13"}), std::optional<bool>(true));
    EXPECT_EQ(AnyPreflightRunning({"11", "12"}), std::optional<bool>(false));
    EXPECT_FALSE(AllPreflightsFinished({"11", "12", "13"}));
    EXPECT_TRUE(AllPreflightsFinished({"11", "12"}));
    // A selection beyond Oracle's 1000 items in one IN is asked all the same.
    std::vector<wxString> many{"11", "12"};
    for (int id = 1000; many.size() < 1001; ++id)
        many.push_back(wxString::Format("%d", id));
    EXPECT_EQ(AnyPreflightRunning(many), std::optional<bool>(false));
    many.back() = "13";
    EXPECT_EQ(AnyPreflightRunning(many), std::optional<bool>(true));
    EXPECT_TRUE(ConfirmPreflightAgain("11"));  // never preflighted successfully: no question
    EXPECT_TRUE(m_prompt->Shown().empty());
    m_prompt->Answer(wxNO);
    EXPECT_FALSE(ConfirmPreflightAgain("20"));
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].caption, "Warning(Component ID : 20)");
    EXPECT_TRUE(m_prompt->Shown()[0].message.StartsWith("This component is already preflighted successfully by : "
                                                        "John Q Doe on Dated : "))
        << m_prompt->Shown()[0].message;

    EXPECT_EQ(CountCameraReadyByNumber("A1000", 0, ""), CameraReadyLookup::Attached);
    EXPECT_EQ(CountCameraReadyByNumber("A1000", 0, "50"), CameraReadyLookup::None);
    EXPECT_EQ(CountCameraReadyByNumber("A1000' OR '1'='1", 0, ""), CameraReadyLookup::None);
    EXPECT_EQ(CountCameraReadyComponents("W4000-3", 0, 1, "60"), CameraReadyLookup::Attached);
    EXPECT_EQ(CountCameraReadyComponents("W4000-3", 0, 1, "61"), CameraReadyLookup::None);
    EXPECT_EQ(CountCameraReadyComponents("A1000", 0, 0, ""), CameraReadyLookup::Attached);

    wxString group = "1", id, type;
    EXPECT_EQ(FindComponentByChecksum(4000000000u, true, group, id, type), ChecksumLookup::None);
    EXPECT_EQ(FindComponentByChecksum(4000000000u, false, group, id, type), ChecksumLookup::Found);
    EXPECT_EQ(id + "/" + group + "/" + type, "70/2/3");

    // Ids that are not numbers never reach the service, and answer nothing.
    m_service.ClearLog();
    EXPECT_EQ(AnyPreflightRunning({"11", "0) OR (1=1"}), std::optional<bool>(false));
    EXPECT_EQ(CountCameraReadyComponents("W4000-3 OR 1=1", 0, 1, ""), CameraReadyLookup::Failed);
    EXPECT_EQ(CountCameraReadyByNumber("A1000", 0, "50 OR 1=1"), CameraReadyLookup::Failed);
    EXPECT_TRUE(m_service.RequestLog().empty());
    EXPECT_EQ(m_prompt->Shown().size(), 1u);
}

namespace
{
// The preflight mode the service was asked for by the last preflight call; -1 when none.
int LastPreflightMode(TestServiceProcess& service)
{
    int mode = -1;
    for (const auto& request : service.RequestLog())
        if (request.operation == "WS_DoCompPreflight")
            for (const std::string& value : request.values)
                if (value.rfind("preflightStatus=", 0) == 0)
                    mode = std::stoi(value.substr(16));
    return mode;
}

void SetImportPreflight(TestServiceProcess& service, int group, const char* value)
{
    service.RunSql(std::string("INSERT INTO SHAPPSETTINGS (PROGRAMID, VARNAME, VARVALUE) VALUES (161, "
                               "'PrefsIsAutoAfterManualImport', '") + value + "')");
    service.RunSql("INSERT INTO KV_PRODGROUPSHAPPSETTINGS (PRODUCTIONGROUPID, SHAPPSETTINGID) VALUES (" +
                   std::to_string(group) + ", last_insert_rowid())");
}
}

TEST_P(SettingsServiceTest, ImportedComponentsGoToPreflightAsTheirGroupSays)
{
    LoggedInUserId = 2;
    SetImportPreflight(m_service, 1, "0");
    SetImportPreflight(m_service, 2, "1");

    EXPECT_EQ(AskSkipPreflight("70", "1", 162), 0);  // switched off for the group
    EXPECT_EQ(LastPreflightMode(m_service), -1);
    EXPECT_GT(AskSkipPreflight("70", "3", 162), 0);  // no setting: preflight
    EXPECT_EQ(LastPreflightMode(m_service), 1);

    m_service.ClearLog();
    CUser::Instance("5");  // no right 9: no question
    EXPECT_GT(AskSkipPreflight("70", "2", 161), 0);
    EXPECT_EQ(LastPreflightMode(m_service), 1);
    EXPECT_TRUE(m_prompt->Shown().empty());

    CUser::Reset();
    CUser::Instance("1");
    m_prompt->Answer(wxYES);
    m_service.ClearLog();
    EXPECT_GT(AskSkipPreflight("70", "2", 161), 0);
    EXPECT_EQ(LastPreflightMode(m_service), 6);
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].caption, "Skip Preflight");
    EXPECT_TRUE(m_prompt->Shown()[0].style & kPromptStayOnTop);
}

// What the preflight questions rest on not read decides nothing: no command
// offered, no question passed, no preflight sent on a guess.
TEST_P(SettingsServiceTest, PreflightQuestionsNotReadDecideNothing)
{
    LoggedInUserId = 2;
    m_service.RunSql("INSERT INTO KV_COMPPREFLIGHTDETAIL (COMPONENTID, USERID, PREFLIGHTSTATUS, STOPTIMESTAMP) VALUES "
                     "(20, 2, 3, 2456000.5)");
    SetImportPreflight(m_service, 1, "0");
    struct Case
    {
        const char* name;
        const char* statement;  // the select that fails
        std::function<bool()> decidedNothing;
    };
    const Case cases[] = {
        {"running", "PREFLIGHTSTATUS in(1,2)", [] { return !AnyPreflightRunning({"13"}).has_value(); }},
        {"again", "PREFLIGHTSTATUS = 3", [] { return !ConfirmPreflightAgain("11"); }},
        {"on import", "PrefsIsAutoAfterManualImport", [] { return AskSkipPreflight("70", "1", 162) == 0; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_service.ClearLog();
        const size_t before = m_prompt->Shown().size();
        ASSERT_TRUE(m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::Http500, 1, 0, c.statement));
        EXPECT_TRUE(c.decidedNothing());
        EXPECT_EQ(LastPreflightMode(m_service), -1);
        // The failure's one box, and no question after it.
        ASSERT_EQ(m_prompt->Shown().size(), before + 1);
        EXPECT_EQ(m_prompt->Shown().back().caption, "Webservice Error");
        ASSERT_TRUE(m_service.ClearFaults());
    }
}

// The questions and writes of a component booked for an ad: whether the ad
// or preprint is linked to it (by its number, of its own kind only), which
// layout application made the ad's document, and the colour content
// measured from the component's file.
TEST_P(SettingsServiceTest, AComponentsLinksCreatorAndColourAreAskedAndStored)
{
    const struct
    {
        bool preprint;
        const char* component;
        const char* number;
        std::optional<bool> linked;
    } links[] = {
        {false, "7001", "0000000982-01", true},
        {true, "7001", "0000000983-01", true},
        {false, "7004", "0000000982-01", false},  // 7004 is linked to the preprint alone
        {true, "7003", "0000000983-01", false},
        {true, "7004", "0000000982-01", false},   // a print ad's number is no preprint's
        {false, "7001 OR 1=1", "0000000982-01", false},
    };
    for (const auto& c : links)
        EXPECT_EQ(IsAdLinkedToComponent(c.preprint, c.component, c.number), c.linked)
            << c.component << " " << c.number;

    const struct
    {
        const char* adId;
        bool preprint;
        const char* read;
    } creators[] = {
        {"1000", false, "SELECT FILECREATORID FROM AOADINFO WHERE ID = 1000"},
        {"3000", true, "SELECT FILECREATORID FROM KV_PREPRINTINFO WHERE PREPRINTINFOID = 3000"},
    };
    for (const auto& c : creators)
    {
        EXPECT_TRUE(SetFileCreator(c.adId, "Q'uark", c.preprint).IsLanded()) << c.adId;
        EXPECT_EQ(m_service.RunSql(c.read)[0][0], "Q'uark") << c.adId;
    }

    // A file that cannot be read measures as such, and that is stored.
    TempDir share;
    CPathMap::SetTable({{"S:\\", share.Path() + "/"}});
    CompGroupPrefsList.push_back({"Display Ads", "1", "S:\\Comp", "", "eps", "", ""});
    int code = 1;
    EXPECT_TRUE(RefreshComponentColorContent("7001", 1, "eps", code));
    CPathMap::SetTable({});
    EXPECT_EQ(code, -2);
    EXPECT_EQ(m_service.RunSql("SELECT COLORCONTENTTYPE FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = 7001")[0][0],
              "-2");
    EXPECT_TRUE(m_prompt->Shown().empty());
}
