#include "tests/support/DbTestFixture.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/SpecialisedQueries.h"
#include "Common/Db/UserDirectory.h"
#include "Common/RefData/CUsrUsersTbl.h"

namespace
{
class UserDirectoryTest : public DbTestFixture
{
protected:
    std::string UsersSql(bool oracle) const
    {
        return std::string("select userid AS COL1 ,LoginName AS COL2,Userfname AS COL3,userMname AS COL4,"
                           "userLname AS COL5") +
               (oracle ? ",NVL(jobfunctionid,-99) " : ",COALESCE(jobfunctionid,-99) ") +
               " AS COL6,SALESTEAMNAMEID AS COL7,BUSINESSEXTENSION AS COL8,BUSINESSTELEPHONE AS COL9,"
               "HOMETELEPHONE AS COL10,HOMEEXTENSION AS COL11,OTHERTELEPHONE AS COL12,OTHEREXTENSION AS COL13,"
               "EMAILADDRESS AS COL14 ,LoginDisabledFlag as COL15, IgnoreForcedPwd as COL16 from usrusers";
    }
    void Settings(const std::vector<std::pair<std::string, std::string>>& rows)
    {
        std::vector<std::vector<std::pair<std::string, std::string>>> table;
        for (const auto& [name, value] : rows)
            table.push_back({{"COL1", name}, {"COL2", value}});
        m_service->Answer(kSettings, ResultXml(table));
    }
    const std::string kSettings = "Select VarName as COL1,VarValue as COL2 from ShappSettings WHERE ProgramID = 163 "
                                  "and VarName in ('PrefsKVJobFunction','PrefsIsLimitByJobTypeCheck',"
                                  "'PrefsIsLimitBySpecJobType')";
    const std::string kJobFunctionOf5 = "Select JobFunctionId from UsrUsers where userid = 5";
};
}

TEST_F(UserDirectoryTest, UsersLoadWithFirstRowWinning)
{
    m_service->Answer(UsersSql(true),
                      ResultXml({{{"COL1", "5"}, {"COL2", "alee"}, {"COL3", "Ann"}, {"COL5", "Lee"}, {"COL6", "-99"},
                                  {"COL7", "3"}, {"COL9", "555-1"}, {"COL14", "ann@x"}, {"COL15", "False"},
                                  {"COL16", "false"}},
                                 {{"COL1", "5"}, {"COL2", "other"}},
                                 {{"COL2", "noid"}, {"COL15", "0"}, {"COL16", "1"}},
                                 {{"COL2", "second noid"}}}));
    LoadUsers();
    const CUsrUsersTbl* users = CUsrUsersTbl::Instance();
    const CUsrUsersRow* ann = users->Find(5);
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->loginName, "alee");
    EXPECT_EQ(ann->jobFunctionId, -99);
    EXPECT_EQ(ann->salesTeamId, 3);
    EXPECT_EQ(ann->businessTelephone, "555-1");
    EXPECT_EQ(ann->emailAddress, "ann@x");
    EXPECT_EQ(ann->loginDisabled, 1);
    EXPECT_EQ(ann->ignoreForcedPassword, 0);
    const CUsrUsersRow* noId = users->Find(0);
    ASSERT_NE(noId, nullptr);
    EXPECT_EQ(noId->loginName, "noid");
    EXPECT_EQ(noId->loginDisabled, 0);
    EXPECT_EQ(noId->ignoreForcedPassword, 1);

    IsOracleDialect = false;
    m_service->ClearSent();
    LoadUsers();
    EXPECT_EQ(m_service->Sent().front(), UsersSql(false));
}

TEST_F(UserDirectoryTest, SettingsDecideTheJobFunctionLimits)
{
    LoggedInUserId = 5;
    struct Case
    {
        std::vector<std::pair<std::string, std::string>> settings;
        const char* limitSetting;  // the PrefsKVSpecificJobFunction value, null for none
        bool byJobType;
        bool bySpecific;
        std::vector<int32_t> ids;
    };
    const Case cases[] = {
        {{{"PrefsKVJobFunction", "3"}, {"PrefsKVJobFunction", "7"}}, nullptr, false, false, {3, 7}},
        // A job function that is no number is no limit read: none is taken (not 0, not 3).
        {{{"PrefsIsLimitByJobTypeCheck", "true"}, {"PrefsKVJobFunction", "x"}}, nullptr, false, false, {}},
        {{{"PrefsKVJobFunction", "3x"}}, nullptr, false, false, {}},
        {{{"PrefsIsLimitByJobTypeCheck", "1"}, {"PrefsIsLimitBySpecJobType", "1"}, {"PrefsKVJobFunction", "3"}},
         "4-2,5", true, true, {2, 5}},
        {{{"PrefsIsLimitByJobTypeCheck", "1"}, {"PrefsIsLimitBySpecJobType", "1"}}, "4-", true, true, {-1}},
        {{{"PrefsIsLimitByJobTypeCheck", "1"}, {"PrefsIsLimitBySpecJobType", "1"}}, nullptr, true, true, {}},
    };
    for (const Case& c : cases)
    {
        CUsrUsersTbl::Reset();
        Settings(c.settings);
        m_service->Answer(kJobFunctionOf5, ResultXml({{{"JOBFUNCTIONID", "4"}}}));
        const std::string limitSql = "Select varvalue From ShappSettings where ProgramId = 163 AND VarName = "
                                     "'PrefsKVSpecificJobFunction' AND Varvalue like '4-%'";
        m_service->Answer(limitSql, c.limitSetting ? ResultXml({{{"VARVALUE", c.limitSetting}}}) : ResultXml({}));
        LoadUsers();
        const CUsrUsersTbl* users = CUsrUsersTbl::Instance();
        EXPECT_EQ(users->m_bLimitByJobType, c.byJobType);
        EXPECT_EQ(users->m_bLimitBySpecJobType, c.bySpecific);
        EXPECT_EQ(users->m_jobFunctionIds, c.ids);
    }
}

TEST_F(UserDirectoryTest, AFailedSettingsReadKeepsTheSwitches)
{
    Settings({{"PrefsIsLimitByJobTypeCheck", "1"}});
    LoadUsers();
    m_service->Fail(kSettings);
    LoadUsers();
    EXPECT_TRUE(CUsrUsersTbl::Instance()->m_bLimitByJobType);
    EXPECT_EQ(Boxes(), std::vector<wxString>{kWebserviceProblem});
}

// A limit that could not be read is no "no limit": the directory counts as
// not read (Assigned To then refuses rather than offer every user).
TEST_F(UserDirectoryTest, AJobFunctionLimitNotReadLeavesTheDirectoryUnread)
{
    LoggedInUserId = 5;
    const std::string limitSql = "Select varvalue From ShappSettings where ProgramId = 163 AND VarName = "
                                 "'PrefsKVSpecificJobFunction' AND Varvalue like '4-%'";
    for (const std::string& unread : {kJobFunctionOf5, limitSql})
    {
        SCOPED_TRACE(unread);
        CUsrUsersTbl::Reset();
        Settings({{"PrefsIsLimitByJobTypeCheck", "1"}, {"PrefsIsLimitBySpecJobType", "1"}});
        m_service->Answer(kJobFunctionOf5, ResultXml({{{"JOBFUNCTIONID", "4"}}}));
        m_service->Answer(limitSql, ResultXml({{{"VARVALUE", "4-2,5"}}}));
        m_service->Fail(unread);
        EXPECT_FALSE(LoadUsers());
    }
}
