// The print list's ad-file commands and look-ups against the test service,
// in both dialects: lock details, gutter sizes, the archived check, and
// Create Final Output and Restart Ad on a demo ad over a temporary file
// server (drive S: of the path mapping).
#include "Common/Db/LookupLoaders.h"
#include "Common/Db/SettingsLoaders.h"
#include "Common/Db/UserDirectory.h"
#include "Common/Session/StartupLoaders.h"
#include "platform/PathMap.h"
#include "src/printlist/AdFileCommands.h"
#include "src/printlist/AdLockAndGutter.h"
#include "src/printlist/AdNumberLookups.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/StatusSteps.h"
#include "tests/service/Common/Session/SettingsServiceFixture.h"
#include "tests/support/OtherWriteWhileHeld.h"
#include "tests/support/FakeAdLists.h"
#include "tests/support/FakePrintAdListView.h"
#include "tests/support/LocalPaths.h"

#include <wx/ffile.h>
#include <wx/filename.h>

#include <optional>

namespace
{
class AdFileCommandsServiceTest : public SettingsServiceTest
{
protected:
    void SetUp() override
    {
        SettingsServiceTest::SetUp();
        CorvexDbVersion = 240;
        UseGroupsOfUser(1);
        LoadUsers();
        LoadProdStatuses();
        LoadProdActions();
        ASSERT_TRUE(LoadProdGroupSettings());
        CUser::Instance("1");
        CPathMap::SetTable({{"S:\\", m_share.Path() + "/"}});
    }
    void TearDown() override
    {
        CPrintAdController::Reset();
        CPathMap::SetTable({});
        SettingsServiceTest::TearDown();
    }
    std::string One(const std::string& sql) { return m_service.RunSql(sql).at(0).at(0); }
    void Touch(const wxString& windowsPath)
    {
        const wxString local = LocalPathOf(windowsPath);
        wxFileName::Mkdir(wxFileName(local).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxFFile(local, "w").Write("x");
    }
    bool Has(const wxString& windowsPath) { return wxFileExists(LocalPathOf(windowsPath)); }
    /// Demo print ads by number, id and order, in the Display group.
    static CPrintAdSearch Row(const char* number, int32_t id, const char* order, int32_t status)
    {
        CPrintAdSearch row(0);
        row.m_strAdNumber = number;
        row.m_nAdId = id;
        row.m_strOrderNumber = order;
        row.m_nProdGroupId = 1;
        row.m_nStatusId = status;
        row.m_nColorId = 2;
        row.m_strCustomerName = "Harbour Bakery";
        return row;
    }

    /// Ad A1000 alone in the list with the status, its final output made,
    /// the group's output folders there.
    void ReadyFinalOutputOfA1000(int32_t status)
    {
        CPrintAdController::Instance()->TakeRows({Row("A1000", 1000, "O-500", status)});
        Touch("S:\\Ads\\Display\\A1000\\A1000\\A1000_Final.pdf");
        for (const char* folder : {"Specified", "FinalColor"})
            wxFileName::Mkdir(LocalPathOf(wxString("S:\\Output\\Display\\") + folder), wxS_DIR_DEFAULT,
                              wxPATH_MKDIR_FULL);
    }

    TempDir m_share;
    ScopedFakeAdLists m_lists;
};
}  // namespace

TEST_P(AdFileCommandsServiceTest, LockDetailsGutterSizeAndArchive)
{
    CPrintAdController& rows = *CPrintAdController::Instance();
    rows.TakeRows({Row("A1000", 1000, "O-500", 1), Row("A1001", 1001, "O-501", 2)});
    wxString name, phone, time, user, reason;
    EXPECT_FALSE(GetAdLockDetails(0, name, phone, time, user, reason));
    ASSERT_TRUE(GetAdLockDetails(1, name, phone, time, user, reason));
    EXPECT_EQ(user, "2");
    EXPECT_EQ(reason, "Ad is Opened");
    EXPECT_FALSE(time.empty());

    EXPECT_TRUE(SetGutterSize("1000", 1).IsLanded());
    EXPECT_TRUE(SetGutterSize("1000", 2).IsLanded());
    EXPECT_EQ(One("SELECT COUNT(*) || '/' || MAX(GUTTERSIZEID) FROM KV_ADINFOASGUTTERSIZE WHERE AOADINFOID = 1000"),
              "1/2");
    wxString gutter, size;
    GetGutterSize("1000", gutter, size);
    EXPECT_EQ(gutter, "Wide");
    DeleteGutterSize(0);
    EXPECT_EQ(One("SELECT COUNT(*) FROM KV_ADINFOASGUTTERSIZE WHERE AOADINFOID = 1000"), "0");

    EXPECT_EQ(CheckArchived(0), std::optional<bool>(false));
    m_service.RunSql("INSERT INTO AOADHISTORY (ID, ADINFOID, USERID, ACTION) VALUES (9900, 1000, 1, 'Purge Ad')");
    m_service.RunSql("INSERT INTO KV_AOADHISTORY (AOADHISTORYID, ACTIONID) VALUES (9900, 11)");
    EXPECT_EQ(CheckArchived(0), std::optional<bool>(true));
    EXPECT_TRUE(rows.GetRow(0).m_bArchived);
    EXPECT_TRUE(m_prompt->Shown().empty());
}

// A preprint's look-ups read the preprint: its archived mark, its folder,
// whether its pickup can be taken, and whom its mail goes to.
TEST_P(AdFileCommandsServiceTest, APreprintsLookUpsReadThePreprint)
{
    CPrintAdSearch preprint(1);
    preprint.m_strAdNumber = "PP3000";
    preprint.m_nAdId = 3000;
    preprint.m_bPreprint = true;
    preprint.m_strOrderNumber = "O-502";
    preprint.m_nProdGroupId = 1;
    CPrintAdController::Instance()->TakeRows({preprint});
    EXPECT_EQ(CheckArchived(0), std::optional<bool>(false));
    m_service.RunSql("INSERT INTO KV_AOPREPRINTHISTORY (ID, PREPRINTINFOID, USERID, ACTIONID) VALUES (9901, 3000, 1, 10)");
    EXPECT_EQ(CheckArchived(0), std::optional<bool>(true));
    EXPECT_TRUE(CPrintAdController::Instance()->GetRow(0).m_bArchived);

    // Its folder is the print ad's, under its own number.
    wxString archive, adArchive;
    const wxString adFolder = MakeAdFolderForAdNumber("A1000", adArchive, false);
    ASSERT_FALSE(adFolder.empty());
    const wxString folder = MakeAdFolderForAdNumber("PP3000", archive, true);
    wxString expected = adFolder;
    expected.Replace("A1000", "PP3000");
    EXPECT_EQ(folder, expected);
    // No layout file there: no pickup; one there: a pickup of a preprint not yet final.
    EXPECT_EQ(CheckPickupAd("PP3000", 1, archive, true), 2);
    Touch(folder + "PP3000.indd");
    EXPECT_EQ(CheckPickupAd("PP3000", 1, archive, true), 1);

    // The customer's e-proof address of the preprint's order, its sides and pages.
    m_service.RunSql("INSERT INTO AODOCUMENTS (ADORDERID, DELIVERYDATE, DOCTYPE, CUSTOMERADDRESSID) VALUES (502, 0, 3, 72)");
    wxString customer, sides;
    std::vector<wxString> addresses;
    int32_t pages = 0;
    ASSERT_TRUE(GetMailRecipients("PP3000", true, customer, addresses, sides, pages, false));
    EXPECT_EQ(addresses, std::vector<wxString>{"bea@bakery.example.invalid"});
    EXPECT_EQ(customer, "Harbour Bakery");
    EXPECT_EQ(sides, "2");
    EXPECT_EQ(pages, 8);
    EXPECT_TRUE(m_prompt->Shown().empty());
}

// The reminder of the selected ad is switched off and on again, each time
// after the user agreed to what its stored setting makes the question.
TEST_P(AdFileCommandsServiceTest, AnAdsReminderIsSwitchedAsAsked)
{
    FakePrintAdListView view;
    CPrintAdController& rows = *CPrintAdController::Instance();
    rows.SetView(&view);
    rows.TakeRows({Row("A1000", 1000, "O-500", 1)});
    view.selected = {0};
    const struct
    {
        const char* asked;
        const char* stored;
    } steps[] = {
        {"Reminder is enabled for this Ad.\nAre you sure you want to disable it?", "1"},
        {"Reminder is disabled for for this Ad.\nAre you sure you want to enable it?", "0"},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.stored);
        m_prompt->Clear();
        m_prompt->Answer(wxYES);
        rows.ToggleReminder();
        ASSERT_EQ(m_prompt->Shown().size(), 1u);
        EXPECT_EQ(m_prompt->Shown()[0].message, step.asked);
        EXPECT_EQ(One("SELECT REMINDEROVERRULE FROM KV_REMINDERQUEUE WHERE AOADINFOID = 1000"), step.stored);
    }
    rows.SetView(nullptr);
}

// A switch whose answer was lost is settled by the setting read back, never
// by a second send: the setting another workstation stored in between stays,
// and the user is told it is not known whether his was stored.
TEST_P(AdFileCommandsServiceTest, ALostReminderSwitchIsNotSentAgainOverAnothersSetting)
{
    FakePrintAdListView view;
    CPrintAdController& rows = *CPrintAdController::Instance();
    rows.SetView(&view);
    rows.TakeRows({Row("A1000", 1000, "O-500", 1)});
    view.selected = {0};
    m_service.RunSql("UPDATE KV_REMINDERQUEUE SET REMINDEROVERRULE = 0 WHERE AOADINFOID = 1000");
    // The read for the question and the check's pass; the write runs and its
    // answer is lost; the call after it waits until the other switched.
    ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::Truncate, 1, 0,
                                      "KV_REMINDERQUEUE"));
    ASSERT_TRUE(m_service.InjectFault("*", TestServiceProcess::FaultMode::Hold, 1, 0, "REMINDEROVERRULE", 2));
    m_prompt->Clear();
    m_prompt->Answer(wxYES);
    EXPECT_TRUE(OtherWriteWhileHeld(m_service,
                                    "UPDATE KV_REMINDERQUEUE SET REMINDEROVERRULE = 0 WHERE AOADINFOID = 1000",
                                    [&] { rows.ToggleReminder(); }));
    ASSERT_TRUE(m_service.ClearFaults());
    EXPECT_EQ(One("SELECT REMINDEROVERRULE FROM KV_REMINDERQUEUE WHERE AOADINFOID = 1000"), "0");
    ASSERT_EQ(m_prompt->Shown().size(), 2u);
    EXPECT_NE(m_prompt->Shown()[1].message.Find("is not known"), wxNOT_FOUND) << m_prompt->Shown()[1].message;
    rows.SetView(nullptr);
}

TEST_P(AdFileCommandsServiceTest, CreateFinalOutputWritesTheStatusAndHistory)
{
    CPrintAdController& rows = *CPrintAdController::Instance();
    ReadyFinalOutputOfA1000(1);
    ASSERT_TRUE(CreateFinalOutput({0}));
    EXPECT_TRUE(Has("S:\\Output\\Display\\Specified\\A1000.pdf"));
    EXPECT_TRUE(Has("S:\\Output\\Display\\FinalColor\\A1000.pdf"));
    EXPECT_TRUE(Has("S:\\Ads\\Display\\A1000\\A1000\\A1000.pdf"));
    EXPECT_EQ(One("SELECT PRODSTATUSID FROM AOADINFO WHERE ID = 1000"), "4");
    EXPECT_EQ(m_service.RunSql("SELECT OBJECTID, STATUSID, ACTIONID, COMMENTS FROM KV_HISTORY WHERE PROCEDURENAME = "
                               "'PDU_KV_CHANGESTATUS'"),
              (TestServiceProcess::Rows{{"1000", "4", "8", "Output created from Kestrovan"}}));
    EXPECT_EQ(rows.GetStatusId(0), 4);
    EXPECT_TRUE(m_prompt->Shown().empty());
}

// After a stored resize the row's change marker is what the database holds
// for the ad now, and, in a group that asks no status for a resize, the new
// size is recorded in the ad's history with the status it keeps.
TEST_P(AdFileCommandsServiceTest, AResizedAdsRowTakesItsChangeMarkAndTheSizesAreRecorded)
{
    CPrintAdController& rows = *CPrintAdController::Instance();
    for (const char* marked : {"1", "0"})
    {
        SCOPED_TRACE(marked);
        m_service.RunSql(std::string("UPDATE KV_ADCHANGES SET HASHADCHANGES = ") + marked +
                         " WHERE AOADINFOID = 1600 AND ISDIGITALAD = 1");
        m_service.RunSql("DELETE FROM KV_HISTORY");
        rows.TakeRows({Row("0000000982-01", 1600, "O-660", 2)});
        rows.SetAdChangesFlag(0, 7);
        EXPECT_TRUE(rows.UpdateRowAfterResize(0, 2880, 4320, 3600, 4320));
        EXPECT_EQ(rows.GetAdChanges(0), std::stoi(marked));
        EXPECT_EQ(m_service.RunSql("SELECT OBJECTID, STATUSID, COMMENTS FROM KV_HISTORY WHERE PROCEDURENAME = "
                                   "'PDU_KV_CHANGESTATUS'"),
                  (TestServiceProcess::Rows{
                      {"1600", "2", "Old size: 2880 x 4320 twips     New Size: 3600 x 4320 twips"}}));
        EXPECT_TRUE(m_prompt->Shown().empty());
    }
}

TEST_P(AdFileCommandsServiceTest, OnlyALostStatusAnswerIsSettledByReadingTheStatusBack)
{
    // The ad has the output's status already (an earlier output): a refused
    // write must not pass for one that went through. A lost answer is read back.
    const struct
    {
        const char* name;
        TestServiceProcess::FaultMode fault;
        bool delivered;
    } cases[] = {
        {"refused", TestServiceProcess::FaultMode::IsError, false},
        {"answer lost", TestServiceProcess::FaultMode::Truncate, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_service.RunSql("UPDATE AOADINFO SET PRODSTATUSID = 4 WHERE ID = 1000");
        m_prompt->Clear();
        ReadyFinalOutputOfA1000(4);
        ASSERT_TRUE(m_service.InjectFault("WS_ExecuteProcedureRequest", c.fault, 1));
        EXPECT_EQ(CreateFinalOutput({0}), c.delivered);
        ASSERT_TRUE(m_service.ClearFaults());
        EXPECT_EQ(Has("S:\\Ads\\Display\\A1000\\A1000\\A1000_Final.pdf"), !c.delivered);
        bool failureShown = false;
        for (const auto& box : m_prompt->Shown())
            failureShown |= box.message == "Unable to Update Comments in Database";
        EXPECT_EQ(failureShown, !c.delivered);
        if (c.delivered)
            continue;
        // Refused, it can be done again, as the message invites.
        m_prompt->Clear();
        EXPECT_TRUE(CreateFinalOutput({0}));
        EXPECT_TRUE(Has("S:\\Ads\\Display\\A1000\\A1000\\A1000.pdf"));
        EXPECT_TRUE(m_prompt->Shown().empty());
    }
}

TEST_P(AdFileCommandsServiceTest, RestartOfALockedAdTouchesNothing)
{
    CPrintAdController& rows = *CPrintAdController::Instance();
    rows.TakeRows({Row("A1001", 1001, "O-501", 2)});
    Touch("S:\\Ads\\Display\\A1001\\A1001\\A1001.indd");
    EXPECT_EQ(RestartAd(0), RestartOutcome::Refused);
    EXPECT_TRUE(Has("S:\\Ads\\Display\\A1001\\A1001\\A1001.indd"));
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "Ad Is Currently Locked, So Restart Ad Is not possible");
}

// A group that names no restart status: the service restarts the ad without
// a status change and answers -1. That is a restart, not a refusal: nothing
// is put back, the row keeps its status and loses its assignment.
TEST_P(AdFileCommandsServiceTest, ARestartWithoutAStatusIsARestart)
{
    m_service.RunSql("DELETE FROM SHAPPSETTINGS WHERE PROGRAMID = 161 AND VARNAME = 'PrefsRestartAdStatus'");
    ASSERT_TRUE(LoadProdGroupSettings());
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsRestartAdStatus, "");
    m_service.RunSql("UPDATE AOADINFO SET PRODSTATUSID = 3, ASSIGNEDTO = 2 WHERE ID = 1000");
    CPrintAdController::Instance()->TakeRows({Row("A1000", 1000, "O-500", 3)});
    CAdRowChanges changes;
    EXPECT_TRUE(ChangeStatusOnRestart(CPrintAdController::Instance()->AdReferenceOf(0), nullptr, changes));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_TRUE(changes[0].restarted);
    EXPECT_FALSE(changes[0].statusId.has_value());
    EXPECT_EQ(One("SELECT PRODSTATUSID || '/' || IFNULL(ASSIGNEDTO, 'nobody') FROM AOADINFO WHERE ID = 1000"),
              "3/nobody");
    EXPECT_TRUE(m_prompt->Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Dialects, AdFileCommandsServiceTest, ::testing::Values("oracle", "sqlserver"));
