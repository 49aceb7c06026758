#pragma once
// The database-layer service fixture, plus what the settings tests share:
// the rights object, the settings lists and the user's production groups
// are emptied afterwards.
#include "Common/RefData/CPrefsReferenceTables.h"
#include "Common/Prefs/PrefsState.h"
#include "Common/Prefs/CCompGroupPrefs.h"
#include "Common/Prefs/CProdGroupPrefs.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Session/CUser.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "tests/support/DbServiceFixture.h"

class SettingsServiceTest : public DbServiceFixture
{
protected:
    void TearDown() override
    {
        CUser::Reset();
        CReadPrefs::SetColumnSnapshot(nullptr);
        ProdGroupSettingsList.clear();
        CompGroupPrefsList.clear();
        DbServiceFixture::TearDown();
        LoggedInUserId = 0;
        CorvexDbVersion = 0;
        IsOracleDialect = false;
        CSystemPaths::ReplaceUserConfigFolder("");
    }

    /// The user's production groups as the login loads them.
    void UseGroupsOfUser(int32_t userId)
    {
        LoggedInUserId = userId;
        CReadPrefs::SetReferenceData(std::make_shared<CPrefsReferenceTables>());
        for (const auto& row : m_service.RunSql("SELECT ID, NAME, PRIORITY FROM PRODUCTIONGROUP"))
            CProductionGroupTbl::Instance()->Insert(std::stoi(row[0]), {wxString::FromUTF8(row[1]), std::stoi(row[2])});
        for (const auto& row : m_service.RunSql("SELECT PRODUCTIONGROUPID FROM KV_PRODGROUPUSERS WHERE USERID = " +
                                                std::to_string(userId) + " ORDER BY ROWID"))
            CKvProdGroupUsersTbl::Instance()->AppendGroupId(std::stoi(row[0]));
        CKvProdGroupUsersTbl::Instance()->BuildGroupList();
    }
};
