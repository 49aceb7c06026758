// The customer picker's statement and its rows across searches.
#include "src/customers/CustomerSearch.h"

#include "Common/Base/SessionState.h"

#include <gtest/gtest.h>

TEST(CustomerSearch, TypedTextsAreQuotedFoldedByTheServiceAndTheAccountsWildcardsMatchThemselves)
{
    // Oracle refuses an escape before "[", which only SQL Server reads as a wildcard.
    // A name's "%" and "_" are the user's wildcards; its "[" is found as typed.
    const struct
    {
        bool oracle;
        const char* pattern;
        const char* name;
    } dialects[] = {
        {true, "LOWER(accountnumber) like lower('%AB''1\\%\\_[2]\\\\%') escape '\\'",
         "LOWER(name1) like lower('%Smith [Jr]_%%')"},
        {false, "LOWER(accountnumber) like lower('%AB''1\\%\\_\\[2]\\\\%') escape '\\'",
         "LOWER(name1) like lower('%Smith [[]Jr]_%%')"},
    };
    const bool dialect = IsOracleDialect;
    for (const auto& d : dialects)
    {
        IsOracleDialect = d.oracle;
        const wxString sql = BuildCustomerSearchSql("AB'1%_[2]\\", "Smith [Jr]_%");
        EXPECT_TRUE(sql.Contains(d.pattern)) << sql;
        EXPECT_TRUE(sql.Contains(d.name)) << sql;
    }
    IsOracleDialect = dialect;
    const wxString sql = BuildCustomerSearchSql("AB'1%_", "O'Hara's Bakery%");
    EXPECT_TRUE(sql.Contains("LOWER(name1) like lower('%O''Hara''s Bakery%%')")) << sql;
    EXPECT_TRUE(sql.StartsWith("select AccountId as COL1, Accountnumber as COL2, name1 as COL3"));
    EXPECT_TRUE(sql.Contains("(select Name from customerType where id = customer.TypeId)"));

    const wxString all = BuildCustomerSearchSql("", "");
    EXPECT_TRUE(all.EndsWith("like lower('%%') escape '\\' and LOWER(name1) like lower('%%')")) << all;
}

TEST(CustomerSearch, AFailedSearchLeavesNoRowsBehind)
{
    bool fail = false;
    CCustSearchModel model([&](const wxString&, std::vector<CCustomerSearchRow>& rows) {
        if (fail)
            return false;
        CCustomerSearchRow row;
        row.name = "Rosa Florist";
        row.accountId = 4711;
        rows.push_back(row);
        return true;
    });
    ASSERT_TRUE(model.Search("", "rosa"));
    ASSERT_NE(model.Row(0), nullptr);
    EXPECT_EQ(model.Row(0)->accountId, 4711);
    EXPECT_EQ(model.Row(1), nullptr);
    EXPECT_EQ(model.Row(-1), nullptr);
    fail = true;
    EXPECT_FALSE(model.Search("", "rosa"));
    EXPECT_TRUE(model.Rows().empty());
    EXPECT_EQ(model.Row(0), nullptr);
}
