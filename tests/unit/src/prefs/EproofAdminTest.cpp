// The e-proof administration's rules and its statements against a fake
// service: the role boxes, the address rule, what saving addresses and
// applying roles send, and in which order.
#include "src/prefs/EproofAdmin.h"

#include "tests/support/DbTestFixture.h"

#include <gtest/gtest.h>

namespace
{
using namespace EproofAdmin;

TEST(EproofAdminRules, RoleBoxFromTheSumOfRoleIds)
{
    struct Case
    {
        int64_t sum;
        int checked;
        int32_t roleId;
        RoleBox box;
    } cases[] = {
        {12, 3, 4, RoleBox::Checked},      {8, 3, 4, RoleBox::Undetermined},  // two of three hold it
        {0, 3, 4, RoleBox::Unchecked},     {4, 1, 4, RoleBox::Checked},
        {0, 0, 4, RoleBox::Unchecked},     {0, 2, 0, RoleBox::Unavailable},   // no such role
        {5, 1, 0, RoleBox::Unavailable},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoleBoxFromSum(c.sum, c.checked, c.roleId), c.box) << c.sum << "/" << c.checked << "/" << c.roleId;
}

TEST(EproofAdminRules, ProofEmailRule)
{
    const wxString at69 = wxString('a', 59) + "@b.example";  // 69 characters
    ASSERT_EQ(at69.length(), 69u);
    struct Case
    {
        wxString address;
        EmailCheck check;
    } cases[] = {
        {at69, EmailCheck::Ok},
        {at69 + "x", EmailCheck::TooLong},
        {"a@b.cd", EmailCheck::Invalid},             // shorter than 8
        {" @bb.example", EmailCheck::Invalid},       // a single blank before "@"
        {"@bbb.example", EmailCheck::Invalid},
        {"ann@bakery. ", EmailCheck::Invalid},       // ends in a single blank
        {"ann@bakery.  ", EmailCheck::Ok},           // two blanks are no single blank
        {"ann.b@bakery", EmailCheck::Ok},            // the "." need not follow the "@"
        {"ann@bakery.", EmailCheck::Invalid},
        {"annbakery.example", EmailCheck::Invalid},
        // Separators would split one address into several.
        {"ann,bob@bakery.example.invalid", EmailCheck::Invalid},
        {"ann;bob@bakery.example.invalid", EmailCheck::Invalid},
        {"ann@bakery.example\r\nBcc: x@y.example", EmailCheck::Invalid},
        {"ann@bakery.example\n", EmailCheck::Invalid},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckProofEmail(c.address), c.check) << "[" << c.address << "]";
}

TEST(EproofAdminRules, AStoredSaveDisablesTheEmailButtons)
{
    const EmailButtons on{true, true, true};
    const EmailButtons mixed{true, false, true};
    const struct
    {
        SaveEmailsResult result;
        EmailButtons before;
        EmailButtons after;
    } cases[] = {
        {SaveEmailsResult::Saved, on, EmailButtons{}},
        {SaveEmailsResult::Saved, mixed, EmailButtons{}},
        // Nothing new stored, refused or too long: the buttons are as they were.
        {SaveEmailsResult::NothingNew, on, on},
        {SaveEmailsResult::NothingNew, mixed, mixed},
        {SaveEmailsResult::Failed, on, on},
        {SaveEmailsResult::TooMany, mixed, mixed},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(EmailButtonsAfterSave(c.result, c.before) == c.after) << static_cast<int>(c.result);
}

class EproofAdminService : public DbTestFixture
{
protected:
    void SetUp() override
    {
        DbTestFixture::SetUp();
        m_service->Answer("SELECT Id as COL1, Name as COL2 From KV_CONTACTPERSONROLES Order by Id ",
                          ResultXml({{{"COL1", "1"}, {"COL2", "Approve Proof"}},
                                     {{"COL1", "2"}, {"COL2", "Receive Invoice"}},
                                     {{"COL1", "4"}, {"COL2", "Read Only"}}}));
        m_service->AnswerProcedure("PI_KV_CONTACTPERSONIDASROLES", 0, 0, {"1"});
        m_service->AnswerProcedure("PI_KV_CUSTOMERPROOFEMAIL", 0, 0, {"1"});
    }
    std::vector<std::string> Writes() const
    {
        std::vector<std::string> writes;
        for (const std::string& sql : m_service->Sent())
            if (sql.rfind("SELECT", 0) != 0 && sql.rfind("Select", 0) != 0 && sql.rfind("select", 0) != 0)
                writes.push_back(sql);
        return writes;
    }
};

TEST_F(EproofAdminService, SavingAddressesChecksTheLengthBeforeDeleting)
{
    // 2047 characters of new addresses, commas included, are stored ...
    std::vector<ProofEmail> items{{17, "kept@bakery.example"}};
    const wxString address = wxString('a', 2034) + "@bakery.ex";  // 2044 + ","
    items.push_back({-1, address});
    items.push_back({-1, "x"});  // + "x,": 2047
    m_service->AnswerWrite("delete from KV_CUSTOMERPROOFEMAIL where cust_id = 100 and id not in (17,-1,-1) ", 0, true);
    m_service->AnswerWrite("delete from KV_CUSTOMERPROOFEMAIL where cust_id = 100 and id not in (-1) ", 0, true);
    EXPECT_EQ(SaveProofEmails(100, items), SaveEmailsResult::Saved);
    ASSERT_EQ(Writes().size(), 1u);
    EXPECT_EQ(Writes()[0], "delete from KV_CUSTOMERPROOFEMAIL where cust_id = 100 and id not in (17,-1,-1) ");
    ASSERT_EQ(m_service->Procedures().size(), 1u);
    EXPECT_EQ(m_service->Procedures()[0].values.at(1).size(), 2047u);

    // ... one more character is refused before anything is deleted.
    m_service->ClearSent();
    items.back().address = "xy";
    EXPECT_EQ(SaveProofEmails(100, items), SaveEmailsResult::TooMany);
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(m_service->Procedures().size(), 1u);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "Maximum Limit of Number of email id is exceeded");

    // An empty list removes every stored address.
    m_service->ClearSent();
    EXPECT_EQ(SaveProofEmails(100, {}), SaveEmailsResult::NothingNew);
    ASSERT_EQ(Writes().size(), 1u);
    EXPECT_EQ(Writes()[0], "delete from KV_CUSTOMERPROOFEMAIL where cust_id = 100 and id not in (-1) ");
}

TEST_F(EproofAdminService, ApplyReplacesOnlyTheTwoManagedRoles)
{
    m_service->Answer("Select Count(*) as COL FROM KV_CONTACTPERSONIDASROLES WHERE CONTACTPERSONID IN(7,9) AND "
                      "CONTACTPERSONROLEID IN(1,4)",
                      ResultXml({{{"COL", "2"}}}));
    m_service->AnswerWrite("DELETE FROM KV_CONTACTPERSONIDASROLES WHERE CONTACTPERSONID IN(7,9) AND "
                           "CONTACTPERSONROLEID IN(1,4)",
                           0, true);
    EXPECT_TRUE(ApplyContactRoles({"7", "9"}, true, false));
    ASSERT_EQ(Writes().size(), 1u);
    EXPECT_EQ(Writes()[0], "DELETE FROM KV_CONTACTPERSONIDASROLES WHERE CONTACTPERSONID IN(7,9) AND "
                           "CONTACTPERSONROLEID IN(1,4)");
    const auto calls = m_service->Procedures();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].values, (std::vector<std::string>{"7", "1"}));
    EXPECT_EQ(calls[1].values, (std::vector<std::string>{"9", "1"}));

    // Ids from an answer reach the statement as numbers only.
    m_service->ClearSent();
    ApplyContactRoles({"7) OR (1=1"}, false, false);
    for (const std::string& sql : m_service->Sent())
        EXPECT_EQ(sql.find("OR"), std::string::npos) << sql;
}

TEST_F(EproofAdminService, ARefusedRoleWriteIsReported)
{
    m_service->AnswerProcedure("PI_KV_CONTACTPERSONIDASROLES", 0, 0, {"0"});
    EXPECT_FALSE(ApplyContactRoles({"7", "9"}, true, true));
    EXPECT_EQ(m_service->Procedures().size(), 1u) << "the first refusal ends the loop";
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "Unable to Update Roles in Database");
}

TEST_F(EproofAdminService, AMissingRoleIsNeitherShownNorWritten)
{
    m_service->Answer("SELECT Id as COL1, Name as COL2 From KV_CONTACTPERSONROLES Order by Id ",
                      ResultXml({{{"COL1", "1"}, {"COL2", "Approve Proof"}}}));
    EXPECT_EQ(CheckedContactRole({"7"}, kReadOnlyRole), RoleBox::Unavailable);
    m_service->ClearSent();
    EXPECT_TRUE(ApplyContactRoles({"7"}, false, true));
    EXPECT_TRUE(m_service->Procedures().empty()) << "role 0 is never written";
}
}  // namespace
