// The print-ad controller: index checks, look-ups, joint rows, the hand-over
// of search rows, the refresh of one row and the production-method change.
#include "tests/unit/src/printlist/PrintListFixture.h"
#include "Common/RefData/CAoPageTypeTbl.h"
#include "Common/RefData/CKVProductionComplexityTbl.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Db/WriteResult.h"
#include "src/dblayer/HistoryEntries.h"
#include "src/dblayer/SearchRowConversions.h"
#include "Common/RefData/CAoProdMethodTbl.h"
#include "Common/Session/LoginState.h"
#include "src/printlist/IPrintAdListView.h"
#include "src/search/SearchState.h"
#include "tests/support/FakeAdLists.h"
#include "tests/support/FakeWsBackend.h"
#include "tests/support/FakePrintAdListView.h"
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
/// Counts the list items the controller takes away; the other answers are
/// the fake list's.
class CountingView : public FakePrintAdListView
{
public:
    bool IsReminderCandidate(int32_t) override { return true; }
    int32_t GetSelectedCount() override { return 2; }
    int32_t GetFirstSelected() override { return 1; }
    int32_t GetItemCount() override { return 6; }
    void DeleteLastItem() override { ++deleted; }
    int deleted = 0;
};

class ControllerTest : public PrintListTest
{
protected:
    void SetUp() override
    {
        PrintListTest::SetUp();
        Rows().SetView(&m_view);
    }
    void TearDown() override
    {
        Rows().SetView(nullptr);
        PrintListTest::TearDown();
    }
    static std::vector<CPrintAdSearch> Numbered(int n)
    {
        std::vector<CPrintAdSearch> rows;
        for (int k = 0; k < n; ++k)
            rows.push_back(Ad(wxString::Format("%d", k)));
        return rows;
    }
    /// A fake service that answers every print select with `found`.
    static std::shared_ptr<TypedSearchBackend> Answering(const std::vector<const char*>& found)
    {
        auto typed = std::make_shared<TypedSearchBackend>();
        IWsBackend::Replace(typed);
        for (const char* number : found)
        {
            Kestrovan__Digital_USCORETableRow row;
            row.ADNUMBER = RecordText(number);
            row.RANK = static_cast<int>(typed->digital.size()) + 1;
            row.ADID = 100 + row.RANK;
            typed->digital.push_back(row);
        }
        return typed;
    }
    CountingView m_view;
};
}  // namespace

TEST_F(ControllerTest, IndexChecksAndLookUps)
{
    std::vector<CPrintAdSearch> rows = Numbered(3);
    rows[1].m_strAdNumber = "Ab-01";
    rows[1].m_nPriority = 4;
    rows[2].m_strAdNumber = "Ab-01";
    rows[2].m_bPreprint = true;
    Load(rows);
    for (int32_t outside : {-1, 3})
    {
        EXPECT_EQ(Rows().GetAdNumber(outside), "");
        EXPECT_EQ(Rows().GetStatusId(outside), -1);
        EXPECT_EQ(Rows().GetPriority(outside), 0);
        EXPECT_EQ(Rows().GetProdGroupId(outside), -1);
        EXPECT_EQ(Rows().GetPageCount(outside), -1);
        EXPECT_FALSE(Rows().IsPreprint(outside));
        Rows().SetPriority(outside, 9);  // changes nothing
    }
    EXPECT_EQ(Rows().GetPriority(1), 4);
    EXPECT_EQ(Rows().FindRowByAdNumber("Ab-01"), 1);
    EXPECT_EQ(Rows().FindRowByAdNumber("ab-01"), -1);
    EXPECT_EQ(Rows().FindRowByAdNumber("0Ab-01"), -1);
    EXPECT_EQ(Rows().FindRowByAdNumberAndKind("Ab-01", true), 2);
    EXPECT_EQ(Rows().FindRowByAdNumberAndKind("0", true), -1);

    CKVProductionComplexityTbl::Instance()->Insert(3, "Simple");
    Rows().SetComplexityByName(0, "SIMPLE");
    EXPECT_EQ(Rows().GetRow(0).m_nComplexityId, 3);
    Rows().SetComplexityByName(0, "Simpl");
    EXPECT_EQ(Rows().GetRow(0).m_nComplexityId, -1);

    // Questions of the main frame reach the list window.
    EXPECT_EQ(Rows().GetFirstSelected(), 1);
    EXPECT_TRUE(Rows().IsReminderCandidate(0));
    Rows().SetView(nullptr);
    EXPECT_EQ(Rows().GetFirstSelected(), -1);
    EXPECT_TRUE(Rows().CanImportJobJacket(0));
}

TEST_F(ControllerTest, RowSettersAndJointFlagStayInsideTheRows)
{
    std::vector<CPrintAdSearch> rows = Numbered(3);
    rows[1].m_bHasJointAds = true;
    Load(rows);
    for (int32_t i : {-1, 3, 100})
    {
        Rows().SetArchived(i, true);
        Rows().SetJointRowsShown(i, 5);
        EXPECT_FALSE(Rows().HasJointAds(i));
    }
    for (int32_t i = 0; i < 3; ++i)
    {
        const CPrintAdSearch& row = Rows().GetRow(i);
        EXPECT_TRUE(!row.m_bArchived && row.m_nJointRowsShown == 0);
    }

    Rows().SetArchived(2, true);
    Rows().SetJointRowsShown(1, 2);
    EXPECT_TRUE(Rows().GetRow(2).m_bArchived);
    EXPECT_EQ(Rows().GetRow(1).m_nJointRowsShown, 2);
    EXPECT_TRUE(Rows().HasJointAds(1));
    EXPECT_FALSE(Rows().HasJointAds(0));
}

TEST_F(ControllerTest, SettingOneSideOfAnUnreadProductionSizeLeavesTheOtherUnread)
{
    // A row whose width, depth or both the search could not read: a side
    // set anew is known, the other is still no size of 0 to work from.
    const struct
    {
        const char *width, *depth;
    } cases[] = {{"7.25in", "1440"}, {"2880", "12 34"}, {"x", "y"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.width) + " x " + c.depth);
        Kestrovan__Digital_USCORETableRow typed;
        typed.ADNUMBER = RecordText("A1");
        typed.PRODADWIDTH = RecordText(c.width);
        typed.PRODUCEDADDEPTH = RecordText(c.depth);
        const bool widthRead = std::string(c.width) == "2880", depthRead = std::string(c.depth) == "1440";
        for (const bool widthFirst : {true, false})
        {
            Load({MakePrintAdRow(typed, PrintRowSource::Catalog)});
            ASSERT_TRUE(Rows().GetRow(0).ProducedSizeUnread());
            if (widthFirst)
                Rows().SetProdWidth(0, 4320);
            else
                Rows().SetProdDepth(0, 4320);
            EXPECT_EQ(Rows().GetRow(0).ProducedSizeUnread(), widthFirst ? !depthRead : !widthRead) << widthFirst;
            if (widthFirst)
                Rows().SetProdDepth(0, 4320);
            else
                Rows().SetProdWidth(0, 4320);
            EXPECT_FALSE(Rows().GetRow(0).ProducedSizeUnread()) << widthFirst;
        }
    }
}

TEST_F(ControllerTest, JointRows)
{
    std::vector<CPrintAdSearch> rows = Numbered(6);
    rows[0].m_bJointChild = true;
    rows[3].m_bJointChild = true;
    rows[2].m_nJointRowsShown = 1;
    Load(rows);
    EXPECT_FALSE(Rows().NoJointRowsExpanded());
    Rows().RemoveJointChildRows();
    EXPECT_EQ(Order(), "1 2 4 5");
    EXPECT_EQ(m_view.deleted, 2);
    EXPECT_TRUE(Rows().NoJointRowsExpanded());

    Load(Numbered(8));
    Rows().EraseRowsAfter(2, 3);
    EXPECT_EQ(Order(), "0 1 2 6 7");
    Rows().InsertJointRow(0, Ad("child"));
    EXPECT_EQ(Order(), "0 child 1 2 6 7");
    EXPECT_TRUE(Rows().IsJointChild(1));
    std::vector<CPrintAdSearch> copied;
    Rows().CopyRowsAfter(0, 2, copied);
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(copied[1].m_strAdNumber, "1");

    // Every change of the rows is told: the all-ads list and the count follow.
    int changes = 0;
    CPrintAdController::SetRowsChanged([&changes] { ++changes; });
    Rows().TakeRows(Numbered(2));
    EXPECT_EQ(Order(), "0 1");
    std::vector<CPrintAdSearch> handed = Numbered(3);
    Rows().TakeRows(std::move(handed));
    EXPECT_EQ(Order(), "0 1 2");
    Rows().RemoveJointChildRows();
    EXPECT_EQ(changes, 3);
    CPrintAdController::SetRowsChanged(nullptr);
}

TEST_F(ControllerTest, AJointParentOpensFromTheDatabaseEachTime)
{
    auto typed = Answering({"C'1-01", "C2-01"});
    std::vector<CPrintAdSearch> rows = Numbered(3);
    rows[1].m_strAdNumber = "P'1-01";
    rows[1].m_bHasJointAds = true;
    Load(rows);
    CSearchState::Instance().SetAllAdsSearch(true);
    CSearchState::Instance().SetFetchNormalAds(false);
    int changes = 0;
    CPrintAdController::SetRowsChanged([&changes] { ++changes; });

    CPrintAdController::JointToggle change = Rows().ToggleJointRows(1);
    EXPECT_EQ(change.inserted, 2);
    EXPECT_EQ(change.removed, 0);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(CSearchState::Instance().IsAllAdsSearch());
    // The look-up leaves what the list's search fetches alone.
    EXPECT_FALSE(CSearchState::Instance().IsFetchNormalAds());
    ASSERT_EQ(typed->sent.size(), 1u);
    // Every stored form of the parent's number, quotes doubled.
    for (const char* form : {"'P''1-01'", "'P''1'"})
        EXPECT_NE(typed->sent[0].find(form), std::string::npos) << form << " in " << typed->sent[0];
    EXPECT_EQ(Order(), "0 P'1-01 C'1-01 C2-01 2");
    EXPECT_TRUE(Rows().IsJointChild(2));
    EXPECT_TRUE(Rows().IsJointChild(3));
    EXPECT_EQ(Rows().ExpandedParents(), std::vector<wxString>{"P'1-01"});

    // A child changed while it is shown, then the parent closed and opened
    // twice: each opening shows what the database holds now.
    Rows().SetStatusId(2, 7);
    change = Rows().ToggleJointRows(1);
    EXPECT_EQ(change.removed, 2);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(Order(), "0 P'1-01 2");
    EXPECT_TRUE(Rows().ExpandedParents().empty());
    for (int pass = 0; pass < 2; ++pass)
    {
        typed->digital[0].PRODSTATUSID = 20 + pass;
        change = Rows().ToggleJointRows(1);
        EXPECT_EQ(change.inserted, 2);
        EXPECT_EQ(typed->sent.size(), 2u + pass);
        EXPECT_EQ(Rows().GetStatusId(2), 20 + pass);
        Rows().ToggleJointRows(1);
    }
    EXPECT_EQ(changes, 6);

    // No children found (or not read), or no such row: nothing changes.
    typed->digital.clear();
    change = Rows().ToggleJointRows(1);
    EXPECT_EQ(change.inserted + change.removed, 0);
    change = Rows().ToggleJointRows(9);
    EXPECT_EQ(change.inserted + change.removed, 0);
    EXPECT_EQ(Order(), "0 P'1-01 2");
    EXPECT_EQ(changes, 6);
    CPrintAdController::SetRowsChanged(nullptr);
    CSearchState::Reset();
}

TEST_F(ControllerTest, RefetchRunsTheKeptSearchesAgain)
{
    auto typed = Answering({"N1"});
    Kestrovan__PrePrint_USCORETableRow preprint;
    preprint.PREPRINTNUMBER = RecordText("P1");
    preprint.RANK = 1;
    typed->preprint = {preprint};
    CSearchState::Instance().KeepPrintSearch(0, " AND 1=1 ", " AND 2=2 ");

    Load(Numbered(3));
    CSearchState::Instance().SetFetchNormalAds(true);
    CSearchState::Instance().SetFetchPreprints(false);
    EXPECT_TRUE(Rows().RefetchRows());
    EXPECT_EQ(Order(), "N1");
    ASSERT_EQ(typed->sent.size(), 1u);
    EXPECT_NE(typed->sent[0].find("1=1"), std::string::npos) << typed->sent[0];

    // Preprints only: the normal rows go, the preprints come.
    CSearchState::Instance().SetFetchNormalAds(false);
    CSearchState::Instance().SetFetchPreprints(true);
    EXPECT_TRUE(Rows().RefetchRows());
    EXPECT_EQ(Order(), "P1");
    ASSERT_EQ(typed->sent.size(), 2u);
    EXPECT_NE(typed->sent[1].find("2=2"), std::string::npos);

    // The service gone: the rows shown stay, whichever fetch fails, and the
    // next refresh after it returns brings the rows in.
    CSearchState::Instance().SetFetchNormalAds(true);
    for (int* failing : {&typed->status, &typed->preprintStatus})
    {
        ASSERT_TRUE(Rows().RefetchRows());
        ASSERT_EQ(Order(), "N1 P1");
        *failing = -1;
        EXPECT_FALSE(Rows().RefetchRows());
        EXPECT_EQ(Order(), "N1 P1");
        *failing = 0;
    }
    typed->digital.clear();
    EXPECT_TRUE(Rows().RefetchRows());
    EXPECT_EQ(Order(), "P1");

    CSearchState::Instance().SetFetchNormalAds(false);
    CSearchState::Instance().SetFetchPreprints(false);
    EXPECT_FALSE(Rows().RefetchRows());
    EXPECT_EQ(Rows().GetRowCount(), 0);
    CSearchState::Reset();
}

TEST_F(ControllerTest, RefreshRowQuotesTheAdNumberAndKeepsJointState)
{
    auto typed = Answering({"O'Neil-01"});
    typed->digital[0].ADID = 77;
    typed->digital[0].PRIORITY = 8;

    std::vector<CPrintAdSearch> rows = Numbered(3);
    rows[1].m_strAdNumber = "O'Neil-01";
    rows[1].m_bHasJointAds = true;
    rows[1].m_nJointRowsShown = 2;
    Load(rows);
    std::vector<CPrintAdSearch> scratch;
    EXPECT_TRUE(Rows().RefreshRow(1, scratch));
    ASSERT_EQ(typed->sent.size(), 1u);
    EXPECT_NE(typed->sent[0].find("= 'O''Neil-01'"), std::string::npos) << typed->sent[0];
    EXPECT_EQ(Rows().GetRow(1).m_nAdId, 77);
    EXPECT_EQ(Rows().GetPriority(1), 8);
    EXPECT_TRUE(Rows().HasJointAds(1));
    EXPECT_EQ(Rows().GetRow(1).m_nJointRowsShown, 2);
    EXPECT_EQ(Order(), "0 O'Neil-01 2");

    // Nothing found: the row stays and the answer is still true.
    typed->digital.clear();
    scratch.clear();
    Rows().GetRow(0).m_nPriority = 3;
    EXPECT_TRUE(Rows().RefreshRow(0, scratch));
    EXPECT_EQ(Rows().GetPriority(0), 3);
    CSearchState::Reset();
}

TEST_F(ControllerTest, DoubleTruckPageTypeIsAskedOncePerRow)
{
    // The list builds size texts for every painted cell; a slow service
    // must not be asked each time.
    auto typed = std::make_shared<TypedSearchBackend>();
    IWsBackend::Replace(typed);
    const std::string pageTypeSql = "SELECT PAGETYPEID FROM AOADCONTENT WHERE ADINFOID = 77 ";
    typed->Answer(pageTypeSql, ResultXml({{{"PAGETYPEID", "4"}}}));
    typed->FailUnknown(0);
    CPageTypeRow page;
    page.unitCode = 1;
    page.doubleTruckGutter = 1.0f;
    CAoPageTypeTbl::Instance()->Insert(4, page);
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAddDblTruckGutterToSize, "1");
    const auto asked = [&] {
        const std::vector<std::string> sent = typed->Sent();
        return std::count(sent.begin(), sent.end(), pageTypeSql);
    };

    std::vector<CPrintAdSearch> rows = Numbered(2);
    rows[0].m_nAdId = 77;
    rows[0].m_bDoubleTruck = true;
    rows[0].m_nAdTypeId = 1;
    rows[0].m_dColumns = 2;
    rows[0].m_dBookedWidth = 1440;
    rows[1].m_nAdId = 78;
    Load(rows);
    const wxString size = Rows().GetColumnText(0, 20);
    EXPECT_EQ(size, "2.22 x 0.00''") << "the gutter of page type 4 counts";
    for (int paint = 0; paint < 5; ++paint)
    {
        EXPECT_EQ(Rows().GetColumnText(0, 20), size);
        Rows().GetColumnText(0, 21);
        Rows().GetColumnText(1, 20);
    }
    EXPECT_EQ(asked(), 1);

    // A re-read row and a new hand-over ask again.
    Kestrovan__Digital_USCORETableRow fresh;
    fresh.ADNUMBER = RecordText("0");
    fresh.ADID = 77;
    fresh.DOUBLETRUCKFLAG = 1;
    typed->digital = {fresh};
    std::vector<CPrintAdSearch> scratch;
    EXPECT_TRUE(Rows().RefreshRow(0, scratch));
    Rows().GetColumnText(0, 20);
    Rows().GetColumnText(0, 20);
    EXPECT_EQ(asked(), 2);
    Load(rows);
    Rows().GetColumnText(0, 20);
    EXPECT_EQ(asked(), 3);

    // A page type that could not be read is no gutter of 0: both sizes stay
    // empty, and the painting list neither asks again nor boxes again.
    typed->Fail(pageTypeSql);
    Load(rows);
    for (int paint = 0; paint < 3; ++paint)
    {
        EXPECT_EQ(Rows().GetColumnText(0, 20), "");
        EXPECT_EQ(Rows().GetColumnText(0, 21), "");
    }
    EXPECT_EQ(asked(), 4);
    EXPECT_EQ(m_prompt->Shown().size(), 1u);
    CSearchState::Reset();
}

TEST_F(ControllerTest, ProductionMethodOfPreprints)
{
    IsOracleDialect = false;
    LoggedInUserId = 5;
    m_service->AnswerWrite(" UPDATE  AOPREPRINTINFO  SET PRODMETHODID = 4 WHERE ID IN (12,34,-1)", 0, true);
    const std::string lastEdit = "Select Convert(varchar(20), Lasteditdate, 120) as COL1 from aoadorder WHERE ID IN "
                                 "(SELECT DISTINCT ADORDERID FROM  AOPRPRUNSCHEDULE  WHERE  PREPRINTID  IN (12,34,-1))";
    m_service->Answer(lastEdit, ResultXml({{{"COL1", "2026-01-02 03:04:05"}}}));
    m_service->Answer("Select ID from AOADORDER WHERE ID IN (SELECT DISTINCT ADORDERID FROM  AOPRPRUNSCHEDULE  "
                      "WHERE  PREPRINTID  IN (12,34,-1))",
                      ResultXml({{{"ID", "900"}}}));
    m_service->Answer("SELECT COLUMNPROPERTY( OBJECT_ID('AOADORDER'),'LASTEDITDATE','ColumnId')AS 'COL1'",
                      ResultXml({{{"COL1", "17"}}}));
    m_service->AnswerProcedure("PI_KV_AUDITDETAIL", 0, 0, {"1"});
    m_service->FailUnknown(0);

    CPrintAdController::ProdMethodRecords recorded;
    Rows().UpdateProdMethod(true, "12,34,", 4, 31, "new method", recorded);
    ASSERT_TRUE(recorded.audit);
    EXPECT_TRUE(recorded.audit->IsLanded());
    const std::vector<std::string> sent = m_service->Sent();
    // The history's newest entry is read before the record: a lost answer is settled by it.
    ASSERT_EQ(sent.size(), 7u);
    EXPECT_EQ(sent[2], " UPDATE AOADORDER SET LASTEDITDATE = GETDATE() WHERE ID IN (SELECT DISTINCT ADORDERID FROM  "
                       "AOPRPRUNSCHEDULE  WHERE  PREPRINTID  IN (12,34,-1)) ");
    const std::vector<CProcedureCall> calls = m_service->Procedures();
    ASSERT_EQ(calls.size(), 2u);
    const std::vector<std::string>& audit = calls[0].values;
    EXPECT_NE(std::find(audit.begin(), audit.end(), "P M Change"), audit.end());
    EXPECT_NE(std::find(audit.begin(), audit.end(), "900"), audit.end());
    EXPECT_NE(std::find(audit.begin(), audit.end(), "17"), audit.end());
    // The old and the new edit time in the service's own form, whatever the
    // user's language: the audit's readers are other programs.
    EXPECT_EQ(std::count(audit.begin(), audit.end(), "2026-01-02 03:04:05"), 2) << audit.size();
    EXPECT_NE(std::find(calls[1].values.begin(), calls[1].values.end(), "new method"), calls[1].values.end());
}

TEST_F(ControllerTest, ProductionMethodStopsOnBadIdsOrAFailedUpdate)
{
    m_service->FailUnknown(28);
    CPrintAdController::ProdMethodRecords recorded;
    Rows().UpdateProdMethod(false, "12,34) OR (1=1,", 4, 31, "", recorded);
    EXPECT_TRUE(m_service->Sent().empty());
    EXPECT_FALSE(Rows().UpdateProdMethod(false, "12,", 4, 31, "", recorded));
    // Its lost answer is settled by the method the ads hold, which can't be
    // read either: nothing follows it.
    EXPECT_EQ(m_service->Sent(),
              (std::vector<std::string>{" UPDATE AOADINFO SET PRODMETHODID = 4 WHERE ID IN (12,-1)",
                                        "SELECT COUNT(*) FROM AOADINFO WHERE ID IN (12,-1) AND (PRODMETHODID IS NULL "
                                        "OR PRODMETHODID <> 4)"}));
    EXPECT_TRUE(m_service->Procedures().empty());
}

namespace
{
/// Assign Priority and Change Production Method over selected rows: an ad
/// (id 101, order O-1) and a preprint (id 3001, order O-2).
class SelectionCommandsTest : public ControllerTest
{
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        IsOracleDialect = false;
        LoggedInUserId = 11;
        ReplaceWorkStationHost("ws-01");
        CAoProdMethodTbl::Instance()->Insert(1, wxString("In House"));
        CAoProdMethodTbl::Instance()->Insert(2, wxString("Outsourced"));
        ProdActionIds.Set("Production Method Change", "31");
        m_lists->historyShown = true;
        std::vector<CPrintAdSearch> rows = {Ad("A1"), Preprint("P2")};
        rows[0].m_nAdId = 101;
        rows[0].m_strOrderNumber = "O-1";
        rows[0].m_nPriority = 4;
        rows[0].m_nProdMethodId = 1;
        rows[1].m_nAdId = 3001;
        rows[1].m_strOrderNumber = "O-2";
        Load(rows);
        m_service->FailUnknown(0);
        m_service->AnswerProcedure("PDU_KV_UPDATEPRINTADPRIORITY", 0, 0, {"77"});
        Unlocked("O-1");
        Unlocked("O-2");
        AnswerAuditReads();
    }
    /// The values of the orders' audit entries.
    void AnswerAuditReads()
    {
        for (const bool preprint : {false, true})
        {
            m_service->Answer(EditTimeSql(preprint), ResultXml({{{"COL1", "2026-01-02 03:04:05"}}}));
            m_service->Answer(OrderSql(preprint), ResultXml({{{"ID", preprint ? "902" : "901"}}}));
        }
        m_service->Answer(ColumnSql(), ResultXml({{{"COL1", "17"}}}));
    }
    static std::string EditTimeSql(bool preprint)
    {
        return preprint ? "Select Convert(varchar(20), Lasteditdate, 120) as COL1 from aoadorder WHERE ID IN "
                          "(SELECT DISTINCT ADORDERID FROM  AOPRPRUNSCHEDULE  WHERE  PREPRINTID  IN (3001,-1))"
                        : "Select Convert(varchar(20), Lasteditdate, 120) as COL1 from aoadorder WHERE ID IN "
                          "(SELECT DISTINCT ADORDERID FROM AOADRUNSCHEDULE WHERE ADID IN (101,-1))";
    }
    static std::string OrderSql(bool preprint)
    {
        return preprint ? "Select ID from AOADORDER WHERE ID IN (SELECT DISTINCT ADORDERID FROM  AOPRPRUNSCHEDULE  "
                          "WHERE  PREPRINTID  IN (3001,-1))"
                        : "Select ID from AOADORDER WHERE ID IN (SELECT DISTINCT ADORDERID FROM AOADRUNSCHEDULE "
                          "WHERE ADID IN (101,-1))";
    }
    static std::string ColumnSql()
    {
        return "SELECT COLUMNPROPERTY( OBJECT_ID('AOADORDER'),'LASTEDITDATE','ColumnId')AS 'COL1'";
    }
    static std::string TouchSql()
    {
        return " UPDATE AOADORDER SET LASTEDITDATE = GETDATE() WHERE ID IN (SELECT DISTINCT ADORDERID FROM "
               "AOADRUNSCHEDULE WHERE ADID IN (101,-1)) ";
    }
    /// The names of the procedures sent since the `from`th.
    std::vector<std::string> ProceduresSince(size_t from) const
    {
        std::vector<std::string> names;
        const std::vector<CProcedureCall> calls = m_service->Procedures();
        for (size_t i = from; i < calls.size(); ++i)
            names.push_back(calls[i].procedureName);
        return names;
    }
    void TearDown() override
    {
        ReplaceWorkStationHost("");
        ControllerTest::TearDown();
    }
    void Unlocked(const std::string& order) { m_service->Answer(LockSql(order), ResultXml({})); }
    static std::string LockSql(const std::string& order)
    {
        return "Select userid from lockobject where ObjectId = (Select ID from AOADORDER where AdOrderNumber = '" +
               order + "')";
    }
    static const char* MethodUpdate(bool preprint)
    {
        return preprint ? " UPDATE  AOPREPRINTINFO  SET PRODMETHODID = 2 WHERE ID IN (3001,-1)"
                        : " UPDATE AOADINFO SET PRODMETHODID = 2 WHERE ID IN (101,-1)";
    }
    /// The production-method updates sent, in order.
    std::vector<std::string> MethodUpdates() const
    {
        std::vector<std::string> found;
        for (const std::string& sql : m_service->Sent())
            if (sql.find("SET PRODMETHODID") != std::string::npos)
                found.push_back(sql);
        return found;
    }
    ScopedFakeAdLists m_lists;
};
}  // namespace

TEST_F(SelectionCommandsTest, AssignPriorityToSeveralRows)
{
    m_view.selected = {0, 1};
    m_view.chosenPriority = 3;
    m_view.chosenComment = "rush";
    Rows().AssignPriority();
    EXPECT_EQ(m_view.dialogs, std::vector<wxString>{"/0"});  // no ad number, no preset
    const std::vector<CProcedureCall> calls = m_service->Procedures();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].procedureName, "PDU_KV_UPDATEPRINTADPRIORITY");
    EXPECT_EQ(calls[0].values, (std::vector<std::string>{"101,3001,", "0,1,", "ws-01", "rush", "11", "3"}));
    EXPECT_EQ(m_view.cells, (std::vector<wxString>{"0 Priority=3", "1 Priority=3"}));
    EXPECT_EQ(Rows().GetPriority(0), 3);
    EXPECT_EQ(Rows().GetPriority(1), 3);
    EXPECT_TRUE(m_lists->historyRows.empty());
    EXPECT_TRUE(m_prompt->Shown().empty());  // no order lock check
}

TEST_F(SelectionCommandsTest, AssignPriorityToOneAd)
{
    // None writes 0, empties the cell and records the change; the comment
    // goes as "DBNull" when empty.
    m_view.selected = {0};
    m_view.chosenPriority = 0;
    Rows().AssignPriority();
    EXPECT_EQ(m_view.dialogs, std::vector<wxString>{"A1/4"});
    ASSERT_EQ(m_service->Procedures().size(), 1u);
    EXPECT_EQ(m_service->Procedures()[0].values,
              (std::vector<std::string>{"101,", "0,", "ws-01", "DBNull", "11", "0"}));
    EXPECT_EQ(m_view.cells, std::vector<wxString>{"0 Priority="});
    ASSERT_EQ(m_lists->historyRows.size(), 1u);
    const CHistoryRow& entry = m_lists->historyRows[0];
    EXPECT_EQ(entry.action, "Assign Priority");
    EXPECT_EQ(entry.userId, 11);
    EXPECT_EQ(entry.workStation, "ws-01");
    EXPECT_TRUE(entry.comments.empty());
    EXPECT_TRUE(entry.time.IsValid());

    // The row holds what the procedure recorded: the workstation and the
    // text as they went out, in seven bits.
    ReplaceWorkStationHost(wxString::FromUTF8("B\xc3\xbcro-Rechner-Nord-7"));
    m_view.chosenPriority = 2;
    m_view.chosenComment = wxString::FromUTF8("f\xc3\xbcr Anna");
    Rows().AssignPriority();
    ASSERT_EQ(m_service->Procedures().size(), 2u);
    EXPECT_EQ(m_service->Procedures()[1].values[2], "B_ro-Rechner-Nor");
    EXPECT_EQ(m_service->Procedures()[1].values[3], "f_r Anna");
    ASSERT_EQ(m_lists->historyRows.size(), 2u);
    EXPECT_EQ(m_lists->historyRows[1].workStation, "B_ro-Rechner-Nor");
    EXPECT_EQ(m_lists->historyRows[1].comments, "f_r Anna");
}

TEST_F(SelectionCommandsTest, AssignPriorityCancelledOrFailedChangesNothing)
{
    m_view.selected = {0};
    m_view.dialogAnswersOk = false;
    Rows().AssignPriority();
    EXPECT_TRUE(m_service->Procedures().empty());

    m_view.dialogAnswersOk = true;
    m_view.chosenPriority = 7;
    m_service->AnswerProcedure("PDU_KV_UPDATEPRINTADPRIORITY", 28, 0, {});
    Rows().AssignPriority();
    EXPECT_EQ(m_service->Procedures().size(), 1u);
    EXPECT_TRUE(m_view.cells.empty());
    EXPECT_EQ(Rows().GetPriority(0), 4);
    EXPECT_TRUE(m_lists->historyRows.empty());

    m_view.selected.clear();
    Rows().AssignPriority();
    EXPECT_EQ(m_view.dialogs.size(), 2u);
}

TEST_F(SelectionCommandsTest, ChangeProdMethodOfAdsThenPreprints)
{
    m_service->AnswerWrite(MethodUpdate(false), 0, true);
    m_service->AnswerWrite(MethodUpdate(true), 0, true);
    m_view.selected = {0, 1};
    m_view.chosenMethod = "Outsourced";
    m_view.chosenComment = "to the studio";
    Rows().ChangeProdMethod();
    EXPECT_EQ(m_view.dialogs, std::vector<wxString>{"/"});
    const std::vector<std::string> updates = MethodUpdates();
    EXPECT_EQ(updates, (std::vector<std::string>{MethodUpdate(false), MethodUpdate(true)}));
    EXPECT_EQ(m_view.cells, (std::vector<wxString>{"0 Prod Method=Outsourced", "1 Prod Method=Outsourced"}));
    EXPECT_EQ(Rows().GetProdMethodId(0), 2);
    EXPECT_EQ(Rows().GetProdMethodId(1), 2);
    EXPECT_TRUE(m_lists->historyRows.empty());
    // Each kind's change is recorded with the action's id and the comment.
    size_t recorded = 0;
    for (const CProcedureCall& call : m_service->Procedures())
        if (call.procedureName == "PDU_KV_CHANGESTATUS")
        {
            ++recorded;
            EXPECT_EQ(call.values.at(2), "to the studio");
            EXPECT_EQ(call.values.at(4), "31");
        }
    EXPECT_EQ(recorded, 2u);
}

TEST_F(SelectionCommandsTest, ChangeProdMethodUpdatesOnlyWhatWasWritten)
{
    // The ads' update fails: only the preprint row changes.
    m_service->AnswerWrite(MethodUpdate(false), 28, false);
    m_service->AnswerWrite(MethodUpdate(true), 0, true);
    m_view.selected = {0, 1};
    m_view.chosenMethod = "Outsourced";
    Rows().ChangeProdMethod();
    EXPECT_EQ(m_view.cells, std::vector<wxString>{"1 Prod Method=Outsourced"});
    EXPECT_EQ(Rows().GetProdMethodId(0), 1);

    // One ad: its method is the preset; a failed update adds no history.
    m_view.cells.clear();
    m_view.dialogs.clear();
    m_view.selected = {0};
    Rows().ChangeProdMethod();
    EXPECT_EQ(m_view.dialogs, std::vector<wxString>{"A1/In House"});
    EXPECT_TRUE(m_view.cells.empty());
    EXPECT_TRUE(m_lists->historyRows.empty());

    m_service->AnswerWrite(MethodUpdate(false), 0, true);
    m_service->AnswerProcedure("PI_KV_AUDITDETAIL", 0, 0, {"1"});
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"55"});
    m_view.chosenComment = "from the studio";
    Rows().ChangeProdMethod();
    EXPECT_EQ(m_view.cells, std::vector<wxString>{"0 Prod Method=Outsourced"});
    ASSERT_EQ(m_lists->historyRows.size(), 1u);
    EXPECT_EQ(m_lists->historyRows[0].action, "Production Method Change");
    // The row holds the comment the entry was recorded with.
    EXPECT_EQ(m_service->Procedures().back().values[2], "from the studio");
    EXPECT_EQ(m_lists->historyRows[0].comments, "from the studio");
}

TEST_F(SelectionCommandsTest, ChangeProdMethodTellsWhatBecameOfItsRecordsOnce)
{
    // The method is written; its audit entry or history entry is refused by
    // the service or gets no answer. The change stands, and one box says
    // what became of its records; History shows only an entry it has.
    const wxString refused = "The production method was changed, but the change could not be recorded.";
    const wxString notKnown = NotKnownText("the production method change was recorded", InTheAdsHistory());
    const struct
    {
        const char* name;
        int auditStatus, auditError;
        int historyStatus, historyError;
        wxString told;  ///< "": none
        bool historyRow;
        int touchStatus = 0;  ///< the order's edit time's write
        bool auditLeaves = true;  ///< false: the audit entry's request never left
    } cases[] = {
        {"both recorded", 0, 0, 0, 0, "", true},
        {"audit entry refused", 0, 1, 0, 0, refused, true},
        {"history entry refused", 0, 0, 0, 1, refused, false},
        // Nothing reads an audit entry back.
        {"audit entry's answer lost", 28, 0, 0, 0, notKnown, true},
        // The history can't be read here either: not known.
        {"history entry's answer lost", 0, 0, 28, 0, notKnown, false},
        // The service gone after the method was stored: one box for it all.
        {"service gone after the method", 28, 0, 28, 0, notKnown, false, 28},
        // Nothing of the audit entry left: the outage, not "not known".
        {"audit entry never left", 28, 0, 0, 0, kWebserviceProblem, true, 0, false},
    };
    m_service->AnswerWrite(MethodUpdate(false), 0, true);
    m_view.selected = {0};
    m_view.chosenMethod = "Outsourced";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_prompt->Clear();
        m_lists->historyRows.clear();
        m_view.cells.clear();
        m_service->AnswerProcedure("PI_KV_AUDITDETAIL", c.auditStatus, c.auditError, {"1"});
        m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", c.historyStatus, c.historyError, {"55"});
        m_service->AnswerWrite(TouchSql(), c.touchStatus, c.touchStatus == 0);
        const size_t before = m_service->Procedures().size();
        m_service->notLeaving = c.auditLeaves ? std::vector<std::string>{} : std::vector<std::string>{"PI_KV_AUDITDETAIL"};
        Rows().ChangeProdMethod();
        EXPECT_EQ(m_view.cells, std::vector<wxString>{"0 Prod Method=Outsourced"});
        std::vector<wxString> told;
        for (const auto& shown : m_prompt->Shown())
            told.push_back(shown.message);
        EXPECT_EQ(told, c.told.empty() ? std::vector<wxString>{} : std::vector<wxString>{c.told});
        EXPECT_EQ(m_lists->historyRows.size(), c.historyRow ? 1u : 0u);
        // Each record is sent once: none again after a lost answer.
        EXPECT_EQ(m_service->Procedures().size(), before + 2);
    }
}

TEST_F(SelectionCommandsTest, ChangeProdMethodWritesItsAuditEntryOnlyFromValuesThatCame)
{
    // The audit entry holds the order, its edit time before and after and
    // the time's column: one of them not read (the call failed), and the
    // entry is not sent with a stand-in for it. The method and its history
    // entry stand; the box tells the entry's fate in the road's words.
    const wxString refused = "The production method was changed, but the change could not be recorded.";
    const struct
    {
        const char* name;
        std::string failing;      ///< the read that fails ("": none)
        bool failsAfterTouch;     ///< only its second sending fails
        std::string answered;     ///< or the read answered with `answer`
        std::string answer;
        bool auditSent;
        wxString told;
    } cases[] = {
        {"all read", "", false, "", "", true, ""},
        {"the time before not read", EditTimeSql(false), false, "", "", false, kWebserviceProblem},
        {"the time after not read", EditTimeSql(false), true, "", "", false, kWebserviceProblem},
        {"the order not read", OrderSql(false), false, "", "", false, kWebserviceProblem},
        {"the column not read", ColumnSql(), false, "", "", false, kWebserviceProblem},
        // Answered, but with nothing the entry can hold.
        {"the column answered empty", "", false, ColumnSql(), ResultXml({{{"COL1", ""}}}), false, refused},
        {"the time answered in another form", "", false, EditTimeSql(false), ResultXml({{{"COL1", "02/01/2026"}}}),
         false, refused},
        // No order: no edit of one to record, and nothing to tell.
        {"no order", "", false, OrderSql(false), ResultXml({}), false, ""},
    };
    m_service->AnswerWrite(MethodUpdate(false), 0, true);
    m_service->AnswerWrite(TouchSql(), 0, true);
    m_service->AnswerProcedure("PI_KV_AUDITDETAIL", 0, 0, {"1"});
    m_service->AnswerProcedure("PDU_KV_CHANGESTATUS", 0, 0, {"55"});
    m_view.selected = {0};
    m_view.chosenMethod = "Outsourced";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        AnswerAuditReads();
        m_prompt->Clear();
        m_lists->historyRows.clear();
        m_view.cells.clear();
        if (!c.failing.empty() && !c.failsAfterTouch)
            m_service->Fail(c.failing);
        if (!c.failing.empty() && c.failsAfterTouch)
            m_service->whileWaited = [this, sql = c.failing](const std::string& sent) {
                if (sent == TouchSql())
                    m_service->Fail(sql);
            };
        if (!c.answered.empty())
            m_service->Answer(c.answered, c.answer);
        const size_t before = m_service->Procedures().size();
        Rows().ChangeProdMethod();
        m_service->whileWaited = nullptr;
        EXPECT_EQ(m_view.cells, std::vector<wxString>{"0 Prod Method=Outsourced"});
        EXPECT_EQ(ProceduresSince(before),
                  c.auditSent ? (std::vector<std::string>{"PI_KV_AUDITDETAIL", "PDU_KV_CHANGESTATUS"})
                              : std::vector<std::string>{"PDU_KV_CHANGESTATUS"});
        if (c.auditSent)
        {
            const std::vector<std::string> audit = m_service->Procedures()[before].values;
            EXPECT_NE(std::find(audit.begin(), audit.end(), "901"), audit.end());
            EXPECT_NE(std::find(audit.begin(), audit.end(), "17"), audit.end());
        }
        std::vector<wxString> told;
        for (const auto& shown : m_prompt->Shown())
            told.push_back(shown.message);
        EXPECT_EQ(told, c.told.empty() ? std::vector<wxString>{} : std::vector<wxString>{c.told});
        // The history entry landed: History shows it.
        EXPECT_EQ(m_lists->historyRows.size(), 1u);
    }
}

TEST_F(SelectionCommandsTest, WritesThatNeverLeftTellTheOutageOnly)
{
    // No byte of the write left: nothing may have been done, so the outage
    // box is told, once, and nothing is "not known" or changed.
    m_view.selected = {0};
    m_view.chosenMethod = "Outsourced";
    m_view.chosenPriority = 7;
    const struct
    {
        const char* name;
        std::string request;
        std::function<void()> run;
    } cases[] = {
        {"production method", MethodUpdate(false), [] { Rows().ChangeProdMethod(); }},
        {"priority", "PDU_KV_UPDATEPRINTADPRIORITY", [] { Rows().AssignPriority(); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_prompt->Clear();
        m_service->notLeaving = {c.request};
        const size_t procedures = m_service->Procedures().size();
        c.run();
        std::vector<wxString> told;
        for (const auto& shown : m_prompt->Shown())
            told.push_back(shown.message);
        EXPECT_EQ(told, std::vector<wxString>{kWebserviceProblem});
        EXPECT_TRUE(m_view.cells.empty());
        EXPECT_TRUE(m_lists->historyRows.empty());
        // Nothing is recorded for a method that was not written, nor sent again.
        EXPECT_EQ(m_service->Procedures().size(), procedures + (c.request == MethodUpdate(false) ? 0u : 1u));
    }
}

TEST_F(SelectionCommandsTest, ChangeProdMethodStopsAtALockedOrder)
{
    CUsrUsersTbl::Instance()->Insert(12, User("amiller", "Ann", "B", "Miller", 1));
    m_service->Answer(LockSql("O-2"), ResultXml({{{"USERID", "12"}}}));
    m_view.selected = {0, 1};
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppIsSuppressAdLock, "0");
    Rows().ChangeProdMethod();
    EXPECT_TRUE(m_view.dialogs.empty());
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "Ad is Locked. You can't do selected operation.");

    // Asked and answered No: nothing either; Yes: the dialog for both rows.
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppIsSuppressAdLock, "1");
    m_prompt->Answer(wxNO);
    Rows().ChangeProdMethod();
    EXPECT_TRUE(m_view.dialogs.empty());
    m_prompt->Answer(wxYES);
    m_view.dialogAnswersOk = false;
    Rows().ChangeProdMethod();
    EXPECT_EQ(m_view.dialogs, std::vector<wxString>{"/"});
    EXPECT_TRUE(MethodUpdates().empty());
}

TEST_F(ControllerTest, AnySelectedDoubleTruckLooksAtEverySelectedRowTheFirstToo)
{
    std::vector<CPrintAdSearch> rows = Numbered(3);
    rows[0].m_bOutsideUserGroups = true;
    Load(rows);
    struct Case
    {
        std::vector<int> selected;
        bool clear;
    };
    for (const Case& c : {Case{{}, true}, Case{{0}, false}, Case{{1, 2}, true}, Case{{0, 2}, false}})
    {
        m_view.selected = c.selected;
        EXPECT_EQ(Rows().AnySelectedDoubleTruck(), c.clear) << c.selected.size() << " selected";
    }
    m_view.selected.clear();
}
