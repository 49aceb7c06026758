// Saved searches stored in and read from the settings rows of the local
// service: the rows and links of each kind, edits that must not lose the
// search, and failures midway.
#include "tests/support/DbServiceFixture.h"

#include "Common/Db/QueryRunners.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "src/dblayer/ProcedureOperations.h"
#include "src/search/SavedSearch.h"
#include "src/search/SearchState.h"
#include "src/search/SearchTreeModel.h"
#include "webservice/CWsCallContext.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iterator>
#include <thread>

namespace
{
/// A saved search of each kind and the rows its panel's replace picks.
struct SearchKind
{
    const char* name;
    int32_t groupId;
    bool general;
    SavedSearchRows rows;
    bool Shared() const { return general || groupId > 0; }
};
const SearchKind kKinds[] = {
    {"General.kvx", -1, true, SavedSearchRows::Shared},
    {"Group.kvx", 1, false, SavedSearchRows::AnyOwner},
    {"Mine.kvx", -1, false, SavedSearchRows::OfUser},
};

/// While it lives, every call waits at most this long for its answer, so a
/// statement the service holds longer is given up on.
class ShortReceiveWait
{
public:
    explicit ShortReceiveWait(std::chrono::milliseconds wait)
    {
        s_microseconds = static_cast<int>(wait.count() * 1000);
        // Negative: microseconds.
        m_previous = ReplaceWsTransportHook([](struct soap* soap) { soap->recv_timeout = -s_microseconds; });
    }
    ~ShortReceiveWait() { ReplaceWsTransportHook(m_previous); }
    ShortReceiveWait(const ShortReceiveWait&) = delete;
    ShortReceiveWait& operator=(const ShortReceiveWait&) = delete;

private:
    static inline std::atomic<int> s_microseconds{0};
    WsTransportHook m_previous = nullptr;
};

class SavedSearchServiceTest : public DbServiceFixture
{
protected:
    void SetUp() override
    {
        DbServiceFixture::SetUp();
        CProductionGroupTbl::Instance()->Insert(1, {"Display Ads", 1});
        CKvProdGroupUsersTbl::Instance()->AppendGroupId(1);
        CKvProdGroupUsersTbl::Instance()->BuildGroupList();
        SetGroupLinkWriter(SaveProdGroupShAppSettings);
        g_bPrintListConstructing = false;
        CSearchState::Instance().SetSearchOrigin(3);
    }

    void TearDown() override
    {
        SetGroupLinkWriter(nullptr);
        DbServiceFixture::TearDown();
    }

    /// A document of about three pieces holding `customer`.
    static wxString Document(const wxString& name, const wxString& customer)
    {
        CSearchCriterion c;
        c.key = "CustomerName";
        c.value = customer;
        CSearchCriterion d;
        d.key = "Status";
        d.value = "(3,4,5,6,7,8,9,10,11,12)";
        CSearchState::Instance().SetSearchCriteria({c, d});
        return BuildSavedSearchXml(kSaveNormalSearch, name);
    }
    static wxString LoadedCustomer()
    {
        for (const CSearchCriterion& c : CSearchState::Instance().GetSearchCriteria())
            if (c.key == "CustomerName")
                return c.value;
        return "<none>";
    }
    TestServiceProcess::Rows Rows(const std::string& name)
    {
        return m_service.RunSql("SELECT s.USERID, l.PRODUCTIONGROUPID, l.ID IS NOT NULL FROM SHAPPSETTINGS s "
                                "LEFT JOIN KV_PRODGROUPSHAPPSETTINGS l ON l.SHAPPSETTINGID = s.ID "
                                "WHERE s.VARNAME = '" + name + "' ORDER BY s.ID");
    }
    /// The name holds `doc` and nothing else: every row live, none parked or
    /// retired, and a shared search's rows each linked.
    void ExpectOnly(const std::string& name, const wxString& doc, bool shared)
    {
        wxString text;
        ASSERT_TRUE(ReadSavedSearchText(name, text));
        EXPECT_EQ(text, doc);
        const std::string pieces = std::to_string(CutSavedSearchText(doc).size());
        EXPECT_EQ(m_service.RunSql("SELECT COUNT(*), SUM(s.PROGRAMID = 161), COUNT(l.ID) FROM SHAPPSETTINGS s "
                                   "LEFT JOIN KV_PRODGROUPSHAPPSETTINGS l ON l.SHAPPSETTINGID = s.ID "
                                   "WHERE s.VARNAME = '" + name + "'")[0],
                  (std::vector<std::string>{pieces, pieces, shared ? pieces : "0"}));
        EXPECT_EQ(m_service.RunSql("SELECT COUNT(*) FROM KV_PRODGROUPSHAPPSETTINGS WHERE SHAPPSETTINGID NOT IN "
                                   "(SELECT ID FROM SHAPPSETTINGS)")[0][0],
                  "0");
    }
    /// Rows of the name that replaces left parked or retired, and links
    /// whose settings row is gone: what must not outlive the next save,
    /// replace or delete of the name.
    std::vector<std::string> LeftOver(const std::string& name)
    {
        return {m_service.RunSql("SELECT COUNT(*) FROM SHAPPSETTINGS WHERE PROGRAMID IN (-161, -1161) AND "
                                 "VARNAME = '" + name + "'")[0][0],
                m_service.RunSql("SELECT COUNT(*) FROM KV_PRODGROUPSHAPPSETTINGS WHERE SHAPPSETTINGID NOT IN "
                                 "(SELECT ID FROM SHAPPSETTINGS)")[0][0]};
    }
    /// Where the request log shows the statement starting with `start` for
    /// `name` once the service has run it (1-based; 0: not within seconds).
    size_t WaitUntilRun(const std::string& start, const std::string& name)
    {
        for (int wait = 0; wait < 100; ++wait)
        {
            const auto log = m_service.RequestLog();
            for (size_t i = 0; i < log.size(); ++i)
                if (log[i].text.rfind(start, 0) == 0 && log[i].text.find(name) != std::string::npos)
                    return i + 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return 0;
    }
    /// Every further settings row of a saved search fails to be inserted.
    void FailInsertsAfter(int rows)
    {
        m_service.RunSql("CREATE TRIGGER fail_pieces BEFORE INSERT ON SHAPPSETTINGS WHEN NEW.VARNAME LIKE '%.kvx' "
                         "AND (SELECT COUNT(*) FROM SHAPPSETTINGS WHERE VARNAME LIKE '%.kvx') >= " +
                         std::to_string(rows) + " BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    }
};

TEST_P(SavedSearchServiceTest, EachKindIsStoredWithItsRowsAndLinksAndReadBack)
{
    const wxString customer = wxString::FromUTF8("M\xC3\xBCller & S\xC3\xB6hne <GmbH> 'x'");
    struct Case
    {
        const char* name;
        int32_t groupId;
        bool general;
        std::string user, group, linked;
    };
    const Case cases[] = {
        {"Mine.kvx", -1, false, "1", "", "0"},
        {"Group.kvx", 1, false, "", "1", "1"},
        {"General.kvx", 5, true, "", "", "1"},  // general: the group id is ignored
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString doc = Document(c.name, customer);
        ASSERT_GT(doc.length(), 128u);
        ASSERT_TRUE(StoreSavedSearch(c.name, doc, c.groupId, c.general));
        const TestServiceProcess::Rows rows = Rows(c.name);
        ASSERT_EQ(rows.size(), CutSavedSearchText(doc).size());
        for (const auto& row : rows)
            EXPECT_EQ(row, (std::vector<std::string>{c.user, c.group, c.linked}));

        CSearchState::Instance().SetSearchCriteria({});
        wxString text;
        ASSERT_TRUE(ReadSavedSearchText(c.name, text));
        EXPECT_EQ(text, doc);
        ASSERT_TRUE(LoadSavedSearch(c.name));
        EXPECT_EQ(LoadedCustomer(), customer);
    }
    std::vector<wxString> names;
    ASSERT_TRUE(ReadGroupSearchNames(1, names));
    EXPECT_EQ(names, std::vector<wxString>{"Group.kvx"});

    EXPECT_TRUE(SavedSearchExists("MINE.KVX"));
    EXPECT_FALSE(SavedSearchExists("Mine2.kvx"));
    EXPECT_FALSE(LoadSavedSearch("Mine2.kvx"));
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(SavedSearchServiceTest, NamesWithAmpersandsAreFoundInEitherSpelling)
{
    ASSERT_TRUE(StoreSavedSearch("R&D.kvx", Document("R&D.kvx", "a"), -1, false));
    EXPECT_TRUE(LoadSavedSearch("R&D.kvx"));
    EXPECT_TRUE(SavedSearchExists("r&d.kvx"));
    // What the tree lists is loaded as well.
    std::vector<wxString> names;
    ASSERT_TRUE(ReadSavedSearchRows("1", 0, names));
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(LoadSavedSearch(names[0]));

    // Another client's row with a bare "&" in the name and the document.
    m_service.RunSql("INSERT INTO SHAPPSETTINGS (USERID, PROGRAMID, VARNAME, VARVALUE) VALUES (1, 161, 'P&L.kvx', "
                     "'<?xml version=\"1.0\" encoding=\"UTF-8\"?><Kestrovan Type=\"SaveNormalSearch\"><Request>"
                     "<VarName>P&L.kvx</VarName><CustomerName>b</CustomerName></Request></Kestrovan>')");
    ASSERT_TRUE(LoadSavedSearch("P&L.kvx"));
    EXPECT_EQ(LoadedCustomer(), "b");
    EXPECT_TRUE(DeleteSavedSearch("P&L.kvx", SavedSearchRows::OfUser));
    EXPECT_FALSE(SavedSearchExists("P&L.kvx"));
}

TEST_P(SavedSearchServiceTest, AFailedStoreLeavesNoRowsBehind)
{
    FailInsertsAfter(2);
    EXPECT_FALSE(StoreSavedSearch("Half.kvx", Document("Half.kvx", "a"), 1, false));
    EXPECT_TRUE(Rows("Half.kvx").empty());
    EXPECT_EQ(m_service.RunSql("SELECT COUNT(*) FROM KV_PRODGROUPSHAPPSETTINGS WHERE SHAPPSETTINGID NOT IN "
                               "(SELECT ID FROM SHAPPSETTINGS)")[0][0],
              "0");
    EXPECT_FALSE(SavedSearchExists("Half.kvx"));
}

TEST_P(SavedSearchServiceTest, SavingAnEditedSearchNeverLosesIt)
{
    ASSERT_TRUE(StoreSavedSearch("Edit.kvx", Document("Edit.kvx", "old"), -1, true));
    const size_t oldRows = Rows("Edit.kvx").size();

    // Saved again: the new content under the name, the old rows and links gone.
    EXPECT_EQ(ReplaceSavedSearch("Edit.kvx", Document("Edit.kvx", "new"), -1, true, SavedSearchRows::Shared),
              SaveSearchResult::Saved);
    ASSERT_TRUE(LoadSavedSearch("Edit.kvx"));
    EXPECT_EQ(LoadedCustomer(), "new");
    EXPECT_EQ(Rows("Edit.kvx").size(), oldRows);
    EXPECT_EQ(m_service.RunSql("SELECT COUNT(*) FROM KV_PRODGROUPSHAPPSETTINGS l JOIN SHAPPSETTINGS s ON "
                               "s.ID = l.SHAPPSETTINGID WHERE s.VARNAME = 'Edit.kvx'")[0][0],
              std::to_string(oldRows));
    const std::string oldIds = "SELECT GROUP_CONCAT(ID) FROM SHAPPSETTINGS WHERE VARNAME = 'Edit.kvx' AND USERID IS NULL";
    const std::string ids = m_service.RunSql(oldIds)[0][0];

    // The store fails midway: the search is kept as it was.
    FailInsertsAfter(static_cast<int>(oldRows) + 1);
    EXPECT_EQ(ReplaceSavedSearch("Edit.kvx", Document("Edit.kvx", "lost?"), -1, true, SavedSearchRows::Shared),
              SaveSearchResult::Failed);
    ASSERT_TRUE(LoadSavedSearch("Edit.kvx"));
    EXPECT_EQ(LoadedCustomer(), "new");
    EXPECT_EQ(m_service.RunSql(oldIds)[0][0], ids);
    m_service.RunSql("DROP TRIGGER fail_pieces");

    // Another user's search holds the name in other letters: nothing changes.
    m_service.RunSql("INSERT INTO SHAPPSETTINGS (USERID, PROGRAMID, VARNAME, VARVALUE) VALUES (2, 161, 'EDIT.kvx', 'x')");
    EXPECT_EQ(ReplaceSavedSearch("Edit.kvx", Document("Edit.kvx", "clash"), -1, true, SavedSearchRows::Shared),
              SaveSearchResult::NameExists);
    EXPECT_EQ(m_service.RunSql(oldIds)[0][0], ids);

    // A user search is replaced only among the user's own rows.
    ASSERT_TRUE(StoreSavedSearch("Own.kvx", Document("Own.kvx", "one"), -1, false));
    EXPECT_EQ(ReplaceSavedSearch("Own.kvx", Document("Own.kvx", "two"), -1, false, SavedSearchRows::OfUser),
              SaveSearchResult::Saved);
    ASSERT_TRUE(LoadSavedSearch("Own.kvx"));
    EXPECT_EQ(LoadedCustomer(), "two");
}

TEST_P(SavedSearchServiceTest, AnEditWhoseOldRowsStayIsUndone)
{
    ASSERT_TRUE(StoreSavedSearch("Mine.kvx", Document("Mine.kvx", "old"), -1, false));
    const std::string rows = "SELECT GROUP_CONCAT(ID) FROM SHAPPSETTINGS WHERE VARNAME = 'Mine.kvx'";
    const std::string before = m_service.RunSql(rows)[0][0];

    // The one delete of the user's old rows is refused.
    ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::SoapFault, 1));
    EXPECT_EQ(ReplaceSavedSearch("Mine.kvx", Document("Mine.kvx", "new"), -1, false, SavedSearchRows::OfUser),
              SaveSearchResult::Failed);
    EXPECT_EQ(m_service.RunSql(rows)[0][0], before);
    ASSERT_TRUE(LoadSavedSearch("Mine.kvx"));
    EXPECT_EQ(LoadedCustomer(), "old");
}

TEST_P(SavedSearchServiceTest, AReplaceWhileWritesFailKeepsTheOldSearchLoadable)
{
    const struct
    {
        const char* name;
        SavedSearchRows kind;
        bool thenDelete;  // the name's next operation: a delete, else a replace
    } cases[] = {
        {"Team.kvx", SavedSearchRows::Shared, false},
        {"Mine.kvx", SavedSearchRows::OfUser, false},
        {"Team gone.kvx", SavedSearchRows::Shared, true},
        {"Mine gone.kvx", SavedSearchRows::OfUser, true},
    };
    for (const auto& c : cases)
    {
        const std::string name = c.name;
        const bool shared = c.kind == SavedSearchRows::Shared;
        SCOPED_TRACE(name);
        ASSERT_TRUE(StoreSavedSearch(name, Document(name, "old"), -1, shared));
        const std::string ids =
            "SELECT GROUP_CONCAT(ID) FROM SHAPPSETTINGS WHERE PROGRAMID = 161 AND VARNAME = '" + name + "'";
        const std::string before = m_service.RunSql(ids)[0][0];

        // Every write fails until cleared: the pieces (procedures) go in, the
        // switch, its stops and the clean-up do not.
        ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::SoapFault));
        EXPECT_EQ(ReplaceSavedSearch(name, Document(name, "new"), -1, shared, c.kind), SaveSearchResult::Failed);
        EXPECT_EQ(m_service.RunSql(ids)[0][0], before);
        ASSERT_TRUE(LoadSavedSearch(name));
        EXPECT_EQ(LoadedCustomer(), "old");
        ASSERT_TRUE(m_service.ClearFaults());
        m_prompt->Clear();

        // Once writes work again the next replace goes through whole, or
        // the delete takes everything; nothing set aside stays.
        if (c.thenDelete)
        {
            EXPECT_TRUE(DeleteSavedSearch(name, c.kind));
            EXPECT_TRUE(Rows(name).empty());
        }
        else
        {
            EXPECT_EQ(ReplaceSavedSearch(name, Document(name, "new"), -1, shared, c.kind), SaveSearchResult::Saved);
            ExpectOnly(name, Document(name, "new"), shared);
        }
        EXPECT_EQ(LeftOver(name), (std::vector<std::string>{"0", "0"}));
        EXPECT_TRUE(m_prompt->Shown().empty());
    }
}

TEST_P(SavedSearchServiceTest, AReplaceWhoseAnswerIsLostKeepsWhatTheServiceHolds)
{
    for (const SearchKind& c : kKinds)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(StoreSavedSearch(c.name, Document(c.name, "old"), c.groupId, c.general));

        // The switch runs at the service; its answer is cut off on the way back.
        const wxString doc = Document(c.name, "new");
        ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::Truncate, 1));
        EXPECT_EQ(ReplaceSavedSearch(c.name, doc, c.groupId, c.general, c.rows), SaveSearchResult::Saved);
        ExpectOnly(c.name, doc, c.Shared());

        // The read that would tell is lost as well (the name check and the
        // look for rows set aside before it too, which count as no clash and
        // none): nothing is removed, the new search stays.
        ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::Truncate, 1));
        ASSERT_TRUE(m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::Truncate, 3));
        EXPECT_EQ(ReplaceSavedSearch(c.name, Document(c.name, "newer"), c.groupId, c.general, c.rows),
                  SaveSearchResult::Failed);
        ASSERT_TRUE(m_service.ClearFaults());
        ASSERT_TRUE(LoadSavedSearch(c.name));
        EXPECT_EQ(LoadedCustomer(), "newer");
        m_prompt->Clear();
    }
}

TEST_P(SavedSearchServiceTest, ASwitchThatRunsAfterTheClientGaveUpKeepsTheOldSearch)
{
    // Names of their own: a switch left waiting must not reach another test.
    const auto late = [](const SearchKind& c) { return "Late " + std::string(c.name); };
    for (const SearchKind& c : kKinds)
        ASSERT_TRUE(StoreSavedSearch(late(c), Document(late(c), "old"), c.groupId, c.general));

    // The client waits half a second for an answer; the service holds each
    // switch longer, as behind another session's lock, and runs it once the
    // client has given up and cleaned up.
    const ShortReceiveWait shortWait(std::chrono::milliseconds(500));
    ASSERT_TRUE(m_service.ClearLog());
    std::vector<size_t> cleanedUp;
    for (const SearchKind& c : kKinds)
    {
        SCOPED_TRACE(late(c));
        ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::Delay, 1, 2.0));
        EXPECT_EQ(ReplaceSavedSearch(late(c), Document(late(c), "new"), c.groupId, c.general, c.rows),
                  SaveSearchResult::Failed);
        cleanedUp.push_back(m_service.RequestLog().size());
    }
    // Where each switch stands in the log once the service has run it.
    std::vector<size_t> ran(std::size(kKinds), 0);
    for (int wait = 0; wait < 200 && std::count(ran.begin(), ran.end(), 0u) > 0; ++wait)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const auto log = m_service.RequestLog();
        for (size_t i = 0; i < log.size(); ++i)
            for (size_t k = 0; k < ran.size(); ++k)
                if (log[i].text.rfind("UPDATE SHAPPSETTINGS SET PROGRAMID = CASE", 0) == 0 &&
                    log[i].text.find(late(kKinds[k])) != std::string::npos)
                    ran[k] = i + 1;
    }
    for (size_t k = 0; k < ran.size(); ++k)
        EXPECT_GT(ran[k], cleanedUp[k]) << late(kKinds[k]);

    for (const SearchKind& c : kKinds)
    {
        SCOPED_TRACE(late(c));
        ExpectOnly(late(c), Document(late(c), "old"), c.Shared());
        EXPECT_TRUE(LoadSavedSearch(late(c)));
        EXPECT_EQ(LoadedCustomer(), "old");
    }
}

TEST_P(SavedSearchServiceTest, AReplaceAnsweredLateEndsAsItsAnswerSaysAndADeleteStaysDeleted)
{
    using std::chrono::milliseconds;
    const std::string kSwitch = "UPDATE SHAPPSETTINGS SET PROGRAMID = CASE";
    const std::string kDelete = "Delete from ShappSettings WHERE ProgramID = 161";
    ASSERT_TRUE(m_service.ClearLog());
    enum class Then
    {
        Nothing,
        DeleteWhileHeld,     // another workstation deletes while the switch is still held
        DeleteOnceAllRan,    // ... once every held statement has run
    };
    const struct
    {
        const char* name;
        bool general;
        int heldWrites;      // writes the service holds (0: every write until the replace ended)
        milliseconds hold;   // how long it holds each
        milliseconds wait;   // how long the client waits for an answer
        Then then;
        SaveSearchResult result;  // what the replace answers (not checked when nothing could tell)
        const char* holds;        // what the name holds at the end ("" none)
    } cases[] = {
        // The switch and the first stop are held past the client's wait; a
        // later stop is answered before the switch runs, which then finds
        // its pieces withdrawn.
        {"Held General.kvx", true, 2, milliseconds(750), milliseconds(250), Then::Nothing,
         SaveSearchResult::Failed, "old"},
        {"Held Mine.kvx", false, 2, milliseconds(750), milliseconds(250), Then::Nothing, SaveSearchResult::Failed,
         "old"},
        // The switch runs while the client still waits for a stop.
        {"Ran General.kvx", true, 2, milliseconds(750), milliseconds(500), Then::Nothing, SaveSearchResult::Saved,
         "new"},
        // No stop is answered: the switch may still run after the replace
        // ended, but not once the search is deleted.
        {"Gone General.kvx", true, 0, milliseconds(1200), milliseconds(200), Then::DeleteWhileHeld,
         SaveSearchResult::Failed, ""},
        {"Gone Mine.kvx", false, 0, milliseconds(1200), milliseconds(200), Then::DeleteWhileHeld,
         SaveSearchResult::Failed, ""},
        // A switch and stops that ran late leave rows set aside; the delete
        // takes them too.
        {"After General.kvx", true, 0, milliseconds(1200), milliseconds(200), Then::DeleteOnceAllRan,
         SaveSearchResult::Failed, ""},
        {"After Mine.kvx", false, 0, milliseconds(1200), milliseconds(200), Then::DeleteOnceAllRan,
         SaveSearchResult::Failed, ""},
    };
    const auto rowsOf = [](bool general) { return general ? SavedSearchRows::Shared : SavedSearchRows::OfUser; };
    for (const auto& c : cases)
        ASSERT_TRUE(StoreSavedSearch(c.name, Document(c.name, "old"), -1, c.general));

    // The cases overlap: each replace runs while the writes of the ones
    // before may still be held, under names of their own.
    std::vector<SaveSearchResult> results;
    auto allRun = std::chrono::steady_clock::now();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::Delay, c.heldWrites,
                                          c.hold.count() / 1000.0));
        {
            const ShortReceiveWait shortWait(c.wait);
            results.push_back(ReplaceSavedSearch(c.name, Document(c.name, "new"), -1, c.general, rowsOf(c.general)));
        }
        // Every held write was sent by now.
        allRun = std::max(allRun, std::chrono::steady_clock::now() + c.hold + milliseconds(200));
        ASSERT_TRUE(m_service.ClearFaults());
        if (c.then == Then::DeleteWhileHeld)
        {
            EXPECT_TRUE(DeleteSavedSearch(c.name, rowsOf(c.general)));
        }
    }
    std::this_thread::sleep_until(allRun);
    for (const auto& c : cases)
    {
        if (c.then == Then::DeleteOnceAllRan)
        {
            EXPECT_TRUE(DeleteSavedSearch(c.name, rowsOf(c.general)));
        }
    }

    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const auto& c = cases[i];
        const std::string name = c.name;
        SCOPED_TRACE(name);
        if (c.then == Then::Nothing)
        {
            EXPECT_EQ(results[i], c.result);
        }
        const size_t switched = WaitUntilRun(kSwitch, name);
        ASSERT_GT(switched, 0u);
        if (c.then != Then::Nothing)
        {
            const size_t deleted = WaitUntilRun(kDelete, name);
            if (c.then == Then::DeleteWhileHeld)
            {
                EXPECT_LT(deleted, switched);
            }
            else
            {
                EXPECT_GT(deleted, switched);
            }
        }
        if (*c.holds)
        {
            ExpectOnly(name, Document(name, c.holds), c.general);
            ASSERT_TRUE(LoadSavedSearch(name));
            EXPECT_EQ(LoadedCustomer(), c.holds);
        }
        else
        {
            EXPECT_TRUE(Rows(name).empty());
            EXPECT_FALSE(LoadSavedSearch(name));
        }
        EXPECT_EQ(LeftOver(name), (std::vector<std::string>{"0", "0"}));
    }
}

TEST_P(SavedSearchServiceTest, TwoWorkstationsReplacingOneGroupSearchLeaveOneWholeSearch)
{
    const std::string name = "Shared.kvx";
    ASSERT_TRUE(StoreSavedSearch(name, Document(name, "old"), 1, false));
    const wxString first = Document(name, "first");
    const wxString second = Document(name, "second");

    // Once this workstation's first piece is written, another saves the same
    // group search whole, before this one switches.
    bool otherSaved = false;
    SetGroupLinkWriter([&](int32_t& linkId, int32_t groupId, int32_t rowId) {
        if (!otherSaved)
        {
            otherSaved = true;
            EXPECT_EQ(ReplaceSavedSearch(name, second, 1, false, SavedSearchRows::AnyOwner), SaveSearchResult::Saved);
        }
        return SaveProdGroupShAppSettings(linkId, groupId, rowId);
    });
    // The other's save cleared what was set aside under the name, this one's
    // first piece with it: this one lost the race and says so, leaving no
    // piece or link of its own behind.
    EXPECT_EQ(ReplaceSavedSearch(name, first, 1, false, SavedSearchRows::AnyOwner), SaveSearchResult::Failed);
    ASSERT_TRUE(otherSaved);
    ExpectOnly(name, second, true);
    ASSERT_TRUE(LoadSavedSearch(name));
    EXPECT_EQ(LoadedCustomer(), "second");
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(SavedSearchServiceTest, DeletesSendTheirStatementsAsWritten)
{
    const std::string links = "DELETE FROM KV_PRODGROUPSHAPPSETTINGS WHERE SHAPPSETTINGID IN (SELECT ID FROM "
                              "SHAPPSETTINGS WHERE PROGRAMID = 161 AND VARNAME = 'S.kvx')";
    const std::string rows = "Delete from ShappSettings WHERE ProgramID = 161 AND VarName ='S.kvx' ";
    const std::vector<std::string> replaced = {"UPDATE SHAPPSETTINGS SET PROGRAMID = CASE WHEN ID IN (",
                                               "Delete from ShappSettings WHERE ID IN (",
                                               "DELETE FROM KV_PRODGROUPSHAPPSETTINGS WHERE SHAPPSETTINGID IN ("};
    const struct
    {
        const char* name;
        SavedSearchRows kind;
        bool replace;
        std::vector<std::string> sent;
    } cases[] = {
        {"tree, user search", SavedSearchRows::OfUser, false, {rows + " AND USERID =1"}},
        {"tree, shared search", SavedSearchRows::AnyOwner, false, {links, rows}},
        // A replace moves its new rows in and the old ones out in one
        // statement, then removes the old ones by id, and their links.
        {"panel, user search", SavedSearchRows::OfUser, true, replaced},
        {"panel, general search", SavedSearchRows::Shared, true, replaced},
        {"panel, group chosen", SavedSearchRows::AnyOwner, true, replaced},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const bool user = c.kind == SavedSearchRows::OfUser;
        ASSERT_TRUE(StoreSavedSearch("S.kvx", Document("S.kvx", "a"), -1, !user));
        ASSERT_TRUE(m_service.ClearLog());
        if (c.replace)
            EXPECT_EQ(ReplaceSavedSearch("S.kvx", Document("S.kvx", "b"), -1, !user, c.kind), SaveSearchResult::Saved);
        else
            EXPECT_TRUE(DeleteSavedSearch("S.kvx", c.kind));
        std::vector<std::string> deletes;
        for (const auto& request : m_service.RequestLog())
            if (request.operation == "WS_DoDatabaseWrite")
                deletes.push_back(request.text);
        ASSERT_EQ(deletes.size(), c.sent.size());
        for (size_t i = 0; i < deletes.size(); ++i)
        {
            if (c.replace)
                EXPECT_EQ(deletes[i].rfind(c.sent[i], 0), 0u) << deletes[i];
            else
                EXPECT_EQ(deletes[i], c.sent[i]);
        }
        m_service.RunSql("DELETE FROM KV_PRODGROUPSHAPPSETTINGS");
        m_service.RunSql("DELETE FROM SHAPPSETTINGS WHERE VARNAME = 'S.kvx'");
    }
}

TEST_P(SavedSearchServiceTest, ACommentBeforeTheRequestKeepsTheCriteria)
{
    m_service.RunSql("INSERT INTO SHAPPSETTINGS (USERID, PROGRAMID, VARNAME, VARVALUE) VALUES (1, 161, 'Note.kvx', "
                     "'<Kestrovan Type=\"SaveNormalSearch\"><!-- checked --><Request><CustomerName>c</CustomerName>"
                     "</Request></Kestrovan>')");
    ASSERT_TRUE(LoadSavedSearch("Note.kvx"));
    EXPECT_EQ(LoadedCustomer(), "c");
    m_service.RunSql("INSERT INTO SHAPPSETTINGS (USERID, PROGRAMID, VARNAME, VARVALUE) VALUES (1, 161, 'Bare.kvx', "
                     "'<Kestrovan Type=\"SaveNormalSearch\"><!-- no request --></Kestrovan>')");
    EXPECT_FALSE(LoadSavedSearch("Bare.kvx"));
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "This search is Invalid");
}

TEST_P(SavedSearchServiceTest, InvalidDocumentsAndTheDefaultSearchName)
{
    m_service.RunSql("INSERT INTO SHAPPSETTINGS (USERID, PROGRAMID, VARNAME, VARVALUE) VALUES (1, 161, 'Bad.kvx', "
                     "'<Kestrovan><Request><ProductionGroup>77</ProductionGroup></Request></Kestrovan>')");
    // Told when run by hand; silent for the default search and a removed filter.
    EXPECT_FALSE(LoadSavedSearch("Bad.kvx"));
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "This search is Invalid");
    CSearchState::Instance().SetSearchOrigin(-1);
    EXPECT_FALSE(LoadSavedSearch("Bad.kvx"));
    g_bPrintListConstructing = true;
    CReadPrefs::Instance()->SetText(CReadPrefs::SavedDefaultSearchName, "Bad.kvx");
    EXPECT_FALSE(LoadSavedSearch("Bad.kvx"));
    EXPECT_EQ(CReadPrefs::Instance()->GetSavedDefaultSearchName(), "0");
    EXPECT_EQ(m_prompt->Shown().size(), 1u);

    m_service.RunSql("DELETE FROM SHAPPSETTINGS WHERE USERID = 1 AND VARNAME = 'SavedDefaultSearchName'");
    m_service.RunSql("INSERT INTO SHAPPSETTINGS (USERID, PROGRAMID, VARNAME, VARVALUE) VALUES (1, 161, "
                     "'SavedDefaultSearchName', '0')");
    EXPECT_TRUE(WriteDefaultSearchName("It's mine.kvx"));
    EXPECT_EQ(ReadDefaultSearchName(), "It's mine.kvx");

    ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::SoapFault, 1));
    EXPECT_FALSE(WriteDefaultSearchName("Other.kvx"));
    EXPECT_EQ(m_prompt->Shown().back().message, "Default search could not be saved to db");
    EXPECT_EQ(ReadDefaultSearchName(), "It's mine.kvx");
}

// The tree's commands on stored searches.
class SearchTreeCommandsTest : public SavedSearchServiceTest
{
protected:
    void SetUp() override
    {
        SavedSearchServiceTest::SetUp();
        CSearchTreeHooks::Reset();
        auto& hooks = CSearchTreeHooks::Instance();
        hooks.hasRight9 = [] { return true; };
        hooks.askText = [this](const wxString&, const wxString&, const wxString& defaultText) {
            EXPECT_EQ(defaultText, "Untitled");
            if (m_answers.empty())
                return wxString();
            const wxString answer = m_answers.front();
            m_answers.erase(m_answers.begin());
            return answer;
        };
        hooks.editQuick = [this](const wxString& name, bool general, const wxString& owner) {
            m_edits.push_back("quick " + name + (general ? " general " : " ") + owner);
        };
        hooks.editAdvanced = [this](const wxString& name, bool general, const wxString& owner) {
            m_edits.push_back("advanced " + name + (general ? " general " : " ") + owner);
        };
        hooks.quickLoadedName = [] { return wxString("Shared.kvx"); };
        hooks.clearQuick = [this] { m_edits.push_back("quick cleared"); };
    }
    void TearDown() override
    {
        CSearchTreeHooks::Reset();
        SavedSearchServiceTest::TearDown();
    }
    std::vector<wxString> Messages()
    {
        std::vector<wxString> out;
        for (const RecordedPrompt& p : m_prompt->Shown())
            out.push_back(p.message);
        m_prompt->Clear();
        return out;
    }

    std::vector<wxString> m_answers;
    std::vector<wxString> m_edits;
};

TEST_P(SearchTreeCommandsTest, CloneKeepsTheKindAndChecksTheName)
{
    ASSERT_TRUE(StoreSavedSearch("Shared.kvx", Document("Shared.kvx", "a"), 1, false));
    ASSERT_TRUE(StoreSavedSearch("General.kvx", Document("General.kvx", "b"), -1, true));

    // Too long, then a forbidden character, then a name of exactly 25 characters.
    const wxString name25(wxUniChar('n'), 25);
    m_answers = {wxString(wxUniChar('n'), 26), "it's", name25};
    wxString newName;
    SearchFolder folder;
    ASSERT_TRUE(CloneSearch("Shared.kvx", "Display Ads", newName, folder));
    EXPECT_EQ(newName, name25 + ".kvx");
    EXPECT_EQ(folder.position, 1u);
    EXPECT_EQ(Messages(), (std::vector<wxString>{
                              "Sorry! you can give the name upto max 25 characters.\nPlease try again.",
                              "Invalid Search Name.\nCharacters: <, >, ' are not allowed in Search Name."}));
    std::vector<wxString> names;
    ASSERT_TRUE(ReadGroupSearchNames(1, names));
    EXPECT_EQ(names.size(), 2u);
    wxString text;
    ASSERT_TRUE(ReadSavedSearchText(newName, text));
    EXPECT_NE(text.Find("<VarName>Shared.kvx</VarName>"), wxNOT_FOUND);  // the copy keeps its document

    // A general copy goes after the last group; a taken name or Cancel stores nothing.
    m_answers = {"Copy"};
    ASSERT_TRUE(CloneSearch("General.kvx", "General Searches", newName, folder));
    EXPECT_TRUE(folder.general);
    EXPECT_EQ(folder.position, 2u);
    EXPECT_EQ(Rows("Copy.kvx")[0], (std::vector<std::string>{"", "", "1"}));
    m_answers = {"COPY"};
    EXPECT_FALSE(CloneSearch("General.kvx", "General Searches", newName, folder));
    EXPECT_EQ(Messages(), std::vector<wxString>{"Search already exists with this name"});
    EXPECT_FALSE(CloneSearch("General.kvx", "General Searches", newName, folder));
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(CloneSearch("Gone.kvx", "User Searches", newName, folder));
    EXPECT_EQ(Messages(), std::vector<wxString>{"Search could not be cloned"});
}

TEST_P(SearchTreeCommandsTest, EditHandsTheSearchToItsPanelAndDeleteRemovesTheDefault)
{
    ASSERT_TRUE(StoreSavedSearch("Shared.kvx", Document("Shared.kvx", "a"), 1, false));
    CSearchState::Instance().SetSearchCriteria({});
    ASSERT_TRUE(StoreSavedSearch("Adv.kvx", BuildSavedSearchXml(kSaveAdvanceSearch, "Adv.kvx"), -1, true));
    EditSearch("Shared.kvx", "Display Ads");
    EditSearch("Adv.kvx", "General Searches");
    EXPECT_EQ(m_edits, (std::vector<wxString>{"quick Shared.kvx Display Ads", "advanced Adv.kvx general "}));

    m_service.RunSql("DELETE FROM SHAPPSETTINGS WHERE USERID = 1 AND VARNAME = 'SavedDefaultSearchName'");
    m_service.RunSql("INSERT INTO SHAPPSETTINGS (USERID, PROGRAMID, VARNAME, VARVALUE) VALUES (1, 161, "
                     "'SavedDefaultSearchName', '0')");
    ASSERT_TRUE(SetDefaultSearch("Shared.kvx"));
    EXPECT_TRUE(IsDefaultSearch("Shared.kvx"));
    m_edits.clear();
    m_prompt->Answer(wxCANCEL);
    EXPECT_FALSE(DeleteSearch("Shared.kvx", "Display Ads"));
    EXPECT_TRUE(SavedSearchExists("Shared.kvx"));
    m_prompt->Answer(wxOK);
    EXPECT_TRUE(DeleteSearch("Shared.kvx", "Display Ads"));
    EXPECT_EQ(Messages()[1],
              "Search selected exists as a default search. Are you sure you want to delete Shared.kvx Search");
    EXPECT_EQ(m_edits, std::vector<wxString>{"quick cleared"});
    EXPECT_FALSE(SavedSearchExists("Shared.kvx"));
    EXPECT_EQ(m_service.RunSql("SELECT COUNT(*) FROM KV_PRODGROUPSHAPPSETTINGS WHERE SHAPPSETTINGID NOT IN "
                               "(SELECT ID FROM SHAPPSETTINGS)")[0][0],
              "0");
    EXPECT_EQ(ReadDefaultSearchName(), "0");
    EXPECT_EQ(CReadPrefs::Instance()->GetSavedDefaultSearchName(), "0");

    // A failed Set as Default keeps the default that is stored.
    ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::SoapFault, 1));
    EXPECT_FALSE(SetDefaultSearch("Adv.kvx"));
    EXPECT_EQ(CReadPrefs::Instance()->GetSavedDefaultSearchName(), "0");
    EXPECT_FALSE(IsDefaultSearch("Adv.kvx"));
}

INSTANTIATE_TEST_SUITE_P(BothDialects, SearchTreeCommandsTest, ::testing::Values("oracle", "sqlserver"));

INSTANTIATE_TEST_SUITE_P(BothDialects, SavedSearchServiceTest, ::testing::Values("oracle", "sqlserver"));
} // namespace
