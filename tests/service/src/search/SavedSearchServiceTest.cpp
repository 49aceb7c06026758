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

namespace
{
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
        SetSearchOrigin(3);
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
        SetSearchCriteria({c, d});
        return BuildSavedSearchXml(kSaveNormalSearch, name);
    }
    static wxString LoadedCustomer()
    {
        for (const CSearchCriterion& c : GetSearchCriteria())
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

        SetSearchCriteria({});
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

TEST_P(SavedSearchServiceTest, InvalidDocumentsAndTheDefaultSearchName)
{
    m_service.RunSql("INSERT INTO SHAPPSETTINGS (USERID, PROGRAMID, VARNAME, VARVALUE) VALUES (1, 161, 'Bad.kvx', "
                     "'<Kestrovan><Request><ProductionGroup>77</ProductionGroup></Request></Kestrovan>')");
    // Told when run by hand; silent for the default search and a removed filter.
    EXPECT_FALSE(LoadSavedSearch("Bad.kvx"));
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message, "This search is Invalid");
    SetSearchOrigin(-1);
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

INSTANTIATE_TEST_SUITE_P(BothDialects, SavedSearchServiceTest, ::testing::Values("oracle", "sqlserver"));
} // namespace
