#pragma once
// Tables of builder cases with one expected piece per dialect: each case
// builds a fresh CSearchAdsHelper, applies its steps and looks for the piece
// in one of the texts. A piece starting with "!" must not occur.
#include "src/search/CSearchAdsHelper.h"
#include "src/search/SearchState.h"
#include "tests/support/SearchTestSetup.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPrompt.h"

#include <gtest/gtest.h>
#include <functional>

enum class Part
{
    Print,     ///< the whole print query with its conditions
    Preprint,  ///< the whole preprint query with its conditions
    Internet,
    Joint,
    Child      ///< the child-ad filter text
};

struct SearchCase
{
    const char* name;
    std::function<void(CSearchAdsHelper&)> build;
    Part part;
    const char* oracle;     ///< null: not checked in this dialect
    const char* sqlServer;
};

inline wxString TextOf(CSearchAdsHelper& helper, Part part)
{
    switch (part)
    {
    case Part::Print: return helper.BuildSearchWhere(0);
    case Part::Preprint: return helper.BuildSearchWhere(1);
    case Part::Internet: return helper.BuildInternetWhere();
    case Part::Joint: return helper.m_jointQuery;
    case Part::Child: return CSearchState::Instance().GetChildAdFilter();
    }
    return wxString();
}

inline void ExpectPiece(const wxString& text, const char* piece)
{
    if (!piece)
        return;
    const wxString wanted = wxString::FromUTF8(piece);
    if (wanted.StartsWith("!"))
        EXPECT_EQ(text.Find(wanted.Mid(1)), wxNOT_FOUND) << "unwanted: " << wanted.Mid(1) << "\nin: " << text;
    else
        EXPECT_NE(text.Find(wanted), wxNOT_FOUND) << "wanted: " << wanted << "\nin: " << text;
}

class SearchBuilderTest : public ::testing::Test
{
protected:
    void TearDown() override { ClearSearchEnvironment(); }

    void Use(const char* dialect) { ResetSearchEnvironment(dialect, m_config.Path()); }

    void RunCases(const std::vector<SearchCase>& cases)
    {
        for (const char* dialect : {"oracle", "sqlserver"})
        {
            for (const SearchCase& c : cases)
            {
                const char* piece = std::string(dialect) == "oracle" ? c.oracle : c.sqlServer;
                if (!piece)
                    continue;
                SCOPED_TRACE(std::string(c.name) + " / " + dialect);
                Use(dialect);
                CSearchAdsHelper helper;
                c.build(helper);
                ExpectPiece(TextOf(helper, c.part), piece);
            }
        }
    }

    TempDir m_config;
    ScopedTestPrompt m_prompt;
};
