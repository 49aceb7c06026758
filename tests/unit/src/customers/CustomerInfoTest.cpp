#include "src/customers/CCustomerInfoController.h"
#include "tests/support/DbTestFixture.h"

#include <gtest/gtest.h>

namespace
{
CCustomerInfoSearch Row(const char* name, int32_t accountId, int32_t orderer = -1, int32_t payor = -1,
                        const char* role = "")
{
    CCustomerInfoSearch row;
    row.m_strAccountNumber = wxString::Format("A-%d", accountId);
    row.m_strName = name;
    row.m_nAccountId = accountId;
    row.m_nOrderedBy = orderer;
    row.m_nPaidBy = payor;
    row.m_strRole = role;
    return row;
}

CCustomerInfoSearch RoleRow(const char* name, int32_t accountId, const char* role)
{
    return Row(name, accountId, -1, -1, role);
}

std::vector<wxString> Summary(const std::vector<CCustomerInfoSearch>& rows)
{
    std::vector<wxString> out;
    for (const CCustomerInfoSearch& row : rows)
        out.push_back(wxString::Format("%s/%d/%d/%d/%s", row.m_strName, row.m_nAccountId, row.m_nOrderedBy,
                                       row.m_nPaidBy, row.m_strRole));
    return out;
}
}  // namespace

TEST(CustomerInfoMerge, RolesGoToTheFirstCustomerOfTheExactNameOrAreAppended)
{
    struct Case
    {
        const char* what;
        std::vector<CCustomerInfoSearch> customers, roles;
        std::vector<wxString> expected;
    };
    const std::vector<Case> cases = {
        {"in both: one row, role from the roles",
         {Row("Bakery", 10, 1, 0)},
         {RoleRow("Bakery", 99, "Agency")},
         {"Bakery/10/1/0/Agency"}},
        {"two roles: the later wins",
         {Row("Bakery", 10, 1, 1)},
         {RoleRow("Bakery", 10, "Agency"), RoleRow("Bakery", 10, "Advertiser")},
         {"Bakery/10/1/1/Advertiser"}},
        {"roles only: appended once per role, flags not given",
         {Row("Bakery", 10, 1, 1)},
         {RoleRow("Florist", 20, "Agency"), RoleRow("Florist", 20, "Payer")},
         {"Bakery/10/1/1/", "Florist/20/-1/-1/Agency", "Florist/20/-1/-1/Payer"}},
        {"same name twice: the first takes every role",
         {Row("Bakery", 10, 1, 0), Row("Bakery", 11, 0, 1)},
         {RoleRow("Bakery", 11, "Agency")},
         {"Bakery/10/1/0/Agency", "Bakery/11/0/1/"}},
        {"letter case differs: no match",
         {Row("Bakery", 10, 1, 0)},
         {RoleRow("BAKERY", 10, "Agency")},
         {"Bakery/10/1/0/", "BAKERY/10/-1/-1/Agency"}},
        {"appended rows are no candidates",
         {},
         {RoleRow("Florist", 20, "Agency"), RoleRow("Florist", 20, "Payer")},
         {"Florist/20/-1/-1/Agency", "Florist/20/-1/-1/Payer"}},
    };
    for (const Case& c : cases)
    {
        std::vector<CCustomerInfoSearch> rows = c.customers;
        CCustomerInfoModel::MergeRoles(rows, c.roles);
        EXPECT_EQ(Summary(rows), c.expected) << c.what;
    }
}

TEST(CustomerInfoStatements, InternetFillsEveryPlaceholderPrintAndPreprintAppendTheId)
{
    const wxString internet = CCustomerInfoModel::OrdersCustomerSql(true, true, 4600);
    EXPECT_TRUE(internet.EndsWith("WHERE ID= 4600) ")) << internet;
    EXPECT_EQ(internet.Find("^1"), wxNOT_FOUND);
    EXPECT_TRUE(CCustomerInfoModel::OrderRolesSql(true, false, 4600).EndsWith("AOINCAMPAIGN WHERE ID= 4600) "));
    EXPECT_TRUE(CCustomerInfoModel::OrdersCustomerSql(false, true, 3600).EndsWith("SCHEDULE.PREPRINTID = 3600"));
    EXPECT_TRUE(CCustomerInfoModel::OrderRolesSql(false, true, 3600).EndsWith("SCHEDULE.PREPRINTID = 3600"));
    EXPECT_TRUE(CCustomerInfoModel::OrdersCustomerSql(false, false, 1600).EndsWith("SCHEDULE.ADID = 1600"));
    EXPECT_NE(CCustomerInfoModel::OrderRolesSql(false, false, 1600).Find("AOADRUNSCHEDULE"), wxNOT_FOUND);
}

class CustomerInfoControllerTest : public DbTestFixture
{
protected:
    void Load(std::vector<CCustomerInfoSearch> rows)
    {
        m_model.Rows() = std::move(rows);
        m_controller.FillList();
    }
    std::vector<wxString> Column(int col) const
    {
        std::vector<wxString> out;
        for (int row = 0; row < m_list.GetItemCount(); ++row)
            out.push_back(m_list.GetItemText(row, col));
        return out;
    }
    CCustomerInfoModel m_model;
    CKvListData m_list;
    CCustomerInfoController m_controller{m_model, m_list, wxString()};
};

TEST_F(CustomerInfoControllerTest, HeaderClicksSortAscendingThenAlternateAndMoveTheArrow)
{
    Load({Row("bakery", 30, 1, 0, "Agency"), Row("Florist", -1, 0, -1), Row("Bakery", 20, -1, 1, "advertiser")});
    EXPECT_EQ(Column(2), (std::vector<wxString>{"YES", "NO", ""}));

    struct Click
    {
        int col;
        KvSortArrow arrow;
        std::vector<wxString> names;
    };
    const std::vector<Click> clicks = {
        // Account orders by id: no id (-1) first.
        {0, KvSortArrow::Down, {"Florist", "Bakery", "bakery"}},
        {0, KvSortArrow::Up, {"bakery", "Bakery", "Florist"}},
        {0, KvSortArrow::Down, {"Florist", "Bakery", "bakery"}},
        // Names equal but for case keep their order both ways.
        {1, KvSortArrow::Down, {"Bakery", "bakery", "Florist"}},
        {1, KvSortArrow::Up, {"Florist", "Bakery", "bakery"}},
        // Flags: not given, then NO, then YES.
        {2, KvSortArrow::Down, {"Bakery", "Florist", "bakery"}},
        {3, KvSortArrow::Down, {"Florist", "bakery", "Bakery"}},
        {4, KvSortArrow::Down, {"Florist", "Bakery", "bakery"}},
    };
    for (const Click& click : clicks)
    {
        m_controller.OnColumnClick(click.col);
        EXPECT_EQ(Column(1), click.names) << "column " << click.col;
        for (int col = 0; col < m_list.GetColumnCount(); ++col)
            EXPECT_EQ(m_list.GetColumn(col).arrow, col == click.col ? click.arrow : KvSortArrow::None);
    }
}

TEST_F(CustomerInfoControllerTest, TheLayoutTextOrdersTheColumnsAndDamagedTextsKeepTheBuiltInOne)
{
    struct Case
    {
        const char* stored;
        const char* written;
        const char* firstHeader;
    };
    const std::vector<Case> cases = {
        {"", "0,80#1,80#2,80#3,80#4,80#", "Account"},
        {"1,120#0,60#2,80#3,80#4,80#", "1,120#0,60#2,80#3,80#4,80#", "Name"},
        {"1,120#5,60#2,80#3,80#4,80#", "0,80#1,80#2,80#3,80#4,80#", "Account"},
        {"-1,120#0,60#2,80#3,80#4,80#", "0,80#1,80#2,80#3,80#4,80#", "Account"},
        {"1,120#0,60#", "0,80#1,80#2,80#3,80#4,80#", "Account"},
    };
    for (const Case& c : cases)
    {
        CKvListData list;
        CCustomerInfoController controller(m_model, list, c.stored);
        EXPECT_EQ(controller.BuildColumnSettings(), c.written) << c.stored;
        EXPECT_EQ(list.GetColumn(0).header, c.firstHeader) << c.stored;
        EXPECT_EQ(list.GetColumnCount(), 5);
    }
}

TEST_F(CustomerInfoControllerTest, NoAdEmptiesTheListAtOnceWithoutAStatement)
{
    Load({Row("Bakery", 20)});
    m_controller.ShowForAd(AdReference());
    EXPECT_EQ(m_list.GetItemCount(), 0);
    EXPECT_TRUE(m_service->Sent().empty());
}

TEST_F(CustomerInfoControllerTest, APreprintLoadsThroughItsScheduleAndFillsMergedRows)
{
    const std::string customers = CCustomerInfoModel::OrdersCustomerSql(false, true, 3600).ToStdString();
    m_service->Answer(customers, ResultXml({{{"COL1", "B-11"}, {"COL2", "Bakery"}, {"COL3", "1"}, {"COL4", "0"},
                                             {"COL0", "11"}}}));
    m_service->Answer(CCustomerInfoModel::OrderRolesSql(false, true, 3600).ToStdString(),
                      ResultXml({{{"COL1", "F-12"}, {"COL2", "Florist"}, {"COL3", "77"}, {"COL0", "12"}}}));
    AdReference ad;
    ad.kind = kAdRefPreprint;
    ad.id = 3600;
    ad.row = 0;
    m_controller.ShowForAd(ad);
    ASSERT_EQ(m_service->Sent().size(), 2u);
    EXPECT_EQ(m_service->Sent()[0], customers);
    EXPECT_EQ(Column(1), (std::vector<wxString>{"Bakery", "Florist"}));
    EXPECT_EQ(Column(2), (std::vector<wxString>{"YES", ""}));
    EXPECT_EQ(Column(0), (std::vector<wxString>{"B-11", "F-12"}));
}

// Customers without their roles, or roles alone, would pass for the order's:
// either read failing, the page lists none and says that they could not be
// read, where an empty list would read as an order without customers.
TEST_F(CustomerInfoControllerTest, CustomersThatCouldNotBeReadAreShownAsNotRead)
{
    const std::string customers = CCustomerInfoModel::OrdersCustomerSql(false, false, 3600).ToStdString();
    const std::string roles = CCustomerInfoModel::OrderRolesSql(false, false, 3600).ToStdString();
    const std::string bakery =
        ResultXml({{{"COL1", "B-11"}, {"COL2", "Bakery"}, {"COL3", "1"}, {"COL4", "0"}, {"COL0", "11"}}});
    const std::string florist = ResultXml({{{"COL1", "F-12"}, {"COL2", "Florist"}, {"COL3", "77"}, {"COL0", "12"}}});
    AdReference ad;
    ad.kind = kAdRefPrint;
    ad.id = 3600;
    ad.row = 0;
    for (const char* failing : {"customers", "roles"})
    {
        SCOPED_TRACE(failing);
        Load({Row("Another ad's", 20)});
        if (std::string(failing) == "customers")
        {
            m_service->Fail(customers);
            m_service->Answer(roles, florist);
        }
        else
        {
            m_service->Answer(customers, bakery);
            m_service->Fail(roles);
        }
        m_controller.ShowForAd(ad);
        EXPECT_EQ(m_list.GetItemCount(), 0);
        EXPECT_EQ(m_controller.NotReadText(), "The customers of this ad could not be read");
        m_controller.ShowForAd(AdReference());
        EXPECT_EQ(m_controller.NotReadText(), "");
    }
    m_service->Answer(customers, bakery);
    m_service->Answer(roles, florist);
    m_controller.ShowForAd(ad);
    EXPECT_EQ(m_list.GetItemCount(), 2);
    EXPECT_EQ(m_controller.NotReadText(), "");
}
