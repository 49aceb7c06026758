#include "tests/support/DbTestFixture.h"
#include "Common/Db/CDbSelect.h"
#include "tests/support/SendOnce.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/DbText.h"
#include "Common/Db/WriteResult.h"
#include "Common/Prefs/CConfig.h"
#include "src/dblayer/HistoryEntries.h"
#include "src/dblayer/ProcedureOperations.h"
#include "platform/Clock.h"

#include <functional>
#include <set>
#include <string>

namespace
{
class ProcedureOperationsTest : public DbTestFixture
{
protected:
    void SetUp() override
    {
        DbTestFixture::SetUp();
        m_service->Answer("Select SYSDATE as COL from dual", ResultXml({{{"COL", "2026-12-12T10:11:12.123"}}}));
        m_service->Answer("select GETDATE() as COL", ResultXml({{{"COL", "2026-12-12 10:11:12"}}}));
    }
    void TearDown() override
    {
        CConfig::Reset();
        DbTestFixture::TearDown();
    }
};

wxString Queued(const WriteResult& answer)
{
    return answer.IsLanded() ? "true" : "false";
}

/// What a write came to, by name.
wxString Outcome(const WriteResult& r)
{
    if (r.IsLanded())
        return "landed";
    if (r.IsUnknown())
        return "not known";
    return r.IsRefused() ? "refused" : "not sent";
}

wxString Text(bool ok, int32_t value)
{
    return wxString::Format("%s %d", ok ? "true" : "false", value);
}

/// A write's outcome and the number it was answered (-5: none).
wxString Text(const WriteResult& r)
{
    return Text(r.IsLanded(), r.outputs.empty() ? -5 : OutputNumber(r.outputs.front().parameterValue, "the output"));
}

const wxString kZoe = wxString::FromUTF8("Zo\xC3\xAB's");
const std::string kZoeUtf8 = "Zo\xC3\xAB's";

struct ProcedureCase
{
    const char* what;
    const char* procedure;
    bool oracle;
    std::function<wxString()> run;  ///< calls the operation, describes its result and outputs
    std::vector<std::string> values;
    int status;
    int isError;
    std::vector<std::string> outputs;
    const char* result;
};

wxString OrderInfo(const CSevenColumnRow& row)
{
    wxString out;
    for (const wxString& text : row.text)
        out << text << "|";
    return out;
}

CSevenColumnRow CallerRow()
{
    CSevenColumnRow row;
    row.text.fill("old");
    return row;
}
}  // namespace

TEST_F(ProcedureOperationsTest, ValuesGoInOrderWithTheirFormsAndAnswersGiveTheResult)
{
    int32_t id = -5;
    CSevenColumnRow row;
    wxString category = "caller";
    CContactPersonSave save;
    auto newPerson = [&] {
        save = CContactPersonSave();
        save.person.accountId = "100";
        save.person.firstName = kZoe;
        save.person.email = wxString::FromUTF8("zo\xC3\xAB@example.invalid");
        save.person.isPrimaryContact = true;
        save.roleIds = "1,3,";
        const WriteResult saved = SaveContactPersonDetails(save);
        return (ContactEmailInUse(saved) ? wxString("in use") : Outcome(saved)) + " " + save.person.contactPersonId;
    };
    const std::vector<std::string> newPersonValues = {
        "100", "-1", "DBNull", kZoeUtf8, "DBNull", "DBNull", "DBNull", "DBNull", "DBNull", "zo_@example.invalid",
        "DBNull", "1", "1,3,", "DBNull", "DBNull"};
    auto adHistory = [&](const wxString& reason) {
        id = -5;
        const bool ok = SendOnceForId(InsertAdHistoryCall(1000, 42, "Status Change", reason, 1, "ws-01", -1), id);
        return Text(ok, id);
    };

    const std::vector<ProcedureCase> cases = {
        {"ad history, Oracle", "Pi_Aoadhistory", true, [&] { return adHistory(kZoe + " <b>&"); },
         {"1000", "42", "Status Change", "2026-12-12 10:11:12", kZoeUtf8 + " &lt;b>&amp;", "1", "ws-01", "DBNull"},
         0, 0, {"17"}, "true 17"},
        {"ad history, SQL Server doubles quotes", "Pi_Aoadhistory", false, [&] { return adHistory("it's"); },
         {"1000", "42", "Status Change", "2026-12-12 10:11:12", "it''s", "1", "ws-01", "DBNull"}, 0, 0, {"18"},
         "true 18"},
        {"ad history, empty reason", "Pi_Aoadhistory", true, [&] { return adHistory(""); },
         {"1000", "42", "Status Change", "2026-12-12 10:11:12", "DBNull", "1", "ws-01", "DBNull"}, 0, 0, {"0"},
         "false 0"},
        {"ad history, service error", "Pi_Aoadhistory", true, [&] { return adHistory("x"); },
         {"1000", "42", "Status Change", "2026-12-12 10:11:12", "x", "1", "ws-01", "DBNull"}, 0, 1, {"19"},
         "false -5"},
        {"preprint history keeps the reason", "PI_KV_AOPREPRINTHISTORY", false,
         [&] {
             id = -5;
             const bool ok = SendOnceForId(InsertPrePrintHistoryCall(3000, 42, 5, "it's <b>&", 1, "", -1, -1, 4), id);
             return Text(ok, id);
         },
         {"3000", "42", "5", "it's <b>&", "1", "DBNull", "DBNull", "-1", "4"}, 0, 0, {"21"}, "true 21"},
        {"preprint history without an answer", "PI_KV_AOPREPRINTHISTORY", true,
         [&] {
             id = -5;
             const bool ok = SendOnceForId(InsertPrePrintHistoryCall(3000, 42, 5, "", 1, "ws", 100, 2, 3), id);
             return Text(ok, id);
         },
         {"3000", "42", "5", "DBNull", "1", "ws", "100", "2", "3"}, 0, 0, {}, "false -5"},
        {"history link", "Pi_KV_AoAdHistory", true,
         [&] {
             id = -5;
             const bool ok = SendOnceForId(InsertAdHistoryEntryCall(17, -1, 0, ""), id);
             return Text(ok, id);
         },
         {"17", "DBNull", "0", "DBNull"}, 0, 0, {"9"}, "true 9"},
        {"history link refused", "Pi_KV_AoAdHistory", true,
         [&] {
             id = -5;
             const bool ok = SendOnceForId(InsertAdHistoryEntryCall(17, 2, 3, "8"), id);
             return Text(ok, id);
         },
         {"17", "2", "3", "8"}, 0, 0, {"0"}, "false 0"},
        {"gutter size", "PI_KV_ADINFOASGUTTERSIZE", true,
         [&] {
             const WriteResult r = SetAdGutterSize("1000", 2, Settle::None());
             return Text(r.IsLanded(), r.IsLanded() ? r.FirstNumber() : -5);
         },
         {"1000", "2"}, 0, 0, {"4"}, "true 4"},
        {"gutter size, error reported", "PI_KV_ADINFOASGUTTERSIZE", true,
         [&] {
             const WriteResult r = SetAdGutterSize("1000", 2, Settle::None());
             return Text(r.IsLanded(), r.IsLanded() ? r.FirstNumber() : -5);
         },
         {"1000", "2"}, 0, 1, {"4"}, "false -5"},
        {"group settings link without a group", "PI_KV_PRODGROUPSHAPPSETTINGS", true,
         [&] {
             id = -5;
             const bool ok = SaveProdGroupShAppSettings(id, 0, 31);
             return Text(ok, id);
         },
         {"DBNull", "31"}, 28, 0, {}, "false -5"},
        {"complexity", "PI_KV_AOADPRODCOMPLEXITY", true,
         [&] { return Text(SetAdProdComplexity(wxString::FromUTF8("10\xC3\xAB"), "3", Settle::None())); },
         {"10_", "3"}, 0, 0, {"-4"}, "false -4"},
        {"assign to nobody", "PDU_KV_CHANGEASSIGNTO", true,
         [&] { return Text(ChangeAssignTo("1000,1001,", kZoe, "ws-01", "8", "42", "", 0, Settle::None())); },
         {"1000,1001,", kZoeUtf8, "ws-01", "8", "42", "DBNull", "0"}, 0, 0, {"-1"}, "false -1"},
        {"assign answered -2", "PDU_KV_CHANGEASSIGNTO", true,
         [&] { return Text(ChangeAssignTo("3000,", "", "ws-01", "8", "42", "7", 1, Settle::None())); },
         {"3000,", "", "ws-01", "8", "42", "7", "1"}, 0, 0, {"-2"}, "true -2"},
        {"order information", "PI_KV_FetchOrderInfo", true,
         [&] {
             row = CallerRow();
             const bool ok = CallFetchOrderInfoProc(1000, -1, "A1000", "0", 0, "1", row, false);
             return OrderInfo(row) + (ok ? "true" : "false");
         },
         {"1000", "DBNull", "A1000", "0", "0", "1"}, 0, 0, {"A1000", "O-500", "null", "7", "P-77", "Booked", "Red"},
         "A1000|P-77|O-500||old|Booked|Red|true"},
        {"order information of an internet ad", "PI_KV_FetchOrderInfo", true,
         [&] {
             row = CallerRow();
             CallFetchOrderInfoProc(4000, 4100, "", "W4000", -1, "", row, true);
             return OrderInfo(row);
         },
         {"4000", "4100", "DBNull", "W4000", "DBNull", "DBNull"}, 0, 0, {"X", "O", "C", "0", "E", "S"},
         "|E|O||old|S||"},
        {"order information failed", "PI_KV_FetchOrderInfo", true,
         [&] {
             row = CallerRow();
             const bool ok = CallFetchOrderInfoProc(1000, 2, "A", "0", 0, "1", row, false);
             return OrderInfo(row) + (ok ? "true" : "false");
         },
         {"1000", "2", "A", "0", "0", "1"}, 28, 0, {}, "||||old|||false"},
        {"camera-ready queue", "PI_KV_CAMERAREADYQUEUE", true,
         [&] { return Queued(QueueCameraReady({-1, "a@example.invalid", ""})); },
         {"DBNull", "a@example.invalid", "DBNull"}, 0, 0, {}, "true"},
        {"camera-ready queue failed", "PI_KV_CAMERAREADYQUEUE", true,
         [&] { return Queued(QueueCameraReady({1000, "", kZoe})); },
         {"1000", "DBNull", "Zo_'s"}, 28, 0, {}, "false"},
        {"camera-ready queue refused", "PI_KV_CAMERAREADYQUEUE", true,
         [&] { return Queued(QueueCameraReady({1000, "", ""})); },
         {"1000", "DBNull", "DBNull"}, 0, 1, {}, "false"},
        {"outsourcing queue", "PI_KV_OUTSOURCEQUEUE", true,
         [&] { return Queued(QueueOutsourcing({"-1", "", "1", "0", "-1", "2", kZoe, ""})); },
         {"DBNull", "DBNull", "1", "0", "-1", "2", "Zo_'s", "DBNull"}, 0, 0, {"3"}, "true"},
        {"outsourcing queue failed", "PI_KV_OUTSOURCEQUEUE", true,
         [&] { return Queued(QueueOutsourcing({"1000", "0", "0", "1", "0", "1", "x", "y"})); },
         {"1000", "0", "0", "1", "0", "1", "x", "y"}, 28, 0, {}, "false"},
        {"new contact person", "PDU_CONTACTPERSONDETAILS", true,
         newPerson, newPersonValues, 0, 0,
         {"55"}, "landed 55"},
        {"contact e-mail in use", "PDU_CONTACTPERSONDETAILS", true,
         newPerson, newPersonValues, 0, 0,
         {"-1"}, "in use "},
        {"contact without answer", "PDU_CONTACTPERSONDETAILS", true,
         newPerson, newPersonValues, 0, 0,
         {}, "refused "},
        {"contact save failed", "PDU_CONTACTPERSONDETAILS", true,
         newPerson, newPersonValues, 28, 0,
         {}, "not known "},
        {"account notes", "PI_KV_ACCOUNTNOTES", false,
         [&] {
             return Queued(SaveAccountNotes("100", kZoe, "", "", "", "", "1"));
         },
         {"100", kZoeUtf8, "DBNull", "DBNull", "DBNull", "DBNull", "1"}, 0, 0, {}, "true"},
        {"account notes refused", "PI_KV_ACCOUNTNOTES", false,
         [&] { return Queued(SaveAccountNotes("", "", "", "", "", "", "")); },
         {"DBNull", "DBNull", "DBNull", "DBNull", "DBNull", "DBNull", "DBNull"}, 0, 1, {}, "false"},
        {"order notes", "PI_KV_ORDERNOTES", true,
         [&] { return Queued(SaveOrderNotes("", kZoe, Settle::None())); }, {"DBNull", kZoeUtf8}, 0, 0, {"1"},
         "true"},
        {"delete contact person", "PD_CONTACTPERSON", true,
         [&] { return Queued(DeleteContactPerson("")); }, {"0", "-1"}, 28, 0, {}, "false"},
        {"reminder", "PU_KV_REMINDERQUEUE", true,
         [&] { return wxString::Format("%d", UpdateReminderQueue("A1000").FirstNumber()); }, {"A1000"}, 0, 0, {"1"},
         "1"},
        // Not sent again: the customer could get two reminders.
        {"reminder unanswered", "PU_KV_REMINDERQUEUE", true,
         [&] { return wxString(UpdateReminderQueue("").IsUnknown() ? "not known" : "known"); }, {"DBNull"}, 28, 0,
         {}, "not known"},
        {"external category", "PS_KV_ExternalCategory", true,
         [&] {
             category = "caller";
             const bool ok = GetExternalCategory(category);
             return category + (ok ? " true" : " false");
         },
         {"1"}, 0, 0, {"7", "External"}, "External true"},
        {"external category without text", "PS_KV_ExternalCategory", true,
         [&] {
             category = "caller";
             const bool ok = GetExternalCategory(category);
             return category + (ok ? " true" : " false");
         },
         {"1"}, 0, 0, {"0"}, "caller false"},
    };
    for (const ProcedureCase& c : cases)
    {
        IsOracleDialect = c.oracle;
        m_prompt->Clear();
        m_service->AnswerProcedure(c.procedure, c.status, c.isError, c.outputs, c.isError ? "refused" : "");
        const size_t before = m_service->Procedures().size();
        EXPECT_EQ(c.run(), c.result) << c.what;
        const std::vector<CProcedureCall> calls = m_service->Procedures();
        // A delete whose answer got lost is sent once more.
        const bool repeated = std::string(c.procedure) == "PD_CONTACTPERSON" && c.status != 0;
        ASSERT_EQ(calls.size(), before + (repeated ? 2 : 1)) << c.what;
        EXPECT_EQ(calls.back().procedureName, c.procedure) << c.what;
        EXPECT_EQ(calls.back().values, c.values) << c.what;
        // The queues, contacts and notes write quietly: their roads tell what
        // the write came to.
        const std::string name = c.procedure;
        const bool quiet = name == "PI_KV_CAMERAREADYQUEUE" || name == "PI_KV_OUTSOURCEQUEUE" ||
                           name == "PDU_CONTACTPERSONDETAILS" || name == "PI_KV_ACCOUNTNOTES" ||
                           name == "PI_KV_ORDERNOTES" || name == "PD_CONTACTPERSON" || name == "PU_KV_REMINDERQUEUE";
        EXPECT_EQ(Boxes().size(), c.status != 0 && !quiet ? 1u : 0u) << c.what;
    }
}

TEST_F(ProcedureOperationsTest, ServerTimeComesFromTheDatabaseInEitherDialect)
{
    IsOracleDialect = true;
    EXPECT_EQ(ReadServerTime(), "2026-12-12 10:11:12");
    IsOracleDialect = false;
    EXPECT_EQ(ReadServerTime(), "2026-12-12 10:11:12");
    EXPECT_EQ(m_service->Sent(),
              (std::vector<std::string>{"Select SYSDATE as COL from dual", "select GETDATE() as COL"}));

    // Without the time the entry is still written, with an empty time.
    m_service->Fail("select GETDATE() as COL");
    m_service->AnswerProcedure("Pi_Aoadhistory", 0, 0, {"3"});
    int32_t id = 0;
    EXPECT_TRUE(SendOnceForId(InsertAdHistoryCall(1, 2, "Skip Proof", "r", 1, "ws", 5), id));
    EXPECT_EQ(m_service->Procedures().back().values,
              (std::vector<std::string>{"1", "2", "Skip Proof", "", "r", "1", "ws", "5"}));
    EXPECT_EQ(Boxes(), std::vector<wxString>{kWebserviceProblem});
}

// The server read its clock somewhere during the call: the program's clock
// is set from the middle of the round trip, so a slow answer does not leave
// every time it shows behind by the answer's transit.
TEST_F(ProcedureOperationsTest, TheServersTimeIsTakenAtTheMiddleOfItsRoundTrip)
{
    IsOracleDialect = false;
    const wxLongLong start = 1797000000000LL;
    auto workstation = std::make_shared<wxLongLong>(start);
    CClock::Replace([workstation] { return wxDateTime(*workstation); });
    // The answer takes ten seconds to come back.
    m_service->whileWaited = [workstation](const std::string&) { *workstation += 10000; };
    ASSERT_EQ(ReadServerTime(), "2026-12-12 10:11:12");
    m_service->whileWaited = nullptr;
    EXPECT_EQ(CClock::Now().FormatISOCombined(' '), "2026-12-12 10:11:17");
    CClock::Replace(nullptr);
}

// An answer that is no time is no reading: it sets no clock and stands in no
// history entry or lock time; a zone after the seconds is not sent on.
TEST_F(ProcedureOperationsTest, AServerClockThatAnswersNoTimeIsNoReading)
{
    IsOracleDialect = false;
    CClock::Replace([] { return wxDateTime(wxLongLong(1797000000000LL)); });
    ASSERT_EQ(ReadServerTime(), "2026-12-12 10:11:12");
    const wxDateTime kept = CClock::Now();
    for (const char* garbage : {"Dec 12 2026 10:11AM", "2026-13-40 10:11:12", "12.12.2026 10:11:12", "2026-12-12",
                                "2026-12-12 25:00:00", ""})
    {
        SCOPED_TRACE(garbage);
        m_service->Answer("select GETDATE() as COL", ResultXml({{{"COL", garbage}}}));
        EXPECT_EQ(ReadServerTime(), "");
        EXPECT_EQ(CClock::Now(), kept);
        m_service->AnswerProcedure("Pi_Aoadhistory", 0, 0, {"3"});
        int32_t id = 0;
        EXPECT_TRUE(SendOnceForId(InsertAdHistoryCall(1, 2, "Skip Proof", "r", 1, "ws", 5), id));
        EXPECT_EQ(m_service->Procedures().back().values.at(3), "");
    }
    m_service->Answer("select GETDATE() as COL", ResultXml({{{"COL", "2026-12-12T23:59:59+01:00"}}}));
    EXPECT_EQ(ReadServerTime(), "2026-12-12 23:59:59");
}

TEST_F(ProcedureOperationsTest, QueuesLeaveACompletionEntryWhenQueriesAreLogged)
{
    CConfig::Instance()->m_logQueries = true;
    m_service->AnswerProcedure("PI_KV_CAMERAREADYQUEUE", 28, 0, {});
    m_service->AnswerProcedure("PI_KV_OUTSOURCEQUEUE", 0, 0, {"1"});
    (void)QueueCameraReady({1, "", ""});
    (void)QueueOutsourcing({"1", "0", "0", "0", "0", "1", "", ""});
    const std::string log = LogText();
    EXPECT_NE(log.find(" MSG: CallPI_KV_CAMERAREADYQUEUE\r\n"), std::string::npos);
    EXPECT_NE(log.find(" MSG: CALLPI_KV_OUTSOURCEQUEUE\r\n"), std::string::npos);
    EXPECT_NE(log.find(" OptionalString: Completed\r\n"), std::string::npos);
}

TEST_F(ProcedureOperationsTest, AQueueRequestGoesOutWithoutReadingTheQueueAndALostAnswerIsNotKnown)
{
    // The queues are the service's own: nothing reads them, before or after.
    struct Case
    {
        const char* what;
        int status;   // 28: the answer is lost
        int isError;  // the service's own report of a failure
        const char* outcome;
    } cases[] = {
        {"answered", 0, 0, "landed"},
        {"refused by the procedure", 0, 1, "refused"},
        {"answer lost", 28, 0, "not known"},
    };
    for (const Case& c : cases)
    {
        m_service->FailUnknown(28);
        m_service->ClearSent();
        m_service->AnswerProcedure("PI_KV_CAMERAREADYQUEUE", c.status, c.isError, {});
        m_service->AnswerProcedure("PI_KV_OUTSOURCEQUEUE", c.status, c.isError, {"1"});
        m_prompt->Clear();
        const size_t calls = m_service->Procedures().size();
        EXPECT_EQ(Outcome(QueueCameraReady({1000, "a@example.invalid", ""})), c.outcome) << c.what;
        EXPECT_EQ(Outcome(QueueOutsourcing({"1000", "0", "0", "1", "0", "1", "studio", "it's urgent"})), c.outcome)
            << c.what;
        EXPECT_EQ(m_service->Procedures().size(), calls + 2) << c.what << ": each request goes out once";
        EXPECT_TRUE(m_service->Sent().empty()) << c.what << ": " << m_service->Sent().front();
        // What the answer came to is the caller's to tell: no failure box.
        EXPECT_TRUE(Boxes().empty()) << c.what;
    }
}

TEST_F(ProcedureOperationsTest, AHistoryLinkWhoseAnswerIsLostIsSettledByTheTableAndNeverSentTwice)
{
    // The link's answer is lost; the table then holds it, does not (it may
    // still be on its way), or cannot be read. It is never sent again: a
    // second link would show as a second History row.
    const std::string count = "SELECT COUNT(*) AS COL FROM KV_AOADHISTORY WHERE AOADHISTORYID = 17";
    struct Case
    {
        const char* what;
        int readStatus;
        const char* links;
        Landed landed;
    };
    const Case cases[] = {
        {"the table has it", 0, "1", Landed::Yes},
        {"not there yet", 0, "0", Landed::Unknown},
        {"the table cannot be read", 28, "", Landed::Unknown},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_prompt->Clear();
        auto service = std::make_shared<FakeWsBackend>();
        IWsBackend::Replace(service);
        service->AnswerProcedure("Pi_KV_AoAdHistory", 28, 0, {});
        if (c.readStatus == 0)
            service->Answer(count, ResultXml({{{"COL", c.links}}}));
        else
            service->Fail(count, c.readStatus);
        const WriteResult r = CompleteAdHistoryEntry(17, 2, 3, "8");
        EXPECT_EQ(r.landed, c.landed);
        EXPECT_EQ(service->Procedures().size(), 1u);
        // Quiet: the road tells what it settles, once.
        EXPECT_TRUE(Boxes().empty());
    }
}
