#pragma once
// A clean search environment for one dialect: search state and templates
// reset, preferences with every optional column shown, two production groups
// of which the user holds 3 and 4.
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Db/DbSession.h"
#include "Common/RefData/CAoColorsTbl.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "platform/SystemPaths.h"
#include "src/search/SearchState.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestServiceProcess.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>

#include <string>
#include <utility>
#include <vector>

/// The production-group table holds `groups` (id, then name and priority),
/// and the user holds every one of them.
inline void SetUserProductionGroups(const std::vector<std::pair<int32_t, CNamedNumberRow>>& groups)
{
    CProductionGroupTbl::Reset();
    CKvProdGroupUsersTbl::Reset();
    for (const auto& [id, row] : groups)
    {
        CProductionGroupTbl::Instance()->Insert(id, row);
        CKvProdGroupUsersTbl::Instance()->AppendGroupId(id);
    }
    CKvProdGroupUsersTbl::Instance()->BuildGroupList();
}

inline void ResetSearchEnvironment(const std::string& dialect, const wxString& configFolder)
{
    CSearchState::Reset();
    CSystemPaths::ReplaceUserConfigFolder(configFolder);
    CReadPrefs::Reset();
    CReadPrefs* prefs = CReadPrefs::Instance();
    for (CReadPrefs::Key key :
         {CReadPrefs::PrefsAppShowCustomerAlias, CReadPrefs::PrefsAppShowComplexity, CReadPrefs::PrefsAppShowManuScript,
          CReadPrefs::PrefsAppShowSortText, CReadPrefs::PrefsAppShowBleed, CReadPrefs::PrefsAppShowExternal,
          CReadPrefs::PrefsAppShowTimeStatusChange, CReadPrefs::PrefsAppShowPayor, CReadPrefs::PrefsAppShowPriority})
        prefs->SetText(key, "1");
    for (CReadPrefs::Key key : {CReadPrefs::ShowArchivedAds, CReadPrefs::PrefsSearchOnAllCustomer,
                                CReadPrefs::PrefsShowExactChildAd, CReadPrefs::PrefsIsSearchPreprints,
                                CReadPrefs::PrefsAppIsRemoveLeadZero})
        prefs->SetText(key, "0");
    prefs->SetText(CReadPrefs::PrefsAppTimeLeftOn, "3");
    IsOracleDialect = dialect == "oracle";
    CorvexDbVersion = 240;
    LoggedInUserId = 1;
    SetUserProductionGroups({{3, {"Display", 1}}, {4, {"Classified", 2}}});
    CAoColorsTbl::Reset();
}

inline void ClearSearchEnvironment()
{
    CSearchState::Reset();
    CProductionGroupTbl::Reset();
    CKvProdGroupUsersTbl::Reset();
    CAoColorsTbl::Reset();
    CReadPrefs::Reset();
}

/// One test service per dialect for the whole program (searches only read),
/// and before each test a clean search environment whose user holds the
/// seeded groups 1 and 2.
class SearchServiceFixture : public ::testing::TestWithParam<const char*>
{
protected:
    static void TearDownTestSuite() { s_services.clear(); }

    void SetUp() override
    {
        auto& service = s_services[GetParam()];
        if (!service)
        {
            service = std::make_unique<TestServiceProcess>(GetParam());
            ASSERT_TRUE(service->Start()) << service->Error();
        }
        Prepare();
    }
    void TearDown() override { ClearSearchEnvironment(); }

    /// Also between the cases of one test.
    virtual void Prepare()
    {
        ResetSearchEnvironment(GetParam(), m_config.Path());
        CReadPrefs::Instance()->SetWebserviceUrl(Service().Url());
        SetUserProductionGroups({{1, {"Display Ads", 1}}, {2, {"Classified", 2}}});
    }

    TestServiceProcess& Service() { return *s_services[GetParam()]; }

    inline static std::map<std::string, std::unique_ptr<TestServiceProcess>> s_services;
    TempDir m_config;
};
