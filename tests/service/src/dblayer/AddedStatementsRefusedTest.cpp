// What a road comes to when the service refuses a statement the client adds
// to it beyond what the service is known to hold (a look at a queue, a mark,
// a guarded insert, a deadline, a parked row): the road goes on as other
// clients take it, and the user hears nothing of the refused statement.
#include "Common/Base/SessionState.h"
#include "Common/Db/UserDirectory.h"
#include "src/actions/ComplexityUpdates.h"
#include "src/customers/CustomerLock.h"
#include "src/dblayer/AbandonedLockInserts.h"
#include "src/dblayer/AdLocks.h"
#include "src/dblayer/ProcedureOperations.h"
#include "src/search/SavedSearch.h"
#include "tests/support/DbServiceFixture.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
using FaultMode = TestServiceProcess::FaultMode;

class AddedStatementsRefusedTest : public DbServiceFixture
{
protected:
    void SetUp() override
    {
        DbServiceFixture::SetUp();
        ResetAbandonedLockInserts();
        LoadUsers();
    }
    void TearDown() override
    {
        ResetAbandonedLockInserts();
        ResetSessionState();
        DbServiceFixture::TearDown();
    }
    std::string One(const std::string& sql)
    {
        const TestServiceProcess::Rows rows = m_service.RunSql(sql);
        return rows.empty() || rows[0].empty() ? std::string("<none>") : rows[0][0];
    }
    /// How many calls of `procedure` the service ran.
    size_t Ran(const std::string& procedure)
    {
        size_t ran = 0;
        for (const TestServiceProcess::LoggedRequest& request : m_service.RequestLog())
            ran += request.text == procedure && request.outcome == "ok" ? 1 : 0;
        return ran;
    }
    /// Whether the fault met a statement (a case whose fault met nothing
    /// tests nothing).
    bool FaultMet()
    {
        for (const TestServiceProcess::LoggedRequest& request : m_service.RequestLog())
            if (request.outcome == "injected soapfault" || request.outcome == "injected iserror")
                return true;
        return false;
    }
    /// A saved search's document of several pieces.
    static wxString Document(const wxString& name)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Kestrovan Type=\"SaveNormalSearch\"><Request><VarName>" +
               name + "</VarName><UserId>1</UserId><CustomerName>Bakery of the long name</CustomerName><Status>(3,4,"
                      "5,6,7,8,9,10,11,12)</Status></Request></Kestrovan>";
    }
    wxString StoredText(const wxString& name)
    {
        wxString text;
        return ReadSavedSearchText(name, text) ? text : wxString("<none>");
    }
    std::string Locks(const std::string& objectId)
    {
        const TestServiceProcess::Rows rows =
            m_service.RunSql("SELECT USERID, REASON FROM KV_LOCKOBJECT WHERE OBJECTTYPE = 2 AND OBJECTID = " + objectId);
        std::string out;
        for (const auto& row : rows)
            out += row[0] + " " + row[1] + ";";
        return out;
    }
};

/// One statement the client adds, refused; what the road comes to.
struct RefusedCase
{
    const char* what;
    const char* operation;  ///< whose calls are refused
    const char* holding;    ///< ... when their SQL (or procedure name) holds this
    int count;              ///< refused this often (0: every time; -1: once, by the procedure's own error)
    std::function<std::string()> run;
    std::string expected;
    bool sent = true;  ///< false: the road no longer sends the statement at all
};
}  // namespace

TEST_P(AddedStatementsRefusedTest, EachAddedStatementRefusedLeavesTheRoadAsOtherClientsTakeIt)
{
    const bool oracle = IsOracleDialect;
    const RefusedCase cases[] = {
        {"camera-ready queue, the queue not readable", "WS_ExecuteSelect", "KV_CAMERAREADYQUEUE", 0,
         [&] {
             const WriteResult answer = QueueCameraReady({1000, "art@example.invalid", "proof"});
             return std::string(answer.IsLanded() ? "queued" : "not queued") + " " +
                    std::to_string(Ran("PI_KV_CAMERAREADYQUEUE"));
         },
         "queued 1", false},
        {"outsourcing queue, the queue not readable", "WS_ExecuteSelect", "KV_OUTSOURCEQUEUE", 0,
         [&] {
             const WriteResult answer = QueueOutsourcing({"1000", "0", "0", "1", "0", "1", "studio", "urgent"});
             return std::string(answer.IsLanded() ? "queued" : "not queued") + " " +
                    std::to_string(Ran("PI_KV_OUTSOURCEQUEUE"));
         },
         "queued 1", false},
        {"new contact person, its mark refused", "WS_ExecuteSelect", "MAX(CONTACTPERSONID)", 0,
         [&] {
             CContactPersonSave save;
             save.person.accountId = "100";
             save.person.firstName = "Nell";
             save.person.lastName = "Refused";
             save.person.email = "nell@example.invalid";
             const bool saved = SaveContactPersonDetails(save).IsLanded();
             return std::string(saved ? "1" : "0") + " " +
                    One("SELECT COUNT(*) FROM CONTACTPERSON WHERE LASTNAME = 'Refused'");
         },
         "1 1"},
        {"saved search, its parked piece refused", "WS_ExecuteProcedureRequest", "PI_KV_SHAPPSETTINGS", -1,
         [&] {
             const SaveSearchResult result = StoreSavedSearch("Parked.kvx", Document("Parked.kvx"), -1, false);
             return std::string(result == SaveSearchResult::Saved ? "saved" : "not saved") + " " +
                    (StoredText("Parked.kvx") == Document("Parked.kvx") ? "whole" : "not whole") + " " +
                    One("SELECT COUNT(*) FROM SHAPPSETTINGS WHERE VARNAME = 'Parked.kvx' AND PROGRAMID <> 161");
         },
         "saved whole 0"},
        {"saved search, its switch refused", "WS_DoDatabaseWrite", "CASE WHEN", 0,
         [&] {
             const SaveSearchResult result = StoreSavedSearch("Switch.kvx", Document("Switch.kvx"), -1, false);
             return std::string(result == SaveSearchResult::Saved ? "saved" : "not saved") + " " +
                    (StoredText("Switch.kvx") == Document("Switch.kvx") ? "whole" : "not whole");
         },
         "saved whole"},
        {"saved search replaced, its parked piece refused", "WS_ExecuteProcedureRequest", "PI_KV_SHAPPSETTINGS", 0,
         [&] {
             m_service.ClearFaults();
             if (StoreSavedSearch("Again.kvx", Document("Again.kvx"), -1, false) != SaveSearchResult::Saved)
                 return std::string("not stored first");
             m_service.InjectFault("WS_ExecuteProcedureRequest", FaultMode::IsError, 1, 0, "PI_KV_SHAPPSETTINGS");
             const wxString changed = Document("Again.kvx") + " ";
             const SaveSearchResult result =
                 ReplaceSavedSearch("Again.kvx", changed, -1, false, SavedSearchRows::OfUser);
             return std::string(result == SaveSearchResult::Saved ? "saved" : "not saved") + " " +
                    (StoredText("Again.kvx") == changed ? "new" : "old");
         },
         "saved new"},
        {"saved search deleted, its setting aside refused", "WS_DoDatabaseWrite", "-1161", 0,
         [&] {
             m_service.ClearFaults();
             if (StoreSavedSearch("Gone.kvx", Document("Gone.kvx"), -1, false) != SaveSearchResult::Saved)
                 return std::string("not stored first");
             m_service.InjectFault("WS_DoDatabaseWrite", FaultMode::SoapFault, 0, 0, "-1161");
             const bool gone = (DeleteSavedSearch("Gone.kvx", SavedSearchRows::OfUser) == DeleteOutcome::Deleted);
             return std::string(gone ? "deleted" : "not deleted") + " " +
                    One("SELECT COUNT(*) FROM SHAPPSETTINGS WHERE VARNAME = 'Gone.kvx'");
         },
         "deleted 0"},
        {"ad lock, its guarded insert refused", "WS_DoDatabaseWrite", "WHERE NOT EXISTS", 0,
         [&] {
             CAdLock mine;
             const AdLockResult result = LockAdForEditing("A1000", "1000", false, mine);
             return std::string(result == AdLockResult::Locked ? "locked" : "not locked") + " " + Locks("1000");
         },
         "locked 1 Ad is Opened;"},
        {"session end, the lock's mark refused", "WS_DoDatabaseWrite", "SET REASON", 0,
         [&] {
             m_service.ClearFaults();
             // The case before leaves its lock, which passes for this one's
             // own row only when both fall in the same second.
             m_service.RunSql("DELETE FROM KV_LOCKOBJECT WHERE OBJECTTYPE = 2 AND OBJECTID = 1000");
             CAdLock mine;
             if (LockAdForEditing("A1000", "1000", false, mine) != AdLockResult::Locked)
                 return "not locked first [" + Locks("1000") + "] " + std::to_string(m_prompt->Shown().size());
             m_service.InjectFault("WS_DoDatabaseWrite", FaultMode::SoapFault, 0, 0, "SET REASON");
             const AdSessionEnd end = UnlockAndEndSession("A1000", "5", false, false, PrintAdLockKey("1000", false), mine);
             return std::string(end == AdSessionEnd::Ended ? "ended" : "not ended") + " [" + Locks("1000") + "] " +
                    One("SELECT COUNT(*) FROM KV_HISTORY WHERE OBJECTID = 1000");
         },
         "ended [] 1"},
        {"forced check-in, the take-over's mark refused", "WS_DoDatabaseWrite", "SET REASON", 0,
         [&] {
             m_service.ClearFaults();
             CAdLock theirs;
             LoggedInUserId = 2;
             if (LockAdForEditing("A1000", "1000", false, theirs) != AdLockResult::Locked)
                 return std::string("not locked first");
             LoggedInUserId = 1;
             m_service.InjectFault("WS_DoDatabaseWrite", FaultMode::SoapFault, 0, 0, "SET REASON");
             const AdSessionEnd end = UnlockAndEndSession("A1000", "5", false, true, PrintAdLockKey("1000", false), theirs);
             return std::string(end == AdSessionEnd::Ended ? "ended" : "not ended") + " [" + Locks("1000") + "]";
         },
         "ended []"},
        {"customer lock, its guarded insert refused", "WS_DoDatabaseWrite", "NOT EXISTS", 0,
         [&] {
             const bool locked = LockCustomer("160", true);
             return std::string(locked ? "locked" : "not locked") + " " +
                    One("SELECT COUNT(*) FROM LOCKOBJECT WHERE OBJECTTYPE = 1 AND OBJECTID = 160 AND USERID = 1");
         },
         "locked 1"},
        {"customer lock, its read-back refused", "WS_ExecuteSelect", "as COL2 from LOCKOBJECT", 0,
         [&] {
             m_service.RunSql("DELETE FROM LOCKOBJECT WHERE OBJECTTYPE = 1 AND OBJECTID = 160");
             const bool locked = LockCustomer("160", true);
             const std::string held =
                 One("SELECT COUNT(*) FROM LOCKOBJECT WHERE OBJECTTYPE = 1 AND OBJECTID = 160 AND USERID = 1");
             const bool released = LockCustomer("160", false);
             return std::string(locked ? "locked" : "not locked") + " " + held + " " +
                    (released ? "released " : "kept ") +
                    One("SELECT COUNT(*) FROM LOCKOBJECT WHERE OBJECTTYPE = 1 AND OBJECTID = 160");
         },
         "locked 1 released 0"},
        {"internet complexity, its deadline refused", "WS_DoDatabaseWrite", oracle ? "SYSDATE <" : "GETDATE() <", 0,
         [&] {
             // The unit is seeded with complexity 2.
             const bool set = UpdateInternetComplexity({{0, "4001", 4110}}, 3);
             return std::string(set ? "set" : "not set") + " " +
                    One("SELECT COMPLEXITYID FROM KV_INTERNETADINFO WHERE CAMPAIGNUNITID = 4110");
         },
         "set 3"},
    };
    for (const RefusedCase& c : cases)
    {
        ASSERT_TRUE(m_service.Start()) << m_service.Error();
        StartSession();
        LoadUsers();
        ASSERT_TRUE(m_service.InjectFault(c.operation, c.count < 0 ? FaultMode::IsError : FaultMode::SoapFault,
                                          c.count < 0 ? 1 : c.count, 0, c.holding))
            << c.what;
        m_prompt->Clear();
        EXPECT_EQ(c.run(), c.expected) << c.what;
        EXPECT_EQ(FaultMet(), c.sent) << c.what << (c.sent ? ": no statement met the fault" : ": it is still sent");
        std::string boxes;
        for (const RecordedPrompt& shown : m_prompt->Shown())
            boxes += shown.message.ToStdString() + "\n";
        EXPECT_TRUE(boxes.empty()) << c.what << ": " << boxes;
        m_service.ClearFaults();
        ResetAbandonedLockInserts();
    }
}

// Two workstations take the same ad through the plain insert, the guarded one
// refused: the lock is one's only while its row is the ad's only row, and a
// row that went in beside another's is taken back; a refused read-back leaves
// the insert's own answer.
TEST_P(AddedStatementsRefusedTest, TwoWorkstationsThroughThePlainLockInsertLeaveOneHolder)
{
    const char* const lockRead = "REASON AS COL3 FROM KV_LockObject";
    struct Case
    {
        const char* what;
        std::function<std::string()> run;
        std::string expected;
    };
    const auto take = [](int32_t user) {
        LoggedInUserId = user;
        CAdLock taken, holder;
        const AdLockResult result = LockAdForEditing("A1000", "1000", false, taken, &holder);
        LoggedInUserId = 1;
        return std::string(result == AdLockResult::Locked          ? "locked"
                           : result == AdLockResult::AlreadyLocked ? "held by " + std::to_string(holder.userId)
                                                                   : "not locked");
    };
    const Case cases[] = {
        {"the other's row went in first",
         [&] {
             const std::string theirs = take(2);
             const std::string mine = take(1);
             return theirs + ", " + mine + " [" + Locks("1000") + "]";
         },
         "locked, held by 2 [2 Ad is Opened;]"},
        {"the other's row goes in between this insert and its read-back",
         [&] {
             m_service.ClearLog();
             // The read-back waits at the service until the other's row is in.
             m_service.InjectFault("WS_ExecuteSelect", FaultMode::Hold, 1, 0, lockRead);
             std::thread other([&] {
                 for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
                      m_service.HeldCalls() != 1 && std::chrono::steady_clock::now() < until;)
                     std::this_thread::sleep_for(std::chrono::milliseconds(20));
                 EXPECT_EQ(m_service.HeldCalls(), 1);
                 m_service.RunSql("INSERT INTO KV_LOCKOBJECT (USERID, OBJECTID, OBJECTTYPE, ISPREPRINT, "
                                  "CAMPAIGNUNITID, LOCKTIME, REASON) SELECT 2, OBJECTID, OBJECTTYPE, "
                                  "ISPREPRINT, CAMPAIGNUNITID, LOCKTIME, REASON FROM KV_LOCKOBJECT WHERE "
                                  "OBJECTID = 1000 AND OBJECTTYPE = 2");
                 m_service.ReleaseHeld();
             });
             const std::string mine = take(1);
             other.join();
             return mine + " [" + Locks("1000") + "]";
         },
         "held by 2 [2 Ad is Opened;]"},
        {"the read-back refused after the plain insert landed",
         [&] {
             m_service.InjectFault("WS_ExecuteSelect", FaultMode::SoapFault, 0, 0, lockRead);
             const std::string mine = take(1);
             return mine + " [" + Locks("1000") + "]";
         },
         "locked [1 Ad is Opened;]"},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(m_service.Start()) << m_service.Error();
        StartSession();
        LoadUsers();
        m_service.RunSql("DELETE FROM KV_LOCKOBJECT WHERE OBJECTID = 1000");
        ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", FaultMode::SoapFault, 0, 0, "WHERE NOT EXISTS"));
        m_prompt->Clear();
        EXPECT_EQ(c.run(), c.expected) << c.what;
        std::string boxes;
        for (const RecordedPrompt& shown : m_prompt->Shown())
            boxes += shown.message.ToStdString() + "\n";
        EXPECT_TRUE(boxes.empty()) << c.what << ": " << boxes;
        m_service.ClearFaults();
        ResetAbandonedLockInserts();
        m_service.RunSql("DELETE FROM KV_LOCKOBJECT WHERE OBJECTID = 1000");
    }
}

// The guarded insert answered, its read-back refused: the insert's own answer is the outcome, as the lock
// is taken where the service holds no more than the insert.
TEST_P(AddedStatementsRefusedTest, LockReadBackRefusedLeavesTheGuardedInsertsAnswer)
{
    ASSERT_TRUE(m_service.Start()) << m_service.Error();
    StartSession();
    LoadUsers();
    m_service.RunSql("DELETE FROM KV_LOCKOBJECT WHERE OBJECTID = 1000");
    ASSERT_TRUE(m_service.InjectFault("WS_ExecuteSelect", FaultMode::SoapFault, 0, 0, "REASON AS COL3 FROM KV_LockObject"));
    m_prompt->Clear();
    CAdLock mine, holder;
    EXPECT_EQ(LockAdForEditing("A1000", "1000", false, mine, &holder), AdLockResult::Locked);
    EXPECT_EQ(Locks("1000"), "1 Ad is Opened;");
    EXPECT_EQ(mine.userId, 1);
    EXPECT_TRUE(m_prompt->Shown().empty());
    m_service.ClearFaults();
    m_service.RunSql("DELETE FROM KV_LOCKOBJECT WHERE OBJECTID = 1000");
}

INSTANTIATE_TEST_SUITE_P(BothDialects, AddedStatementsRefusedTest, ::testing::Values("oracle", "sqlserver"));
