#include "tests/support/DbServiceFixture.h"
#include "tests/support/SendOnce.h"
#include "tests/support/FakeAdLists.h"
#include "Common/Db/InternetAdminProcedures.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "Common/Session/StartupLoaders.h"
#include "src/actions/AddComments.h"
#include "src/dblayer/HistoryEntries.h"
#include "src/panes/HistoryModel.h"

namespace
{
const char* const kBuiltIn = "0,80#1,80#2,80#3,80#4,80#5,80#6,80#0,80#1,80#2,80#3,80#0,80#1,80#2,80#3,80#4,80#5,80#";

/// The model as the History page in view: what the ad operations hand the
/// page goes into its lists.
class ModelAsPage : public IHistoryPage
{
public:
    explicit ModelAsPage(CHistoryModel& model) : m_model(model) {}
    bool IsShown() override { return true; }
    void LoadSessions(int32_t key, bool preprint) override { m_model.LoadSessions(key, preprint); }
    bool GetHistoryLines(const AdReference&, std::vector<std::string>&, std::vector<std::string>&,
                         std::vector<std::string>&, std::vector<std::string>&, std::vector<std::string>&) override
    {
        return false;
    }
    void AppendLatestHistory(unsigned long historyId, bool preprint, const wxString& infoId) override
    {
        m_model.AppendLatestHistory(historyId, preprint, infoId);
    }
    void AppendLatestInternetHistory(unsigned long historyId, uint32_t unit, const wxString& campaignId) override
    {
        m_model.AppendLatestInternetHistory(historyId, wxString::Format("%u", unit), campaignId);
    }
    void InsertLatestHistoryRow(const wxDateTime& time, const wxString& userName, const wxString& workStation,
                                const wxString& action, const wxString& comments, const wxString& previous,
                                const wxString& next) override
    {
        m_model.InsertLatestHistoryRow(time, userName, workStation, action, comments, previous, next);
    }
    void InsertLatestHistoryRow(const CHistoryRow& row) override
    {
        m_model.InsertLatestHistoryRow(row.time, CUsrUsersTbl::Instance()->GetFirstLastName(row.userId),
                                       row.workStation, row.action, row.comments,
                                       ProdStatusName(row.previousStatusId), ProdStatusName(row.newStatusId));
    }

private:
    CHistoryModel& m_model;
};

class HistoryServiceTest : public DbServiceFixture
{
protected:
    void SetUp() override
    {
        DbServiceFixture::SetUp();
        // The demo department's users and statuses, as the start-up loads them.
        const struct
        {
            int id;
            const char* first;
            const char* last;
        } users[] = {{1, "Ada", "Admin"}, {2, "John", "Doe"}, {3, "Mary", "Smith"}};
        for (const auto& u : users)
        {
            CUsrUsersRow row;
            row.firstName = u.first;
            row.lastName = u.last;
            CUsrUsersTbl::Instance()->Insert(u.id, row);
        }
        const char* statuses[] = {"New", "In Production", "Proof Sent", "Approved", "Final"};
        for (int i = 0; i < 5; ++i)
            CAoAdProdStatusTbl::Instance()->Insert(i + 1, {statuses[i]}, i);
    }

    static AdReference Ad(long kind, int32_t id)
    {
        AdReference ad;
        ad.kind = kind;
        ad.id = id;
        ad.row = 0;
        // The internet list's row 0: campaign 4000, unit 4100.
        if (kind == kAdRefInternet)
            ad.internet.campaignUnitId = 4100;
        return ad;
    }

    /// Every cell of the list's last item, in column order.
    static wxString LastItem(CKvListData& list)
    {
        wxString out;
        const int item = list.GetItemCount() - 1;
        for (int c = 0; c < list.GetColumnCount(); ++c)
            out << list.GetColumn(c).header << "=" << list.GetItemText(item, c) << ";";
        return out;
    }

    wxString Column(CKvListData& list, const wxString& header)
    {
        int col = -1;
        for (int c = 0; c < list.GetColumnCount(); ++c)
            if (list.GetColumn(c).header == header)
                col = c;
        wxString out;
        for (int item = 0; item < list.GetItemCount(); ++item)
            out << (item ? "|" : "") << list.GetItemText(item, col);
        return out;
    }

    ScopedFakeAdLists m_lists;
    CKvListData m_comments, m_sessions, m_history;
    CHistoryModel m_model{m_comments, m_sessions, m_history, kBuiltIn};
};
} // namespace

TEST_P(HistoryServiceTest, PrintAdHistoryAndSessionsLoad)
{
    m_model.LoadHistory(Ad(kAdRefPrint, 1000));
    EXPECT_EQ(Column(m_history, "Action"), "Status Change|Opening an Ad|Resize Ad|Add Comment|Status Change");
    EXPECT_EQ(Column(m_history, "User"), "Ada Admin|John Doe|John Doe|Mary Smith|Ada Admin");
    EXPECT_EQ(Column(m_history, "New Status"), "New||||Proof Sent");
    EXPECT_EQ(m_model.HistoryCount(), "5");
    // The opening has no comment; the two-line comment shows on one line.
    EXPECT_EQ(m_model.CommentCount(), "4");
    EXPECT_TRUE(Column(m_comments, "Comments").Contains("Customer called:logo must be larger"));
    EXPECT_EQ(m_model.SessionCount(), "2");
    EXPECT_EQ(Column(m_sessions, "Duration"), "01 Hour 02 Minutes 05 Seconds|00 Hour 10 Minutes 00 Seconds");
    EXPECT_EQ(Column(m_sessions, "Idle Time"), "|00 Hour 02 Minutes 00 Seconds");

    // One more session by its id goes to the end; an unknown id changes nothing.
    m_model.LoadSessions(9302, false);
    EXPECT_EQ(m_model.SessionCount(), "3");
    m_model.LoadSessions(999999, false);
    EXPECT_EQ(m_sessions.GetItemCount(), 3);
    // A session of another ad (a document closed while this one is shown)
    // is not this ad's: nor is a preprint's of the same number.
    m_service.RunSql("INSERT INTO KV_SESSIONHISTORY (ID, ADINFOID, USERID, STARTDATE, ENDDATE, DURATION, IDLETIME) "
                     "VALUES (9309, 1001, 2, 2460000.5, 2460000.6, 8640, 0)");
    m_model.LoadSessions(9309, false);
    m_model.LoadSessions(9401, true);
    EXPECT_EQ(m_sessions.GetItemCount(), 3);
    m_model.LoadHistory(Ad(kAdRefPreprint, 3000));
    m_model.LoadSessions(9302, false);
    EXPECT_EQ(m_sessions.GetItemCount(), 1);
    m_model.LoadSessions(9401, true);
    EXPECT_EQ(m_sessions.GetItemCount(), 2);
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(HistoryServiceTest, PreprintAndInternetHistoriesLoad)
{
    m_model.LoadHistory(Ad(kAdRefPreprint, 3000));
    EXPECT_EQ(Column(m_history, "Action"), "Status Change|Add Comment");
    EXPECT_EQ(m_model.SessionCount(), "1");
    EXPECT_EQ(Column(m_sessions, "Duration"), "00 Hour 00 Minutes 59 Seconds");

    m_model.LoadHistory(Ad(kAdRefInternet, 4000));
    // Oldest first; the entry without a time last.
    EXPECT_EQ(Column(m_history, "Action"), "Status Change|Add Comment|Opening an Ad");
    EXPECT_EQ(Column(m_comments, "Comments"), "Campaign booked|Banner text approved");
    EXPECT_EQ(m_sessions.GetItemCount(), 0);
    EXPECT_EQ(m_model.SessionCount(), "0");

    // An ad without an id sends nothing and shows nothing.
    m_service.ClearLog();
    m_model.LoadHistory(Ad(kAdRefPrint, 0));
    EXPECT_EQ(m_history.GetItemCount(), 0);
    EXPECT_TRUE(m_service.RequestLog().empty());
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(HistoryServiceTest, NewestEntriesFollowTheListsDateOrder)
{
    // Oldest first, as after start-up: the newest entry goes last.
    m_model.LoadHistory(Ad(kAdRefPrint, 1000));
    int32_t historyId = 0;
    ASSERT_TRUE(SendOnceForId(InsertAdHistoryCall(1000, 2, "Status Change", "Sent for approval", 1, "ws-01", -1), historyId));
    m_model.AppendLatestHistory(0, false, "1000");
    EXPECT_EQ(Column(m_history, "Action").AfterLast('|'), "Status Change");
    EXPECT_EQ(Column(m_comments, "Comments").AfterLast('|'), "Sent for approval");
    EXPECT_EQ(m_model.HistoryCount(), "6");

    // Only that entry, when it belongs to the ad; ids that are no numbers
    // send nothing.
    m_model.AppendLatestHistory(static_cast<unsigned long>(historyId), false, "1000");
    EXPECT_EQ(m_model.HistoryCount(), "7");
    m_model.AppendLatestHistory(9006, false, "1000");
    EXPECT_EQ(m_model.HistoryCount(), "7");
    m_service.ClearLog();
    m_model.AppendLatestHistory(0, false, "");
    m_model.AppendLatestHistory(0, false, "1000 OR 1=1");
    m_model.AppendLatestInternetHistory(0, "", "4000");
    EXPECT_TRUE(m_service.RequestLog().empty());
    EXPECT_EQ(m_model.HistoryCount(), "7");

    // The internet status procedure writes the unit's history.
    m_model.LoadHistory(Ad(kAdRefInternet, 4000));
    int32_t internetEntry = 0;
    ASSERT_TRUE(SendOnceForId(ChangeInternetAdStatus("4000,", "4100,", 3, "Artwork uploaded", 1), internetEntry));
    m_model.AppendLatestInternetHistory(static_cast<unsigned long>(internetEntry), "4100", "4000");
    EXPECT_EQ(Column(m_comments, "Comments").AfterLast('|'), "Artwork uploaded");
    EXPECT_EQ(Column(m_history, "New Status").AfterLast('|'), "Proof Sent");
    EXPECT_EQ(m_model.HistoryCount(), "4");
    EXPECT_TRUE(m_prompt->Shown().empty());
}

// A comment added while the page shows the ad: its entry reads as the stored
// one does when the ad is shown again, the status it was written at included.
// A read of it that fails keeps the page as it was and says so.
TEST_P(HistoryServiceTest, ACommentsEntryShowsAsItIsStored)
{
    ASSERT_TRUE(LoadProdActions());
    const auto page = std::make_shared<ModelAsPage>(m_model);
    const std::shared_ptr<IHistoryPage> previous = SetHistoryPage(page);
    const struct
    {
        long kind;
        const char* number;
        const char* id;
    } ads[] = {{kAdRefPrint, "A1000", "1000"}, {kAdRefPreprint, "PP3000", "3000"}};
    for (const auto& ad : ads)
    {
        SCOPED_TRACE(ad.number);
        m_model.LoadHistory(Ad(ad.kind, std::stoi(ad.id)));
        const int before = m_history.GetItemCount();
        EXPECT_TRUE(WriteComments({PrintAd(0, ad.number, ad.id, ad.kind == kAdRefPreprint)}, "Proof looks fine",
                                  "Comments"));
        ASSERT_EQ(m_history.GetItemCount(), before + 1);
        const wxString shown = LastItem(m_history);
        const wxString shownComment = LastItem(m_comments);
        m_model.LoadHistory(Ad(ad.kind, std::stoi(ad.id)));
        EXPECT_EQ(shown, LastItem(m_history));
        EXPECT_EQ(shownComment, LastItem(m_comments));
        EXPECT_TRUE(m_prompt->Shown().empty());

        // The entry is stored but its read fails: the page keeps what it showed.
        ASSERT_TRUE(m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::Http500, 1, 0,
                                          "ORDER BY TIMESTAMP DESC"));
        EXPECT_TRUE(WriteComments({PrintAd(0, ad.number, ad.id, ad.kind == kAdRefPreprint)}, "second look",
                                  "Comments"));
        EXPECT_EQ(m_history.GetItemCount(), before + 1);
        EXPECT_EQ(LastItem(m_history), shown);
        EXPECT_EQ(m_prompt->Shown().size(), 1u);
        m_prompt->Clear();
    }
    SetHistoryPage(previous);
}

INSTANTIATE_TEST_SUITE_P(Dialects, HistoryServiceTest, ::testing::Values("oracle", "sqlserver"));
