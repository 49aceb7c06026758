// The marks and read-backs a history write adds around its procedure (the
// newest entry's id before it, the count of a component status, the link
// of a print ad's entry): refused by the service, each costs only itself.
// The write goes out once as other clients send it, and the outcome is the
// procedure's own; a lost answer that nothing settles stays not known and
// is not sent again.
#include "Common/Base/SessionState.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "src/dblayer/HistoryEntries.h"
#include "tests/support/DbServiceFixture.h"

#include <functional>
#include <string>

namespace
{
class HistoryMarksRefusedTest : public DbServiceFixture
{
protected:
    void SetUp() override
    {
        DbServiceFixture::SetUp();
        CProductionGroupTbl::Instance()->Insert(1, {"Display Ads", 1});
        CProductionGroupTbl::Instance()->Insert(2, {"Classified", 2});
    }
    void TearDown() override
    {
        CProductionGroupTbl::Reset();
        DbServiceFixture::TearDown();
    }
    std::string Value(const std::string& sql)
    {
        const TestServiceProcess::Rows rows = m_service.RunSql(sql);
        return rows.empty() || rows[0].empty() ? std::string("<none>") : rows[0][0];
    }
    /// How often `procedure` went out, whatever became of it.
    size_t Sent(const std::string& procedure)
    {
        size_t sent = 0;
        for (const TestServiceProcess::LoggedRequest& request : m_service.RequestLog())
            sent += request.text == procedure ? 1 : 0;
        return sent;
    }
};

struct MarkRefused
{
    const char* what;
    const char* holding;  ///< the select refused, every time
    std::function<std::string()> run;
    std::string expected;
};

const char* Outcome(const WriteResult& outcome)
{
    switch (outcome.landed)
    {
    case Landed::Yes: return "written";
    case Landed::No: return "refused";
    case Landed::Unknown: return "not known";
    }
    return "?";
}
}  // namespace

TEST_P(HistoryMarksRefusedTest, ARefusedMarkOrReadBackCostsOnlyItself)
{
    const MarkRefused cases[] = {
        {"a status change, the print history's mark refused", "MAX(ID) AS COL FROM AOADHISTORY",
         [&] {
             int32_t historyId = 0;
             const WriteResult outcome = ChangeAdStatusSettled(historyId, "1000,", 5, "c", 1, 0, 1);
             return std::string(Outcome(outcome)) + " " + std::to_string(Sent("PDU_KV_CHANGESTATUS")) + " " +
                    (historyId > 0 ? "entry" : "no entry");
         },
         "written 1 entry"},
        {"a status change, the preprint history's mark refused", "MAX(ID) AS COL FROM KV_AOPREPRINTHISTORY",
         [&] {
             int32_t historyId = 0;
             const WriteResult outcome = ChangeAdStatusSettled(historyId, "3000,", 5, "c", 1, 1, 1);
             return std::string(Outcome(outcome)) + " " + std::to_string(Sent("PDU_KV_CHANGESTATUS"));
         },
         "written 1"},
        {"a status change whose answer is lost, its mark refused", "MAX(ID) AS COL FROM AOADHISTORY",
         [&] {
             m_service.InjectFault("WS_ExecuteProcedureRequest", TestServiceProcess::FaultMode::Truncate, 1, 0,
                                   "PDU_KV_CHANGESTATUS");
             int32_t historyId = 0;
             const WriteResult outcome = ChangeAdStatusSettled(historyId, "1000,", 5, "c", 1, 0, 1);
             return std::string(Outcome(outcome)) + " " + std::to_string(Sent("PDU_KV_CHANGESTATUS"));
         },
         "not known 1"},
        // A refused link needs no check; one whose answer is lost is checked,
        // and that check refused leaves it not known, never sent twice.
        {"a comment's link lost, its check refused", "FROM KV_AOADHISTORY WHERE AOADHISTORYID",
         [&] {
             m_service.InjectFault("WS_ExecuteProcedureRequest", TestServiceProcess::FaultMode::Truncate, 1, 0,
                                   "Pi_KV_AoAdHistory");
             const bool completed = CompleteAdHistoryEntry(1, 4, 5, "1").IsLanded();
             return std::string(completed ? "completed" : "not completed") + " " +
                    std::to_string(Sent("Pi_KV_AoAdHistory"));
         },
         "not completed 1"},
    };
    for (const MarkRefused& c : cases)
    {
        ASSERT_TRUE(m_service.Start()) << m_service.Error();
        StartSession();
        m_service.ClearLog();
        ASSERT_TRUE(m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::SoapFault, 0, 0,
                                          c.holding))
            << c.what;
        m_prompt->Clear();
        EXPECT_EQ(c.run(), c.expected) << c.what;
        bool met = false;
        for (const TestServiceProcess::LoggedRequest& request : m_service.RequestLog())
            met = met || (request.operation == "WS_ExecuteSelect" && request.outcome == "injected soapfault");
        EXPECT_TRUE(met) << c.what << ": no statement met the fault";
        std::string boxes;
        for (const RecordedPrompt& shown : m_prompt->Shown())
            boxes += shown.message.ToStdString() + "\n";
        // A not-known outcome is the caller's to tell; the refused statement
        // itself is told nowhere.
        EXPECT_TRUE(boxes.empty()) << c.what << ": " << boxes;
        m_service.ClearFaults();
    }
}

INSTANTIATE_TEST_SUITE_P(BothDialects, HistoryMarksRefusedTest, ::testing::Values("oracle", "sqlserver"));
