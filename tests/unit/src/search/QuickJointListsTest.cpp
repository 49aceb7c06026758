// The joint-ad query of a quick search as it is sent, and what a failed
// service leaves behind.
#include "tests/unit/src/search/SearchCases.h"
#include "src/search/SearchTemplates.h"
#include "tests/support/FakeWsBackend.h"

namespace
{
class QuickJointLists : public SearchBuilderTest
{
protected:
    void SetUp() override
    {
        m_backend = std::make_shared<FakeWsBackend>();
        m_backend->FailUnknown(0);
        m_previous = IWsBackend::Replace(m_backend);
    }
    void TearDown() override
    {
        IWsBackend::Replace(m_previous);
        SearchBuilderTest::TearDown();
    }

    /// The statement sent for one value and kind.
    std::string Sent(const char* value, const char* kind, const char* quickOperator)
    {
        CReadPrefs::Instance()->SetText(CReadPrefs::QuickSearchOperator, quickOperator);
        m_backend->ClearSent();
        CSearchAdsHelper helper;
        wxString normalised = "old", stored = "old";
        helper.GetQuickSearchJointAdLists(normalised, stored, wxString::FromUTF8(value), kind);
        EXPECT_EQ(normalised, "");
        EXPECT_EQ(stored, "");
        const std::vector<std::string> sent = m_backend->Sent();
        return sent.empty() ? std::string() : sent.back();
    }

    std::shared_ptr<FakeWsBackend> m_backend;
    std::shared_ptr<IWsBackend> m_previous;
};

TEST_F(QuickJointLists, EachKindComparesTheTypedValue)
{
    const struct
    {
        const char* value;
        const char* kind;
        const char* op;
        const char* oracle;
        const char* sqlServer;
    } cases[] = {
        {"123", "Ad Number", "Equal", "B.JOINTADNUMBER IS NOT NULL  AND A.AdNumber = '0000000123-01'",
         "B.JOINTADNUMBER <>''  AND A.AdNumber = '0000000123-01'"},
        {"123%", "Ad Number", "Equal", " AND A.AdNumber like '123%'", " AND A.AdNumber like '123%'"},
        {"12345-01", "Ad Number", "Like", " AND A.AdNumber like '%12345-01'", " AND A.AdNumber like '%12345-01'"},
        {"12345", "Ad Number", "Like", " AND A.AdNumber like '%12345%'", " AND A.AdNumber like '%12345%'"},
        {"4711", "Order No.", "Equal", " AND lower(B.AdOrderNumber) = lower('0000004711')",
         " AND lower(B.AdOrderNumber) = lower('0000004711')"},
        {"AB_1", "Customer No.", "Like", " AND lower(D.AccountNumber) like lower('AB_1')",
         " AND lower(D.AccountNumber) like lower('AB_1')"},
        {"O'Hara", "All Customers", "Like",
         " AND (lower(D.Name1) like lower('%O''Hara%') OR D.ACCOUNTID IN (SELECT ALIASACCOUNTID  FROM CUSTOMERALIAS WHERE "
         "LOWER(NAME) LIKE lower('%O''Hara%')))  AND C.PRIMARYORDERERFLAG = 1",
         " AND (lower(D.Name1) like lower('%O''Hara%') OR"},
        {"x' OR '1'='1", "Customer No.", "Equal", " = lower('x'' OR ''1''=''1')", " = lower('x'' OR ''1''=''1')"},
        // A typed "[" is found as itself: SQL Server would read a set in a pattern.
        {"1[2]", "Ad Number", "Like", " AND A.AdNumber like '%1[2]%'", " AND A.AdNumber like '%1[[]2]%'"},
        {"1[2]%", "Ad Number", "Equal", " AND A.AdNumber like '1[2]%'", " AND A.AdNumber like '1[[]2]%'"},
        {"Smith [Jr]", "All Customers", "Like", " AND (lower(D.Name1) like lower('%Smith [Jr]%') OR",
         " AND (lower(D.Name1) like lower('%Smith [[]Jr]%') OR"},
        {"A[1]", "Customer No.", "Like", " AND lower(D.AccountNumber) like lower('%A[1]%')",
         " AND lower(D.AccountNumber) like lower('%A[[]1]%')"},
        {"A[1]", "Customer No.", "Equal", " AND lower(D.AccountNumber) = lower('A[1]')",
         " AND lower(D.AccountNumber) = lower('A[1]')"},
        {"B[7]", "Order No.", "Like", " AND lower(B.AdOrderNumber) like lower('%B[7]%')",
         " AND lower(B.AdOrderNumber) like lower('%B[[]7]%')"},
        {"1", "Other", "Equal", "IS NOT NULL ", "<>'' "},
    };
    for (const char* dialect : {"oracle", "sqlserver"})
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.value) + " / " + c.kind + " / " + dialect);
            Use(dialect);
            CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppIsRemoveLeadZero, "0");
            const std::string sql = Sent(c.value, c.kind, c.op);
            const std::string wanted = std::string(dialect) == "oracle" ? c.oracle : c.sqlServer;
            EXPECT_NE(sql.find(wanted), std::string::npos) << sql;
            if (std::string(c.kind) == "Other")
            {
                EXPECT_TRUE(wxString::FromUTF8(sql).EndsWith(wanted)) << sql;
            }
        }
    }
}

TEST_F(QuickJointLists, FoundNumbersComeBackQuotedSortedAndNormalised)
{
    Use("oracle");
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppIsRemoveLeadZero, "0");
    m_backend->FailUnknown(0);
    CSearchAdsHelper helper;
    const std::string query =
        (QuickJointAdTemplate(true) + " AND lower(B.AdOrderNumber) like lower('%77%')").utf8_string();
    m_backend->Answer(query, "<Response><Table><COL>77-02</COL></Table><Table><COL>0000000012-01</COL></Table>"
                             "<Table><COL>77-02</COL></Table></Response>");
    CReadPrefs::Instance()->SetText(CReadPrefs::QuickSearchOperator, "Like");
    wxString normalised, stored;
    EXPECT_TRUE(helper.GetQuickSearchJointAdLists(normalised, stored, "77", "Order No."));
    EXPECT_EQ(stored, "('0000000012-01','77-02')");
    EXPECT_EQ(normalised, "('0000000012-01','0000000077-02')");

    m_backend->FailUnknown(28);
    m_prompt->Clear();
    // Not read is no "none found": said, and the lists are left as they were.
    EXPECT_FALSE(helper.GetQuickSearchJointAdLists(normalised, stored, "99", "Order No."));
    EXPECT_EQ(stored, "('0000000012-01','77-02')");
    EXPECT_EQ(normalised, "('0000000012-01','0000000077-02')");
    ASSERT_EQ(m_prompt->Shown().size(), 1u);
    EXPECT_EQ(m_prompt->Shown()[0].caption, "Webservice Error");
}
} // namespace
