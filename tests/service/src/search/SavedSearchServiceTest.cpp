// Saved searches stored in and read from the settings rows of the local
// service: the rows and links of each kind, edits that must not lose the
// search, and failures midway.
#include "tests/support/DbServiceFixture.h"
#include "tests/support/FakeWsTransport.h"

#include "Common/Db/QueryRunners.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Log/CLogWriter.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "platform/PathMap.h"
#include "src/dblayer/ProcedureOperations.h"
#include "src/search/SaveSearchModel.h"
#include "src/search/SavedSearch.h"
#include "src/search/SearchState.h"
#include "src/search/SearchTreeModel.h"
#include "tests/support/LocalPaths.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <functional>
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

/// Every call of the client goes through here to the service, so that a
/// test decides what a statement meets: another workstation's operation just
/// before it, a refusal, a lost answer, or a hold past the client's time-out
/// until the test lets it run. Statements are picked by the operation's name
/// and a piece of their text (procedure name or SQL, as sent).
class StatementScript
{
public:
    enum class Fate
    {
        Answered,
        Refused,
        Lost,
        Held  ///< past the client's time-out: it hears nothing; runs at the next Release
    };

    explicit StatementScript(TestServiceProcess& service)
        : m_service(service), m_transport([this](const std::string& request) { return Pass(request); })
    {
        m_transport.AttachToAllCalls();
    }

    /// The `nth` statement from now that holds both texts meets `fate`, right
    /// after `before` has run (statements `before` sends count too). A
    /// statement meets the first such rule only; the ones after it count it
    /// once it has fired.
    void At(const std::string& operation, const std::string& text, int nth, Fate fate,
            std::function<void()> before = {})
    {
        m_rules.push_back({operation, text, nth, fate, std::move(before)});
    }
    /// From the next statement that holds `text` on, every statement is held,
    /// until StopHolding.
    void HoldFrom(const std::string& text) { m_holdFrom = text; }
    void StopHolding()
    {
        m_holdFrom.clear();
        m_holding = false;
    }
    /// Lets the held statements run, in the order they were sent.
    void Release()
    {
        const std::vector<std::string> held = std::move(m_held);
        m_held.clear();
        for (const std::string& request : held)
            m_service.Exchange(request);
    }

private:
    struct Rule
    {
        std::string operation;
        std::string text;
        int left;
        Fate fate;
        std::function<void()> before;
    };

    std::string Pass(const std::string& request)
    {
        Fate fate = Fate::Answered;
        for (size_t i = 0; i < m_rules.size(); ++i)
        {
            Rule& rule = m_rules[i];
            if (request.find(rule.operation) == std::string::npos || request.find(rule.text) == std::string::npos ||
                --rule.left > 0)
                continue;
            fate = rule.fate;
            const std::function<void()> before = std::move(rule.before);
            m_rules.erase(m_rules.begin() + static_cast<std::ptrdiff_t>(i));
            if (before)
                before();
            break;
        }
        if (!m_holdFrom.empty() && request.find(m_holdFrom) != std::string::npos)
            m_holding = true;
        if (m_holding || fate == Fate::Held)
        {
            m_held.push_back(request);
            return std::string();
        }
        if (fate == Fate::Refused)
            return HttpReply(SoapEnvelope("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Statement "
                                          "failed</faultstring></soap:Fault>"),
                             500, "Internal Server Error");
        const std::string reply = m_service.Exchange(request);
        return fate == Fate::Lost ? reply.substr(0, reply.size() / 2) : reply;
    }

    TestServiceProcess& m_service;
    FakeWsTransport m_transport;
    std::vector<Rule> m_rules;
    std::string m_holdFrom;
    bool m_holding = false;
    std::vector<std::string> m_held;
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

    static bool Stored(const wxString& name, const wxString& doc, int32_t groupId, bool general)
    {
        return StoreSavedSearch(name, doc, groupId, general) == SaveSearchResult::Saved;
    }
    TempDir m_logs;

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
    /// Of the settings rows `where` picks (s: the row): how many, how many
    /// live, how many linked.
    std::vector<std::string> PieceCounts(const std::string& where)
    {
        return m_service.RunSql("SELECT COUNT(*), SUM(s.PROGRAMID = 161), COUNT(l.ID) FROM SHAPPSETTINGS s "
                                "LEFT JOIN KV_PRODGROUPSHAPPSETTINGS l ON l.SHAPPSETTINGID = s.ID WHERE " + where)[0];
    }
    /// The name holds `doc` and nothing else: every row live, none parked or
    /// retired, and a shared search's rows each linked.
    void ExpectOnly(const std::string& name, const wxString& doc, bool shared)
    {
        wxString text;
        ASSERT_TRUE(ReadSavedSearchText(name, text));
        EXPECT_EQ(text, doc);
        const std::string pieces = std::to_string(CutSavedSearchText(doc).size());
        EXPECT_EQ(PieceCounts("s.VARNAME = '" + name + "'"),
                  (std::vector<std::string>{pieces, pieces, shared ? pieces : "0"}));
        EXPECT_EQ(m_service.RunSql("SELECT COUNT(*) FROM KV_PRODGROUPSHAPPSETTINGS WHERE SHAPPSETTINGID NOT IN "
                                   "(SELECT ID FROM SHAPPSETTINGS)")[0][0],
                  "0");
    }
    /// The name's live rows hold `doc`, each linked (what is set aside is not
    /// looked at).
    void ExpectOnlyLive(const std::string& name, const wxString& doc)
    {
        wxString text;
        ASSERT_TRUE(ReadSavedSearchText(name, text));
        EXPECT_EQ(text, doc);
        EXPECT_EQ(m_service.RunSql("SELECT COUNT(*) FROM SHAPPSETTINGS s WHERE s.PROGRAMID = 161 AND s.VARNAME = '" +
                                   name + "' AND NOT EXISTS (SELECT 1 FROM KV_PRODGROUPSHAPPSETTINGS l WHERE "
                                   "l.SHAPPSETTINGID = s.ID)")[0][0],
                  "0");
    }
    /// Rows of the name that replaces left parked or retired, and links
    /// whose settings row is gone: what must not outlive the next save,
    /// replace or delete of the name.
    std::vector<std::string> LeftOver(const std::string& name)
    {
        return {m_service.RunSql("SELECT COUNT(*) FROM SHAPPSETTINGS WHERE PROGRAMID IN (-161, -1161, -2161) AND "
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
        ASSERT_TRUE(Stored(c.name, doc, c.groupId, c.general));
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
    // The search tree's folders each list their own kind: the user's, the
    // one group's, then the general ones.
    const std::vector<wxString> folders[] = {{"Mine.kvx"}, {"Group.kvx"}, {"General.kvx"}};
    for (size_t position = 0; position < std::size(folders); ++position)
    {
        names.clear();
        ASSERT_TRUE(ReadFolderSearches(position, names)) << position;
        EXPECT_EQ(names, folders[position]) << position;
    }

    EXPECT_TRUE(SavedSearchExists("MINE.KVX"));
    EXPECT_FALSE(SavedSearchExists("Mine2.kvx"));
    EXPECT_FALSE(LoadSavedSearch("Mine2.kvx"));
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(SavedSearchServiceTest, NamesWithAmpersandsAreFoundInEitherSpelling)
{
    ASSERT_TRUE(Stored("R&D.kvx", Document("R&D.kvx", "a"), -1, false));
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
    EXPECT_TRUE((DeleteSavedSearch("P&L.kvx", SavedSearchRows::OfUser) == DeleteOutcome::Deleted));
    EXPECT_FALSE(SavedSearchExists("P&L.kvx"));
}

TEST_P(SavedSearchServiceTest, AnyNameIsOneNameWhateverItHoldsAndWhateverTheWorkstationsLocale)
{
    // Typed names, and the same name in other letter case.
    const struct
    {
        const char* typed;
        const char* otherCase;
    } cases[] = {
        {"R&D \"Q1\" 100% a_b", "r&d \"q1\" 100% A_B"},
        {"back\\slash/../up", "BACK\\SLASH/../UP"},
        {"  lead and trail  ", "  LEAD AND TRAIL  "},
        {"\xC3\x9C" "ber Stra\xC3\x9F" "e", "\xC3\xBC" "BER STRA\xC3\x9F" "E"},
        {"a&amp;b", "A&AMP;B"},
        {"Named.kvx", "NAMED.KVX"},
        {"LONG xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
         "long XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"
         "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX"},
    };
    const std::string processLocale = std::setlocale(LC_CTYPE, nullptr);
    // A workstation under the "C" locale folds no letter beyond ASCII.
    for (const char* locale : {processLocale.c_str(), "C"})
    {
        ASSERT_NE(std::setlocale(LC_CTYPE, locale), nullptr);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(locale) + ": " + c.typed);
            const wxString name = StoredSearchName(wxString::FromUTF8(c.typed) + ".kvx");
            const wxString other = StoredSearchName(wxString::FromUTF8(c.otherCase) + ".kvx");
            const wxString first = Document(name, "first");
            EXPECT_EQ(StoreSavedSearch(name, first, 1, false), SaveSearchResult::Saved);
            for (const wxString& again : {name, other})
            {
                EXPECT_TRUE(SavedSearchExists(again));
                EXPECT_EQ(StoreSavedSearch(again, Document(again, "again"), 1, false), SaveSearchResult::NameExists);
            }
            // One whole search, each piece live and linked, nothing else.
            wxString text;
            EXPECT_TRUE(ReadSavedSearchText(name, text));
            EXPECT_EQ(text, first);
            const std::string pieces = std::to_string(CutSavedSearchText(first).size());
            EXPECT_EQ(PieceCounts("s.VARNAME LIKE '%.kvx'"), (std::vector<std::string>{pieces, pieces, pieces}));
            std::vector<wxString> listed;
            ASSERT_TRUE(ReadGroupSearchNames(1, listed));
            EXPECT_EQ(listed, std::vector<wxString>{name});
            ASSERT_TRUE(LoadSavedSearch(name));
            EXPECT_EQ(LoadedCustomer(), "first");
            EXPECT_TRUE((DeleteSavedSearch(name, SavedSearchRows::AnyOwner) == DeleteOutcome::Deleted));
            EXPECT_FALSE(SavedSearchExists(other));
            EXPECT_EQ(m_service.RunSql("SELECT COUNT(*) FROM SHAPPSETTINGS WHERE VARNAME LIKE '%.kvx'")[0][0], "0");
        }
    }
    std::setlocale(LC_CTYPE, processLocale.c_str());
}

// A delete whose answer is lost is settled by whether the search's rows are
// still there: gone, it was deleted; there, it may still be on its way, so
// the user is told it is not known rather than that it failed.
TEST_P(SavedSearchServiceTest, ALostDeleteIsSettledByTheSearchsRows)
{
    const struct
    {
        const char* what;
        TestServiceProcess::FaultMode fault;
        DeleteOutcome outcome;
    } cases[] = {
        {"it ran, its answer was cut", TestServiceProcess::FaultMode::Truncate, DeleteOutcome::Deleted},
        {"it did not run, the server failed", TestServiceProcess::FaultMode::Http500, DeleteOutcome::NotKnown},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Stored("Lost.kvx", Document("Lost.kvx", "a"), -1, false));
        ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", c.fault, 1, 0, "SET PROGRAMID = CASE"));
        EXPECT_TRUE(DeleteSavedSearch("Lost.kvx", SavedSearchRows::OfUser) == c.outcome);
        ASSERT_TRUE(m_service.ClearFaults());
        EXPECT_EQ(SavedSearchExists("Lost.kvx"), c.outcome != DeleteOutcome::Deleted);
        // Whatever it was, the next delete finds what is there.
        EXPECT_TRUE(DeleteSavedSearch("Lost.kvx", SavedSearchRows::OfUser) == DeleteOutcome::Deleted);
        EXPECT_TRUE(Rows("Lost.kvx").empty());
    }
}

TEST_P(SavedSearchServiceTest, AFailedStoreLeavesNoRowsBehind)
{
    FailInsertsAfter(2);
    EXPECT_EQ(StoreSavedSearch("Half.kvx", Document("Half.kvx", "a"), 1, false), SaveSearchResult::Failed);
    EXPECT_TRUE(Rows("Half.kvx").empty());
    EXPECT_EQ(m_service.RunSql("SELECT COUNT(*) FROM KV_PRODGROUPSHAPPSETTINGS WHERE SHAPPSETTINGID NOT IN "
                               "(SELECT ID FROM SHAPPSETTINGS)")[0][0],
              "0");
    EXPECT_FALSE(SavedSearchExists("Half.kvx"));
}

TEST_P(SavedSearchServiceTest, SavingAnEditedSearchNeverLosesIt)
{
    ASSERT_TRUE(Stored("Edit.kvx", Document("Edit.kvx", "old"), -1, true));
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
    ASSERT_TRUE(Stored("Own.kvx", Document("Own.kvx", "one"), -1, false));
    EXPECT_EQ(ReplaceSavedSearch("Own.kvx", Document("Own.kvx", "two"), -1, false, SavedSearchRows::OfUser),
              SaveSearchResult::Saved);
    ASSERT_TRUE(LoadSavedSearch("Own.kvx"));
    EXPECT_EQ(LoadedCustomer(), "two");
}

TEST_P(SavedSearchServiceTest, AnEditWhoseOldRowsStayIsUndone)
{
    ASSERT_TRUE(Stored("Mine.kvx", Document("Mine.kvx", "old"), -1, false));
    const std::string rows = "SELECT GROUP_CONCAT(ID) FROM SHAPPSETTINGS WHERE VARNAME = 'Mine.kvx'";
    const std::string before = m_service.RunSql(rows)[0][0];

    // The switch is refused, and so is the plain delete of the old rows: the
    // old search stays whole.
    ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::SoapFault, 0, 0,
                                      "Mine.kvx"));
    EXPECT_EQ(ReplaceSavedSearch("Mine.kvx", Document("Mine.kvx", "new"), -1, false, SavedSearchRows::OfUser),
              SaveSearchResult::Failed);
    ASSERT_TRUE(m_service.ClearFaults());
    EXPECT_EQ(m_service.RunSql(rows + " AND PROGRAMID = 161")[0][0], before);
    ASSERT_TRUE(LoadSavedSearch("Mine.kvx"));
    EXPECT_EQ(LoadedCustomer(), "old");

    // Only the switch refused: the edit goes the plain way, old rows out, new in.
    ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::SoapFault, 1));
    EXPECT_EQ(ReplaceSavedSearch("Mine.kvx", Document("Mine.kvx", "new"), -1, false, SavedSearchRows::OfUser),
              SaveSearchResult::Saved);
    ASSERT_TRUE(LoadSavedSearch("Mine.kvx"));
    EXPECT_EQ(LoadedCustomer(), "new");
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
        ASSERT_TRUE(Stored(name, Document(name, "old"), -1, shared));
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
            EXPECT_TRUE((DeleteSavedSearch(name, c.kind) == DeleteOutcome::Deleted));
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

TEST_P(SavedSearchServiceTest, ASaveWhoseAnswersAreLostReadsAgainBeforeItSaysNotKnown)
{
    CPathMap::SetTable({{"C:\\dblogs", m_logs.Path()}});
    CLogWriter::Reset();
    CLogWriter::Instance("C:\\dblogs");
    const auto notKnown = [] {
        // The protocol's own word that it could not learn (the runner's
        // lines name the statement, not the search).
        const std::string text = ReadFileBytes(LocalPathOf(CLogWriter::Get()->GetPath()));
        size_t count = 0;
        for (const char* word : {"Whether a saved search was saved is not known",
                                 "No stop of a saved search's switch was answered"})
            for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
                ++count;
        return count;
    };
    const struct
    {
        const char* what;
        bool replace;           // else a new save
        bool switchLost;        // the switch runs, its answer is lost
        int readsLost;          // then this many reads of the new pieces are lost
        SaveSearchResult result;
    } cases[] = {
        {"replace, switch answer lost", true, true, 0, SaveSearchResult::Saved},
        {"replace, one read lost", true, false, 1, SaveSearchResult::Saved},
        {"replace, switch and two reads lost", true, true, 2, SaveSearchResult::Saved},
        {"new save, one read lost", false, false, 1, SaveSearchResult::Saved},
        // The client cannot learn: not known, and the log says so; nothing
        // is removed, and the name holds the new search.
        {"replace, every read lost", true, false, 3, SaveSearchResult::NotKnown},
        {"new save, switch and every read lost", false, true, 3, SaveSearchResult::NotKnown},
    };
    int n = 0;
    for (const SearchKind& kind : kKinds)
        for (const auto& c : cases)
        {
            const std::string name = "Lost " + std::to_string(++n) + " " + kind.name;
            SCOPED_TRACE(name + ": " + c.what);
            if (c.replace)
            {
                ASSERT_TRUE(Stored(name, Document(name, "old"), kind.groupId, kind.general));
            }
            const wxString doc = Document(name, "new");
            const size_t before = notKnown();
            {
                StatementScript script(m_service);
                if (c.switchLost)
                    script.At("WS_DoDatabaseWrite", "SET PROGRAMID = CASE", 1, StatementScript::Fate::Lost);
                // The reads of the new pieces by their ids (the name check
                // of a replace reads "ID NOT IN").
                for (int read = 1; read <= c.readsLost; ++read)
                    script.At("WS_ExecuteSelect", " ID IN (", 1, StatementScript::Fate::Lost);
                EXPECT_EQ(c.replace ? ReplaceSavedSearch(name, doc, kind.groupId, kind.general, kind.rows)
                                    : StoreSavedSearch(name, doc, kind.groupId, kind.general),
                          c.result);
            }
            EXPECT_EQ(notKnown() - before, c.result == SaveSearchResult::NotKnown ? 1u : 0u);
            // The search went in whole either way.
            wxString text;
            ASSERT_TRUE(ReadSavedSearchText(name, text));
            EXPECT_EQ(text, doc);
            m_prompt->Clear();
        }
    CLogWriter::Reset();
    CPathMap::SetTable({});
}

TEST_P(SavedSearchServiceTest, ASwitchThatRunsAfterTheClientGaveUpKeepsTheOldSearch)
{
    const std::string kSwitchStart = "UPDATE SHAPPSETTINGS SET PROGRAMID = CASE";
    // Names of their own: a switch left waiting must not reach another test.
    const auto late = [](const SearchKind& c) { return "Late " + std::string(c.name); };
    for (const SearchKind& c : kKinds)
        ASSERT_TRUE(Stored(late(c), Document(late(c), "old"), c.groupId, c.general));

    // The service holds each switch past the client's time-out, as behind
    // another session's lock, and runs it once the client has given up and
    // cleaned up.
    ASSERT_TRUE(m_service.ClearLog());
    std::vector<size_t> cleanedUp;
    std::vector<size_t> ran;
    for (const SearchKind& c : kKinds)
    {
        SCOPED_TRACE(late(c));
        StatementScript script(m_service);
        script.At("WS_DoDatabaseWrite", kSwitchStart, 1, StatementScript::Fate::Held);
        EXPECT_EQ(ReplaceSavedSearch(late(c), Document(late(c), "new"), c.groupId, c.general, c.rows),
                  SaveSearchResult::Failed);
        cleanedUp.push_back(m_service.RequestLog().size());
        script.Release();
        ran.push_back(WaitUntilRun(kSwitchStart, late(c)));
    }
    // Each switch ran, after its replace had ended.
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
    const std::string kSwitch = "UPDATE SHAPPSETTINGS SET PROGRAMID = CASE WHEN ID IN (";
    const std::string kDelete = "UPDATE SHAPPSETTINGS SET PROGRAMID = CASE WHEN PROGRAMID = -161";
    // What withdraws the replace's own parked pieces, so that its switch, if
    // still held, moves nothing.
    const std::string kStop = "SET PROGRAMID = -2161 WHERE PROGRAMID = -161 AND ID IN (";
    enum class Late
    {
        SwitchAfterAStop,    // the switch and the first stop are held; the second is answered, then both run
        SwitchDuringAStop,   // the switch runs while the client waits for the first stop, which is held
        Everything,          // the switch and all the replace sends after it are held
    };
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
        Late late;
        Then then;
        SaveSearchResult result;  // what the replace answers
        const char* holds;        // what the name holds at the end ("" none)
    } cases[] = {
        // A later stop is answered before the switch runs, which then finds
        // its pieces withdrawn.
        {"Held General.kvx", true, Late::SwitchAfterAStop, Then::Nothing, SaveSearchResult::Failed, "old"},
        {"Held Mine.kvx", false, Late::SwitchAfterAStop, Then::Nothing, SaveSearchResult::Failed, "old"},
        {"Ran General.kvx", true, Late::SwitchDuringAStop, Then::Nothing, SaveSearchResult::Saved, "new"},
        // No stop is answered: the replace cannot tell; the switch may still
        // run after the replace ended, but not once the search is deleted.
        {"Gone General.kvx", true, Late::Everything, Then::DeleteWhileHeld, SaveSearchResult::NotKnown, ""},
        {"Gone Mine.kvx", false, Late::Everything, Then::DeleteWhileHeld, SaveSearchResult::NotKnown, ""},
        // A switch and stops that ran late leave rows set aside; the delete
        // takes them too.
        {"After General.kvx", true, Late::Everything, Then::DeleteOnceAllRan, SaveSearchResult::NotKnown, ""},
        {"After Mine.kvx", false, Late::Everything, Then::DeleteOnceAllRan, SaveSearchResult::NotKnown, ""},
    };
    const auto rowsOf = [](bool general) { return general ? SavedSearchRows::Shared : SavedSearchRows::OfUser; };
    for (const auto& c : cases)
        ASSERT_TRUE(Stored(c.name, Document(c.name, "old"), -1, c.general));
    ASSERT_TRUE(m_service.ClearLog());

    // The cases overlap: a replace whose statements are all held leaves them
    // held while the next replaces run, under names of their own, until a
    // later case lets what is held run (or the end does).
    std::vector<SaveSearchResult> results;
    {
        StatementScript script(m_service);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            switch (c.late)
            {
            case Late::SwitchAfterAStop:
                script.At("WS_DoDatabaseWrite", kSwitch, 1, StatementScript::Fate::Held);
                script.At("WS_DoDatabaseWrite", kStop, 1, StatementScript::Fate::Held);
                // The read of where the pieces are, after the answered stop.
                script.At("WS_ExecuteSelect", "SELECT PROGRAMID as COL FROM SHAPPSETTINGS WHERE ID IN (", 1,
                          StatementScript::Fate::Answered, [&] { script.Release(); });
                break;
            case Late::SwitchDuringAStop:
                script.At("WS_DoDatabaseWrite", kSwitch, 1, StatementScript::Fate::Held);
                script.At("WS_DoDatabaseWrite", kStop, 1, StatementScript::Fate::Held, [&] { script.Release(); });
                break;
            case Late::Everything:
                script.HoldFrom(kSwitch);
                break;
            }
            results.push_back(ReplaceSavedSearch(c.name, Document(c.name, "new"), -1, c.general, rowsOf(c.general)));
            script.StopHolding();
            if (c.then == Then::DeleteOnceAllRan)
                script.Release();
            if (c.then != Then::Nothing)
            {
                EXPECT_TRUE((DeleteSavedSearch(c.name, rowsOf(c.general)) == DeleteOutcome::Deleted));
            }
        }
        script.Release();
    }

    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const auto& c = cases[i];
        const std::string name = c.name;
        SCOPED_TRACE(name);
        EXPECT_EQ(results[i], c.result);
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
    ASSERT_TRUE(Stored(name, Document(name, "old"), 1, false));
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

TEST_P(SavedSearchServiceTest, TwoWorkstationsSavingOneNewNameLeaveOneWholeSearch)
{
    // Where the other workstation saves the same name, whole, while this one
    // saves it: after this one's name check, after its first piece, just
    // before its switch.
    const struct
    {
        const char* where;
        const char* operation;
        const char* text;
    } cases[] = {
        {"before the first piece", "WS_ExecuteProcedureRequest", "PI_KV_SHAPPSETTINGS"},
        {"after the first piece", "WS_ExecuteProcedureRequest", "PI_KV_PRODGROUPSHAPPSETTINGS"},
        {"before the switch", "WS_DoDatabaseWrite", "SET PROGRAMID = CASE"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.where);
        const std::string name = std::string("Fresh ") + c.where + ".kvx";
        const wxString mine = Document(name, "mine");
        const wxString theirs = Document(name, "theirs");
        SaveSearchResult result = SaveSearchResult::Failed;
        SaveSearchResult other = SaveSearchResult::Failed;
        {
            StatementScript script(m_service);
            script.At(c.operation, c.text, 1, StatementScript::Fate::Answered, [&] {
                ASSERT_FALSE(SavedSearchExists(name));
                other = StoreSavedSearch(name, theirs, 1, false);
            });
            // The panel's road: the name check, then the store.
            ASSERT_FALSE(SavedSearchExists(name));
            result = StoreSavedSearch(name, mine, 1, false);
        }
        // The other was first: this one is told as the name check would have
        // told it, and nothing of its save is left.
        EXPECT_EQ(other, SaveSearchResult::Saved);
        EXPECT_EQ(result, SaveSearchResult::NameExists);
        ExpectOnly(name, theirs, true);
        EXPECT_EQ(LeftOver(name), (std::vector<std::string>{"0", "0"}));
        ASSERT_TRUE(LoadSavedSearch(name));
        EXPECT_EQ(LoadedCustomer(), "theirs");
    }
}

TEST_P(SavedSearchServiceTest, ANewSavesSwitchTakesWhatOthersParkedUnderTheNameInAnyLetterCase)
{
    // Where two switches run at once (Oracle), only rows both take make the
    // later one wait and read again what the first put in: pieces other
    // workstations parked for the name in other letter case are among them,
    // and stay as they were.
    for (const char* other : {"Walk.kvx", "walk.kvx", "WALK.KVX"})
        m_service.RunSql(std::string("INSERT INTO SHAPPSETTINGS (USERID, PROGRAMID, VARNAME, VARVALUE) VALUES "
                                     "(NULL, -161, '") + other + "', 'theirs')");
    // Rows an update took and left parked.
    m_service.RunSql("CREATE TABLE touched (ID INTEGER, VARNAME TEXT)");
    m_service.RunSql("CREATE TRIGGER record_touched AFTER UPDATE OF PROGRAMID ON SHAPPSETTINGS WHEN OLD.PROGRAMID = "
                     "-161 AND NEW.PROGRAMID = -161 BEGIN INSERT INTO touched VALUES (OLD.ID, OLD.VARNAME); END");
    EXPECT_EQ(StoreSavedSearch("Walk.kvx", Document("Walk.kvx", "mine"), 1, false), SaveSearchResult::Saved);
    EXPECT_EQ(m_service.RunSql("SELECT COUNT(DISTINCT ID) FROM touched WHERE VARNAME IN ('walk.kvx', 'WALK.KVX')")[0][0],
              "2");
}

TEST_P(SavedSearchServiceTest, ADeleteOverlappingAReplaceWhoseSwitchIsHeldStaysDeleted)
{
    // The other workstation replaces the search just before the delete's
    // first, second or third statement; its switch and everything it sends
    // after are held past its time-out and run once the delete has answered.
    for (const SearchKind& kind : kKinds)
        for (int before = 1; before <= 3; ++before)
        {
            const std::string name = "Held " + std::to_string(before) + " " + kind.name;
            SCOPED_TRACE(name);
            ASSERT_TRUE(Stored(name, Document(name, "old"), kind.groupId, kind.general));
            const SavedSearchRows rows = kind.rows == SavedSearchRows::OfUser ? SavedSearchRows::OfUser
                                                                             : SavedSearchRows::AnyOwner;
            bool deleted = false;
            SaveSearchResult replaced = SaveSearchResult::Saved;
            {
                StatementScript script(m_service);
                script.At("", "", before, StatementScript::Fate::Answered, [&] {
                    script.HoldFrom("SET PROGRAMID = CASE");
                    replaced = ReplaceSavedSearch(name, Document(name, "back?"), kind.groupId, kind.general,
                                                  kind.rows);
                    script.StopHolding();
                });
                deleted = (DeleteSavedSearch(name, rows) == DeleteOutcome::Deleted);
                script.Release();
            }
            EXPECT_TRUE(deleted);
            // The replace heard nothing of its switch: it cannot tell.
            EXPECT_EQ(replaced, SaveSearchResult::NotKnown);
            EXPECT_FALSE(LoadSavedSearch(name));
            EXPECT_TRUE(m_service.RunSql("SELECT ID FROM SHAPPSETTINGS WHERE PROGRAMID = 161 AND VARNAME = '" + name +
                                         "'")
                            .empty());
            // What the late statements left goes with the name's next delete.
            EXPECT_TRUE((DeleteSavedSearch(name, rows) == DeleteOutcome::Deleted));
            EXPECT_TRUE(Rows(name).empty());
            EXPECT_EQ(LeftOver(name), (std::vector<std::string>{"0", "0"}));
            m_prompt->Clear();
        }
}

TEST_P(SavedSearchServiceTest, TheCleanUpsOwnFailuresLeaveNoOrphanAndTheNextOperationClears)
{
    // Another replace of the name was given up on (none of its switch, stops
    // or reads answered): its pieces stay parked, and its links. Then one
    // write of a replace or a delete after its first is refused or lost.
    const StatementScript::Fate fates[] = {StatementScript::Fate::Refused, StatementScript::Fate::Lost};
    int n = 0;
    for (const bool replace : {true, false})
        for (int write = 2; write <= (replace ? 4 : 3); ++write)
            for (const StatementScript::Fate fate : fates)
            {
                const std::string name = "Clean " + std::to_string(++n) + ".kvx";
                SCOPED_TRACE(name + (replace ? " replace" : " delete") + ", write " + std::to_string(write) +
                             (fate == StatementScript::Fate::Lost ? " lost" : " refused"));
                ASSERT_TRUE(Stored(name, Document(name, "old"), 1, false));
                {
                    StatementScript script(m_service);
                    for (int k = 1; k <= 12; ++k)
                        script.At("WS_DoDatabaseWrite", "", 1, StatementScript::Fate::Refused);
                    for (int k = 1; k <= 6; ++k)
                        script.At("WS_ExecuteSelect", " ID IN (", 1, StatementScript::Fate::Refused);
                    EXPECT_EQ(ReplaceSavedSearch(name, Document(name, "given up"), 1, false, SavedSearchRows::AnyOwner),
                              SaveSearchResult::Failed);
                }
                ASSERT_EQ(m_service.RunSql("SELECT COUNT(*) FROM SHAPPSETTINGS WHERE PROGRAMID = -161 AND VARNAME = '" +
                                           name + "'")[0][0],
                          std::to_string(CutSavedSearchText(Document(name, "given up")).size()));
                {
                    StatementScript script(m_service);
                    script.At("WS_DoDatabaseWrite", "", write, fate);
                    if (replace)
                        EXPECT_EQ(ReplaceSavedSearch(name, Document(name, "new"), 1, false, SavedSearchRows::AnyOwner),
                                  SaveSearchResult::Saved);
                    else
                        EXPECT_TRUE((DeleteSavedSearch(name, SavedSearchRows::AnyOwner) == DeleteOutcome::Deleted));
                }
                // Nothing set aside can come in any more, and no link is
                // without its row.
                EXPECT_EQ(LeftOver(name)[1], "0");
                if (replace)
                    ExpectOnlyLive(name, Document(name, "new"));
                else
                    EXPECT_FALSE(LoadSavedSearch(name));
                // The next operation of the name leaves nothing set aside.
                if (replace)
                {
                    EXPECT_EQ(ReplaceSavedSearch(name, Document(name, "next"), 1, false, SavedSearchRows::AnyOwner),
                              SaveSearchResult::Saved);
                    ExpectOnly(name, Document(name, "next"), true);
                }
                else
                {
                    EXPECT_TRUE((DeleteSavedSearch(name, SavedSearchRows::AnyOwner) == DeleteOutcome::Deleted));
                    EXPECT_TRUE(Rows(name).empty());
                }
                EXPECT_EQ(LeftOver(name), (std::vector<std::string>{"0", "0"}));
                m_prompt->Clear();
            }
}

// A new save that succeeds leaves nothing set aside under its name: what an
// earlier delete retired and its clean-up left, and what another
// workstation's given-up save left parked or withdrawn, go with it.
TEST_P(SavedSearchServiceTest, ASuccessfulNewSaveClearsWhatWasSetAsideUnderItsName)
{
    const std::string name = "Fresh.kvx";
    for (const char* program : {"-1161", "-1161", "-161", "-2161"})
        m_service.RunSql(std::string("INSERT INTO SHAPPSETTINGS (USERID, PROGRAMID, VARNAME, VARVALUE) VALUES (NULL, ") +
                         program + ", '" + name + "', 'left over')");
    m_service.RunSql("INSERT INTO KV_PRODGROUPSHAPPSETTINGS (PRODUCTIONGROUPID, SHAPPSETTINGID) SELECT 1, ID FROM "
                     "SHAPPSETTINGS WHERE VARNAME = '" + name + "'");
    ASSERT_EQ(LeftOver(name), (std::vector<std::string>{"4", "0"}));

    ASSERT_EQ(StoreSavedSearch(name, Document(name, "fresh"), 1, false), SaveSearchResult::Saved);
    EXPECT_EQ(LeftOver(name), (std::vector<std::string>{"0", "0"}));
    ExpectOnly(name, Document(name, "fresh"), true);
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(SavedSearchServiceTest, EveryOperationSendsItsWritesAsWritten)
{
    const std::string retire = "UPDATE SHAPPSETTINGS SET PROGRAMID = CASE WHEN PROGRAMID = -161 THEN -2161 ELSE -1161 "
                               "END WHERE VARNAME ='S.kvx' AND (PROGRAMID = -161 OR (PROGRAMID = 161";
    const std::string withdraw = "UPDATE SHAPPSETTINGS SET PROGRAMID = -2161 WHERE PROGRAMID = -161 AND VARNAME ='S.kvx'";
    const std::string unlink = "DELETE FROM KV_PRODGROUPSHAPPSETTINGS WHERE SHAPPSETTINGID IN (SELECT ID FROM "
                               "SHAPPSETTINGS WHERE PROGRAMID IN (-1161, -2161) AND VARNAME ='S.kvx')";
    const std::string remove = "Delete from ShappSettings WHERE PROGRAMID IN (-1161, -2161) AND VARNAME ='S.kvx' AND "
                               "NOT EXISTS (SELECT 1 FROM KV_PRODGROUPSHAPPSETTINGS WHERE "
                               "KV_PRODGROUPSHAPPSETTINGS.SHAPPSETTINGID = ShappSettings.ID)";
    // The switches carry the ids of the new pieces; only their start is fixed.
    const std::string swap = "UPDATE SHAPPSETTINGS SET PROGRAMID = CASE WHEN ID IN (";
    const bool sqlServer = std::string(GetParam()) == "sqlserver";
    const auto Occurrences = [](const std::string& text, const std::string& part) {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    };
    enum Operation
    {
        Delete,
        Replace,
        Save
    };
    const struct
    {
        const char* name;
        Operation operation;
        SavedSearchRows kind;
        std::vector<std::string> sent;
    } cases[] = {
        // The search and every piece parked under its name go out at once,
        // then what is set aside goes, links first.
        {"tree, user search", Delete, SavedSearchRows::OfUser, {retire + " AND USERID =1))", unlink, remove}},
        {"tree, shared search", Delete, SavedSearchRows::AnyOwner, {retire + "))", unlink, remove}},
        // A save moves its new rows in (and a replace the old ones out) in
        // one statement, then clears what is set aside under the name.
        {"panel, user search", Replace, SavedSearchRows::OfUser, {swap, withdraw, unlink, remove}},
        {"panel, general search", Replace, SavedSearchRows::Shared, {swap, withdraw, unlink, remove}},
        {"panel, group chosen", Replace, SavedSearchRows::AnyOwner, {swap, withdraw, unlink, remove}},
        {"panel, new search", Save, SavedSearchRows::AnyOwner, {swap, withdraw, unlink, remove}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const bool user = c.kind == SavedSearchRows::OfUser;
        if (c.operation != Save)
        {
            ASSERT_TRUE(Stored("S.kvx", Document("S.kvx", "a"), -1, !user));
        }
        ASSERT_TRUE(m_service.ClearLog());
        if (c.operation == Save)
            EXPECT_EQ(StoreSavedSearch("S.kvx", Document("S.kvx", "b"), -1, !user), SaveSearchResult::Saved);
        else if (c.operation == Replace)
            EXPECT_EQ(ReplaceSavedSearch("S.kvx", Document("S.kvx", "b"), -1, !user, c.kind), SaveSearchResult::Saved);
        else
            EXPECT_TRUE((DeleteSavedSearch("S.kvx", c.kind) == DeleteOutcome::Deleted));
        std::vector<std::string> writes;
        for (const auto& request : m_service.RequestLog())
            if (request.operation == "WS_DoDatabaseWrite")
                writes.push_back(request.text);
        ASSERT_EQ(writes.size(), c.sent.size());
        for (size_t i = 0; i < writes.size(); ++i)
        {
            if (c.sent[i] == swap)
            {
                EXPECT_EQ(writes[i].rfind(swap, 0), 0u) << writes[i];
                // SQL Server at read committed lets a row counted by a
                // switch's subquery change before the switch ends: both of
                // its subqueries hold what they read until then.
                EXPECT_EQ(Occurrences(writes[i], " FROM SHAPPSETTINGS WITH (UPDLOCK, HOLDLOCK) WHERE "),
                          sqlServer ? 2u : 0u)
                    << writes[i];
                EXPECT_EQ(Occurrences(writes[i], " FROM SHAPPSETTINGS WHERE "), sqlServer ? 0u : 2u) << writes[i];
            }
            else
                EXPECT_EQ(writes[i], c.sent[i]);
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
    ASSERT_TRUE(Stored("Shared.kvx", Document("Shared.kvx", "a"), 1, false));
    ASSERT_TRUE(Stored("General.kvx", Document("General.kvx", "b"), -1, true));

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

// A copy whose switch and every read of its pieces lost their answers may
// still be in: one box says it is not known and where to look, not that it
// could not be saved.
TEST_P(SearchTreeCommandsTest, ACopyWhoseOutcomeIsLostIsToldAsNotKnown)
{
    ASSERT_TRUE(Stored("Shared.kvx", Document("Shared.kvx", "a"), 1, false));
    m_answers = {"Lost copy"};
    wxString newName;
    SearchFolder folder;
    {
        StatementScript script(m_service);
        script.At("WS_DoDatabaseWrite", "SET PROGRAMID = CASE", 1, StatementScript::Fate::Lost);
        for (int read = 1; read <= 3; ++read)
            script.At("WS_ExecuteSelect", " ID IN (", 1, StatementScript::Fate::Lost);
        EXPECT_FALSE(CloneSearch("Shared.kvx", "Display Ads", newName, folder));
    }
    EXPECT_EQ(Messages(), std::vector<wxString>{"The service did not answer: whether the search was saved is not "
                                                "known. Look in the searches tree before doing it again."});
}

// A copy whose piece lost its answer is not saved (the piece stays parked
// where no list looks): the one box of the click is the failure's, not a
// second one that the copy could not be saved.
TEST_P(SearchTreeCommandsTest, ACopyWhosePieceIsLostIsOneBox)
{
    ASSERT_TRUE(Stored("Shared.kvx", Document("Shared.kvx", "a"), 1, false));
    m_answers = {"Half copy"};
    wxString newName;
    SearchFolder folder;
    {
        // Every click is one piece of work.
        const CWebserviceErrorScope click;
        StatementScript script(m_service);
        script.At("WS_ExecuteProcedureRequest", "PI_KV_SHAPPSETTINGS", 1, StatementScript::Fate::Lost);
        EXPECT_FALSE(CloneSearch("Shared.kvx", "Display Ads", newName, folder));
    }
    EXPECT_EQ(Messages(), std::vector<wxString>{"Problem with Webservice, Please contact your network administrator"});
    EXPECT_FALSE(SavedSearchExists("Half copy.kvx"));
}

TEST_P(SearchTreeCommandsTest, EditHandsTheSearchToItsPanelAndDeleteRemovesTheDefault)
{
    ASSERT_TRUE(Stored("Shared.kvx", Document("Shared.kvx", "a"), 1, false));
    CSearchState::Instance().SetSearchCriteria({});
    ASSERT_TRUE(Stored("Adv.kvx", BuildSavedSearchXml(kSaveAdvanceSearch, "Adv.kvx"), -1, true));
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

// A search runs as what it holds: reading an All-Ads search without running
// it (an edit, a copy given up) leaves nothing that turns the next search
// into an All-Ads one, whichever road starts it.
TEST_P(SearchTreeCommandsTest, ASearchRunsAsWhatItHoldsWhateverWasReadBefore)
{
    CSearchState::Instance().SetSearchCriteria({{"AllAds", "", "", "", "1"}, {"CustomerName", "", "", "", "a"}});
    ASSERT_TRUE(Stored("Every.kvx", BuildSavedSearchXml(kSaveNormalSearch, "Every.kvx"), 1, false));
    CSearchState::Instance().SetSearchCriteria({{"CollectionAds", "", "", "", "1"}});
    ASSERT_TRUE(Stored("Collection.kvx", BuildSavedSearchXml(kSaveNormalSearch, "Collection.kvx"), 1, false));
    std::vector<wxString> starts;
    auto& hooks = CSearchTreeHooks::Instance();
    hooks.startSearch = [&](const CSearchAdsHelper*) {
        starts.push_back(CSearchState::Instance().IsAllAdsSearch() ? "all-ads flag" : "normal");
    };
    hooks.startAllAdsSearch = [&](const CSearchAdsHelper*) { starts.push_back("all ads"); };

    const std::pair<const char*, std::function<void()>> readFirst[] = {
        {"edit", [] { EditSearch("Every.kvx", "Display Ads"); }},
        {"copy given up",
         [] {
             wxString newName;
             SearchFolder folder;
             EXPECT_FALSE(CloneSearch("Every.kvx", "Display Ads", newName, folder));
         }},
    };
    const std::pair<const char*, std::function<void()>> thenRun[] = {
        {"saved", [] { RunSavedSearch("Collection.kvx"); }},
        {"to-do day", [] { RunToDoDay(2); }},
        {"default day",
         [] {
             CReadPrefs::Instance()->SetText(CReadPrefs::SavedDefaultSearchName, "3");
             RunDefaultSearch();
         }},
        {"default saved",
         [] {
             CReadPrefs::Instance()->SetText(CReadPrefs::SavedDefaultSearchName, "Collection.kvx");
             RunDefaultSearch();
         }},
    };
    for (const auto& [read, readIt] : readFirst)
        for (const auto& [run, runIt] : thenRun)
        {
            SCOPED_TRACE(std::string(read) + ", then " + run);
            starts.clear();
            readIt();
            runIt();
            EXPECT_EQ(starts, std::vector<wxString>{"normal"});
        }
    // The All-Ads search itself, by either road, is one.
    starts.clear();
    RunSavedSearch("Every.kvx");
    CReadPrefs::Instance()->SetText(CReadPrefs::SavedDefaultSearchName, "Every.kvx");
    RunDefaultSearch();
    EXPECT_EQ(starts, (std::vector<wxString>{"all ads", "all ads"}));
    EXPECT_TRUE(Messages().empty());
}

TEST_P(SearchTreeCommandsTest, ANameKeepsItsSpellingFromTheTreeToTheStoreAndBack)
{
    // Saved from the panel under a typed name, listed by the tree, edited from
    // there and saved again, then deleted: the name is the same all the way,
    // whatever it holds. "a&b" and "a&amp;b" are two searches.
    const std::vector<wxString> typed = {"R&D", "a&amp;b", "a&b", "x & y & z", "plain"};
    const auto save = [&](const wxString& loaded, const wxString& name, const wxString& customer) {
        SaveSearchInput input;
        input.type = kSaveNormalSearch;
        input.loadedName = loaded;
        input.loadedFolder = loaded.empty() ? wxString() : wxString("Display Ads");
        input.groupIndex = 1;
        input.groupText = "Display Ads";
        input.hasRight9 = true;
        SaveSearchHooks hooks;
        hooks.askName = [&](const wxString&, wxString& folder, wxString& typedName) {
            folder = "Display Ads";
            typedName = name;
        };
        hooks.collectCriteria = [&] { CSearchState::Instance().SetSearchCriteria({{"CustomerName", "", "", "", customer}}); };
        return SaveSearch(input, hooks);
    };
    const auto listed = [] {
        std::vector<wxString> names;
        EXPECT_TRUE(ReadFolderSearches(1, names));
        std::sort(names.begin(), names.end(), [](const wxString& a, const wxString& b) {
            return SearchNameShown(a) < SearchNameShown(b);
        });
        return names;
    };
    for (const wxString& name : typed)
        ASSERT_EQ(save("", name, "one " + name), SaveSearchOutcome::Saved) << name;
    const std::vector<wxString> names = listed();
    ASSERT_EQ(names.size(), typed.size());
    std::vector<wxString> shown;
    for (const wxString& name : names)
        shown.push_back(SearchNameShown(name));
    EXPECT_EQ(shown, (std::vector<wxString>{"R&D.kvx", "a&amp;b.kvx", "a&b.kvx", "plain.kvx", "x & y & z.kvx"}));

    for (const wxString& name : names)
    {
        SCOPED_TRACE(name);
        m_edits.clear();
        EditSearch(name, "Display Ads");
        ASSERT_EQ(m_edits, std::vector<wxString>{"quick " + name + " Display Ads"});
        EXPECT_EQ(save(name, "", "two " + SearchNameShown(name)), SaveSearchOutcome::Saved);
    }
    // Still the same names, each holding its edited search.
    EXPECT_EQ(listed(), names);
    for (const wxString& name : names)
    {
        ASSERT_TRUE(LoadSavedSearch(name)) << name;
        EXPECT_EQ(LoadedCustomer(), "two " + SearchNameShown(name));
    }

    // Deleting one leaves the others whole, and leaves nothing of it.
    m_prompt->Answer(wxOK);
    ASSERT_TRUE(DeleteSearch(names[1], "Display Ads"));
    // The question names the search as the tree shows it, as it was typed.
    EXPECT_EQ(m_prompt->Shown().back().message, "Are you sure you want to delete a&amp;b.kvx Search");
    std::vector<wxString> left = names;
    left.erase(left.begin() + 1);
    EXPECT_EQ(listed(), left);
    for (const wxString& name : left)
    {
        ASSERT_TRUE(LoadSavedSearch(name)) << name;
        EXPECT_EQ(LoadedCustomer(), "two " + SearchNameShown(name));
    }
    for (const wxString& name : left)
    {
        m_prompt->Answer(wxOK);
        EXPECT_TRUE(DeleteSearch(name, "Display Ads")) << name;
        if (SearchNameShown(name) == "R&D.kvx")
        {
            EXPECT_EQ(m_prompt->Shown().back().message, "Are you sure you want to delete R&D.kvx Search");
        }
    }
    for (const wxString& name : names)
        EXPECT_TRUE(Rows(name.ToStdString()).empty()) << name;
    EXPECT_EQ(LeftOver("")[1], "0");
}

// The default search deleted since it was made the default (on another
// workstation): the user hears that it no longer exists, not that it could
// not be read; a read that fails is told by its failure box. Neither runs a
// search without criteria.
TEST_P(SavedSearchServiceTest, ADefaultSearchDeletedElsewhereIsToldAsDeleted)
{
    CSearchTreeHooks::Reset();
    int searches = 0;
    CSearchTreeHooks::Instance().startSearch = [&](const CSearchAdsHelper*) { ++searches; };
    CSearchTreeHooks::Instance().startAllAdsSearch = [&](const CSearchAdsHelper*) { ++searches; };
    CReadPrefs::Instance()->SetText(CReadPrefs::SavedDefaultSearchName, "Gone.kvx");
    RunDefaultSearch();
    ASSERT_EQ(1u, m_prompt->Shown().size());
    EXPECT_EQ("The default search \"Gone.kvx\" no longer exists (it was deleted), so no search was run.",
              m_prompt->Shown()[0].message);

    m_prompt->Clear();
    ASSERT_TRUE(m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::Http500, 0, 0, "Gone.kvx"));
    RunDefaultSearch();
    ASSERT_EQ(1u, m_prompt->Shown().size());
    EXPECT_EQ("Problem with Webservice, Please contact your network administrator", m_prompt->Shown()[0].message);
    m_service.ClearFaults();
    EXPECT_EQ(0, searches);
    CSearchTreeHooks::Reset();
}

INSTANTIATE_TEST_SUITE_P(BothDialects, SearchTreeCommandsTest, ::testing::Values("oracle", "sqlserver"));

INSTANTIATE_TEST_SUITE_P(BothDialects, SavedSearchServiceTest, ::testing::Values("oracle", "sqlserver"));
} // namespace
