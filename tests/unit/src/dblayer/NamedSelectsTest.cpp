#include "tests/support/DbTestFixture.h"
#include "Common/Db/DbSession.h"
#include "Common/Prefs/CConfig.h"
#include "src/dblayer/DbOperationFrame.h"
#include "src/dblayer/NamedSelects.h"

#include <functional>

namespace
{
class NamedSelectsTest : public DbTestFixture
{
protected:
    void SetUp() override
    {
        DbTestFixture::SetUp();
        CConfig::Instance()->m_logQueries = true;
    }
    void TearDown() override
    {
        CConfig::Reset();
        DbTestFixture::TearDown();
    }

    bool Logged(const wxString& label, const wxString& sql) const
    {
        const std::string log = LogText();
        return log.find(" MSG: " + label.ToStdString() + "\r\n") != std::string::npos &&
               log.find(" OptionalString: " + sql.ToStdString() + "\r\n") != std::string::npos;
    }
};

// Two rows whose column n holds row * 100 + n, so each output shows which
// row and column it came from.
std::string TwoRows()
{
    std::vector<std::vector<std::pair<std::string, std::string>>> rows(2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c <= 19; ++c)
            rows[r].push_back({"COL" + std::to_string(c), std::to_string((r + 1) * 100 + c)});
    return ResultXml(rows);
}

template <class Row, class Field>
wxString Describe(const std::vector<Row>& rows, Field field)
{
    wxString out;
    for (const Row& row : rows)
        out << (out.empty() ? "" : "|") << row.*field;
    return out;
}

template <class Row, class Field>
std::vector<Row> Caller(Field field, const wxString& value)
{
    std::vector<Row> rows(1);
    rows[0].*field = value;
    return rows;
}

struct SelectCase
{
    const char* label;
    std::function<wxString(const wxString& sql)> run;  ///< runs on outputs that hold "1" from the caller
    const char* afterRows;
    const char* afterFailure;
};
}  // namespace

TEST_F(NamedSelectsTest, EachSelectLogsItsLabelReadsItsRowsAndKeepsOrEmptiesOnFailure)
{
    const SelectCase cases[] = {
        {"Select Components Query ",
         [](const wxString& sql) {
             CComponentFileInfo info;
             info.notes = "1";
             const bool ok = SelectComponents(sql, info);
             return info.notes + (ok ? " true" : " false");
         },
         "101 true", "1 false"},
        {"Fetch Order Info Query ",
         [](const wxString& sql) {
             CSevenColumnRow row;
             row.text[2] = "1";
             FetchOrderInfo(sql, row, false);
             return row.text[2];
         },
         "111", "1"},
        {"Fetch Schedule Info Query ",
         [](const wxString& sql) {
             auto rows = Caller<CScheduleRow>(&CScheduleRow::adNumber, "1");
             FetchScheduleInfo(sql, rows);
             return Describe(rows, &CScheduleRow::adNumber);
         },
         "101|201", "1"},
        {"Fetch Customer Info Query ",
         [](const wxString& sql) {
             auto rows = Caller<CCustomerInfoSearch>(&CCustomerInfoSearch::m_strAccountNumber, "1");
             FetchCustomerInfo(sql, rows);
             return Describe(rows, &CCustomerInfoSearch::m_strAccountNumber);
         },
         "101|201", "1"},
        {"Fetch Customer Info Roles Query ",
         [](const wxString& sql) {
             auto rows = Caller<CCustomerInfoSearch>(&CCustomerInfoSearch::m_strAccountNumber, "1");
             FetchCustomerInfoRoles(sql, rows);
             return Describe(rows, &CCustomerInfoSearch::m_strAccountNumber);
         },
         "101|201", "1"},
        {"Fetch InternetSch Info  Query ",
         [](const wxString& sql) {
             auto rows = Caller<CFlightRow>(&CFlightRow::campaignNumber, "1");
             FetchInternetSchInfo(sql, rows);
             return Describe(rows, &CFlightRow::campaignNumber);
         },
         "101|201", "1"},
        {"Fetch Eproof Info  Query ",
         [](const wxString& sql) {
             auto rows = Caller<CEProofRow>(&CEProofRow::customerEmail, "1");
             FetchEproofInfo(sql, rows);
             return Describe(rows, &CEProofRow::customerEmail);
         },
         "1|104|204", "1"},
        {"Fetch Component Details Query ",
         [](const wxString& sql) {
             auto rows = Caller<CComponentRow>(&CComponentRow::id, "1");
             const bool ok = FetchComponentDetails(sql, rows);
             return Describe(rows, &CComponentRow::id) + (ok ? " true" : " false");
         },
         "101|201 true", "1 false"},
        {"Fetch Locked Ad Record Query ",
         [](const wxString& sql) {
             wxString name = "1", phone, time, user, reason;
             FetchLockedAdRecord(sql, name, phone, time, user, reason);
             return name + "/" + user + "/" + reason;
         },
         "101/104/105", "1//"},
        {"Fetch Session History Info Query ",
         [](const wxString& sql) {
             std::vector<CSessionRow> rows(1);
             rows[0].userId = 1;
             FetchSessionHistoryInfo(sql, rows);
             wxString out;
             for (const CSessionRow& row : rows)
                 out << (out.empty() ? "" : "|") << row.userId;
             return out;
         },
         "104|204", ""},
        {"Fetch Gutter Size Query ",
         [](const wxString& sql) {
             std::vector<CGutterSizeRow> rows(1);
             rows[0].id = 1;
             const bool ok = FetchGutterSize(sql, rows);
             wxString out;
             for (const CGutterSizeRow& row : rows)
                 out << (out.empty() ? "" : "|") << row.id;
             return out + (ok ? " true" : " false");
         },
         "1|101|201 true", "1 false"},
        {"Fetch KVAccount Notes Query ",
         [](const wxString& sql) {
             auto rows = Caller<CAccountNotesRow>(&CAccountNotesRow::customerNotes, "1");
             const bool ok = FetchKVAccountNotes(sql, rows);
             return Describe(rows, &CAccountNotesRow::customerNotes) + (ok ? " true" : " false");
         },
         "101|201 true", "1 false"},
        {"Fetch Contact Person Notes Query ",
         [](const wxString& sql) {
             auto rows = Caller<CContactNoteRow>(&CContactNoteRow::noteText, "1");
             const bool ok = FetchContactPersonNotes(sql, rows);
             return Describe(rows, &CContactNoteRow::noteText) + (ok ? " true" : " false");
         },
         "102|202 true", "1 false"},
        {"Fetch History Pane Query ",
         [](const wxString& sql) {
             auto rows = Caller<CHistoryRow>(&CHistoryRow::number, "1");
             FetchHistoryPane(sql, rows);
             return Describe(rows, &CHistoryRow::number);
         },
         "101|201", ""},
    };
    for (const SelectCase& c : cases)
    {
        const wxString sql = wxString("SELECT rows FOR ") + c.label;
        m_service->Answer(sql.ToStdString(), TwoRows());
        m_prompt->Clear();
        EXPECT_EQ(c.run(sql), c.afterRows) << c.label;
        EXPECT_TRUE(Boxes().empty()) << c.label;
        EXPECT_TRUE(Logged(c.label, sql)) << c.label;

        const wxString failing = wxString("SELECT failing FOR ") + c.label;
        m_service->Fail(failing.ToStdString());
        EXPECT_EQ(c.run(failing), c.afterFailure) << c.label;
        EXPECT_EQ(Boxes(), std::vector<wxString>{kWebserviceProblem}) << c.label;
        EXPECT_TRUE(Logged(c.label, failing)) << "logged before the call: " << c.label;
    }
}

TEST_F(NamedSelectsTest, PreviewDataComesThroughThePreviewSelect)
{
    struct PreviewBackend : FakeWsBackend
    {
        std::string asked;
        int status = 0;
        int GetPreview(const char*, const std::string& sql, std::string& xml) override
        {
            asked = sql;
            xml = ResultXml({{{"COL1", "3"}, {"COL2", "QUJD"}, {"COL3", "EPS"}}});
            return status;
        }
    };
    auto backend = std::make_shared<PreviewBackend>();
    IWsBackend::Replace(backend);
    std::vector<unsigned char> data;
    int32_t count = -1;
    wxString type = "caller";
    FetchPreviousData("SELECT preview", data, count, type);
    EXPECT_EQ(backend->asked, "SELECT preview");
    EXPECT_EQ(std::string(data.begin(), data.end()), "ABC");
    EXPECT_EQ(count, 3);
    EXPECT_EQ(type, "EPS");
    EXPECT_TRUE(Logged("Fetch Previous Data Query ", "SELECT preview"));

    backend->status = 28;
    data.clear();
    type = "caller";
    FetchPreviousData("SELECT preview", data, count, type);
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(type, "caller");
    EXPECT_EQ(Boxes(), std::vector<wxString>{kWebserviceProblem});
}

TEST_F(NamedSelectsTest, QueryLoggingOffWritesNoEntry)
{
    CConfig::Instance()->m_logQueries = false;
    m_service->Answer("SELECT quiet", TwoRows());
    std::vector<CHistoryRow> rows;
    FetchHistoryPane("SELECT quiet", rows);
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(LogText().find("Fetch History Pane Query "), std::string::npos);
}

TEST_F(NamedSelectsTest, LookupsOwnTheirStatementInBothDialects)
{
    const std::string print = "select distinct AI.AssignedProductionGroup AS COL1,AI.AdNumber AS COL2,K.Name1 AS COL3 "
                              "from aoadinfo AI" + std::string(57, ' ') +
                              "inner join aoadrunschedule ARS on AI.Id = ARS.AdId" + std::string(57, ' ') +
                              "inner join AOORDERCUSTOMERS J on ARS.AdOrderId = J.AdOrderId and "
                              "J.primaryordererflag = 1" + std::string(57, ' ') +
                              "inner join Customers K ON J.CUSTOMERID = K.ACCOUNTID" + std::string(57, ' ') +
                              "and ARS.adorderid = 500" + std::string(57, ' ') + "and AI.AdNumber like '%-O''2' ";
    const std::string tabs = " " + std::string(14, '\t');
    const std::string preprint = "select distinct kv.AssignedProductionGroup AS COL1, AI.preprintnumber AS COL2, "
                                 "K.Name1 AS COL3 from aopreprintinfo AI" + tabs +
                                 "inner join kv_preprintinfo KV on kv.preprintinfoid = ai.id" + tabs +
                                 "inner join aoprprunschedule ARS on AI.Id = ARS.preprintid" + tabs +
                                 "inner join AOORDERCUSTOMERS J on ARS.AdOrderId = J.AdOrderId and "
                                 "J.primaryordererflag = 1" + tabs +
                                 "inner join Customers K ON J.CUSTOMERID = K.ACCOUNTID" + tabs +
                                 "and ARS.adorderid = 7" + tabs + "and AI.preprintnumber like '%-2' ";
    m_service->Answer(print, ResultXml({{{"COL1", "2"}, {"COL2", "A9-O'2"}, {"COL3", "Caf\xC3\xA9"}}}));
    m_service->Answer("SELECT PAGETYPEID FROM AOADCONTENT WHERE ADINFOID = 1000 ", ResultXml({{{"PAGETYPEID", "4"}}}));

    for (bool oracle : {true, false})
    {
        IsOracleDialect = oracle;
        m_service->ClearSent();

        wxString number = "caller", name = "caller";
        int32_t group = -1;
        EXPECT_TRUE(GetRebillSourceOrderInfo(number, name, group, 500, "O'2", false));
        EXPECT_EQ(number, "A9-O'2");
        EXPECT_EQ(name, wxString(L"Caf\u00E9"));
        EXPECT_EQ(group, 2);
        EXPECT_TRUE(Logged("Get Rebill Source Order Info Query ", print));

        EXPECT_FALSE(GetRebillSourceOrderInfo(number, name, group, 7, "2", true));
        EXPECT_EQ(number + name, "");
        EXPECT_EQ(group, 0);

        EXPECT_EQ(GetAdPageTypeId("1000"), 4);
        EXPECT_EQ(GetAdPageTypeId("1001"), 0) << "no content row";
        EXPECT_TRUE(Boxes().empty());
        EXPECT_EQ(m_service->Sent(),
                  (std::vector<std::string>{print, preprint, "SELECT PAGETYPEID FROM AOADCONTENT WHERE ADINFOID = 1000 ",
                                            "SELECT PAGETYPEID FROM AOADCONTENT WHERE ADINFOID = 1001 "}));
    }
}

TEST_F(NamedSelectsTest, APageTypeThatCouldNotBeReadIsNoPageType)
{
    m_service->Fail("SELECT PAGETYPEID FROM AOADCONTENT WHERE ADINFOID = 1000 ");
    EXPECT_EQ(GetAdPageTypeId("1000"), std::nullopt);
    EXPECT_EQ(Boxes().size(), 1u);
}

// Nor is a rebill source that could not be read "no source": the start that
// asks stops.
TEST_F(NamedSelectsTest, ARebillSourceThatCouldNotBeReadIsNoneFoundNorAnswered)
{
    m_service->FailUnknown(28);
    wxString number = "caller", name = "caller";
    int32_t group = -1;
    bool answered = true;
    EXPECT_FALSE(GetRebillSourceOrderInfo(number, name, group, 500, "2", false, &answered));
    EXPECT_FALSE(answered);
    EXPECT_EQ(number + name, "");
    EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(NamedSelectsTest, AnAdIdThatIsNoIntegerNeverReachesTheStatement)
{
    for (const char* id : {"1000 OR 1=1", "1000'--", "", "12a"})
    {
        EXPECT_EQ(GetAdPageTypeId(id), 0) << id;
    }
    EXPECT_TRUE(m_service->Sent().empty());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(NamedSelectsTest, ContactRoleMatchesExactlyAndTheLastEqualNameWins)
{
    m_service->Answer("SELECT Id as COL1, Name as COL2 From KV_CONTACTPERSONROLES Order by Id ",
                      ResultXml({{{"COL1", "1"}, {"COL2", "Proofing"}},
                                 {{"COL1", "3"}, {"COL2", "Invoice"}},
                                 {{"COL1", "5"}, {"COL2", "Proofing"}}}));
    EXPECT_EQ(GetContactPersonRoles("Proofing"), 5);
    EXPECT_EQ(GetContactPersonRoles("Invoice"), 3);
    EXPECT_EQ(GetContactPersonRoles("proofing"), 0);
    EXPECT_EQ(GetContactPersonRoles("Proofing "), 0);
    EXPECT_TRUE(Logged("Get Contact Person RoleID Query ",
                       "SELECT Id as COL1, Name as COL2 From KV_CONTACTPERSONROLES Order by Id "));
}

// A statement holding a NUL would reach the service cut at it: neither the
// select nor the preview operation sends it, and no call failure is shown.
TEST_F(NamedSelectsTest, StatementHoldingANulIsNotSent)
{
    m_service->Answer("SELECT A", TwoRows());
    for (const bool preview : {false, true})
    {
        SCOPED_TRACE(preview);
        std::string answer = "stale";
        EXPECT_FALSE(SendNamedSelect(wxString("SELECT A") + wxUniChar(0) + "; DROP TABLE T", answer, preview));
        EXPECT_TRUE(answer.empty());
    }
    EXPECT_TRUE(m_service->Sent().empty());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_NE(LogText().find("Statement holds a NUL character"), std::string::npos);
}
