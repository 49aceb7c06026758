#pragma once
// Whole searches through the search worker against the local test service:
// the real fetchers, the ad numbers of the last rows handed to each list, and
// the seeded user 1, who may see internet ads.
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Session/CUser.h"
#include "src/dblayer/SearchFetches.h"
#include "src/search/SearchRun.h"
#include "tests/support/SearchTestSetup.h"
#include "tests/support/TestPrompt.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

class SearchWorkerServiceFixture : public SearchServiceFixture
{
protected:
    using Numbers = std::set<std::string>;

    void Prepare() override
    {
        SearchServiceFixture::Prepare();
        ResetSearchTargets();
        m_print.clear();
        m_internet.clear();
        m_takes = 0;
        SearchRunTargets& t = SearchTargets();
        t.fetchers = {FetchCatalogData, FetchJointData, FetchPrePrintData, FetchInternetData};
        t.takePrintRows = [this](std::vector<CPrintAdSearch> rows) {
            ++m_takes;
            m_print.clear();
            for (const auto& row : rows)
                m_print.insert(row.m_strAdNumber.ToStdString());
        };
        t.takeInternetRows = [this](std::vector<CInternetAdSearch> rows) {
            m_internet.clear();
            for (const auto& row : rows)
                m_internet.insert(row.m_strAdNumber.ToStdString());
        };
        CReadPrefs::Instance()->SetText(CReadPrefs::PrefsEnableInternetAd, "1");
        CUser::Reset();
        ASSERT_TRUE(CUser::Instance("1")->CanAccessInternetAds());
    }

    void TearDown() override
    {
        ResetSearchTargets();
        CUser::Reset();
        SearchServiceFixture::TearDown();
    }

    ScopedTestPrompt m_prompt;
    Numbers m_print;
    Numbers m_internet;
    int m_takes = 0;
};
