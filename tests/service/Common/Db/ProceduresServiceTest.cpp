// Every stored procedure of the client and the typed requests against the
// local test service, in both dialects: the result as the client judges it,
// then what the service stored or received.
#include "Common/Db/WriteResult.h"
#include "Common/Db/ComponentProcedures.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/InternetAdminProcedures.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Db/TypedRequests.h"
#include "Common/Db/WriteResult.h"
#include "tests/support/DbServiceFixture.h"
#include "tests/support/SendOnce.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{
using Rows = TestServiceProcess::Rows;

/// A write's outcome as the table reads it: landed, `id` its answer.
bool LandedWith(const WriteResult& r, int32_t& id)
{
    if (r.IsLanded())
        id = r.FirstNumber();
    return r.IsLanded();
}

/// A session's end as the other procedures answer: done, and its id.
bool Ended(int32_t& id, const WriteResult& r)
{
    return LandedWith(r, id);
}

class ProceduresServiceTest : public DbServiceFixture
{
protected:
    void SetUp() override
    {
        DbServiceFixture::SetUp();
        ReplaceWorkStationHost("kv-desk-7.example.invalid");
        // An editing session of ad A1002 that is still open.
        m_service.RunSql("INSERT INTO KV_LOCKOBJECT (USERID, OBJECTID, OBJECTTYPE, ISPREPRINT) VALUES (1, 1002, 1, 0)");
    }
    void TearDown() override
    {
        ReplaceWorkStationHost(wxString());
        DbServiceFixture::TearDown();
    }

    bool Sqlserver() const { return std::string(GetParam()) == "sqlserver"; }
};

/// "{c}" stands for the component the first case saves, "{id}" for the
/// case's own out id.
std::string Fill(std::string text, int32_t component, int32_t id)
{
    for (const auto& [mark, value] : {std::make_pair(std::string("{c}"), component), std::make_pair(std::string("{id}"), id)})
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
            text.replace(at, mark.size(), std::to_string(value));
    return text;
}

CComponentFileInfo Logo()
{
    CComponentFileInfo logo;
    logo.name = "bakery's.eps";
    logo.description = "Tom's <b> & co";
    logo.width = "300";
    logo.depth = "200";
    logo.dateCreated = wxDateTime(4, wxDateTime::Mar, 2026);
    logo.dateLastModified = wxDateTime(5, wxDateTime::Mar, 2026);
    logo.dateLastAccessed = wxDateTime(6, wxDateTime::Mar, 2026);
    logo.graphicTypeId = 1;
    logo.statusId = -5;
    logo.attributeId = 0;
    logo.size = 1.5;
    logo.checksum = 4000000000u;
    logo.productionGroupId = "1";
    logo.neverDeleteFlag = 1;
    logo.colorContentType = 4;
    return logo;
}
}

TEST_P(ProceduresServiceTest, EveryProcedureChangesTheServiceTables)
{
    int32_t component = 0;
    const auto text = [&](const char* pattern) { return wxString(Fill(pattern, component, 0)); };
    const std::vector<wxString> none;

    struct Case
    {
        const char* name;
        std::function<bool(int32_t&)> call;
        bool succeeds;
        std::string check;  ///< SQL on the service's tables after the call
        Rows expected;
    };
    const Case cases[] = {
        {"component row written", [&](int32_t& id) { return SaveComponentRecord(Logo(), id) && (component = id) > 0; },
         true,
         "SELECT EXTERNALNAME, DESCRIPTION, NOTES, GRAPHICTYPE, IFNULL(STATUSID, 'none'), IFNULL(ATTRIBUTEID, 'none'), "
         "COMPSIZE, CHECKSUM, ASSIGNEDPRODUCTIONGROUP, NEVERDELETEFLAG, COLORCONTENTTYPE, XPIXELCOUNT, "
         "YPIXELCOUNT, CREATINGUSERID, strftime('%m-%d-%Y', DATECREATED), strftime('%m-%d-%Y', DATELASTACCESSED) "
         "FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = {id}",
         {{"bakery's.eps", "Tom's &lt;b> &amp; co", " ", "1", "none", "none", "1536", "4000000000", "1", "1", "4", "300",
           "200", "1", "03-04-2026", "03-06-2026"}}},
        {"reloaded component keeps its row", [&](int32_t& id) { return SaveComponentRecord(Logo(), id) && id == component; },
         true, "SELECT COUNT(*) FROM KV_GRAPHICADLOGO WHERE CHECKSUM = 4000000000", {{"1"}}},
        {"component status",
         [&](int32_t& id) {
             return ChangeComponentStatus(id, text("{c},"), 2, "Cleared by art desk", WorkStationName(), 1,
                                          LoggedInUserId, -1, -1, 0, Settle::None())
                 .IsLanded();
         },
         true,
         "SELECT G.STATUSID, H.OBJECTKIND, H.OBJECTID, H.ACTIONID, H.USERID, H.WORKSTATION, H.COMMENTS FROM "
         "KV_GRAPHICADLOGO G, KV_HISTORY H WHERE G.GRAPHICADLOGOID = {c} AND H.ID = {id}",
         {{"2", "3", "{c}", "1", "1", "kv-desk-7.exampl", "Cleared by art desk"}}},
        {"component status of an unknown component",
         [&](int32_t& id) {
             return ChangeComponentStatus(id, "999999,", 2, "", WorkStationName(), 1, 1, -1, -1, 0, Settle::None())
                 .IsLanded();
         },
         false, "SELECT COUNT(*) FROM KV_HISTORY WHERE OBJECTID = 999999", {{"0"}}},
        {"associate with a print ad and a preprint",
         [&](int32_t&) {
             // Camera-ready flags, then preprint flags.
             return ManageAssociationUsage({text("{c}")}, {"1000", "3000"}, {1, 0}, {0, 1}, 0, "", 0, 0, false, false,
                                           0, "", Settle::None())
                 .IsLanded();
         },
         true,
         "SELECT ADINFOID, ISPREPRINT, ISCAMERAREADY FROM KV_GRAPHICASADINFO WHERE GRAPHICADLOGOID = {c} ORDER BY "
         "ADINFOID",
         {{"1000", "0", "1"}, {"3000", "1", "0"}}},
        {"camera-ready flag by preprint number",
         [&](int32_t&) {
             return ManageAssociationUsage({text("{c}")}, {"PP3000"}, {1}, {1}, 3, "", 0, 0, false, false, 0, "",
                                           Settle::None())
                 .IsLanded();
         },
         true, "SELECT ISCAMERAREADY FROM KV_GRAPHICASADINFO WHERE GRAPHICADLOGOID = {c} AND ADINFOID = 3000",
         {{"1"}}},
        {"associate with an ad that does not exist",
         [&](int32_t&) {
             return ManageAssociationUsage({text("{c}")}, {"999999"}, {0}, {0}, 0, "", 0, 0, false, false, 0, "",
                                           Settle::None())
                 .IsLanded();
         },
         false, "SELECT COUNT(*) FROM KV_GRAPHICASADINFO WHERE ADINFOID = 999999", {{"0"}}},
        {"camera-ready link processed",
         [&](int32_t&) {
             return MarkCameraReadyProcessed("1000", "", text("{c}"), false, false, 2, Settle::None()).IsLanded();
         },
         true,
         "SELECT A.ISCAMERAREADY, H.PROCEDURENAME, H.OBJECTKIND FROM KV_GRAPHICASADINFO A, KV_HISTORY H WHERE "
         "A.GRAPHICADLOGOID = {c} AND A.ADINFOID = 1000 AND H.ID = (SELECT MAX(ID) FROM KV_HISTORY)",
         {{"2", "PDU_KV_CRISPROCESSEDANDHISTORY", "0"}}},
        // A procedure that reports an error has not done its work, whatever the result test.
        {"camera-ready mark without a link",
         [&](int32_t&) {
             return MarkCameraReadyProcessed("1001", "", text("{c}"), false, false, 2, Settle::None()).IsLanded();
         },
         false,
         "SELECT COUNT(*) FROM KV_GRAPHICASADINFO WHERE ADINFOID = 1001", {{"0"}}},
        {"print link removed",
         [&](int32_t&) {
             return ManageAssociationUsage({text("{c}")}, {"1000"}, {0}, {0}, 1, "", 0, 0, false, false, 0, "",
                                           Settle::None())
                 .IsLanded();
         },
         true, "SELECT ADINFOID FROM KV_GRAPHICASADINFO WHERE GRAPHICADLOGOID = {c}", {{"3000"}}},
        {"internet link written",
         [&](int32_t&) {
             return ManageInternetAssociation("4000,", "4100,", "1,", text("{c}"), 1, Settle::None()).IsLanded();
         },
         true,
         "SELECT CAMPAIGNID, CAMPAIGNUNIT, ISCAMERAREADY FROM KV_GRAPHICASINTERNETADINFO WHERE GRAPHICADLOGOID = {c}",
         {{"4000", "4100", "1"}}},
        {"internet camera-ready link processed",
         [&](int32_t&) {
             return MarkCameraReadyProcessed("4000", "4100", text("{c}"), true, false, 2, Settle::None()).IsLanded();
         },
         true,
         "SELECT ISCAMERAREADY FROM KV_GRAPHICASINTERNETADINFO WHERE GRAPHICADLOGOID = {c}", {{"2"}}},
        {"internet link removed",
         [&](int32_t&) {
             return ManageAssociationUsage({text("{c}")}, {"4000"}, {}, {0}, 2, "", 0, component, false, false, 0,
                                           "4100,", Settle::None())
                 .IsLanded();
         },
         true, "SELECT COUNT(*) FROM KV_GRAPHICASINTERNETADINFO WHERE GRAPHICADLOGOID = {c}", {{"0"}}},

        {"ad status of two print ads", [](int32_t& id) { return SendOnceForId(ChangeAdStatusCall("1000,1001,", 3, "Proof out", 1, 0, 1), id); },
         true,
         // The id answered is the last ad's history entry, which the History page reads back.
         "SELECT A.ID, A.PRODSTATUSID, H.ADINFOID, H.ACTION, H.REASON, H.WORKSTATIONADDRESS, K.PREVPRODSTATUSID, K.NEWPRODSTATUSID "
         "FROM AOADINFO A, AOADHISTORY H, KV_AOADHISTORY K WHERE A.ID IN (1000, 1001) AND H.ID = {id} AND "
         "K.AOADHISTORYID = H.ID ORDER BY A.ID",
         {{"1000", "3", "1001", "Status Change", "Proof out", "kv-desk-7.exampl", "2", "3"},
          {"1001", "3", "1001", "Status Change", "Proof out", "kv-desk-7.exampl", "2", "3"}}},
        {"comment on a preprint keeps its status",
         [](int32_t& id) { return SendOnceForId(ChangeAdStatusCall("3000,", -1, "Call the printer", 5, 1, 0), id); }, true,
         "SELECT P.PRODSTATUSID, H.PREPRINTINFOID, H.ACTIONID, H.REASON, H.PREVPRODSTATUSID, H.NEWPRODSTATUSID FROM "
         "KV_PREPRINTINFO P, KV_AOPREPRINTHISTORY H WHERE P.PREPRINTINFOID = 3000 AND H.ID = {id}",
         {{"1", "3000", "5", "Call the printer", "1", "1"}}},
        {"ad status of an unknown ad", [](int32_t& id) { return SendOnceForId(ChangeAdStatusCall("999999,", 3, "", 1, 0, 1), id); }, false,
         "SELECT COUNT(*) FROM KV_HISTORY WHERE OBJECTID = 999999", {{"0"}}},
        {"audit row",
         [](int32_t& id) {
             return LandedWith(InsertAuditDetail(LoggedInUserId, 161, 500, "P M Change", 2, "-1", "03-05-2026", 12, Settle::None()), id);
         },
         true,
         "SELECT USERID, PROGRAMID, RECORDID, DESCRIPTION, CHANGEKIND, IFNULL(OLDVALUE, 'none'), NEWVALUE, COLUMNID "
         "FROM KV_AUDITDETAIL WHERE ID = {id}",
         {{"1", "161", "500", "P M Change", "2", "none", "03-05-2026", "12"}}},
        {"priority of a print ad and a preprint",
         [](int32_t&) { return UpdatePrintAdPriority("1000,3000,", "0,1,", "High", 5, Settle::None()).IsLanded(); }, true,
         "SELECT (SELECT PRIORITY FROM KV_DIGITALADINFO WHERE ADINFOID = 1000), PRIORITY FROM KV_PREPRINTINFO WHERE "
         "PREPRINTINFOID = 3000",
         {{"5", "5"}}},
        // The id answered is the entry in the ad's own history, which the
        // History page reads back; the service's log records the call too,
        // and the preflight's lock passes to the user.
        {"preflight aborted", [](int32_t& id) { return LandedWith(AbortPreflight(1502, 0, Settle::None()), id); }, true,
         "SELECT H.ADINFOID, H.ACTION, H.REASON LIKE 'Preflight Aborted by :%', (SELECT COUNT(*) FROM KV_HISTORY "
         "WHERE PROCEDURENAME = 'PDU_KV_ABORTPREFLIGHT' AND OBJECTID = 1502 AND OBJECTKIND = 0), (SELECT USERID || "
         "'/' || REASON FROM KV_LOCKOBJECT WHERE OBJECTID = 1502) FROM AOADHISTORY H WHERE H.ID = {id}",
         {{"1502", "Abort Preflight", "1", "1", "1/Ad is Opened"}}},
        // No preflight left to end (A1001 is John's open document): nothing
        // is ended or recorded, and the answer is not a success.
        {"no preflight to abort", [](int32_t& id) { return LandedWith(AbortPreflight(1001, 0, Settle::None()), id); }, false,
         "SELECT (SELECT COUNT(*) FROM AOADHISTORY WHERE ADINFOID = 1001 AND ACTION = 'Abort Preflight'), USERID, "
         "REASON FROM KV_LOCKOBJECT WHERE OBJECTID = 1001",
         {{"0", "2", "Ad is Opened"}}},
        // The session ended is the lock's: John's, started when he opened A1001
        // (yesterday evening), ended now; the id answered is the session's,
        // which the Sessions list reads back by.
        {"session closed and ad unlocked",
         [](int32_t& id) { return Ended(id, UpdateSessionAndUnlock("A1001", "35", false, false, Settle::None())); }, true,
         "SELECT (SELECT COUNT(*) FROM KV_LOCKOBJECT WHERE OBJECTTYPE = 2 AND OBJECTID = 1001), ADINFOID, USERID, "
         "IDLETIME, ENDDATE - STARTDATE > 0.25, DURATION = CAST(ROUND((ENDDATE - STARTDATE) * 86400) AS INTEGER), "
         "(SELECT COMMENTS FROM KV_HISTORY WHERE PROCEDURENAME = 'PDU_KV_UPDATESESSIONANDUNLOCK' ORDER BY ID DESC "
         "LIMIT 1) FROM KV_SESSIONHISTORY WHERE ID = {id}",
         {{"0", "1001", "2", "35", "1", "1", "Session closed, idle time 35"}}},
        // No lock: no session to end, nothing recorded.
        {"no lock, no session", [](int32_t& id) { return Ended(id, UpdateSessionAndUnlock("A1002", "", false, false, Settle::None())); },
         false, "SELECT COUNT(*) FROM KV_SESSIONHISTORY WHERE ADINFOID = 1002", {{"0"}}},
        {"session of an unknown ad", [](int32_t& id) { return Ended(id, UpdateSessionAndUnlock("A9999", "", false, true, Settle::None())); },
         false, "SELECT COUNT(*) FROM KV_HISTORY WHERE PROCEDURENAME = 'PDU_KV_UPDATESESSIONANDUNLOCK'", {{"1"}}},

        {"internet ad status",
         [](int32_t& id) { return SendOnceForId(ChangeInternetAdStatus("4000,", "4100,", 2, "Live", 1), id); }, true,
         // The id answered is the unit's history entry, which the History page reads back by.
         "SELECT I.STATUSID, H.CAMPAIGNUNITID, H.REASON, H.NEWPRODSTATUSID FROM KV_INTERNETADINFO I, "
         "KV_INTERNETADHISTORY H WHERE I.CAMPAIGNUNITID = 4100 AND H.ID = {id}",
         {{"2", "4100", "Live", "2"}}},
        {"internet ad status of an unknown unit",
         [](int32_t& id) { return SendOnceForId(ChangeInternetAdStatus("4000,", "4999,", 2, "", 1), id); }, false,
         "SELECT STATUSID FROM KV_INTERNETADINFO WHERE CAMPAIGNUNITID = 4100", {{"2"}}},
        {"internet ad restarted",
         [](int32_t& id) {
             return SendOnceForId(RestartInternetAd("4000,", "4100,"), id);
         },
         // The id answered is the restart's entry in the ad's history, which
         // the History page reads and a lost answer is settled by.
         true,
         "SELECT H.CAMPAIGNID, H.CAMPAIGNUNITID, H.USERID, A.NAME, H.NEWPRODSTATUSID IS NULL, (SELECT COUNT(*) FROM "
         "KV_HISTORY WHERE PROCEDURENAME = 'PDU_KV_RESTARTINTAD') FROM KV_INTERNETADHISTORY H JOIN AOPRODACTION A ON "
         "A.ID = H.ACTIONID WHERE H.ID = {id}",
         {{"4000", "4100", "1", "Restart an Ad", "1", "1"}}},
        {"internet ad assigned to nobody",
         [](int32_t& id) { return LandedWith(ChangeInternetAssignedTo("4000,", "4100,", 0, "Back to the pool", Settle::None()), id); }, true,
         "SELECT IFNULL(ASSIGNEDTO, 'none') FROM KV_INTERNETADINFO WHERE CAMPAIGNUNITID = 4100", {{"none"}}},
        {"internet ad assigned to a user",
         [](int32_t& id) { return LandedWith(ChangeInternetAssignedTo("4000,", "4100,", 3, "", Settle::None()), id); }, true,
         "SELECT ASSIGNEDTO FROM KV_INTERNETADINFO WHERE CAMPAIGNUNITID = 4100", {{"3"}}},
        {"internet priority", [](int32_t&) { return UpdateInternetPriority("4000,", "4100,", "Urgent", 7, Settle::None()).IsLanded(); }, true,
         "SELECT PRIORITY FROM KV_INTERNETADINFO WHERE CAMPAIGNUNITID = 4100", {{"7"}}},
    };

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        int32_t id = -99;
        EXPECT_EQ(c.call(id), c.succeeds);
        if (c.succeeds && id != -99)
        {
            EXPECT_GT(id, 0);
        }
        Rows expected = c.expected;
        for (auto& row : expected)
            for (auto& cell : row)
                cell = Fill(cell, component, id);
        EXPECT_EQ(m_service.RunSql(Fill(c.check, component, id)), expected);
    }
    // Refusals are the procedures' own: the client shows nothing for them.
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(ProceduresServiceTest, TextsArriveInTheFormOfTheDialect)
{
    int32_t id = 0;
    ASSERT_TRUE(SaveComponentRecord(Logo(), id));
    const auto log = m_service.RequestLog();
    ASSERT_FALSE(log.empty());
    const auto& sent = log.back().values;
    ASSERT_EQ(sent.size(), 46u);
    EXPECT_EQ(sent[0], Sqlserver() ? "Tom''s &lt;b> &amp; co" : "Tom's &lt;b> &amp; co");
    EXPECT_EQ(sent[14], Sqlserver() ? "bakery''s.eps" : "bakery's.eps");
    EXPECT_EQ(sent[4], "03-04-2026");
    EXPECT_EQ(sent[42], "1536");
    // Both dialects store the same text.
    EXPECT_EQ(m_service.RunSql("SELECT DESCRIPTION FROM KV_GRAPHICADLOGO WHERE GRAPHICADLOGOID = " + std::to_string(id)),
              (Rows{{"Tom's &lt;b> &amp; co"}}));
}

TEST_P(ProceduresServiceTest, TypedRequests)
{
    const char* actions = "SELECT OPERATION, ADID, IFNULL(STATUSID, 'none'), USERID, IFNULL(COMMENTS, 'none') FROM "
                          "KV_SERVICEACTIONS WHERE ID = ";

    // A restart stores its status, nobody assigned, no document type and an
    // entry of the ad's own history, whose id it answers; a search reads them
    // back. An ad the database doesn't hold is refused and changes nothing.
    m_service.RunSql("UPDATE AOADINFO SET PRODSTATUSID = 3, FILECREATORID = 'InDn' WHERE ID = 1000");
    m_service.RunSql("UPDATE KV_PREPRINTINFO SET PRODSTATUSID = 3, FILECREATORID = 'InDn' WHERE PREPRINTINFOID = 3000");
    const struct
    {
        const char* adId;
        int preprint;
        const char *stored, *entry;
    } restarts[] = {
        {"1000", 0, "SELECT PRODSTATUSID, IFNULL(ASSIGNEDTO, 'none'), IFNULL(FILECREATORID, 'none') FROM AOADINFO "
                    "WHERE ID = 1000",
         "SELECT H.ADINFOID, H.ACTION, H.REASON, H.USERID, K.PREVPRODSTATUSID, K.NEWPRODSTATUSID FROM AOADHISTORY H JOIN "
         "KV_AOADHISTORY K ON K.AOADHISTORYID = H.ID WHERE H.ID = {id}"},
        {"3000", 1, "SELECT PRODSTATUSID, IFNULL(ASSIGNEDTO, 'none'), IFNULL(FILECREATORID, 'none') FROM "
                    "KV_PREPRINTINFO WHERE PREPRINTINFOID = 3000",
         "SELECT PREPRINTINFOID, ACTIONID, REASON, USERID, PREVPRODSTATUSID, NEWPRODSTATUSID FROM KV_AOPREPRINTHISTORY "
         "WHERE ID = {id}"},
    };
    for (const auto& r : restarts)
    {
        SCOPED_TRACE(r.adId);
        int32_t history = -5;
        ASSERT_TRUE(SendOnceForId(HandleRestartAdCall(r.adId, 1, "Restart an Ad", 9, r.preprint), history));
        ASSERT_GT(history, 0);
        EXPECT_EQ(m_service.RunSql(r.stored), (Rows{{"1", "none", "none"}}));
        EXPECT_EQ(m_service.RunSql(Fill(r.entry, 0, history)),
                  (Rows{{r.adId, r.preprint ? "9" : "Restart an Ad", "Restart an Ad", "1", "3", "1"}}));
    }
    int32_t history = -5;
    EXPECT_FALSE(SendOnceForId(HandleRestartAdCall("999999", 1, " ", 9, 0), history));
    EXPECT_EQ(history, -5);
    EXPECT_EQ(m_service.RunSql("SELECT COUNT(*) FROM KV_HISTORY WHERE OBJECTID = 999999"), (Rows{{"0"}}));
    // The restart is quiet: its road tells the refusal once.
    EXPECT_EQ(m_prompt->Shown().size(), 0u);
    m_prompt->Clear();

    int32_t status = 0;
    ASSERT_TRUE(RevertStatus(history, status, 1001, WorkStationName(), 1, true, Settle::None()).IsLanded());
    EXPECT_EQ(status, 1);
    EXPECT_EQ(m_service.RunSql(actions + std::to_string(history)), (Rows{{"WS_RevertStatus", "1001", "none", "1", "none"}}));
    const auto log = m_service.RequestLog();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(std::find(log.back().values.begin(), log.back().values.end(), "preprintFlag=1"), log.back().values.end());

    int32_t code = 0;
    // An id that is no whole number is not sent as the number it begins with.
    EXPECT_TRUE(DoComponentPreflight(code, "9abc", 1, 7, "Override Preflight Result").IsNotSent());
    ASSERT_TRUE(DoComponentPreflight(code, "9", 1, 7, "Override Preflight Result").IsLanded());
    EXPECT_EQ(m_service.RunSql(actions + std::to_string(code)),
              (Rows{{"WS_DoCompPreflight", "9", "7", "1", "Override Preflight Result"}}));
    EXPECT_TRUE(m_prompt->Shown().empty());

    // A failed call: one box, the out arguments as the caller left them.
    m_service.InjectFault("*", TestServiceProcess::FaultMode::Http500, 3);
    history = 41;
    status = 42;
    EXPECT_FALSE(SendOnceForId(HandleRestartAdCall("1000", 1, "", 6, 0), history));
    // The revert is quiet: its caller tells.
    EXPECT_FALSE(RevertStatus(history, status, 1001, WorkStationName(), 1, false, Settle::None()).IsLanded());
    EXPECT_EQ(history, 41);
    EXPECT_EQ(status, 42);
    code = 43;
    EXPECT_FALSE(DoComponentPreflight(code, "9", 1, 1, "Manual Preflight").IsLanded());
    EXPECT_EQ(code, 43);
    // The restart, the revert and the preflight request are quiet: their roads tell.
    EXPECT_EQ(m_prompt->Shown().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(BothDialects, ProceduresServiceTest, ::testing::Values("oracle", "sqlserver"));
