// The commands on internet ads against the local test service, in both SQL
// dialects: priority, complexity, the status rule with and without a restart
// change the rows and write the internet history; the editing-lock holder
// and the booking application's order lock are found; Start Ad says why an
// ad it could not lock stays closed; a status change or priority the service
// refuses with its error report is told; the status rule says what the
// database holds when its record fails, and shows its own History entry.
#include "Common/Db/LookupLoaders.h"
#include "Common/Prefs/CProdGroupPrefs.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "src/actions/StatusChanges.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CPrefsReferenceTables.h"
#include "Common/Prefs/PrefsState.h"
#include "Common/Session/CUser.h"
#include "src/actions/ComplexityUpdates.h"
#include "src/actions/AdLockStatus.h"
#include "src/internetads/CInternetAdController.h"
#include "src/internetads/IInternetAdListView.h"
#include "src/internetads/InternetAdRules.h"
#include "tests/support/DbServiceFixture.h"
#include "platform/PathMap.h"
#include "platform/SystemPaths.h"
#include "tests/support/FakeInternetAdListView.h"
#include "tests/support/FakeShellOpen.h"
#include "tests/support/FakeAdLists.h"
#include "tests/support/TempDir.h"

#include <wx/filename.h>

#include <memory>

namespace
{
// The priority dialog answers 9 with a comment that needs escaping.
struct InetServiceView : FakeInternetAdListView
{
    InetServiceView()
    {
        chosenPriority = 9;
        chosenComment = "rush & soon";
    }
};

class InternetCommandsServiceTest : public DbServiceFixture
{
protected:
    void SetUp() override
    {
        DbServiceFixture::SetUp();
        Rows().CopyRows({Unit("W4001", 4001, 4110, "O-510", 1), Unit("W4002", 4002, 4120, "O-511", 2),
                         Unit("W4000", 4000, 4100, "O-500", 1)});
        Rows().SetView(&m_view);
    }
    void TearDown() override
    {
        Rows().SetView(nullptr);
        CPathMap::SetTable({});
        ProdGroupSettingsList.clear();
        CompGroupPrefsList.clear();
        CInternetAdController::Reset();
        CUser::Reset();
        DbServiceFixture::TearDown();
    }
    static CInternetAdSearch Unit(const char* campaign, int32_t campaignId, int32_t unit, const char* order,
                                  int32_t group)
    {
        CInternetAdSearch row(2);
        row.m_strAdNumber = campaign;
        row.m_nCampaignId = campaignId;
        row.m_nCampaignUnitId = unit;
        row.m_strOrderNumber = order;
        row.m_nProdGroupId = group;
        row.m_nStatusId = 3;
        return row;
    }
    static CInternetAdController& Rows() { return *CInternetAdController::Instance(); }
    std::string One(const std::string& sql) { return m_service.RunSql(sql).at(0).at(0); }
    std::string HistoryCount(int unit)
    {
        return One("SELECT COUNT(*) FROM KV_INTERNETADHISTORY WHERE CAMPAIGNUNITID = " + std::to_string(unit));
    }

    InetServiceView m_view;
};
}  // namespace

TEST_P(InternetCommandsServiceTest, PriorityAndComplexityChangeTheRows)
{
    m_view.selected = {0, 1};
    EXPECT_TRUE(Rows().AssignPriority());
    EXPECT_EQ(One("SELECT PRIORITY FROM KV_INTERNETADINFO WHERE CAMPAIGNUNITID = 4110"), "9");
    EXPECT_EQ(One("SELECT PRIORITY FROM KV_INTERNETADINFO WHERE CAMPAIGNUNITID = 4120"), "9");
    EXPECT_EQ(Rows().Model().GetPriority(1), 9);

    const std::string before = HistoryCount(4110);
    const std::vector<InternetComplexityRow> units = {{0, "4001", 4110}};
    EXPECT_TRUE(UpdateInternetComplexity(units, 2));
    EXPECT_EQ(One("SELECT COMPLEXITYID FROM KV_INTERNETADINFO WHERE CAMPAIGNUNITID = 4110"), "2");
    EXPECT_TRUE(RecordInternetComplexityAction(units, "harder"));
    EXPECT_EQ(std::stoi(HistoryCount(4110)), std::stoi(before) + 1);
    // The service answers the record with its error report: told once, nothing recorded.
    ASSERT_TRUE(m_service.InjectFault("WS_ExecuteProcedureRequest", TestServiceProcess::FaultMode::IsError, 1));
    m_prompt->Clear();
    EXPECT_FALSE(RecordInternetComplexityAction(units, "harder"));
    m_service.ClearFaults();
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "The complexity was changed, but the change could not be recorded.");
    EXPECT_EQ(std::stoi(HistoryCount(4110)), std::stoi(before) + 1);
    EXPECT_TRUE(UpdateInternetComplexity(units, -1));
    EXPECT_EQ(One("SELECT COMPLEXITYID FROM KV_INTERNETADINFO WHERE CAMPAIGNUNITID = 4110"), "-1");
}

TEST_P(InternetCommandsServiceTest, StatusRuleRecordsWithoutChangingAStatusItDoesNotSet)
{
    const std::string before = HistoryCount(4110);
    // The demo groups leave the rule off: the action is recorded, the status stays.
    EXPECT_TRUE(Rows().ApplyOpenRestartStatus(0, false));
    EXPECT_EQ(std::stoi(HistoryCount(4110)), std::stoi(before) + 1);
    EXPECT_EQ(One("SELECT STATUSID FROM KV_INTERNETADINFO WHERE CAMPAIGNUNITID = 4110"), "3");
    EXPECT_EQ(Rows().GetStatusId(0), 3);
    EXPECT_TRUE(Rows().ApplyOpenRestartStatus(0, true));
    EXPECT_GE(std::stoi(HistoryCount(4110)), std::stoi(before) + 2);
}

TEST_P(InternetCommandsServiceTest, TheStatusRuleTellsWhatTheDatabaseHolds)
{
    // The rule's status write or the restart's record meets a fault; the
    // user reads what the database holds, and the History page shows only
    // this workstation's own entry.
    LoadProdStatuses();
    // The group's status is kept by id and read by name.
    CReadPrefs::SetReferenceData(std::make_shared<CPrefsReferenceTables>());
    ScopedFakeAdLists lists;
    lists->historyShown = true;
    const struct
    {
        const char* name;
        bool restart;
        bool statusRule;  ///< the group sets "New" (1) by itself
        const char* procedure;
        TestServiceProcess::FaultMode fault;
        bool written;
        const char* status;  ///< the unit's afterwards
        const char* told;    ///< "": nothing
        bool dialog = false;  ///< the group asks: the rule's dialog writes it
    } cases[] = {
        // Read back from the history: the entry shown is the one found, not
        // the newest, which may be another workstation's.
        {"the opening's answer lost", false, false, "PDU_KV_CHANGEINTERNETSTATUS",
         TestServiceProcess::FaultMode::Truncate, true, "3", ""},
        {"the restart's record refused", true, true, "PDU_KV_RESTARTINTAD", TestServiceProcess::FaultMode::IsError,
         false, "1", "The status was changed, but the restart could not be recorded. The ad's files were kept."},
        {"the restart's record refused, no status", true, false, "PDU_KV_RESTARTINTAD",
         TestServiceProcess::FaultMode::IsError, false, "3", "The restart could not be recorded. The ad's files were kept."},
        // The group's dialog writes the status: the same outcome, the same word.
        {"the dialog's restart record refused", true, true, "PDU_KV_RESTARTINTAD",
         TestServiceProcess::FaultMode::IsError, false, "1",
         "The status was changed, but the restart could not be recorded. The ad's files were kept.", true},
        {"the dialog's restart record unanswered", true, true, "PDU_KV_RESTARTINTAD",
         TestServiceProcess::FaultMode::Http500, false, "1",
         "The service did not answer: whether the restart was recorded is not known. Look in the ad's history "
         "(the ad's files were kept) before doing it again.",
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_service.RunSql("UPDATE KV_INTERNETADINFO SET STATUSID = 3 WHERE CAMPAIGNUNITID = 4110");
        Rows().SetStatusId(0, 3);
        CProdGroupPrefs group;
        group.Set(CProdGroupPrefs::PrefsIsAutoChangeStatusCheck, c.dialog ? "0" : "1");
        group.Set(CProdGroupPrefs::PrefsIsRestartAdCheck, c.statusRule ? "1" : "0");
        group.Set(CProdGroupPrefs::PrefsRestartAdStatus, "1");
        ProdGroupSettingsList = {group};
        CReadPrefs::Instance()->LoadGroupSettings(0);
        m_prompt->Clear();
        lists->appendedHistory.clear();
        // As the view's dialog does: OK on the group's status, the row changes applied.
        m_view.changeStatus = [](const wxString& statusName, const wxString& action) {
            CChangeStatusModel model(action, CAoAdProdStatusTbl::Instance()->GetAllStatusNames());
            model.SetInternetAds({Rows().AdReferenceOf(0)});
            model.Prepare(wxString(), action, true);
            model.ChooseStatus(statusName);
            const bool ok = model.Ok();
            for (const CAdRowChange& change : model.RowChanges())
                if (change.statusId)
                    Rows().SetStatusId(0, *change.statusId);
            return !ok ? StatusDialogEnd::Cancelled
                       : model.IsInternetWritten() ? StatusDialogEnd::Written : StatusDialogEnd::NotWritten;
        };
        ASSERT_TRUE(m_service.InjectFault("WS_ExecuteProcedureRequest", c.fault, 1, 0, c.procedure));
        EXPECT_EQ(Rows().ApplyOpenRestartStatus(0, c.restart), c.written);
        m_view.changeStatus = nullptr;
        m_service.ClearFaults();
        EXPECT_EQ(m_view.statusDialogs.size(), c.dialog ? 1u : 0u);
        m_view.statusDialogs.clear();
        EXPECT_EQ(One("SELECT STATUSID FROM KV_INTERNETADINFO WHERE CAMPAIGNUNITID = 4110"), c.status);
        EXPECT_EQ(Rows().GetStatusId(0), std::stoi(c.status));
        std::vector<wxString> told;
        for (const RecordedPrompt& shown : m_prompt->Shown())
            told.push_back(shown.message);
        EXPECT_EQ(told, *c.told ? std::vector<wxString>{c.told} : std::vector<wxString>{});
        const std::string own = One("SELECT MAX(ID) FROM KV_INTERNETADHISTORY WHERE CAMPAIGNUNITID = 4110");
        EXPECT_EQ(lists->appendedHistory,
                  c.written ? std::vector<wxString>{own + "/4110/4001"} : std::vector<wxString>{});
    }
    CReadPrefs::SetReferenceData(nullptr);
}

TEST_P(InternetCommandsServiceTest, LockHolderAndBookingLock)
{
    wxString name, phone, time, user, reason;
    EXPECT_TRUE(Rows().GetInternetAdLockHolder(1, name, phone, time, user, reason));
    EXPECT_EQ(name, "John Q Doe");
    EXPECT_EQ(user, "2");
    EXPECT_EQ(reason, "Ad is Opened");
    EXPECT_FALSE(time.empty());
    name.clear();
    EXPECT_FALSE(Rows().GetInternetAdLockHolder(2, name, phone, time, user, reason));
    EXPECT_EQ(name, "");

    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppIsSuppressAdLock, "0");
    EXPECT_TRUE(Rows().BookingCheck({0}));
    EXPECT_FALSE(Rows().BookingCheck({0, 1}));
    ASSERT_FALSE(m_prompt->Shown().empty());
    EXPECT_EQ(m_prompt->Shown().back().message, "Ad is Locked. You can't do selected operation.");
}

TEST_P(InternetCommandsServiceTest, StartAdSaysWhyAnAdItCouldNotLockStaysClosed)
{
    // Photoshop chosen in the preferences, the ad and component folders on a
    // temporary file server.
    TempDir share;
    CPathMap::SetTable({{"S:\\", share.Path() + "/"}});
    CProdGroupPrefs group;
    group.Set(CProdGroupPrefs::RootPath, "S:\\Ads");
    ProdGroupSettingsList = {group};
    CCompGroupPrefs components;
    components.m_groupName = CInternetAdController::GetProdGroupName(1);
    components.m_compFileServPath = "S:\\Comp";
    CompGroupPrefsList = {components};
    CReadPrefs::Instance()->LoadGroupSettings(0);
    CReadPrefs::Instance()->SetPhotoshopVersion(1);
    ScopedFakeShellOpen opened;

    const std::string lockUnit4110 =
        "INSERT INTO KV_LOCKOBJECT (OBJECTTYPE, OBJECTID, USERID, ISPREPRINT, CAMPAIGNUNITID, REASON) "
        "VALUES (2, 4001, ^1, 2, 4110, 'Ad is Opened')";
    struct Case
    {
        const char* what;
        const char* holder;  ///< the user id of the lock already there
        bool lockDialog;     ///< the lock dialog names the holder; no box
    };
    const Case cases[] = {
        {"held by a user the users table lacks", "77", false},
        // A missing first name is left out of the holder's name in both dialects.
        {"held by a user without a first name", "2", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_service.RunSql("DELETE FROM KV_LOCKOBJECT WHERE CAMPAIGNUNITID = 4110");
        m_service.RunSql("UPDATE USRUSERS SET USERFNAME = NULL WHERE USERID = 2");
        std::string insert = lockUnit4110;
        m_service.RunSql(insert.replace(insert.find("^1"), 2, c.holder));
        m_prompt->Clear();
        m_view.lockNotices.clear();

        EXPECT_FALSE(Rows().BuildInternetAd(0, 0));
        EXPECT_TRUE(opened->Opened().empty());
        EXPECT_EQ(One("SELECT COUNT(*) FROM KV_LOCKOBJECT WHERE CAMPAIGNUNITID = 4110 AND USERID = 1"), "0");
        const std::vector<RecordedPrompt> shown = m_prompt->Shown();
        if (c.lockDialog)
        {
            EXPECT_EQ(m_view.lockNotices.size(), 1u);
            EXPECT_TRUE(shown.empty());
            continue;
        }
        EXPECT_TRUE(m_view.lockNotices.empty());
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].message, "Operation could not be completed due to database error");
        EXPECT_EQ(shown[0].caption, "Application Error");
    }
}

TEST_P(InternetCommandsServiceTest, AStartThatTookTheLockOverAndDidNotOpenLeavesNoLock)
{
    // John has unit 4110 open; the user takes it over in the lock dialogs,
    // and then Photoshop can't be found, the addresses handed to it could
    // not be read, the desktop gives up on its script before its call
    // returned, or Flash's settings document could not be written: the ad is
    // not opened, and the lock taken over goes.
    TempDir share;
    CPathMap::SetTable({{"S:\\", share.Path() + "/"}});
    CProdGroupPrefs group;
    group.Set(CProdGroupPrefs::RootPath, "S:\\Ads");
    ProdGroupSettingsList = {group};
    CReadPrefs::Instance()->LoadGroupSettings(0);
    ScopedFakeShellOpen opened;
    TempDir temp;
    // The program's scripts, for the desktop to be handed Photoshop's.
    ASSERT_TRUE(wxFileName::Mkdir(temp.File("scripts/JSFL"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(WriteFileBytes(temp.File("scripts/JSFL/runjavascript.vbs"), "' opens the ad"));
    SetProgramScriptFolder(temp.File("scripts"));
    const struct
    {
        const char* what;
        int photoshop;
        const char* unread;  ///< a select that fails once; null none
        const char* box;     ///< the box, or how it begins (`begins`)
        int launch = 0;      ///< 0 Photoshop, 1 Flash
        bool givesUp = false;
        bool begins = false;
        size_t handedOver = 0;  ///< scripts handed to the desktop
    } cases[] = {
        {"Photoshop not found", 0, nullptr, "Photoshop is not installed on your machine"},
        {"deliveries not read", 1, "AOADORDER.ADORDERNUMBER =",
         "Problem with Webservice, Please contact your network administrator"},
        {"the desktop gave up on the script before its call returned", 1, nullptr,
         "Photoshop could not be started: the desktop gave up.", 0, true, false, 1},
        {"Flash's settings document not written", 1, nullptr, "Flash could not be started: ", 1, false, true, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CReadPrefs::Instance()->SetPhotoshopVersion(c.photoshop);
        opened->SetGivesUpWhileOpening(c.givesUp);
        // A temporary folder that is not there: the document cannot be put in place.
        CSystemPaths::ReplaceTempFolder(temp.Path() + "/gone");
        const size_t openedBefore = opened->Opened().size();
        m_service.RunSql("DELETE FROM KV_LOCKOBJECT WHERE CAMPAIGNUNITID = 4110");
        m_service.RunSql("INSERT INTO KV_LOCKOBJECT (OBJECTTYPE, OBJECTID, USERID, ISPREPRINT, CAMPAIGNUNITID, "
                         "REASON, LOCKTIME) VALUES (2, 4001, 2, 2, 4110, 'Ad is Opened', '2026-01-02 03:04:05')");
        if (c.unread)
        {
            ASSERT_TRUE(m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::Http500, 1, 0,
                                              c.unread));
        }
        m_prompt->Clear();
        bool tookOver = false;
        m_view.lockDialog = [&tookOver](const AdReference& ad, const CAdLock& shown, CAdLock& taken) {
            tookOver = ForceCheckin(ad, shown, taken);
            return tookOver ? 1 : -1;
        };
        EXPECT_FALSE(Rows().BuildInternetAd(0, c.launch));
        EXPECT_TRUE(tookOver);
        EXPECT_EQ(opened->Opened().size() - openedBefore, c.handedOver);
        EXPECT_EQ(One("SELECT COUNT(*) FROM KV_LOCKOBJECT WHERE CAMPAIGNUNITID = 4110"), "0");
        ASSERT_EQ(m_prompt->Shown().size(), 1u);
        const wxString box = m_prompt->Shown()[0].message;
        EXPECT_TRUE(c.begins ? box.StartsWith(c.box) : box == c.box) << box;
        m_service.ClearFaults();
    }
    opened->SetGivesUpWhileOpening(false);
    CSystemPaths::ReplaceTempFolder(wxString());
    SetProgramScriptFolder(wxString());
}

TEST_P(InternetCommandsServiceTest, AStatusChangeOrPriorityTheServiceRefusesIsTold)
{
    // Both units selected; the service answers with its error report (the
    // priority's: the booking side removed one while the dialog was open).
    struct Case
    {
        const char* what;
        bool priority;
        const char* message;
    };
    const Case cases[] = {
        {"Change Status", false, "Unable to Update Status in Database"},
        {"Assign Priority", true, "Unable to Update Comments in Database"},
    };
    LoadProdStatuses();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_service.RunSql("INSERT INTO KV_INTERNETADINFO (ID, CAMPAIGNID, CAMPAIGNUNITID, "
                         "ASSIGNEDPRODUCTIONGROUPID, STATUSID, ASSIGNEDTO, PRIORITY, COMPLEXITYID) SELECT 4300, 4002, "
                         "4120, 2, 3, NULL, 0, 1 WHERE NOT EXISTS (SELECT 1 FROM KV_INTERNETADINFO WHERE "
                         "CAMPAIGNUNITID = 4120)");
        const std::string statusBefore = One("SELECT STATUSID FROM KV_INTERNETADINFO WHERE CAMPAIGNUNITID = 4110");
        const std::string priorityBefore = One("SELECT PRIORITY FROM KV_INTERNETADINFO WHERE CAMPAIGNUNITID = 4110");
        const std::string entries = HistoryCount(4110);
        m_prompt->Clear();
        m_view.selected = {0, 1};
        bool written = true;
        if (c.priority)
        {
            m_view.whileOpen = [this] { m_service.RunSql("DELETE FROM KV_INTERNETADINFO WHERE CAMPAIGNUNITID = 4120"); };
            Rows().AssignPriority();
            m_view.whileOpen = nullptr;
            written = Rows().Model().GetPriority(0) == 9;
        }
        else
        {
            // The rows show the units' statuses as stored.
            Rows().SetStatusId(0, std::stoi(statusBefore));
            Rows().SetStatusId(1, std::stoi(One("SELECT STATUSID FROM KV_INTERNETADINFO WHERE CAMPAIGNUNITID = 4120")));
            CChangeStatusModel model(kActionChangeStatus, CAoAdProdStatusTbl::Instance()->GetAllStatusNames());
            model.SetInternetAds({Rows().AdReferenceOf(0), Rows().AdReferenceOf(1)});
            model.Prepare(wxString(), kActionChangeStatus, true);
            model.ChooseStatus("Final");
            // The status is made from the rows: a unit gone meanwhile is told
            // before anything is sent (a test of its own), so here the
            // service refuses the change itself.
            ASSERT_TRUE(m_service.InjectFault("WS_ExecuteProcedureRequest", TestServiceProcess::FaultMode::IsError, 1));
            EXPECT_TRUE(model.Ok());
            written = model.IsInternetWritten();
            EXPECT_TRUE(model.RowChanges().empty());
        }
        EXPECT_FALSE(written);
        const std::vector<RecordedPrompt> shown = m_prompt->Shown();
        EXPECT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown.empty() ? wxString() : shown[0].message, c.message);
        EXPECT_EQ(One("SELECT STATUSID FROM KV_INTERNETADINFO WHERE CAMPAIGNUNITID = 4110"), statusBefore);
        EXPECT_EQ(One("SELECT PRIORITY FROM KV_INTERNETADINFO WHERE CAMPAIGNUNITID = 4110"), priorityBefore);
        EXPECT_EQ(HistoryCount(4110), entries);
    }
}

INSTANTIATE_TEST_SUITE_P(BothDialects, InternetCommandsServiceTest, ::testing::Values("oracle", "sqlserver"));
