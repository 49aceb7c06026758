#include "tests/support/DbTestFixture.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/SpecialisedQueries.h"
#include "Common/RefData/LookupTables.h"

namespace
{
class SpecialisedQueriesTest : public DbTestFixture
{
};

const std::string kAnySql = "SELECT X";

using Row = std::vector<std::pair<std::string, std::string>>;

Row Lookup(const std::string& number, const std::string& rank)
{
    Row row = {{"COL1", number}, {"COL2", "2008-05-01T00:00:00"}, {"COL9", "4"}};
    if (!rank.empty())
        row.push_back({"RANK", rank});
    return row;
}

std::vector<wxString> Numbers(const std::vector<CAdLookupRow>& rows)
{
    std::vector<wxString> numbers;
    for (const CAdLookupRow& r : rows)
        numbers.push_back(r.number);
    return numbers;
}
}

TEST_F(SpecialisedQueriesTest, FourValuesTakeTheLastRowThatHasEachColumn)
{
    m_service->Answer(kAnySql, ResultXml({{{"COL1", "11"}, {"COL2", "3"}, {"COL3", "C\xC3\xA9"}},
                                       {{"COL1", "12"}, {"COL4", "2"}}}));
    wxString group = "g", ad = "a", customer = "c", colour = "k";
    EXPECT_FALSE(RunFourValueQuery(kAnySql, group, ad, customer, colour));
    EXPECT_EQ(ad, "12");
    EXPECT_EQ(group, "3");
    EXPECT_EQ(customer, wxString(L"C\u00C3\u00A9"));
    EXPECT_EQ(colour, "2");

    m_service->Answer(kAnySql, ResultXml({}));
    RunFourValueQuery(kAnySql, group, ad, customer, colour);
    EXPECT_EQ(ad, "12");
}

TEST_F(SpecialisedQueriesTest, SizesAndMarginsFailSilently)
{
    m_service->Answer(kAnySql, ResultXml({{{"COL1", "2.5"}, {"COL11", "9"}, {"COL14", "x"}}}));
    std::vector<CAdSizeRow> sizes;
    EXPECT_TRUE(RunAdSizeQuery(kAnySql, sizes));
    EXPECT_EQ(sizes.at(0).col[0], "2.5");
    EXPECT_EQ(sizes.at(0).col[10], "9");
    std::vector<CPageMarginRow> margins;
    EXPECT_TRUE(RunPageMarginQuery(kAnySql, margins));
    EXPECT_EQ(margins.at(0).col[13], "x");

    m_service->Fail(kAnySql);
    EXPECT_TRUE(RunAdSizeQuery(kAnySql, sizes));
    EXPECT_EQ(sizes.size(), 1u);
    std::vector<CPageMarginRow> none;
    EXPECT_FALSE(RunPageMarginQuery(kAnySql, none));
    m_service->Answer(kAnySql, "<Response><Table>");
    EXPECT_FALSE(RunPageMarginQuery(kAnySql, none));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(SpecialisedQueriesTest, AdLookupMergesRowsOfOneRank)
{
    CAoProductsTbl::Instance()->Insert(4, "Daily");
    struct Case
    {
        std::vector<std::pair<std::string, std::string>> rows;  // number, rank
        std::vector<wxString> kept;
    };
    const Case cases[] = {
        {{{"a", "1"}, {"b", "1"}, {"c", "2"}, {"d", "3"}, {"e", "3"}}, {"b", "c", "e"}},
        {{{"a", "0"}, {"b", "1"}}, {"a", "b"}},
        {{{"a", "2"}, {"b", ""}, {"c", "3"}}, {"a", "b", "c"}},
        {{{"a", "5"}, {"b", "5"}, {"c", ""}}, {"c"}},
    };
    for (const Case& c : cases)
    {
        std::vector<Row> rows;
        for (const auto& [number, rank] : c.rows)
            rows.push_back(Lookup(number, rank));
        m_service->Answer(kAnySql, ResultXml(rows));
        std::vector<CAdLookupRow> found;
        EXPECT_FALSE(RunAdLookupQuery(kAnySql, found, true, false));
        EXPECT_EQ(Numbers(found), c.kept);
    }

    m_service->Answer(kAnySql, ResultXml({Lookup("P1", "1"), Lookup("P2", "1")}));
    std::vector<CAdLookupRow> found;
    RunAdLookupQuery(kAnySql, found, false, true);
    ASSERT_EQ(Numbers(found), (std::vector<wxString>{"P1", "P2"}));
    EXPECT_EQ(found[0].date, "2008-05-01");
    EXPECT_EQ(found[0].product, "Daily");
    EXPECT_TRUE(found[0].isPreprint);
    EXPECT_FALSE(found[0].isInternet);

    // A campaign lookup after the print lookups never merges into their rows.
    m_service->Answer(kAnySql, ResultXml({Lookup("", "0"), Lookup("C1", "0")}));
    RunAdLookupQuery(kAnySql, found, true, false);
    EXPECT_EQ(Numbers(found), (std::vector<wxString>{"P1", "P2", "", "C1"}));
}

TEST_F(SpecialisedQueriesTest, AdLookupFailureIsLoggedNotShown)
{
    m_service->Fail(kAnySql);
    std::vector<CAdLookupRow> found(1);
    bool answered = true;
    EXPECT_FALSE(RunAdLookupQuery(kAnySql, found, false, false, &answered));
    EXPECT_FALSE(answered);
    EXPECT_EQ(found.size(), 1u);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_NE(LogText().find(" MSG: Query Failed\r\n"), std::string::npos);
    EXPECT_NE(LogText().find(" OptionalInt: -5\r\n OptionalString: SELECT X\r\n"), std::string::npos);
}

TEST_F(SpecialisedQueriesTest, ComponentTextsAreQuotedAndTheIdChecked)
{
    const std::string sql = "UPDATE KV_GRAPHICADLOGO SET EXTERNALNAME = 'Bob''s ^2', DESCRIPTION = 'd', NOTES = "
                            "'it''s' WHERE GRAPHICADLOGOID = 77";
    m_service->AnswerWrite(sql, 0, true);
    EXPECT_TRUE(UpdateComponentTexts("Bob's ^2", "d", "it's", " 77").IsLanded());
    EXPECT_EQ(m_service->Sent(), std::vector<std::string>{sql});

    m_service->ClearSent();
    EXPECT_TRUE(UpdateComponentTexts("a", "b", "c", "77; DELETE FROM KV_GRAPHICADLOGO").IsRefused());
    EXPECT_TRUE(m_service->Sent().empty());
}

TEST_F(SpecialisedQueriesTest, ComponentDetails)
{
    CGraphicTypeTbl::Instance()->Insert(3, {"eps", true});
    CProductionGroupTbl::Instance()->Insert(5, {"Ads", 1});
    CKvProdGroupUsersTbl::Instance()->AppendGroupId(5);
    CKvProdGroupUsersTbl::Instance()->BuildGroupList();
    m_service->Answer(kAnySql, ResultXml({{{"C1", "901"}, {"C2", "Logo"}, {"C3", "acme.eps"}, {"C5", "2008-05-01T10:20:30"},
                                        {"C6", "garbage"}, {"C8", "4"}, {"C9", "3"}, {"C10", "640"}, {"C12", "8"},
                                        {"C15", "5"}, {"C17", "2"}, {"C18", "2048"}, {"C22", "2"}, {"C23", "5"},
                                        {"C25", "1"}, {"C26", "2009-12-31"}},
                                       {{"C9", "99"}, {"C15", "77"}, {"C23", "0"}, {"C25", "7"}}}));
    std::vector<CComponentFileInfo> components(3);
    ASSERT_EQ(RunComponentDetailsQuery(kAnySql, components), 2);
    const CComponentFileInfo& a = components[0];
    EXPECT_EQ(a.id, "901");
    EXPECT_EQ(a.description, "Logo");
    EXPECT_EQ(a.name, "acme.eps");
    EXPECT_EQ(a.dateCreated.FormatISOCombined(), "2008-05-01T00:00:00");
    EXPECT_FALSE(a.dateLastModified.IsValid());
    EXPECT_EQ(a.colorContentType, 4);
    EXPECT_EQ(a.extension, "eps");
    EXPECT_EQ(a.extensionUpper, "EPS");
    EXPECT_EQ(a.width, "640");
    EXPECT_EQ(a.creatingUserId, 8);
    EXPECT_EQ(a.lastModifyUserId, -1);
    EXPECT_EQ(a.productionGroupName, "Ads");
    EXPECT_EQ(a.statusId, 2);
    EXPECT_DOUBLE_EQ(a.size, 2.0);
    EXPECT_EQ(a.usedCount, 2);
    EXPECT_EQ(a.associationCount, 5);
    EXPECT_EQ(a.usageText, "2/5");
    EXPECT_EQ(a.fileStatusText, "Archived");
    EXPECT_EQ(a.lastEditDate.FormatISODate(), "2009-12-31");
    const CComponentFileInfo& b = components[1];
    EXPECT_EQ(b.extension, "");
    EXPECT_EQ(b.productionGroupName, "");
    EXPECT_EQ(b.usageText, "");
    EXPECT_EQ(b.fileStatusText, "");
    EXPECT_EQ(b.statusId, 0);
    EXPECT_EQ(b.attributeId, -1);

    m_service->Fail(kAnySql);
    EXPECT_EQ(RunComponentDetailsQuery(kAnySql, components), -1);
    EXPECT_EQ(components.size(), 2u);
    m_service->Answer(kAnySql, ResultXml({}));
    EXPECT_EQ(RunComponentDetailsQuery(kAnySql, components), 0);
    EXPECT_TRUE(components.empty());
}

TEST_F(SpecialisedQueriesTest, ComponentListReadsOnlyTheFirstRow)
{
    m_service->Answer(kAnySql, ResultXml({{{"COL1", "9"}, {"COL2", "n"}, {"COL4", "3"}, {"COL5", "5"}},
                                       {{"COL3", "second"}}}));
    wxString name, description = "old", type, id, group;
    EXPECT_TRUE(RunComponentListQuery(kAnySql, name, description, type, id, group));
    EXPECT_EQ(name + "|" + description + "|" + type + "|" + id + "|" + group, "n||3|9|5");
    m_service->Answer(kAnySql, ResultXml({}));
    EXPECT_TRUE(RunComponentListQuery(kAnySql, name, description, type, id, group));
    EXPECT_EQ(name, "n");
}

TEST_F(SpecialisedQueriesTest, ContactPersons)
{
    m_service->Answer(kAnySql, ResultXml({{{"ACCOUNTID", "1"}, {"FIRSTNAME", "Ann"}, {"EXT", "12"},
                                        {"PRIMARYCONTACTFLAG", "True"}},
                                       {{"PRIMARYCONTACTFLAG", "1"}},
                                       {{"PRIMARYCONTACTFLAG", "true"}},
                                       {{"BUSINESSAREAID", "4"}}}));
    std::vector<CContactPersonRow> people;
    ASSERT_TRUE(RunContactPersonQuery(kAnySql, people));
    ASSERT_EQ(people.size(), 4u);
    EXPECT_EQ(people[0].firstName, "Ann");
    EXPECT_EQ(people[0].extension, "12");
    EXPECT_FALSE(people[0].isPrimaryContact);
    EXPECT_TRUE(people[1].isPrimaryContact);
    EXPECT_TRUE(people[2].isPrimaryContact);
    EXPECT_FALSE(people[3].isPrimaryContact);
    EXPECT_EQ(people[3].businessAreaId, "4");
}

TEST_F(SpecialisedQueriesTest, AssignableUsersFollowTheLimitSwitches)
{
    const std::string all = "select COALESCE(u.userfname, '') + ' ' + COALESCE(u.UserMName, '') + ' ' + "
                            "COALESCE(u.userlname, '')  AS COL1 , "
                            "u.userid AS COL2 from usrusers u \t\t                                         inner join "
                            "kv_ProdGroupUsers kvp on u.userid = kvp.userid \t\t\t\t                                 "
                            "and u.LoginDisabledFlag = 0 and kvp.ProductionGroupId = 5";
    const std::string byJobType =
        "select COALESCE(u.userfname, '') + ' '  + COALESCE(u.UserMName, '') + ' ' + COALESCE(u.userlname, '') AS "
        "COL1, u.userid AS COL2 from "
        "usrusers u \t                                        \tinner join kv_ProdGroupUsers kvp on u.userid = "
        "kvp.userid \t\t\t\t                                and u.LoginDisabledFlag = 0  and JobFunctionId IN      "
        "                                           (select cast(varvalue as int) from shappsettings where varname = "
        "'PrefsKVJobFunction')\t\t\t\t\t\t\t\t\t\t\t\tand kvp.ProductionGroupId = 5";
    auto specific = [](const std::string& list) {
        return "select COALESCE(u.userfname, '') + ' ' + COALESCE(u.UserMName, '') + ' ' + COALESCE(u.userlname, '') "
               "AS COL1, u.userid AS COL2 "
               "from usrusers u \t                                        \tinner join kv_ProdGroupUsers kvp on "
               "u.userid = kvp.userid \t\t\t\t                                and u.LoginDisabledFlag = 0  and "
               "JobFunctionId IN (" +
               list + ")                                                and kvp.ProductionGroupId = 5";
    };
    auto oracle = [](std::string sql) {
        for (size_t at = sql.find('+'); at != std::string::npos; at = sql.find('+', at + 2))
            sql.replace(at, 1, "||");
        for (const std::string part : {"u.userfname", "u.UserMName", "u.userlname"})
        {
            const std::string coalesce = "COALESCE(" + part + ", '')";
            sql.replace(sql.find(coalesce), coalesce.size(), part);
        }
        return sql;
    };
    struct Case
    {
        bool byJobType;
        bool bySpecific;
        const char* list;
        bool oracleDialect;
        std::string sql;
    };
    const Case cases[] = {
        {false, true, "", false, all},
        {false, false, "", true, oracle(all)},
        {true, false, "", false, byJobType},
        {true, true, "2,5", false, specific("2,5")},
        {true, true, "", false, specific("-1")},
        {true, true, "3) OR (1=1", false, specific("-1")},
        {true, true, "4, x,7", true, oracle(specific("4,7"))},
    };
    for (const Case& c : cases)
    {
        CUsrUsersTbl::Instance()->m_bLimitByJobType = c.byJobType;
        CUsrUsersTbl::Instance()->m_bLimitBySpecJobType = c.bySpecific;
        SpecificJobFunctionList = c.list;
        IsOracleDialect = c.oracleDialect;
        m_service->ClearSent();
        m_service->Answer(c.sql, ResultXml({{{"COL1", "Ann  Lee"}, {"COL2", "12"}}}));
        std::vector<wxString> names, ids;
        GetAssignedToUserQuery("5", names, ids);
        EXPECT_EQ(m_service->Sent(), std::vector<std::string>{c.sql});
        EXPECT_EQ(ids, std::vector<wxString>{"12"});
    }
    m_service->ClearSent();
    std::vector<wxString> names, ids;
    GetAssignedToUserQuery("5 OR 1=1", names, ids);
    EXPECT_TRUE(m_service->Sent().empty());
}

TEST_F(SpecialisedQueriesTest, JobFunctionLimit)
{
    LoggedInUserId = 9;
    const std::string jobSql = "Select JobFunctionId from UsrUsers where userid = 9";
    const std::string limitSql = "Select varvalue From ShappSettings where ProgramId = 163 AND VarName = "
                                 "'PrefsKVSpecificJobFunction' AND Varvalue like '4-%'";
    struct Case
    {
        const char* job;
        const char* setting;
        const char* limit;
        const char* list;
    };
    const Case cases[] = {
        {"4", "4-2,5", "2,5", "2,5"}, {"4", "4-", "-1", "-1"}, {"4", nullptr, "unchanged", ""},
        {nullptr, "4-2", "unchanged", ""}, {"4' OR '1", "4-2", "unchanged", ""},
    };
    for (const Case& c : cases)
    {
        SpecificJobFunctionList = "stale";
        m_service->Answer(jobSql, c.job ? ResultXml({{{"J", c.job}}}) : ResultXml({}));
        m_service->Answer(limitSql, c.setting ? ResultXml({{{"V", c.setting}}}) : ResultXml({}));
        wxString limit = "unchanged";
        EXPECT_TRUE(GetUserJobFunctionLimit(limit));
        EXPECT_EQ(limit, c.limit);
        EXPECT_EQ(SpecificJobFunctionList, c.list);
    }
    // Either read failing is no answer, never "no limit".
    for (const std::string& failing : {jobSql, limitSql})
    {
        m_service->Answer(jobSql, ResultXml({{{"J", "4"}}}));
        m_service->Answer(limitSql, ResultXml({{{"V", "4-2,5"}}}));
        m_service->Fail(failing);
        wxString limit = "unchanged";
        EXPECT_FALSE(GetUserJobFunctionLimit(limit)) << failing;
        EXPECT_EQ(limit, "unchanged");
        EXPECT_EQ(SpecificJobFunctionList, "");
    }
}
