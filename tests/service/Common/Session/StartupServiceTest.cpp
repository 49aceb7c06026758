// The start-up loaders against the demo department, in both dialects: what a
// user logging in would notice.
#include "Common/Base/SessionState.h"
#include "Common/Db/OutsourcingSettings.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "Common/Session/StartupLoaders.h"
#include "Common/Session/LoginState.h"
#include "tests/service/Common/Session/SettingsServiceFixture.h"

class StartupServiceTest : public SettingsServiceTest
{
protected:
    void TearDown() override
    {
        ResetSessionState();
        SettingsServiceTest::TearDown();
    }
    bool LogIn(const char* loginName)
    {
        CReadPrefs::Instance()->SetKVUSERNAME(loginName);
        return LoadLoginData();
    }
};

TEST_P(StartupServiceTest, AdminLogsInWithGroupsPolicyAndActions)
{
    ASSERT_TRUE(LogIn("ADMIN"));  // stored as "admin"
    EXPECT_EQ(LoggedInUserId, 1);
    EXPECT_TRUE(CUser::Instance(wxString::Format("%d", LoggedInUserId.load()))->CanLaunch());
    EXPECT_EQ(CKvProdGroupUsersTbl::Instance()->GetGroupIds(), std::vector<int32_t>({1, 2}));
    EXPECT_EQ(MaintenanceScenarioNames.Get(), std::vector<wxString>({"Archive after 30 days", "Purge after 90 days"}));
    EXPECT_TRUE(SorwickSettingsEnabled);
    EXPECT_EQ(OutsourcingSettingsList.size(), 24u);
    EXPECT_EQ(GetProdActionId("Resize Ad"), 2);
    EXPECT_EQ(GetProdActionId("Component Preflight"), 7);
    EXPECT_EQ(GetProdActionId("No Such Action"), 0);
    // A look-up adds nothing: the program's actions are those the service holds.
    EXPECT_EQ(std::to_string(ProdActionIds.Size()),
              m_service.RunSql("SELECT COUNT(*) FROM AOPRODACTION WHERE PROGRAM = 161").at(0).at(0));
    EXPECT_TRUE(m_prompt->Shown().empty());

    ASSERT_TRUE(LoadPasswordPolicy());
    EXPECT_EQ(PasswordInterval.Get(), "90");
    EXPECT_EQ(MinPasswordLength.Get(), "6");
    EXPECT_TRUE(PasswordDigitRequired);       // "True"
    EXPECT_FALSE(MixedCasePasswordRequired);  // "false"
    EXPECT_FALSE(MustChangePassword);         // changed today

    LoadCameraReadyIdentification();
    EXPECT_EQ(CameraReadyProdMethodId, 4);
    LoadBusinessAreaTypes();
    EXPECT_EQ(BusinessAreaTypeNames.Get(), std::vector<wxString>({"Retail", "Real Estate", "Recruitment"}));
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(StartupServiceTest, OldPasswordMustBeChangedUnlessTheUserIgnoresIt)
{
    m_service.RunSql("UPDATE USRUSERS SET LASTPASSWORDCHANGE = LASTPASSWORDCHANGE - 91 WHERE USERID IN (1, 2)");
    m_service.RunSql("UPDATE USRUSERS SET IGNOREFORCEDPWD = 1 WHERE USERID = 2");
    m_service.RunSql("UPDATE SHAPPSETTINGS SET VARVALUE = '91' WHERE VARNAME = 'Password interval'");
    ASSERT_TRUE(LogIn("admin"));
    ASSERT_TRUE(LoadPasswordPolicy());
    EXPECT_FALSE(MustChangePassword);  // exactly as old as allowed

    m_service.RunSql("UPDATE SHAPPSETTINGS SET VARVALUE = '90' WHERE VARNAME = 'Password interval'");
    ASSERT_TRUE(LoadPasswordPolicy());
    EXPECT_TRUE(MustChangePassword);

    StartSession();
    ASSERT_TRUE(LogIn("jdoe"));
    ASSERT_TRUE(LoadPasswordPolicy());
    EXPECT_FALSE(MustChangePassword);
}

TEST_P(StartupServiceTest, UnknownUserHasNoGroupAndIsTold)
{
    EXPECT_FALSE(LogIn("nobody"));
    EXPECT_EQ(LoggedInUserId, -1);
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].message,
              "User must have atleast one Production Group assigned to continue. Contact System Admin.");
    EXPECT_EQ(m_prompt->Shown()[0].caption, "Warning");
}

TEST_P(StartupServiceTest, MissingPasswordPolicyEndsStartUpWithAReason)
{
    m_service.RunSql("DELETE FROM SHAPPSETTINGS WHERE VARNAME IN ('Password interval', 'Min Password Len', "
                     "'Password Digit Req', 'MixedCaseRequiredInPassword')");
    m_service.RunSql("DELETE FROM SHAPPSETTINGS WHERE VARNAME = 'CRPrefsIdentifyCameraReady'");
    ASSERT_TRUE(LogIn("admin"));
    EXPECT_FALSE(LoadPasswordPolicy());
    ReportMissingPasswordPolicy();
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].caption, "Login Error");
    LoadCameraReadyIdentification();
    EXPECT_EQ(CameraReadyProdMethodId, -3);

    // A service that fails: the runner's box, then the same refusal.
    m_prompt->Clear();
    ASSERT_TRUE(m_service.InjectFault("WS_ExecuteSelect", TestServiceProcess::FaultMode::Http500));
    EXPECT_FALSE(LoadPasswordPolicy());
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].caption, "Webservice Error");
}

TEST_P(StartupServiceTest, StoredNumbersThatAreNoWholeNumbersAreToldNotTakenForTheirFirstDigits)
{
    m_service.RunSql("UPDATE USRUSERS SET LASTPASSWORDCHANGE = LASTPASSWORDCHANGE - 30 WHERE USERID = 1");
    m_service.RunSql("UPDATE SHAPPSETTINGS SET VARVALUE = '9O' WHERE VARNAME = 'Password interval'");
    m_service.RunSql("UPDATE SHAPPSETTINGS SET VARVALUE = '4x' WHERE VARNAME = 'CRPrefsIdentifyCameraReady'");
    ASSERT_TRUE(LogIn("admin"));
    m_prompt->Clear();
    ASSERT_TRUE(LoadPasswordPolicy());
    EXPECT_FALSE(MustChangePassword);  // no interval read: not one of 9 days
    CameraReadyProdMethodId = -3;
    EXPECT_FALSE(LoadCameraReadyIdentification());
    EXPECT_EQ(CameraReadyProdMethodId, -3);  // not method 4
    ASSERT_EQ(m_prompt->Shown().size(), 2u);
    EXPECT_EQ(m_prompt->Shown()[0].caption, "Webservice Error");
    EXPECT_EQ(m_prompt->Shown()[1].caption, "Webservice Error");
}

INSTANTIATE_TEST_SUITE_P(BothDialects, StartupServiceTest, ::testing::Values("oracle", "sqlserver"));
