#include "src/dialogmodels/AdNumLookup.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
CAdLookupSettings Settings(const char* op, bool oracle = true, const char* leadZero = "0")
{
    CAdLookupSettings s;
    s.quickSearchOperator = op;
    s.removeLeadZero = leadZero;
    s.groupIdList = "(3,7)";
    s.maxResults = "500";
    s.oracle = oracle;
    s.internetAccess = true;
    return s;
}

CAdLookupRow Row(const char* number, const char* date = "", const char* customer = "")
{
    CAdLookupRow row;
    row.number = number;
    row.date = date;
    row.customerName = customer;
    return row;
}

wxString Numbers(const std::vector<CAdLookupRow>& rows)
{
    wxString out;
    for (const CAdLookupRow& row : rows)
        out << row.number << " ";
    return out.Trim();
}
}  // namespace

TEST(AdNumLookupTest, TypedNumbersAreCompletedForEqual)
{
    const struct
    {
        const char* typed;
        const char* leadZero;
        const char* expected;
    } cases[] = {
        {"982", "1", "982-01"},
        {"982", "0", "0000000982-01"},
        {"982-0", "0", "0000000982-01"},
        {"982-0", "1", "982-01"},
        {"982-2", "1", "982-2"},
        {"982-2", "0", "0000000982-2"},
        {"982-01-7", "0", "0000000982-01-7"},
        {"0000000982", "0", "0000000982-01"},
        // Two characters before the dash and ten in all: a suffix "-01" is added
        // unless the number already ends in it.
        {"AB-1234567", "0", "AB-1234567-01"},
        {"AB-1234-01", "0", "00000000AB-1234-01"},
        {"AB-1234-01", "1", "AB-1234-01"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(wxString::Format("%s with %s", c.typed, c.leadZero));
        EXPECT_EQ(NormaliseLookupAdNumber(c.typed, c.leadZero), c.expected);
    }
}

TEST(AdNumLookupTest, AdNumberSearchIsExactForEqualAndASubstringOtherwise)
{
    const CAdLookupStatements equal = BuildLookupSearch("Ad Number", "982", Settings("Equal"));
    EXPECT_NE(equal.print.Find("WHERE A.ADNUMBER = '0000000982-01'   AND A.ASSIGNEDPRODUCTIONGROUP IN (3,7)"),
              wxNOT_FOUND);
    EXPECT_TRUE(equal.print.EndsWith("AND A.ProdMethodId Not In (Select ID from AoProdmethod where  internaltype < 3 )"));
    EXPECT_NE(equal.preprint.Find("WHERE A.Preprintnumber = '0000000982-01'   AND MA.ASSIGNEDPRODUCTIONGROUP IN (3,7)"),
              wxNOT_FOUND);
    EXPECT_NE(equal.internet.Find("ON KV.CAMPAIGNID = A.ID AND A.CAMPAIGNNUMBER = '0000000982-01' AND "
                                  "KV.ASSIGNEDPRODUCTIONGROUPID IN (3,7)"),
              wxNOT_FOUND);

    const CAdLookupStatements like = BuildLookupSearch("Ad Number", "982", Settings("Like"));
    EXPECT_NE(like.print.Find("A.ADNUMBER LIKE '%982%'  AND A.ASSIGNEDPRODUCTIONGROUP"), wxNOT_FOUND);
    EXPECT_NE(like.preprint.Find("A.Preprintnumber like '%982%'  AND MA.ASSIGNEDPRODUCTIONGROUP"), wxNOT_FOUND);
    EXPECT_NE(like.internet.Find("A.CAMPAIGNNUMBER LIKE '%982%'"), wxNOT_FOUND);
    for (const wxString& sql : {like.print, like.preprint, like.internet})
        EXPECT_EQ(sql.Find('^'), wxNOT_FOUND) << sql;
}

TEST(AdNumLookupTest, ASuffixBeyondTheFirstNamesACampaignUnitWhenItIsANumber)
{
    const CAdLookupStatements split = BuildLookupSearch("Ad Number", "982-01-7", Settings("Equal"));
    EXPECT_NE(split.print.Find("A.ADNUMBER = '0000000982-01-7'"), wxNOT_FOUND);
    EXPECT_NE(split.internet.Find("A.CAMPAIGNNUMBER = '0000000982-01'  AND KV.CAMPAIGNUNITID = 7 "), wxNOT_FOUND);

    const CAdLookupStatements entry = BuildLookupEntry("982-01-7", Settings("Equal"));
    EXPECT_NE(entry.internet.Find("A.CAMPAIGNNUMBER = '0000000982-01' AND KV.CAMPAIGNUNITID = 7"), wxNOT_FOUND);
    EXPECT_NE(entry.print.Find("A.ADNUMBER = '0000000982-01-7'  AND A.ASSIGNEDPRODUCTIONGROUP IN (3,7)"), wxNOT_FOUND);

    // A unit that is no number never reaches the statement: no internet search.
    for (const char* typed : {"982-01-7 OR 1=1", "982-01-x"})
    {
        SCOPED_TRACE(typed);
        EXPECT_TRUE(BuildLookupSearch("Ad Number", typed, Settings("Like")).internet.empty());
        EXPECT_TRUE(BuildLookupEntry(typed, Settings("Like")).internet.empty());
        EXPECT_FALSE(BuildLookupEntry(typed, Settings("Like")).print.empty());
    }
}

TEST(AdNumLookupTest, EachSearchFieldFiltersAllThreeStatementsFoldedByTheService)
{
    const struct
    {
        const char* field;
        bool oracle;
        const char* filter;
    } cases[] = {
        {"Customer", true, " AND Lower(K.NAME1) LIKE lower('%O''Brien%')"},
        {"Customer No.", false, " AND Lower(K.ACCOUNTNUMBER) LIKE lower('%O''Brien%') escape '\\'"},
        {"Sales Representative", true,
         " AND Lower(Z.USERFNAME) || Lower(Z.USERMNAME) || Lower(Z.USERLNAME) LIKE lower('%O''Brien%')"},
        {"Sales Representative", false,
         " AND Lower(COALESCE(Z.USERFNAME, '')) + Lower(COALESCE(Z.USERMNAME, '')) + Lower(COALESCE(Z.USERLNAME, '')) "
         "LIKE lower('%O''Brien%')"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(wxString::Format("%s %s", c.field, c.oracle ? "oracle" : "sqlserver"));
        const CAdLookupStatements s = BuildLookupSearch(c.field, "O'Brien", Settings("Equal", c.oracle));
        // The ad-number condition matches every ad.
        EXPECT_NE(s.print.Find("A.ADNUMBER LIKE '%%'"), wxNOT_FOUND);
        EXPECT_NE(s.print.Find(wxString(c.filter) + "AND A.ProdMethodId"), wxNOT_FOUND);
        EXPECT_TRUE(s.preprint.EndsWith(c.filter));
        EXPECT_NE(s.internet.Find(wxString(c.filter) + ") checktbl"), wxNOT_FOUND);
        EXPECT_EQ(s.print.Find("||") == wxNOT_FOUND, !c.oracle);
        EXPECT_EQ(s.preprint.Find("||") == wxNOT_FOUND, !c.oracle);
    }
}

// An account number holds "_" and "%" of its own: a typed one matches them
// as characters, not as wildcards; "[" starts a set only on SQL Server.
TEST(AdNumLookupTest, ATypedCustomerNumberIsMatchedAsItStands)
{
    const struct
    {
        bool oracle;
        const char* filter;
    } cases[] = {
        {true, " AND Lower(K.ACCOUNTNUMBER) LIKE lower('%ab\\_1\\%[2]\\\\''%') escape '\\'"},
        {false, " AND Lower(K.ACCOUNTNUMBER) LIKE lower('%ab\\_1\\%\\[2]\\\\''%') escape '\\'"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.oracle ? "oracle" : "sqlserver");
        const CAdLookupStatements s = BuildLookupSearch("Customer No.", "ab_1%[2]\\'", Settings("Like", c.oracle));
        EXPECT_TRUE(s.preprint.EndsWith(c.filter)) << s.preprint;
        EXPECT_NE(s.print.Find(wxString(c.filter) + "AND A.ProdMethodId"), wxNOT_FOUND);
        // The other fields keep their wildcards, and a "[" is found as itself.
        EXPECT_TRUE(BuildLookupSearch("Customer", "a_b%", Settings("Like", c.oracle))
                        .preprint.EndsWith(" AND Lower(K.NAME1) LIKE lower('%a_b%%')"));
        const wxString bracket = c.oracle ? "Smith [Jr]" : "Smith [[]Jr]";
        const CAdLookupStatements name = BuildLookupSearch("Customer", "Smith [Jr]", Settings("Like", c.oracle));
        EXPECT_TRUE(name.preprint.EndsWith(" AND Lower(K.NAME1) LIKE lower('%" + bracket + "%')")) << name.preprint;
        const CAdLookupStatements number = BuildLookupSearch("Ad Number", "98[2]", Settings("Like", c.oracle));
        const wxString typed = c.oracle ? "98[2]" : "98[[]2]";
        EXPECT_NE(number.print.Find("LIKE '%" + typed + "%'"), wxNOT_FOUND) << number.print;
        EXPECT_NE(number.internet.Find("A.CAMPAIGNNUMBER LIKE '%" + typed + "%'"), wxNOT_FOUND) << number.internet;
        const CAdLookupStatements exact = BuildLookupSearch("Ad Number", "98[2]", Settings("Equal", c.oracle));
        EXPECT_NE(exact.print.Find("= '0000098[2]-01'"), wxNOT_FOUND) << exact.print;
        EXPECT_NE(BuildLookupEntry("98[2]", Settings("Like", c.oracle)).print.Find("LIKE '%" + typed + "%'"), wxNOT_FOUND);
    }
}

TEST(AdNumLookupTest, TypedQuotesAreDoubledAndTheDialectPicksTheInternetForm)
{
    const CAdLookupStatements s = BuildLookupSearch("Ad Number", "98'2", Settings("Like", false));
    EXPECT_NE(s.print.Find("LIKE '%98''2%'"), wxNOT_FOUND);
    EXPECT_NE(s.preprint.Find("like '%98''2%'"), wxNOT_FOUND);
    EXPECT_NE(s.internet.Find("A.CAMPAIGNNUMBER LIKE '%98''2%'"), wxNOT_FOUND);
    EXPECT_NE(s.internet.Find("CAST(AU.ID AS VARCHAR)"), wxNOT_FOUND);
    EXPECT_NE(BuildLookupSearch("Ad Number", "982", Settings("Like", true)).internet.Find("To_Char(AU.ID)"),
              wxNOT_FOUND);
}

TEST(AdNumLookupTest, InternetUnitsAreLimitedToAtLeast99999AndOnlyForUsersWhoSeeThem)
{
    const struct
    {
        const char* maxResults;
        const char* limit;
    } cases[] = {{"500", "99999"}, {"", "99999"}, {"150000", "150000"}, {"150000; DROP TABLE X", "150000"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.maxResults);
        CAdLookupSettings settings = Settings("Equal");
        settings.maxResults = c.maxResults;
        const wxString internet = BuildLookupSearch("Customer", "x", settings).internet;
        EXPECT_TRUE(internet.StartsWith("select * from (SELECT A.CAMPAIGNNUMBER"));
        EXPECT_TRUE(internet.EndsWith(wxString(") checktbl where Rank < = ") + c.limit + " "));
    }
    EXPECT_EQ(BuildLookupEntry("982", Settings("Equal")).internet.Find("checktbl"), wxNOT_FOUND);

    CAdLookupSettings noInternet = Settings("Equal");
    noInternet.internetAccess = false;
    EXPECT_TRUE(BuildLookupSearch("Ad Number", "982", noInternet).internet.empty());
    EXPECT_TRUE(BuildLookupEntry("982", noInternet).internet.empty());
}

TEST(AdNumLookupTest, AdNumbersSortByTheirLeadingNumberStably)
{
    std::vector<CAdLookupRow> rows = {Row("1000-01"), Row("0000000982-02"), Row("C-5"), Row("982-01"),
                                      Row("0000000982-01")};
    SortLookupRows(rows, "Ad Number", true);
    EXPECT_EQ(Numbers(rows), "C-5 0000000982-02 982-01 0000000982-01 1000-01");
    SortLookupRows(rows, "Ad Number", false);
    EXPECT_EQ(Numbers(rows), "1000-01 0000000982-02 982-01 0000000982-01 C-5");
}

TEST(AdNumLookupTest, LongListsSortByNumberStablyWhateverTheSpreadOfTheirNumbers)
{
    // Few distinct numbers (many ties), and numbers from 0 to 19 digits,
    // too far apart to share one integer with the row's place.
    const std::vector<std::vector<const char*>> spreads = {
        {"5", "0000000007", "3", "C-"},
        {"C-", "1", "922337203685477000", "922337203685477", "99999999999999999999", "42"},
    };
    for (const auto& numbers : spreads)
        for (const bool ascending : {true, false})
        {
            std::vector<CAdLookupRow> rows;
            for (int i = 0; i < 300; ++i)
                rows.push_back(Row(wxString::Format("%s-%d", numbers[(i * 7 + i / 5) % numbers.size()], i).c_str()));
            std::vector<CAdLookupRow> expected = rows;
            std::stable_sort(expected.begin(), expected.end(), [ascending](const CAdLookupRow& a, const CAdLookupRow& b) {
                const int64_t x = LookupNumberKey(a.number), y = LookupNumberKey(b.number);
                return ascending ? x < y : x > y;
            });
            SortLookupRows(rows, "Ad Number", ascending);
            EXPECT_EQ(Numbers(rows), Numbers(expected)) << numbers.size() << " numbers, ascending " << ascending;
        }
}

TEST(AdNumLookupTest, UndatedRowsComeFirstAscendingAndLastDescendingInTheirOrder)
{
    std::vector<CAdLookupRow> rows = {Row("u1"), Row("d2", "2026-03-02"), Row("u2", "not a date"),
                                      Row("d1", "2026-01-15"), Row("u3")};
    SortLookupRows(rows, "Start Date", true);
    EXPECT_EQ(Numbers(rows), "u1 u2 u3 d1 d2");
    SortLookupRows(rows, "Start Date", false);
    EXPECT_EQ(Numbers(rows), "d2 d1 u1 u2 u3");
}

TEST(AdNumLookupTest, TextColumnsIgnoreCase)
{
    std::vector<CAdLookupRow> rows = {Row("1", "", "beta"), Row("2", "", "Alpha"), Row("3", "", "ALPHA")};
    SortLookupRows(rows, "Customer", true);
    EXPECT_EQ(Numbers(rows), "2 3 1");
    SortLookupRows(rows, "Customer", false);
    EXPECT_EQ(Numbers(rows), "1 2 3");
}

TEST(AdNumLookupTest, CellsFollowTheirHeadersAfterAColumnMove)
{
    CAdLookupListData data;
    std::vector<CAdLookupRow> rows = {Row("P-1"), Row("982-01", "2026-01-15", "Acme")};
    rows[0].isPreprint = true;
    data.SetRows(rows);
    data.Sort("Ad Number", false);  // the rows came the other way round
    for (const CAdLookupColumn& column : kAdLookupColumns)
        data.InsertColumn(data.GetColumnCount(), column.header, KvAlign::Left, column.width);
    data.Fill();
    ASSERT_EQ(data.GetItemCount(), 2);
    EXPECT_EQ(data.GetCell(0, 1).text, "Acme");
    data.MoveColumn(1, 4);
    EXPECT_EQ(data.GetCell(0, 4).text, "Acme");
    EXPECT_EQ(data.GetCell(0, 2).text, "2026-01-15");
    EXPECT_FALSE(data.GetCell(0, 0).backColour.set);
    EXPECT_EQ(data.GetCell(1, 0).backColour, CKvColour(243, 241, 163));

    CAdLookupRow unit = Row("C-1-2");
    unit.isInternet = true;
    EXPECT_EQ(LookupRowColour(unit), CKvColour(237, 242, 247));
}
