#pragma once
// Database-layer tests against the local test service, once per dialect
// ("oracle", "sqlserver"): a fresh service, the preferences pointing at it,
// the session state reset and a prompt recorder.
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Db/DbSession.h"
#include "Common/Base/SessionState.h"
#include "platform/SystemPaths.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPrompt.h"
#include "tests/support/TestServiceProcess.h"

#include <gtest/gtest.h>

class DbServiceFixture : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_service.Start()) << m_service.Error();
        CSystemPaths::ReplaceUserConfigFolder(m_config.Path());
        StartSession();
    }
    /// A fresh session against this test's service, as after a new start.
    void StartSession()
    {
        ResetSessionState();
        CReadPrefs::Instance()->SetWebserviceUrl(m_service.Url());
        IsOracleDialect = std::string(GetParam()) == "oracle";
        CorvexDbVersion = 240;
        LoggedInUserId = 1;
    }
    void TearDown() override { ResetSessionState(); }

    TestServiceProcess m_service{GetParam()};
    TempDir m_config;
    ScopedTestPrompt m_prompt;
};
