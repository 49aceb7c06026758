#include "tests/service/Common/Session/SettingsServiceFixture.h"
#include "Common/Prefs/PrefsState.h"

#include "Common/Db/SettingsLoaders.h"

TEST_P(SettingsServiceTest, EveryGroupOfTheUserGetsItsSettingsAtItsPosition)
{
    UseGroupsOfUser(1);  // admin: Display Ads (1), then Classified (2)
    EXPECT_TRUE(LoadProdGroupSettings());
    ASSERT_EQ(ProdGroupSettingsList.size(), 2u);
    EXPECT_EQ(ProdGroupSettingsList[0].Get(CProdGroupPrefs::RootPath), "S:\\Ads\\Display");
    EXPECT_EQ(ProdGroupSettingsList[0].Get(CProdGroupPrefs::ADSCENARIOID), "1");
    EXPECT_EQ(ProdGroupSettingsList[0].Get(CProdGroupPrefs::COMPSCENARIOID), "2");
    EXPECT_EQ(ProdGroupSettingsList[1].Get(CProdGroupPrefs::RootPath), "S:\\Ads\\Classified");
    EXPECT_EQ(ProdGroupSettingsList[1].Get(CProdGroupPrefs::ADSCENARIOID), "-1");

    // The first group's settings can't be read: the second keeps its place.
    m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::Http500, 1);
    EXPECT_TRUE(LoadProdGroupSettings());
    ASSERT_EQ(ProdGroupSettingsList.size(), 2u);
    EXPECT_EQ(ProdGroupSettingsList[0].Get(CProdGroupPrefs::RootPath), "");
    EXPECT_EQ(ProdGroupSettingsList[1].Get(CProdGroupPrefs::RootPath), "S:\\Ads\\Classified");
    EXPECT_EQ(m_prompt->Shown().size(), 1u);

    // The current group follows the selection.
    CReadPrefs& prefs = *CReadPrefs::Instance();
    prefs.SelectProdGroup(2);
    EXPECT_EQ(prefs.GetRootPath(), "S:\\Ads\\Classified");
}

TEST_P(SettingsServiceTest, ComponentPreferencesOfTheGroupsThatHaveThem)
{
    m_service.RunSql("INSERT INTO PRODUCTIONGROUP (ID, NAME, PRIORITY) VALUES (3, 'Inserts', 3)");
    m_service.RunSql("INSERT INTO KV_PRODGROUPUSERS (PRODUCTIONGROUPID, USERID) VALUES (3, 1)");
    m_service.RunSql("UPDATE SHAPPSETTINGS SET VARVALUE = NULL WHERE PROGRAMID = 162 AND VARNAME = 'PrefsTemplateType' "
                     "AND ID IN (SELECT SHAPPSETTINGID FROM KV_PRODGROUPSHAPPSETTINGS WHERE PRODUCTIONGROUPID = 2)");
    UseGroupsOfUser(1);

    std::vector<CCompGroupPrefs> list;
    LoadComponentPreferences(list);
    ASSERT_EQ(list.size(), 2u);  // Inserts (3) has no component preferences
    EXPECT_EQ(list[0].m_groupName, "Display Ads");
    EXPECT_EQ(list[0].m_groupId, "1");
    EXPECT_EQ(list[0].m_compFileServPath, "S:\\Comp\\Display");
    EXPECT_EQ(list[0].m_fileTypesName, "eps,pdf,jpg");
    EXPECT_EQ(list[0].m_templateType, "4");
    EXPECT_EQ(list[1].m_groupName, "Classified");
    EXPECT_EQ(list[1].m_templateType, "-1");
    EXPECT_TRUE(m_prompt->Shown().empty());
}
