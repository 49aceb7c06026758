// The operation wrappers against the local test service, end to end.
#include "tests/support/TestServiceProcess.h"

#include "Common/Db/DbText.h"
#include "webservice/WsOperations.h"
#include "soapH.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <tuple>

namespace
{
class WrapperService : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_service.Start()) << m_service.Error(); }
    const char* Url() const { return m_service.Url().c_str(); }

    TestServiceProcess m_service{"oracle", true};
};

const char* kRowSql =
    "SELECT 'A100' AS C1, 'first' AS C2, 3 AS C3, 2.5 AS C16, 4294967298 AS C47, 'Ann' AS C68, 7 AS Rank FROM DUAL "
    "UNION ALL SELECT 'A101', NULL, 4, 1, -3, 'Bo', 8 FROM DUAL";
}  // namespace

TEST_F(WrapperService, TextOperations)
{
    int ret = -1;
    std::string user;
    ASSERT_EQ(WsUserLogon(Url(), "admin", "admin", ret, user), 0);
    EXPECT_EQ(ret, 0);
    EXPECT_EQ(user, "admin");
    ASSERT_EQ(WsUserLogon(Url(), "admin", "wrong", ret, user), 0);
    EXPECT_EQ(ret, 1);

    bool oracle = false;
    ASSERT_EQ(WsIsOracleDSN(Url(), oracle), 0);
    EXPECT_TRUE(oracle);

    // Text that is not ASCII goes out as UTF-8 and comes back as the same characters.
    const wxString name = wxString::FromUTF8("Caf\xC3\xA9 \xE2\x82\xAC");
    m_service.RunSql("CREATE TABLE WRAPPERTEXT (NAME TEXT)");
    bool updated = false;
    ASSERT_EQ(WsDoDatabaseWrite(Url(), EncodeSqlText("INSERT INTO WRAPPERTEXT (NAME) VALUES ('" + name + "')"),
                                updated),
              0);
    EXPECT_TRUE(updated);
    std::string xml;
    ASSERT_EQ(WsExecuteSelect(Url(), "SELECT NAME AS COL FROM WRAPPERTEXT", xml), 0);
    EXPECT_NE(DecodeDbText(xml.c_str()).Find("<COL>" + name + "</COL>"), wxNOT_FOUND) << xml;
    ASSERT_EQ(WsGetPreview(Url(), "SELECT 1 AS COL FROM DUAL", xml), 0);
    EXPECT_NE(xml.find("<COL>1</COL>"), std::string::npos) << xml;

    // Every call carries the fixed header user, also the login.
    auto log = m_service.RequestLog();
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0].operation, "WS_UserLogon");
    EXPECT_EQ(log[2].operation, "WS_IsOracleDSN");
    for (const auto& entry : log)
        EXPECT_EQ(entry.user, "Kestrovan") << entry.operation;
}

TEST(WrapperServiceDialect, SqlServerServiceSaysSo)
{
    TestServiceProcess service("sqlserver", false);
    ASSERT_TRUE(service.Start()) << service.Error();
    bool oracle = true;
    ASSERT_EQ(WsIsOracleDSN(service.Url().c_str(), oracle), 0);
    EXPECT_FALSE(oracle);
}

TEST_F(WrapperService, TypedSearchSelects)
{
    const auto text = [](const char* t) { return t ? std::string(t) : std::string(); };
    struct Digital
    {
        std::string number, comments, customer;
        int status, rank;
        float columns;
        LONG64 dateDifference;
    };
    std::vector<Digital> digital;
    CWsErrorReport report;
    ASSERT_EQ(WsExecuteDigitalSelect(
                  Url(), kRowSql,
                  [&](const Kestrovan__Digital_USCORETableRow& r) {
                      digital.push_back({text(r.ADNUMBER), text(r.PRODCOMMENTS), text(r.CUSTOMERNAME),
                                         r.PRODSTATUSID, r.RANK, r.NUMCOLUMNS, r.DATEDIFFERENCE});
                  },
                  &report),
              0);
    ASSERT_EQ(digital.size(), 2u);
    EXPECT_EQ(digital[0].number, "A100");
    EXPECT_EQ(digital[0].comments, "first");
    EXPECT_EQ(digital[0].status, 3);
    EXPECT_FLOAT_EQ(digital[0].columns, 2.5f);
    EXPECT_EQ(digital[0].dateDifference, (1LL << 32) + 2);  // whole: the row keeps the low 32 bits
    EXPECT_EQ(digital[0].customer, "Ann");
    EXPECT_EQ(digital[0].rank, 7);
    EXPECT_EQ(digital[1].comments, "");
    EXPECT_EQ(digital[1].dateDifference, -3);
    EXPECT_EQ(report.isError, 0);

    std::vector<std::tuple<std::string, int, float>> preprints;
    ASSERT_EQ(WsExecutePrePrintSelect(Url(), "SELECT 'P9' AS C1, 12 AS C28, 1.25 AS C49 FROM DUAL",
                                      [&](const Kestrovan__PrePrint_USCORETableRow& r) {
                                          preprints.emplace_back(text(r.PREPRINTNUMBER), r.SIDES, r.OVERRIDEWIDTH);
                                      }),
              0);
    ASSERT_EQ(preprints.size(), 1u);
    EXPECT_EQ(std::get<0>(preprints[0]), "P9");
    EXPECT_EQ(std::get<1>(preprints[0]), 12);
    EXPECT_FLOAT_EQ(std::get<2>(preprints[0]), 1.25f);

    std::vector<std::pair<int, std::string>> internet;
    const auto keepInternet = [&](const Kestrovan__Internet_USCORETableRow& r) {
        internet.emplace_back(r.CAMPAIGNID, text(r.CAMPAIGNNUMBER));
    };
    ASSERT_EQ(WsExecuteInternetSelect(Url(), "SELECT 5 AS C32, 'CMP-1' AS C7 FROM DUAL WHERE 1 = 0", keepInternet), 0);
    EXPECT_TRUE(internet.empty());
    ASSERT_EQ(WsExecuteInternetSelect(Url(), "SELECT 5 AS C32, 'CMP-1' AS C7 FROM DUAL", keepInternet), 0);
    ASSERT_EQ(internet.size(), 1u);
    EXPECT_EQ(internet[0].first, 5);
    EXPECT_EQ(internet[0].second, "CMP-1");
}

TEST_F(WrapperService, StoredProceduresAndTypedRequests)
{
    CProcedureCall call;
    call.procedureName = "PI_KV_SHAPPSETTINGS";
    call.noOfOutputParams = 1;
    call.values = {"1", "161", "WrapperTest", "on"};
    CProcOutputList outputs;
    CWsErrorReport report;
    ASSERT_EQ(WsExecuteProcedureRequest(Url(), call, outputs, &report), 0);
    ASSERT_EQ(outputs.items.size(), 1u);
    EXPECT_EQ(outputs.items[0].parameterName, "p_Id");
    EXPECT_GT(std::atoi(outputs.items[0].parameterValue.c_str()), 0);
    EXPECT_EQ(m_service.RunSql("SELECT VARVALUE FROM SHAPPSETTINGS WHERE VARNAME = 'WrapperTest'"),
              TestServiceProcess::Rows{{"on"}});

    call.procedureName = "PI_NO_SUCH_PROCEDURE";
    EXPECT_NE(WsExecuteProcedureRequest(Url(), call, outputs, &report), 0);

    CResetPasswordCall reset;
    reset.contactIds = {"1", "2"};
    reset.password = "secret";
    int outcome = 0;
    ASSERT_EQ(WsResetContactPersonPassword(Url(), reset, outcome), 0);
    EXPECT_NE(outcome, 0);

    CRestartAdCall restart;
    restart.AdInfoId = "1000";
    restart.userId = "1";
    restart.NewStatusId = 2;
    int history = 0;
    ASSERT_EQ(WsHandleRestartAd(Url(), restart, history), 0);
    EXPECT_GT(history, 0);

    CRevertStatusCall revert;
    revert.adInfoId = 5;
    revert.userId = "1";
    CRevertStatusResult reverted;
    ASSERT_EQ(WsRevertStatus(Url(), revert, reverted), 0);
    EXPECT_GT(reverted.historyId, 0);

    CCompPreflightCall preflight;
    preflight.componentId = 3;
    preflight.actionName = "Import";
    CCompPreflightResult checked;
    ASSERT_EQ(WsDoCompPreflight(Url(), preflight, checked), 0);
    EXPECT_EQ(checked.isUpdated, 1);

    // The long texts: written once, read back.
    CBlobDataCall blob;
    blob.adNumber = "A100";
    blob.IsUpdate = true;
    blob.NotesId = 1;
    blob.Notes = "Rush job";
    CBlobTexts texts;
    ASSERT_EQ(WsGetAdBlobData(Url(), blob, texts, "1"), 0);
    blob.IsUpdate = false;
    CBlobTexts read;
    ASSERT_EQ(WsGetAdBlobData(Url(), blob, read, "1"), 0);
    EXPECT_EQ(read.adKVProdComment, "Rush job");

    auto log = m_service.RequestLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().operation, "WS_GetAdBlobData");
}

TEST_F(WrapperService, Mails)
{
    CProofMailCall proof;
    proof.toList = {"contact@example.test"};
    proof.adNumber = "A100";
    int history = 0;
    ASSERT_EQ(WsSendMailForProofing(Url(), proof, history), 0);
    EXPECT_GT(history, 0);
    EXPECT_GT(WsSendMailToSalesRep(Url(), "<Mail><Body>Proof ready</Body></Mail>"), 0);
    CCustomerMailCall customer;
    customer.toList = {"no address"};  // the service reports a recipient it cannot find
    EXPECT_EQ(WsSendMailToCustomer(Url(), customer), -7);
    COutsourceMailCall outsource;
    outsource.ToEmailId = "studio@example.test";
    outsource.adNumber = "A101";
    EXPECT_GT(WsSendMailToOutsourcer(Url(), outsource), 0);

    auto mails = m_service.Mails();
    ASSERT_EQ(mails.size(), 4u);
    EXPECT_EQ(mails[0][1], "WS_SendMailForProofing");
    EXPECT_EQ(mails[0][2], "A100");
    EXPECT_EQ(mails[3][2], "A101");
}

TEST_F(WrapperService, InjectedFailuresLeaveOutputsAlone)
{
    using Mode = TestServiceProcess::FaultMode;
    for (Mode mode : {Mode::Http500, Mode::Http404, Mode::SoapFault, Mode::Truncate})
    {
        ASSERT_TRUE(m_service.InjectFault("WS_ExecuteSelect", mode, 1));
        std::string xml = "unchanged";
        EXPECT_NE(WsExecuteSelect(Url(), "SELECT 1 AS COL FROM DUAL", xml), 0);
        EXPECT_EQ(xml, "unchanged");
    }
    ASSERT_TRUE(m_service.InjectFault("WS_UserLogon", Mode::Http500, 1));
    int ret = 0;
    std::string user = "unchanged";
    EXPECT_EQ(WsUserLogon(Url(), "admin", "admin", ret, user), kWsNoResult);
    EXPECT_NE(ret, 0);
    EXPECT_EQ(user, "unchanged");
    ASSERT_TRUE(m_service.InjectFault("WS_SendMailToSalesRep", Mode::SoapFault, 1));
    EXPECT_EQ(WsSendMailToSalesRep(Url(), "<Mail/>"), kWsMailFailed);

    // The service's own failure flag: the call succeeds, the outputs stay, the flag is handed on.
    ASSERT_TRUE(m_service.InjectFault("WS_ExecuteProcedureRequest", Mode::IsError, 1));
    CProcedureCall call;
    call.procedureName = "PI_KV_SHAPPSETTINGS";
    call.noOfOutputParams = 1;
    call.values = {"1", "161", "Flagged", "x"};
    CProcOutputList outputs;
    CWsErrorReport report;
    EXPECT_EQ(WsExecuteProcedureRequest(Url(), call, outputs, &report), 0);
    EXPECT_TRUE(outputs.items.empty());
    EXPECT_EQ(report.isError, 1);
}

// Eight threads call at once; every answer reaches the thread that asked.
TEST_F(WrapperService, CallsRunSideBySide)
{
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([this, t, &wrong] {
            for (int i = 0; i < 10; ++i)
            {
                const std::string value = std::to_string(t * 100 + i);
                std::string xml;
                if (WsExecuteSelect(Url(), "SELECT " + value + " AS COL FROM DUAL", xml) != 0 ||
                    xml.find("<COL>" + value + "</COL>") == std::string::npos)
                    ++wrong;
            }
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}
