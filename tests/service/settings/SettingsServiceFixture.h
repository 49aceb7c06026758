#pragma once
// One fresh test service (demo department) per test, in both dialects, with
// the preferences pointed at it, its own configuration folder and a prompt
// recorder. Lookup tables, settings lists and the rights object are emptied
// afterwards.
#include "Common/CCompGroupPrefs.h"
#include "Common/CProdGroupPrefs.h"
#include "Common/CReadPrefs.h"
#include "Common/CUser.h"
#include "Common/Db/DbSession.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "platform/SystemPaths.h"
#include "support/TempDir.h"
#include "support/TestPrompt.h"
#include "support/TestServiceProcess.h"

#include <gtest/gtest.h>

class SettingsServiceTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        CSystemPaths::OverrideUserConfigFolder(m_config.Path());
        ASSERT_TRUE(m_service.Start()) << m_service.Error();
        CReadPrefs::Instance()->SetWebserviceUrl(wxString::FromUTF8(m_service.Url()));
        IsOracleDialect = std::string(GetParam()) == "oracle";
    }

    void TearDown() override
    {
        CUser::Destroy();
        CReadPrefs::SetColumnSnapshot(nullptr);
        CReadPrefs::Release();
        ProdGroupSettingsList.clear();
        CompGroupPrefsList.clear();
        CKvProdGroupUsersTbl::Reset();
        CProductionGroupTbl::Reset();
        LoggedInUserId = 0;
        CorvexDbVersion = 0;
        IsOracleDialect = false;
        CSystemPaths::OverrideUserConfigFolder("");
    }

    /// The user's production groups as the login loads them.
    void UseGroupsOfUser(int32_t userId)
    {
        LoggedInUserId = userId;
        for (const auto& row : m_service.RunSql("SELECT ID, NAME, PRIORITY FROM PRODUCTIONGROUP"))
            CProductionGroupTbl::Instance()->Insert(std::stoi(row[0]), {wxString::FromUTF8(row[1]), std::stoi(row[2])});
        for (const auto& row : m_service.RunSql("SELECT PRODUCTIONGROUPID FROM KV_PRODGROUPUSERS WHERE USERID = " +
                                                std::to_string(userId) + " ORDER BY ROWID"))
            CKvProdGroupUsersTbl::Instance()->AppendGroupId(std::stoi(row[0]));
        CKvProdGroupUsersTbl::Instance()->BuildGroupList();
    }

    /// The statements the service received, in order.
    std::vector<std::string> Received()
    {
        std::vector<std::string> texts;
        for (const auto& request : m_service.RequestLog())
            texts.push_back(request.text);
        return texts;
    }

    TempDir m_config;
    TestServiceProcess m_service{GetParam()};
    ScopedTestPrompt m_prompt;
};
