#include "tests/support/DbServiceFixture.h"

#include "Common/Session/StartupLoaders.h"
#include "src/dblayer/AdBlobTexts.h"
#include "src/dblayer/AdLocks.h"
#include "src/dialogmodels/AdNumLookup.h"
#include "src/dialogmodels/DialogsState.h"
#include "src/dialogmodels/NotesAndOrderTexts.h"
#include "src/dialogmodels/RevertToVersion.h"
#include "tests/support/CancellingWait.h"
#include "tests/support/OtherWriteWhileHeld.h"
#include "tests/support/RevertVersions.h"
#include "tests/support/TempDir.h"

#include <array>
#include <set>

namespace
{
class DialogsServiceTest : public DbServiceFixture
{
protected:
    static CAdLookupSettings Settings()
    {
        CAdLookupSettings s;
        s.quickSearchOperator = "Equal";
        s.removeLeadZero = "0";
        s.groupIdList = "(1,2)";
        s.maxResults = "500";
        s.oracle = std::string(GetParam()) == "oracle";
        s.internetAccess = true;
        return s;
    }
    /// "number kind" of each row: P print, R preprint, I internet unit.
    static std::set<wxString> Found(const std::vector<CAdLookupRow>& rows)
    {
        std::set<wxString> out;
        for (const CAdLookupRow& row : rows)
            out.insert(row.number + (row.isPreprint ? " R" : row.isInternet ? " I" : " P"));
        return out;
    }
    std::string One(const std::string& sql)
    {
        const TestServiceProcess::Rows rows = m_service.RunSql(sql);
        return rows.empty() || rows[0].empty() ? std::string("<none>") : rows[0][0];
    }
};

const std::set<wxString> kFlorist = {"0000000982-01 P", "0000000983-01 R", "0000000982-01-4607 I",
                                     "0000000982-01-4608 I"};
}  // namespace

TEST_P(DialogsServiceTest, TheLookupFindsTheSeededAdsByEachSearchField)
{
    const struct
    {
        const char* field;
        const char* text;
    } cases[] = {{"Customer", "QUAYSIDE"}, {"Customer No.", "q-982"}, {"Sales Representative", "qdoe"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.field);
        const std::set<wxString> found = Found(RunLookupStatements(BuildLookupSearch(c.field, c.text, Settings())));
        for (const wxString& expected : kFlorist)
            EXPECT_EQ(found.count(expected), 1u) << expected;
        EXPECT_TRUE(m_prompt->Shown().empty());
    }

    std::vector<CAdLookupRow> rows = RunLookupStatements(BuildLookupSearch("Ad Number", "982", Settings()));
    EXPECT_EQ(Found(rows), (std::set<wxString>{"0000000982-01 P", "0000000982-01-4607 I", "0000000982-01-4608 I"}));
    for (const CAdLookupRow& row : rows)
    {
        EXPECT_EQ(row.customerName, "Quayside Florist");
        EXPECT_EQ(row.accountId, "160");
        EXPECT_FALSE(row.date.empty());
        EXPECT_FALSE(row.date.Contains("T")) << row.date;
    }
    EXPECT_EQ(Found(RunLookupStatements(BuildLookupSearch("Ad Number", "983-01", Settings()))),
              (std::set<wxString>{"0000000983-01 R"}));
    // By substring the same ad number finds the same ads.
    CAdLookupSettings like = Settings();
    like.quickSearchOperator = "Like";
    EXPECT_EQ(Found(RunLookupStatements(BuildLookupSearch("Ad Number", "00982-0", like))),
              (std::set<wxString>{"0000000982-01 P", "0000000982-01-4607 I", "0000000982-01-4608 I"}));
}

// The seller Rita Rep has no middle name: on SQL Server "+" made her whole
// name NULL, so the search by her name found nothing and her ads showed no
// seller. A missing part is left out in both dialects.
TEST_P(DialogsServiceTest, ASellerWithoutAMiddleNameIsFoundAndShown)
{
    const std::vector<CAdLookupRow> rows =
        RunLookupStatements(BuildLookupSearch("Sales Representative", "ritarep", Settings()));
    EXPECT_EQ(rows.size(), 14u);
    for (const CAdLookupRow& row : rows)
        EXPECT_EQ(row.salesRep, "Rita  Rep") << row.number;
    // Every ad found by its customer shows its seller, middle name or none.
    for (const CAdLookupRow& row : RunLookupStatements(BuildLookupSearch("Customer", "a", Settings())))
        EXPECT_FALSE(row.salesRep.Strip(wxString::both).empty()) << row.number;
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(DialogsServiceTest, AnAdNumberWithAUnitFindsThatUnitOnly)
{
    EXPECT_EQ(Found(RunLookupStatements(BuildLookupEntry("982-01-4607", Settings()))),
              (std::set<wxString>{"0000000982-01-4607 I"}));
    EXPECT_EQ(Found(RunLookupStatements(BuildLookupSearch("Ad Number", "982-01-4608", Settings()))),
              (std::set<wxString>{"0000000982-01-4608 I"}));
    EXPECT_EQ(Found(RunLookupStatements(BuildLookupEntry("982", Settings()))),
              (std::set<wxString>{"0000000982-01 P", "0000000982-01-4607 I", "0000000982-01-4608 I"}));
    // A quote reaches the database doubled: nothing is found, nothing fails.
    EXPECT_TRUE(RunLookupStatements(BuildLookupSearch("Customer", "o'brien quayside", Settings())).empty());
}

// A statement without an answer is no part of the list: no rows at all, no
// later statement, and the failure told; a Cancel of its wait told as such.
TEST_P(DialogsServiceTest, AnUnansweredLookupStatementListsNoAds)
{
    const char* const steps[] = {"FROM AOADINFO", "FROM AOPREPRINTINFO", "FROM AOINCAMPAIGN"};
    for (size_t failing = 0; failing < 3; ++failing)
    {
        SCOPED_TRACE(steps[failing]);
        m_prompt->Clear();
        ASSERT_TRUE(m_service.ClearLog());
        ASSERT_TRUE(
            m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::Http500, 0, 0, steps[failing]));
        // "982" finds a print ad and two units: every step has rows to lose.
        std::vector<CAdLookupRow> rows(1);
        EXPECT_FALSE(ReadLookupStatements(BuildLookupEntry("982", Settings()), rows));
        EXPECT_TRUE(rows.empty());
        std::vector<std::string> sent;
        for (const auto& request : m_service.RequestLog())
            for (const char* step : steps)
                if (request.text.find(step) != std::string::npos && (sent.empty() || sent.back() != step))
                    sent.push_back(step);
        EXPECT_EQ(sent, std::vector<std::string>(steps, steps + failing + 1));
        ASSERT_EQ(m_prompt->Shown().size(), 1u);
        EXPECT_EQ(m_prompt->Shown()[0].message, "Problem with Webservice, Please contact your network administrator");
        ASSERT_TRUE(m_service.ClearFaults());
    }

    m_prompt->Clear();
    ASSERT_TRUE(
        m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::Delay, 0, 30, "FROM AOPREPRINTINFO"));
    CancellingWait wait(std::chrono::milliseconds(300));
    std::vector<CAdLookupRow> rows;
    {
        const ScopedCallWait installed(&wait);
        EXPECT_FALSE(ReadLookupStatements(BuildLookupEntry("982", Settings()), rows));
    }
    EXPECT_TRUE(rows.empty());
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "The ad number search was cancelled: no ads are listed.");
}

TEST_P(DialogsServiceTest, ANoteCategoryIsStoredInItsColumnAlone)
{
    ASSERT_TRUE(SaveNotesCategory("160", "Image Bank", "Stock photos", DatabaseAccountNotesWriter()));
    EXPECT_EQ(One("SELECT IMAGE_BANK FROM KV_ACCOUNTNOTES WHERE ACCOUNTID = 160"), "Stock photos");
    EXPECT_EQ(One("SELECT COALESCE(CUSTOMER_NOTES, '-') FROM KV_ACCOUNTNOTES WHERE ACCOUNTID = 160"), "-");
    EXPECT_EQ(LastSavedNotesText.Get(), "Stock photos");
    ASSERT_TRUE(SaveNotesCategory("160", "Customer Notes", "Call first", DatabaseAccountNotesWriter()));
    EXPECT_EQ(One("SELECT CUSTOMER_NOTES || '/' || IMAGE_BANK FROM KV_ACCOUNTNOTES WHERE ACCOUNTID = 160"),
              "Call first/Stock photos");
}

TEST_P(DialogsServiceTest, OrderTextsAreWrittenByTheirUpdateTypes)
{
    const COrderTextWriters writers = DatabaseOrderTextWriters();
    COrderTextsModel comments("0000000982-01", "660", "Order Message", "KV Production Comments:", false, false, true);
    ASSERT_TRUE(comments.Save("", "Use the spring logo", writers, nullptr));
    COrderTextsModel invoice("0000000982-01", "", "Order Inv Text:", "", false, false, true);
    ASSERT_TRUE(invoice.Save("Invoice monthly", "", writers, nullptr));
    COrderTextsModel manus("0000000982-01", "", "Ad Manus Text", "", false, false, true);
    ASSERT_TRUE(manus.Save("Headline: Tulips", "", writers, nullptr));
    COrderTextsModel notes("0000000982-01", "660", "Order Message", "KV Order Notes:", false, false, true);
    ASSERT_TRUE(notes.Save("", "Deliver Friday", writers, nullptr));

    std::array<wxString, 8> texts;
    ASSERT_TRUE(GetAdBlobData(false, "0000000982-01", true, false, 0, texts[0], texts[1], texts[2], texts[3],
                              texts[4], texts[5], texts[6], texts[7], 0, ""));
    EXPECT_EQ(texts[2], "Use the spring logo");
    EXPECT_EQ(texts[5], "Invoice monthly");
    EXPECT_EQ(texts[7], "Headline: Tulips");
    EXPECT_EQ(One("SELECT NOTES FROM KV_ORDERNOTES WHERE ORDERKEY = '660'"), "Deliver Friday");
}

TEST_P(DialogsServiceTest, ARevertIsRecordedAsItsActionInTheAdsHistory)
{
    LoadProdActions();
    ASSERT_TRUE(AddRevertHistory(DatabaseRevertHistory(), "1600", false, -1, RevertComment("0000000982-01_1")));
    EXPECT_EQ(One("SELECT ACTIONID FROM KV_HISTORY WHERE OBJECTID = 1600 AND PROCEDURENAME = 'PDU_KV_CHANGESTATUS'"),
              "20");
    EXPECT_EQ(One("SELECT COMMENTS FROM KV_HISTORY WHERE OBJECTID = 1600"),
              "Ad File successfully revert to version: 0000000982-01_1");
    EXPECT_EQ(One("SELECT PRODSTATUSID FROM AOADINFO WHERE ID = 1600"), "2");
    EXPECT_TRUE(m_prompt->Shown().empty());
}

// jdoe has the florist's ad open; admin's Revert to Version copies nothing
// over the open document, writes no history and leaves jdoe's lock. Once
// jdoe closed it the revert goes, and gives its own lock back.
TEST_P(DialogsServiceTest, ARevertIsRefusedWhileAnotherUserHasTheAdOpen)
{
    LoadProdActions();
    TempDir folder;
    const CRevertAd ad = FloristAdWithAVersion(folder, "jdoe's work");
    const CAdLockKey key = PrintAdLockKey("1600", false);
    LoggedInUserId = 2;
    CAdLock theirs;
    ASSERT_EQ(TakeAdLock(key, kAdOpenedLockReason, theirs), AdLockResult::Locked);
    LoggedInUserId = 1;
    const std::string entries = One("SELECT COUNT(*) FROM KV_HISTORY WHERE OBJECTID = 1600");

    EXPECT_EQ(RevertToVersion(ad, "0000000982-01_1", DatabaseRevertHistory()), 0);
    EXPECT_EQ(ReadFileBytes(folder.File("0000000982-01.indd")), "jdoe's work");
    EXPECT_EQ(One("SELECT COUNT(*) FROM KV_HISTORY WHERE OBJECTID = 1600"), entries);
    EXPECT_EQ(One("SELECT USERID || '|' || REASON FROM KV_LOCKOBJECT WHERE OBJECTID = 1600"), "2|Ad is Opened");
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "Ad Is Currently Locked, So Revert to Version Is not possible");

    LoggedInUserId = 2;
    ASSERT_TRUE(ReleaseAdLock(key, theirs));
    LoggedInUserId = 1;
    EXPECT_EQ(RevertToVersion(ad, "0000000982-01_1", DatabaseRevertHistory()), 1);
    EXPECT_EQ(ReadFileBytes(folder.File("0000000982-01.indd")), "saved");
    EXPECT_EQ(One("SELECT COUNT(*) FROM KV_LOCKOBJECT WHERE OBJECTID = 1600"), "0");
    EXPECT_EQ(m_prompt->Shown().size(), 1u);
}

namespace
{
// What the Order Info page shows, as it reads it: the eight texts of an ad
// (an internet ad's by its campaign number).
std::array<wxString, 8> PageTexts(const wxString& number, bool internet)
{
    std::array<wxString, 8> t;
    EXPECT_TRUE(GetAdBlobData(false, number, !internet, internet, 0, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], 0,
                              ""));
    return t;
}

// The page's fields as the note dialogs hand them texts.
class RecordingOrderPanel : public IOrderInfoPanel
{
public:
    void SetAdManusText(const wxString& text) override { shown = text; }
    void SetInvoiceText(const wxString& text) override { shown = text; }
    void SetOrderNotesValue(const wxString& text) override { shown = text; }
    void SetProductionCommentsValue(const wxString& text) override { shown = text; }
    wxString shown;
};
}  // namespace

// Both workstations' Order Info pages show the florist's texts; the other
// saves one. This one's note dialog, opened on the page's copy, writes
// nothing over it: the user is told and the page shows what is stored; a
// second Save writes knowingly. Each editable text, the internet list's
// invoice text among them.
TEST_P(DialogsServiceTest, ANoteSavedOverAnothersIsToldNotWritten)
{
    const COrderTextWriters writers = DatabaseOrderTextWriters();
    const struct
    {
        const char* first;
        const char* second;
        bool internet;
        size_t storedAt;
    } cases[] = {{"Order Message", "KV Production Comments:", false, 2},
                 {"Order Message", "KV Order Notes:", false, 4},
                 {"Order Inv Text:", "", false, 5},
                 {"Order Inv Text:", "", true, 5},
                 {"Ad Manus Text", "", false, 7}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.first) + c.second + (c.internet ? " internet" : ""));
        m_prompt->Clear();
        const wxString number = "0000000982-01";
        const std::array<wxString, 8> page = PageTexts(number, c.internet);
        const bool two = *c.second != 0;
        const auto model = [&] {
            COrderTextsModel m(number, "0000000660", c.first, c.second, c.internet, false, true);
            m.Opened(page[two ? 0 : c.storedAt], two ? page[c.storedAt] : wxString(), 0);
            return m;
        };
        const auto save = [&](COrderTextsModel& m, const wxString& text, IOrderInfoPanel* panel) {
            return m.Save(two ? wxString() : text, two ? text : wxString(), writers, panel);
        };
        COrderTextsModel theirs = model();
        ASSERT_TRUE(save(theirs, "theirs", nullptr));
        ASSERT_EQ(PageTexts(number, c.internet)[c.storedAt], "theirs");

        RecordingOrderPanel panel;
        COrderTextsModel ours = model();
        EXPECT_FALSE(save(ours, "ours", &panel));
        EXPECT_FALSE(ours.IsSaved());
        EXPECT_EQ(PageTexts(number, c.internet)[c.storedAt], "theirs");
        EXPECT_EQ(panel.shown, "theirs");
        ASSERT_EQ(m_prompt->Shown().size(), 1u);
        EXPECT_TRUE(m_prompt->Shown()[0].message.StartsWith("Another workstation changed the text \""))
            << m_prompt->Shown()[0].message;
        EXPECT_TRUE(m_prompt->Shown()[0].message.EndsWith(
            "since it was shown, so nothing was written; the Order Info page now shows what is stored."));

        // Told and shown, the user's Save again writes.
        EXPECT_TRUE(save(ours, "ours", &panel));
        EXPECT_EQ(PageTexts(number, c.internet)[c.storedAt], "ours");
        EXPECT_EQ(m_prompt->Shown().size(), 1u);
    }
}

// A note whose save lost its answer is settled by the text read back, never
// by a second save: a text another workstation saved in between stays, and
// the user is told it is not known whether his was saved.
TEST_P(DialogsServiceTest, ALostNoteSaveIsNotSentAgainOverAnothersText)
{
    const COrderTextWriters writers = DatabaseOrderTextWriters();
    const wxString number = "0000000982-01";
    const struct
    {
        const char* second;
        size_t storedAt;
        const char* writeOperation;
        const char* theirs;
    } cases[] = {{"KV Production Comments:", 2, "WS_GetAdBlobData",
                  "UPDATE KV_SERVICEADTEXTS SET ADKVPRODCOMMENT = 'theirs' WHERE ADNUMBER = '0000000982-01'"},
                 {"KV Order Notes:", 4, "WS_ExecuteProcedureRequest", "UPDATE KV_ORDERNOTES SET NOTES = 'theirs'"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.second);
        m_prompt->Clear();
        COrderTextsModel ours(number, "0000000660", "Order Message", c.second, false, false, true);
        const std::array<wxString, 8> page = PageTexts(number, false);
        ours.Opened(page[0], page[c.storedAt], 0);
        // The check's read passes, the write runs and its answer is lost, and
        // the call after it waits until the other workstation saved.
        const bool blob = std::string(c.writeOperation) == "WS_GetAdBlobData";
        ASSERT_TRUE(m_service.InjectFault(c.writeOperation, TestServiceProcess::FaultMode::Truncate, 1, 0, "",
                                          blob ? 1 : 0));
        ASSERT_TRUE(m_service.InjectFault("*", TestServiceProcess::FaultMode::Hold, 1, 0, "", blob ? 0 : 1));
        bool saved = true;
        EXPECT_TRUE(OtherWriteWhileHeld(m_service, c.theirs, [&] { saved = ours.Save("", "ours", writers, nullptr); }));
        ASSERT_TRUE(m_service.ClearFaults());
        EXPECT_FALSE(saved);
        EXPECT_EQ(PageTexts(number, false)[c.storedAt], "theirs");
        ASSERT_EQ(m_prompt->Shown().size(), 1u);
        EXPECT_NE(m_prompt->Shown()[0].message.Find("is not known"), wxNOT_FOUND) << m_prompt->Shown()[0].message;
    }
}

// A save whose answer was lost, and whose text could not be read back, is
// not known; the page then shows the text stored (here the user's own), and
// a second Save is measured against it: not told as another workstation's.
TEST_P(DialogsServiceTest, ASaveNotKnownLeavesThePageShowingTheTextStored)
{
    const COrderTextWriters writers = DatabaseOrderTextWriters();
    const wxString number = "0000000982-01";
    COrderTextsModel ours(number, "0000000660", "Order Message", "KV Production Comments:", false, false, true);
    const std::array<wxString, 8> page = PageTexts(number, false);
    ours.Opened(page[0], page[2], 0);
    // The check's read passes, the write runs and its answer is lost, the
    // read that would settle it fails; the reads after it are answered.
    ASSERT_TRUE(m_service.InjectFault("WS_GetAdBlobData", TestServiceProcess::FaultMode::Truncate, 1, 0, "", 1));
    ASSERT_TRUE(m_service.InjectFault("*", TestServiceProcess::FaultMode::Http500, 1));
    RecordingOrderPanel panel;
    m_prompt->Clear();
    EXPECT_FALSE(ours.Save("", "ours", writers, &panel));
    ASSERT_TRUE(m_service.ClearFaults());
    EXPECT_EQ(PageTexts(number, false)[2], "ours");
    EXPECT_EQ(panel.shown, "ours");
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_NE(m_prompt->Shown()[0].message.Find("is not known"), wxNOT_FOUND) << m_prompt->Shown()[0].message;

    m_prompt->Clear();
    EXPECT_TRUE(ours.Save("", "ours, again", writers, &panel));
    EXPECT_EQ(PageTexts(number, false)[2], "ours, again");
    EXPECT_TRUE(m_prompt->Shown().empty()) << m_prompt->Shown()[0].message;
}

INSTANTIATE_TEST_SUITE_P(Dialects, DialogsServiceTest, ::testing::Values("oracle", "sqlserver"));
