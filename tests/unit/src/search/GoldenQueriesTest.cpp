// Whole queries of a few typical searches, byte for byte against reviewed
// copies (tabs included). KV_WRITE_GOLDEN=1 rewrites the copies after an
// intended change; review the difference before committing it.
#include "tests/unit/src/search/SearchCases.h"
#include "src/search/SearchState.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace
{
std::string GoldenPath(const std::string& name)
{
    return std::string(KV_SOURCE_DIR) + "/tests/unit/src/search/golden/" + name + ".sql";
}

void ExpectGolden(const std::string& name, const wxString& text)
{
    const std::string bytes = text.utf8_string();
    if (std::getenv("KV_WRITE_GOLDEN"))
    {
        std::ofstream(GoldenPath(name), std::ios::binary) << bytes;
        return;
    }
    std::ifstream file(GoldenPath(name), std::ios::binary);
    ASSERT_TRUE(file) << GoldenPath(name);
    std::stringstream stored;
    stored << file.rdbuf();
    EXPECT_EQ(bytes, stored.str()) << name;
}

class GoldenQueries : public SearchBuilderTest
{
protected:
    CSearchAdsHelper Walk(const char* dialect, std::vector<CSearchCriterion> criteria)
    {
        Use(dialect);
        CSearchState::Instance().SetSearchCriteria(criteria);
        CSearchAdsHelper helper;
        EXPECT_TRUE(helper.BuildFromCriteria());
        return helper;
    }
};

TEST_F(GoldenQueries, DefaultSearchOracle)
{
    CSearchAdsHelper helper = Walk("oracle", {});
    ExpectGolden("default_print_oracle", helper.BuildSearchWhere(0));
    ExpectGolden("default_preprint_oracle", helper.BuildSearchWhere(1));
    ExpectGolden("default_internet_oracle", helper.BuildInternetWhere());
}

TEST_F(GoldenQueries, DeadlineCustomerAndStatusSqlServer)
{
    CSearchAdsHelper helper = Walk("sqlserver", {{"Deadline", "", "", "", "1"},
                                                 {"Dates", "", "", "", "-3,+1"},
                                                 {"CustomerName", "", "", "", "O'Brien"},
                                                 {"Status", "", "", "", "(2,3)"}});
    ExpectGolden("deadline_print_sqlserver", helper.BuildSearchWhere(0));
    ExpectGolden("deadline_internet_sqlserver", helper.BuildInternetWhere());
}

TEST_F(GoldenQueries, AllAdsJointQueryOracle)
{
    Use("oracle");
    CSearchState::Instance().SetAllAdsSearch(true);
    CSearchState::Instance().SetSearchCriteria({{"AdNumber", "", "", "", "12345-01"}, {"ColorAds", "", "", "", "1"}});
    CSearchAdsHelper helper;
    ASSERT_TRUE(helper.BuildFromCriteria());
    ExpectGolden("allads_joint_oracle", helper.m_jointQuery);
    ExpectGolden("allads_child_filter_oracle", CSearchState::Instance().GetChildAdFilter());
}
} // namespace
