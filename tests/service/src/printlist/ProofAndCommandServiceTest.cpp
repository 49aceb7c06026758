// The statements of the proof pages and of the checked ad commands against
// the local test service, in both dialects: the schedule and total
// insertions of an ad and of a preprint, the camera-ready look-up and queue,
// the camera-ready components of an ad.
#include "Common/Db/QueryRunners.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CAoProdMethodTbl.h"
#include "Common/Session/LoginState.h"
#include "src/dblayer/NamedSelects.h"
#include "src/printlist/AdCommandChecks.h"
#include "src/printlist/PreflightFiles.h"
#include "src/printlist/ProofPages.h"
#include "tests/support/DbServiceFixture.h"

namespace
{
// Each test runs against one dialect. The statement builders take the dialect as an argument, so
// the tests pass Oracle() along rather than fixing a value that would suit only one of the two
// runs.
class ProofAndCommandServiceTest : public DbServiceFixture
{
protected:
    bool Oracle() const { return IsOracleDialect; }
    // A failed query is recorded without ending the test. With no row the result is an empty
    // string, which equals no expected count, so the caller's comparison fails as well.
    wxString Total(bool preprint, int id)
    {
        std::vector<wxString> values;
        EXPECT_TRUE(RunListQuery(TotalInsertionsSql(preprint, Oracle(), id), values));
        return values.empty() ? wxString() : values.front();
    }
};

TEST_P(ProofAndCommandServiceTest, ScheduleAndTotalInsertionsOfAnAdAndAPreprint)
{
    // Ad 1000 runs on two single days in two products.
    std::vector<CScheduleRow> runs;
    FetchScheduleInfo(ProofScheduleSql(false, Oracle(), 1000), runs);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0].endDate.IsValid());
    // Ascending order is the rule checked here; equal dates pass, since runs in two products may
    // start on the same day.
    EXPECT_LE(runs[0].startDate, runs[1].startDate);
    EXPECT_EQ(Total(false, 1000), "2");

    // Preprint 3000 runs on one day.
    m_service.RunSql("UPDATE AOPRPRUNDATES SET PREPRINTID = 3000 WHERE PRPRUNSCHEDULEID = 3100");
    // The vector still holds the two runs of ad 1000 at this point. Expecting one row afterwards
    // also shows that a fetch replaces earlier contents instead of appending to them.
    FetchScheduleInfo(ProofScheduleSql(true, Oracle(), 3000), runs);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FALSE(runs[0].product.empty());
    EXPECT_EQ(Total(true, 3000), "1");
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(ProofAndCommandServiceTest, CameraReadyAdIsLookedUpAndQueued)
{
    m_service.RunSql("INSERT INTO AOPRODMETHOD (ID, NAME, ISINACTIVEFLAG) VALUES (41, 'Camera Ready', 0)");
    m_service.RunSql("INSERT INTO AOADINFO (ID, ADNUMBER, PRODMETHODID) VALUES (1900, 'CR-1', 41)");
    // The method has to be known in three places under the same id 41: the database, the table
    // held in memory and the global id.
    CAoProdMethodTbl::Instance()->Insert(41, "Camera Ready");
    CameraReadyProdMethodId = 41;
    KvPrintSelection selection;
    selection.rows = {0};
    // Field 1 gives the ad number and field 26 the production method; other fields get a filler.
    // The selection never mentions id 1900, so the queue entry can only come from looking CR-1 up
    // in the database.
    selection.text = [](int, int field) -> wxString { return field == 1 ? "CR-1" : field == 26 ? "Camera Ready" : "O-0"; };
    selection.noneOutsideGroups = [] { return true; };
    m_prompt->Clear();
    EXPECT_TRUE(EmailAsCameraReady(selection));
    EXPECT_EQ(m_service.RunSql("SELECT ADID FROM KV_CAMERAREADYQUEUE WHERE ADID = 1900").size(), 1u);
    ASSERT_FALSE(m_prompt->Shown().empty());
    EXPECT_EQ(m_prompt->Shown().back().message, "CameraReady Mail is Successfully queued.");
    // The id is a global that outlives the test, so 41 is taken out again.
    CameraReadyProdMethodId = -2;
}

TEST_P(ProofAndCommandServiceTest, CameraReadyComponentsOfAnAdWithTheirGroups)
{
    m_service.RunSql("INSERT INTO KV_GRAPHICADLOGO (GRAPHICADLOGOID, ASSIGNEDPRODUCTIONGROUP) VALUES (7001, 1)");
    m_service.RunSql("INSERT INTO KV_GRAPHICADLOGO (GRAPHICADLOGOID, ASSIGNEDPRODUCTIONGROUP) VALUES (7002, 2)");
    m_service.RunSql("INSERT INTO KV_GRAPHICASADINFO (ADINFOID, GRAPHICADLOGOID, ISCAMERAREADY) VALUES (1000, 7001, 1)");
    m_service.RunSql("INSERT INTO KV_GRAPHICASADINFO (ADINFOID, GRAPHICADLOGOID, ISCAMERAREADY) VALUES (1000, 7002, 0)");
    std::vector<wxString> components, groups;
    ASSERT_TRUE(AppendTwoColumnQuery(ComponentPreflightSql(1000), components, groups));
    // Of the two linked components only 7001 has ISCAMERAREADY = 1. The lists run in parallel, the
    // group at an index belonging to the component at the same index, so 7002 and its group 2 must
    // both be absent.
    EXPECT_EQ(components, std::vector<wxString>{"7001"});
    EXPECT_EQ(groups, std::vector<wxString>{"1"});
}

INSTANTIATE_TEST_SUITE_P(Dialects, ProofAndCommandServiceTest, ::testing::Values("oracle", "sqlserver"));
}  // namespace
