// The walk over the criteria list, its defaults, and the checks of values
// that a stored search could carry into SQL.
#include "tests/unit/src/search/SearchCases.h"
#include "src/search/SearchState.h"

namespace
{
using H = CSearchAdsHelper;

std::function<void(H&)> Walk(std::vector<std::pair<const char*, const char*>> entries)
{
    return [entries](H& h) {
        std::vector<CSearchCriterion> criteria;
        for (const auto& [key, value] : entries)
        {
            CSearchCriterion c;
            c.key = key;
            c.value = wxString::FromUTF8(value);
            criteria.push_back(c);
        }
        CSearchState::Instance().SetSearchCriteria(criteria);
        EXPECT_TRUE(h.BuildFromCriteria());
    };
}

std::function<void(H&)> AllAdsWalk(std::vector<std::pair<const char*, const char*>> entries)
{
    auto walk = Walk(entries);
    return [walk](H& h) {
        CSearchState::Instance().SetAllAdsSearch(true);
        walk(h);
    };
}

TEST_F(SearchBuilderTest, CriteriaKeyWalk)
{
    RunCases({
        {"defaults: the user's groups", Walk({}), Part::Print, " AND  A.AssignedProductionGroup IN (3,4)",
         " AND  A.AssignedProductionGroup IN (3,4)"},
        {"defaults: internal types 3 and 4", Walk({}), Part::Print, "= Q.Id AND Q.InternalType >= 3 and q.internaltype < 5",
         "= Q.Id AND Q.InternalType >= 3 and q.internaltype < 5"},
        {"defaults: starting today", Walk({}), Part::Print, "G.RunDateFirst  >=TRUNC(SysDate) )",
         "G.RunDateFirst  >= CONVERT(varchar(10),GetDate(),101) )"},
        {"a group of its own", Walk({{"ProductionGroup", "7"}}), Part::Print, " AND  A.AssignedProductionGroup IN (7)",
         " AND  A.AssignedProductionGroup IN (7)"},
        {"a group of its own, not the user's", Walk({{"ProductionGroup", "7"}}), Part::Print, "!(3,4)", "!(3,4)"},
        {"all groups means the user's", Walk({{"ProductionGroup", "-1"}}), Part::Print, "IN (3,4)", "IN (3,4)"},
        {"ignore groups", Walk({{"IgnorePG", "1"}}), Part::Print, "!AssignedProductionGroup IN", "!AssignedProductionGroup IN"},
        {"mine and named users", Walk({{"IsMyAds", "(1)"}, {"LoginName", "(2,3)"}}), Part::Print,
         " AND  A.AssignedTo IN (1) AND  A.AssignedTo IN (2,3)", " AND  A.AssignedTo IN (1) AND  A.AssignedTo IN (2,3)"},
        {"deadline kind first", Walk({{"Deadline", "1"}, {"Dates", "+0,+1"}}), Part::Print, "TRUNC(H.ProdDeadline)  <TRUNC(SysDate)+3",
         "H.ProdDeadline  <DATEADD(dd, 0, DATEDIFF(dd, 0,GetDate()+3))"},
        {"dates before deadline use the start date", Walk({{"Dates", "+0,+1"}, {"Deadline", "1"}}), Part::Print,
         "G.RunDateFirst  <TRUNC(SysDate)+2", "G.RunDateFirst  < CONVERT(varchar(10),GetDate()+2,101)"},
        {"dates before deadline: no default date", Walk({{"Dates", "+0,+1"}, {"Deadline", "1"}}), Part::Print,
         "!H.ProdDeadline  >=", "!H.ProdDeadline  >="},
        {"publication kind has no default date", Walk({{"Deadline", "3"}}), Part::Print, "!RunDateFirst  >=", "!RunDateFirst  >="},
        {"own method replaces the default", Walk({{"ProdMethod", "(2)"}}), Part::Print, "!InternalType", "!InternalType"},
        {"ad number typed with offsets re-formatted", Walk({{"AdNumber", "12'3"}, {"Dates", "1,2"}}), Part::Print,
         "A.AdNumber like '%12''3%'", "A.AdNumber like '%12''3%'"},
        {"offsets re-formatted", Walk({{"Dates", "1,2"}}), Part::Print, "G.RunDateFirst  >=TRUNC(SysDate)+1",
         "G.RunDateFirst  >= CONVERT(varchar(10),GetDate()+1,101)"},
        {"resized ads", Walk({{"ResizedAds", "1"}}), Part::Print, "H.VersionNum = 1 AND  ((H.ProducedAdWidth IS NOT NULL",
         "H.VersionNum = 1 AND  ((H.ProducedAdWidth IS NOT NULL"},
        {"collection ads", Walk({{"CollectionAds", "1"}}), Part::Print, "A.Id IN (SELECT DISTINCT AOADINFOID FROM KV_PARENTJOINTADS)",
         "A.Id IN (SELECT DISTINCT AOADINFOID FROM KV_PARENTJOINTADS)"},
        {"colour ads, All Ads", AllAdsWalk({{"ColorAds", "1"}}), Part::Joint, "AO.ADINFOID  = A.ID AND AO.COLORTYPEID <> 1 AND ",
         "AO.ADINFOID  = A.ID AND AO.COLORTYPEID <> 1 AND "},
        {"All Ads: the user's groups in the joint query", AllAdsWalk({}), Part::Joint,
         " A.ID = E.ADID AND A.ASSIGNEDPRODUCTIONGROUP IN (3,4)", " A.ID = E.ADID AND A.ASSIGNEDPRODUCTIONGROUP IN (3,4)"},
        {"All Ads: one group", AllAdsWalk({{"ProductionGroup", "7"}}), Part::Child, " AND A.ASSIGNEDPRODUCTIONGROUP = 7",
         " AND A.ASSIGNEDPRODUCTIONGROUP = 7"},
        {"All Ads: status", AllAdsWalk({{"Status", "(2)"}}), Part::Joint, "A.ASSIGNEDPRODUCTIONGROUP IN (3,4) AND A.PRODSTATUSID IN (2)",
         "A.ASSIGNEDPRODUCTIONGROUP IN (3,4) AND A.PRODSTATUSID IN (2)"},
        {"All Ads: campaign type has no counterpart", AllAdsWalk({{"CampaignTypeId", "(2)"}}), Part::Joint, "!(2)", "!(2)"},
    });
}

TEST_F(SearchBuilderTest, TheWalkSetsFlagsAndEmptiesTheChildFilter)
{
    Use("oracle");
    CSearchState::Instance().SetChildAdFilter(" AND old");
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsIsSearchPreprints, "0");
    CSearchAdsHelper helper;
    CSearchState::Instance().SetSearchCriteria({{"Preprint", "", "", "", "1"}, {"Internet", "", "", "", "1"}, {"CollectionAds", "", "", "", "1"}});
    ASSERT_TRUE(helper.BuildFromCriteria());
    EXPECT_TRUE(helper.m_preprintsOnly);
    EXPECT_TRUE(helper.m_internetOnly);
    EXPECT_TRUE(CSearchState::Instance().IsFetchPreprints());
    EXPECT_TRUE(CSearchState::Instance().IsCollectionAdsSearch());
    EXPECT_EQ(CSearchState::Instance().GetChildAdFilter(), "");
}

TEST_F(SearchBuilderTest, StoredValuesOfTheWrongFormMakeTheSearchInvalid)
{
    const std::vector<std::pair<const char*, const char*>> bad = {
        {"Status", "(1) OR 1=1"},       {"Zone", "1"},         {"ProductId", "(1);DELETE FROM AOADINFO"},
        {"ProductionGroup", "7 OR 1=1"}, {"ProductionGroup", ""}, {"Dates", "+1,+2 OR 1=1"},
        {"Dates", "SysDate,+1"},         {"Complexity", "()"},  {"LoginName", "(1,,2)"},
        {"Deadline", "1x"},              {"Deadline", "4294967297"},
    };
    for (const char* dialect : {"oracle", "sqlserver"})
    {
        for (const auto& [key, value] : bad)
        {
            SCOPED_TRACE(std::string(key) + "=" + value + " / " + dialect);
            Use(dialect);
            m_prompt->Clear();
            CSearchState::Instance().SetChildAdFilter(" AND kept");
            CSearchAdsHelper helper;
            const wxString print = helper.m_printQuery;
            CSearchState::Instance().SetSearchCriteria({{"AdNumber", "", "", "", "1"}, {key, "", "", "", value}});
            EXPECT_FALSE(helper.BuildFromCriteria());
            EXPECT_TRUE(helper.m_printConditions.empty());
            EXPECT_EQ(helper.m_printQuery, print);
            ASSERT_EQ(m_prompt->Shown().size(), 1u);
            EXPECT_EQ(m_prompt->Shown()[0].message, "This search is Invalid");
            EXPECT_EQ(m_prompt->Shown()[0].caption, "Search Error");
        }
    }
}
} // namespace
