// The administration procedures against the local test service, in both
// dialects: what the service stored is read back from its database.
#include "Common/Db/WriteResult.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/InternetAdminProcedures.h"
#include "tests/support/DbServiceFixture.h"

#include <gtest/gtest.h>

namespace
{
class AdminProceduresServiceTest : public DbServiceFixture
{
};
}

TEST_P(AdminProceduresServiceTest, SettingsRolesAndProofAddressesAreStored)
{
    const WriteResult setting = SaveShAppSetting("Kv&Test", "it's", "161", "2", Settle::None());
    ASSERT_TRUE(setting.IsLanded());
    const int32_t id = setting.FirstNumber();
    EXPECT_GT(id, 0);
    EXPECT_EQ(m_service.RunSql("SELECT USERID, PROGRAMID, VARNAME, VARVALUE FROM SHAPPSETTINGS WHERE ID = " +
                               std::to_string(id)),
              (TestServiceProcess::Rows{{"2", "161", "Kv&amp;Test", "it's"}}));

    const WriteResult sharedSetting = SaveShAppSetting("KvShared", "1", "163", "null", Settle::None());
    ASSERT_TRUE(sharedSetting.IsLanded());
    const int32_t shared = sharedSetting.FirstNumber();
    EXPECT_EQ(m_service.RunSql("SELECT IFNULL(USERID, 'none') FROM SHAPPSETTINGS WHERE ID = " + std::to_string(shared)),
              (TestServiceProcess::Rows{{"none"}}));

    EXPECT_TRUE(SaveContactPersonRoles(7, 1, Settle::None()).IsLanded());
    EXPECT_EQ(m_service.RunSql("SELECT CONTACTPERSONROLEID FROM KV_CONTACTPERSONIDASROLES WHERE CONTACTPERSONID = 7"),
              (TestServiceProcess::Rows{{"1"}}));

    EXPECT_TRUE(
        RunWrite(CustomerProofEmailCall(100, "a@example.invalid,b@example.invalid,"), Settle::None()).IsLanded());
    // The demo bakery (100) has addresses of its own at bakery.example.invalid.
    EXPECT_EQ(m_service.RunSql("SELECT PROOFEMAILADDRESS FROM KV_CUSTOMERPROOFEMAIL WHERE CUST_ID = 100 AND "
                               "PROOFEMAILADDRESS LIKE '%@example.invalid' ORDER BY ID"),
              (TestServiceProcess::Rows{{"a@example.invalid"}, {"b@example.invalid"}}));

    const WriteResult approval = AllowSalesRepToApprove(100, 2, Settle::None());
    EXPECT_TRUE(approval.IsLanded());
    EXPECT_GT(approval.FirstNumber(), 0);
    EXPECT_TRUE(m_prompt->Shown().empty());

    m_service.InjectFault("WS_ExecuteProcedureRequest", TestServiceProcess::FaultMode::IsError, 1);
    EXPECT_TRUE(SaveContactPersonRoles(8, 2, Settle::None()).IsRefused());
    m_service.InjectFault("WS_ExecuteProcedureRequest", TestServiceProcess::FaultMode::Http500, 1);
    EXPECT_FALSE(SaveContactPersonRoles(8, 2, Settle::None()).IsLanded());
    // The runner is quiet: the road tells.
    EXPECT_TRUE(m_prompt->Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(BothDialects, AdminProceduresServiceTest, ::testing::Values("oracle", "sqlserver"));
