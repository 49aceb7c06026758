// Every procedure's values by position, and what each call counts as success.
#include "Common/Db/CDbSelect.h"
#include "tests/support/DbTestFixture.h"
#include "tests/support/SendOnce.h"
#include "Common/Db/ComponentProcedures.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/InternetAdminProcedures.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Db/WriteResult.h"
#include "Common/Db/DbText.h"
#include "Common/RefData/CUsrUsersTbl.h"

#include <functional>

namespace
{
/// The status change sent once, as its old wrapper did: true when it
/// landed; `out` gets the first value answered.
bool ChangeStatus(int32_t& out, const wxString& ids, int32_t status, const wxString& comment, int32_t action,
                  int32_t kind, int32_t flag)
{
    // The answer is read before the landing is judged, so a refused "0" still reaches `out`. With
    // no outputs `out` keeps the caller's value, which the outcome table below relies on with its
    // -100.
    const WriteResult r = RunWrite(ChangeAdStatusCall(ids, status, comment, action, kind, flag), Settle::None());
    if (!r.outputs.empty())
        out = OutputNumber(r.outputs.front().parameterValue, "the output");
    return r.IsLanded();
}

using Values = std::vector<std::string>;

// Fixes the user, the workstation and the SQL dialect before each test, so the values that calls
// take from global state can be written as constants in the tables.
class ProcedureTest : public DbTestFixture
{
protected:
    // The base fixture is set up first, then the globals are put on top of it. The host has twenty
    // characters on purpose, four more than the workstation value keeps.
    void SetUp() override
    {
        DbTestFixture::SetUp();
        LoggedInUserId = 42;
        ReplaceWorkStationHost("WS-1234567890ABCDEFG");
        // The component record test switches this on and leaves it on, so it has to be put back
        // here or the quote doubling expected elsewhere would depend on test order.
        IsOracleDialect = false;
    }
    void TearDown() override
    {
        // Takes back the host replacement while the base fixture is still up.
        ReplaceWorkStationHost("");
        DbTestFixture::TearDown();
    }
    // The first sixteen characters of the host set in SetUp: "WS-1234567890ABCDEFG" is expected to
    // go out without its "DEFG".
    const std::string kStation = "WS-1234567890ABC";
};

// One row of the position table: a call to make and exactly what the service must have received
// for it.
struct Call
{
    const char* label;
    // Its result is not looked at by the loop, which checks only what was sent. Success is judged
    // in a separate test.
    std::function<bool()> run;
    std::string procedure;
    // The number of output parameters the call must declare, not the number of values answered.
    int outputs;
    // Compared as a whole vector, so a missing, additional or swapped value fails the row. A
    // database null shows up as the text "DBNull".
    Values values;
};

/// A write's outcome as the table reads it: landed, `out` the number it was
/// answered (refused by its answer too).
bool LandedAnswer(const WriteResult& r, int32_t& out)
{
    // Same order as in ChangeStatus: a refusing answer such as "-2" is stored in `out` although
    // the return value is false.
    if (!r.outputs.empty())
        out = OutputNumber(r.outputs.front().parameterValue, "the output");
    return r.IsLanded();
}

// Builds a record full of edge cases: characters that need escaping, a checksum above the signed
// 32-bit range, negative and zero ids, and a fractional size. Tests copy it and change single
// fields.
CComponentFileInfo Component()
{
    CComponentFileInfo c;
    c.description = "A&B<C'd";
    c.notes = "";
    // The time of day is there to show that it is dropped: the date goes out as "05-01-2008",
    // month first.
    c.dateCreated = wxDateTime(1, wxDateTime::May, 2008, 10, 20, 30);
    c.dateLastModified = wxDateTime(31, wxDateTime::Dec, 2009);
    c.colorContentType = 4;
    c.graphicTypeId = -1;
    c.width = "640";
    c.name = "logo.eps";
    c.checksum = 4000000000u;
    c.productionGroupId = "3";
    c.statusId = -5;
    c.attributeId = 0;
    // Goes out multiplied by 1024, so 1.5 becomes "1536".
    c.size = 1.5;
    c.neverDeleteFlag = 1;
    return c;
}
}

// Runs each wrapper once against a canned answer and compares the procedure name, output count and
// values. The order of the values is the contract with the database, so a changed row here means a
// changed procedure signature.
TEST_F(ProcedureTest, ValuesGoOutByPosition)
{
    int32_t out = 0;
    // Held in variables rather than passed as literals, so that the end of the test can see
    // whether the restart changed its caller's lists.
    wxString campaigns = "5,7,", units = "11,13,";
    const std::string ws = kStation;
    // Many rows pin how "nothing" is sent. A status of -1 and an empty comment become DBNull, but
    // the audit row turns only the first of its two "-1" texts into DBNull and sends the second as
    // it is. For settings, the user "null" becomes DBNull while "NULL" stays a real name, so the
    // comparison must remain case-sensitive. Unassigning passes 0 and sends DBNull, where
    // assigning sends "12".
    const Call calls[] = {
        {"status change without status or comment",
         [&] { return ChangeStatus(out, "12,15,", -1, "", 7, 0, 1); }, "PDU_KV_CHANGESTATUS", 1,
         {"12,15,", "DBNull", "DBNull", ws, "7", "42", "0", "1"}},
        {"status change with status and comment",
         [&] { return ChangeStatus(out, "", 3, wxString(L"Caf\u00E9"), 7, 1, 0); }, "PDU_KV_CHANGESTATUS", 1,
         {"", "3", "Caf\xC3\xA9", ws, "7", "42", "1", "0"}},
        {"audit", [&] { return LandedAnswer(InsertAuditDetail(42, 161, 900, "P M Change", 2, "-1", "-1", 14, Settle::None()), out); },
         "PI_KV_AUDITDETAIL", 1, {"42", "161", "900", "P M Change", "2", "DBNull", "-1", "14"}},
        {"print priority", [&] { return UpdatePrintAdPriority("1,2,", "0,1,", "High", 3, Settle::None()).IsLanded(); },
         "PDU_KV_UPDATEPRINTADPRIORITY", 1, {"1,2,", "0,1,", ws, "High", "42", "3"}},
        {"abort preflight", [&] { return AbortPreflight(55, 1, Settle::None()).IsLanded(); }, "PDU_KV_ABORTPREFLIGHT", 1,
         {"55", "1", "42", ws, "Preflight Aborted by : "}},
        {"forced check-in", [&] { return UpdateSessionAndUnlock("A100", "", true, true, Settle::None()).IsLanded(); },
         "PDU_KV_UPDATESESSIONANDUNLOCK", 1, {"A100", "1", "0", "1", "DBNull"}},
        {"closed document", [&] { return UpdateSessionAndUnlock("", "35", false, false, Settle::None()).IsLanded(); },
         "PDU_KV_UPDATESESSIONANDUNLOCK", 1, {"DBNull", "0", "0", "0", "35"}},
        {"component status",
         [&] { return ChangeComponentStatus(out, "5,6,", -1, "note", "ws1", 8, 42, -1, -1, 0, Settle::None()).IsLanded(); },
         "PDU_KV_CLCHANGESTATUS", 1, {"5,6,", "DBNull", "note", "ws1", "8", "42", "DBNull", "DBNull", "0"}},
        {"association",
         [&] {
             // Lists are joined with a comma after every item, the last included: {"5", "6"} goes
             // out as "5,6,". Empty texts go out as DBNull, zeros as "0".
             return ManageAssociationUsage({"5", "6"}, {"100", "101"}, {0, 1}, {1, 0}, 0, "", 0, 0, false, false, 0, "",
                                           Settle::None())
                 .IsLanded();
         },
         "PDU_KV_MANAGEASSOCIATIONUSAGE", 1,
         {"5,6,", "100,101,", "0,1,", "1,0,", ws, "42", "0", "0", "0", "0", "DBNull", "0", "0", "0", "DBNull"}},
        {"association with a unit text",
         [&] {
             // The fourth list, {1}, is expected as DBNull here, while the row above sends its
             // fourth list as "1,0,". The 901 lands at index 8 and the unit text comes last.
             return ManageAssociationUsage({"5"}, {"100"}, {0}, {1}, 3, "C1", 0, 901, true, true, 1, "U1",
                                           Settle::None())
                 .IsLanded();
         },
         "PDU_KV_MANAGEASSOCIATIONUSAGE", 1,
         {"5,", "100,", "0,", "DBNull", ws, "42", "3", "0", "901", "0", "C1", "1", "1", "1", "U1"}},
        {"internet association", [&] { return ManageInternetAssociation("7,", "8,", "1,", "901", 1, Settle::None()).IsLanded(); },
         "PDU_KV_MANAGEINTERNETASSOC", 0, {"7,", "8,", "1,", ws, "901", "1", "42"}},
        {"camera ready", [&] { return MarkCameraReadyProcessed("100", "", "901", false, true, 2, Settle::None()).IsLanded(); },
         "PDU_KV_CRISPROCESSEDANDHISTORY", 1, {"100", "DBNull", "901", "0", "1", "42", ws, "2"}},
        {"internet status", [&] { return SendOnceForId(ChangeInternetAdStatus("5,7,", "11,13,", -1, "", 9), out); },
         "PDU_KV_CHANGEINTERNETSTATUS", 1, {"5,7,", "11,13,", "DBNull", "9", ws, "42", "DBNull"}},
        {"internet restart", [&] { return SendOnceForId(RestartInternetAd(campaigns, units), out); }, "PDU_KV_RESTARTINTAD", 1,
         {"5,7", "11,13", ws, "42"}},
        {"internet unassign", [&] { return ChangeInternetAssignedTo("5,", "11,", 0, "c", Settle::None()).IsLanded(); },
         "PDU_KV_INTERNETASSIGNTEDTO", 1, {"5,", "11,", "c", "DBNull", ws, "42"}},
        {"internet assign", [&] { return ChangeInternetAssignedTo("5,", "11,", 12, "", Settle::None()).IsLanded(); },
         "PDU_KV_INTERNETASSIGNTEDTO", 1, {"5,", "11,", "DBNull", "12", ws, "42"}},
        {"internet priority", [&] { return UpdateInternetPriority("5,", "11,", "High", 2, Settle::None()).IsLanded(); },
         "PDU_KV_UPDATEINTERNETPRIORITY", 1, {"5,", "11,", ws, "High", "42", "2"}},
        {"setting of no user", [&] { return SaveShAppSetting("A&B", "it's", "161", "null", Settle::None()).IsLanded(); },
         "PI_KV_SHAPPSETTINGS", 1, {"DBNull", "161", "A&amp;B", "it''s"}},
        {"setting of a user named NULL", [&] { return SaveShAppSetting("Max", "", "", "NULL", Settle::None()).IsLanded(); },
         "PI_KV_SHAPPSETTINGS", 1, {"NULL", "DBNull", "Max", "DBNull"}},
        {"sales rep approval", [&] { return LandedAnswer(AllowSalesRepToApprove(77, 2, Settle::None()), out); }, "PI_KV_ALLOWSALESREPTOAPPROVE", 1,
         {"2", "77"}},
        {"proof e-mail", [&] { return RunWrite(CustomerProofEmailCall(77, "a@b,c@d,"), Settle::None()).IsLanded(); }, "PI_KV_CUSTOMERPROOFEMAIL", 1,
         {"77", "a@b,c@d,"}},
        {"contact roles", [&] { return SaveContactPersonRoles(3, 1, Settle::None()).IsLanded(); }, "PI_KV_CONTACTPERSONIDASROLES", 1,
         {"3", "1"}},
    };
    for (const Call& c : calls)
    {
        // The answer has to be in place before the call runs. "1" is a number that the wrappers
        // reading an answer can parse.
        m_service->AnswerProcedure(c.procedure, 0, 0, {"1"});
        c.run();
        // The service keeps the calls of all earlier rows, so the newest one is at the back.
        const std::vector<CProcedureCall> sent = m_service->Procedures();
        // Stops the test instead of going on, because back() on an empty vector is undefined.
        ASSERT_FALSE(sent.empty()) << c.label;
        EXPECT_EQ(sent.back().procedureName, c.procedure) << c.label;
        // One for every row except the internet association, which declares none.
        EXPECT_EQ(sent.back().noOfOutputParams, c.outputs) << c.label;
        EXPECT_EQ(sent.back().values, c.values) << c.label;
    }
    // The restart drops the final commas of its own copies.
    EXPECT_EQ(campaigns, "5,7,");
    EXPECT_EQ(units, "11,13,");
    // None of the calls may have shown a message box along the way.
    EXPECT_TRUE(Boxes().empty());
}

// Checks the long record by position, first in the default dialect, then in Oracle's, and then the
// limits of the size value.
TEST_F(ProcedureTest, ComponentRecordSendsItsFortySixValues)
{
    // Counted from zero, index 0 is the description, escaped for markup and with its quote
    // doubled. Indexes 39 and 40 are the status and attribute, null here because -5 and 0 are no
    // valid ids, and index 42 is the size.
    const Values expected = {
        "A&amp;B&lt;C''d", "0", "0", " ", "05-01-2008", "12-31-2009", "4", "DBNull", "72", "640", "72", "DBNull", "0",
        "0", "logo.eps", "0", "DBNull", "DBNull", "0", "0", "0", "DBNull", "42", "42", "42", "0", "DBNull",
        "4000000000", "0", "DBNull", "DBNull", "DBNull", "0", "DBNull", "DBNull", "0", "0", "0", "3", "DBNull",
        "DBNull", "DBNull", "1536", "0", "0", "1"};
    m_service->AnswerProcedure("PI_KV_GRAPHICADLOGO", 0, 0, {"901"});
    int32_t id = 0;
    EXPECT_TRUE(SaveComponentRecord(Component(), id));
    EXPECT_EQ(id, 901);
    // The next line indexes the first call, so the test must stop if there is none.
    ASSERT_EQ(m_service->Procedures().size(), 1u);
    EXPECT_EQ(m_service->Procedures()[0].values, expected);

    // In this dialect the quote is left single, while the markup escaping stays the same.
    IsOracleDialect = true;
    CComponentFileInfo other = Component();
    other.attributeId = 3;
    other.statusId = 2;
    // 0.0009 * 1024 is about 0.92. The expected "0" shows that the fraction is cut off, since
    // rounding would give "1".
    other.size = 0.0009;
    SaveComponentRecord(other, id);
    // Calls are not cleared between saves, so the index goes up by one with each save in this
    // test.
    const Values oracle = m_service->Procedures()[1].values;
    EXPECT_EQ(oracle[0], "A&amp;B&lt;C'd");
    EXPECT_EQ(oracle[39], "2");
    EXPECT_EQ(oracle[40], "3");
    EXPECT_EQ(oracle[42], "0");

    // Far beyond 32 bits once multiplied, so the value must stop at the largest unsigned 32-bit
    // number and not wrap around.
    other.size = 1e12;
    SaveComponentRecord(other, id);
    EXPECT_EQ(m_service->Procedures()[2].values[42], "4294967295");
    // A negative size stops at zero, the lower end of the same range.
    other.size = -3;
    SaveComponentRecord(other, id);
    EXPECT_EQ(m_service->Procedures()[3].values[42], "0");
}

// A host whose name does not resolve has no full name: the history still
// names the workstation by its own host name.
TEST_F(ProcedureTest, WorkStationFallsBackToTheHostsOwnName)
{
    // The full name wins when there is one, and both sources are cut to sixteen characters:
    // "desk07.ads.example.org" becomes "desk07.ads.examp". With both empty the result is empty,
    // not a placeholder.
    const struct
    {
        const char* full;
        const char* own;
        const char* workstation;
    } cases[] = {
        {"", "desk07", "desk07"},
        {"desk07.ads.example.org", "desk07", "desk07.ads.examp"},
        {"", "a-very-long-host-name", "a-very-long-host"},
        {"", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WorkStationNameFrom(c.full, c.own), c.workstation) << c.full << " / " << c.own;
}

// WorkStationName keeps the real characters, and the encoding is chosen by each call. The same
// name therefore arrives differently in two procedures.
TEST_F(ProcedureTest, WorkStationIsCutAndEncodedPerValue)
{
    ReplaceWorkStationHost(wxString(L"st\u00E4tion"));
    EXPECT_EQ(WorkStationName(), wxString(L"st\u00E4tion"));
    int32_t out = 0;
    ChangeStatus(out, "1,", 2, "c", 3, 0, 1);
    (void)UpdatePrintAdPriority("1,", "0,", "p", 1, Settle::None());
    const auto sent = m_service->Procedures();
    // The status change sends its workstation as UTF-8, two bytes for the umlaut.
    EXPECT_EQ(sent[0].values[3], "st\xC3\xA4tion");
    // The print priority replaces the character it does not carry with an underscore, so the
    // length in characters stays the same.
    EXPECT_EQ(sent[1].values[2], "st_tion");
}

// Plays canned answers against each wrapper and checks three things: the returned success, the
// number handed back, and whether a box appeared.
TEST_F(ProcedureTest, SuccessNeedsACallWithoutErrorAndTheRightValue)
{
    struct Case
    {
        const char* label;
        // Not zero when the call itself failed. An error reported by a call that did get through
        // has status 0 and isError 1.
        int status;
        int isError;
        Values outputs;
        bool result;
        // The number expected after the run. -100 is the start value set by the loop, so it proves
        // that nothing was written.
        int32_t out;  // -100: untouched
    };
    using Runner = std::function<bool(int32_t&)>;
    struct Procedure
    {
        const char* name;
        // Wrappers whose number is not under test ignore the reference, and their cases then
        // expect -100 throughout.
        Runner run;
        std::vector<Case> cases;
        bool quiet = false;  ///< a write through the runner: its failure shows no box
    };
    // The rule shared by several procedures: only a number above zero is a success. "0" and "-2"
    // are refused but still handed back, while no answer, an error or a failed call leaves the
    // number untouched.
    const std::vector<Case> positive = {{"id", 0, 0, {"12"}, true, 12},     {"zero", 0, 0, {"0"}, false, 0},
                                        {"minus two", 0, 0, {"-2"}, false, -2}, {"none", 0, 0, {}, false, -100},
                                        {"error", 0, 1, {"12"}, false, -100},  {"failed", 28, 0, {}, false, -100}};
    // The success rules differ and must not be merged. The status change takes "-2" as success and
    // refuses only zero; the proof e-mail does the same with "-1". Contact roles accept an empty
    // answer, but the audit refuses one. Internet priority succeeds even with "0", and camera
    // ready with the text "x". The component status refuses "x" and leaves the number alone.
    const Procedure procedures[] = {
        {"PDU_KV_CHANGESTATUS", [](int32_t& o) { return ChangeStatus(o, "1,", 2, "", 3, 0, 1); },
         {{"id", 0, 0, {"12"}, true, 12},
          {"minus two", 0, 0, {"-2"}, true, -2},
          {"zero", 0, 0, {"0"}, false, 0},
          {"none", 0, 0, {}, false, -100},
          {"error", 0, 1, {"12"}, false, -100},
          {"failed", 28, 0, {}, false, -100}}},
        {"PI_KV_AUDITDETAIL", [](int32_t& o) { return LandedAnswer(InsertAuditDetail(1, 161, 2, "d", 2, "a", "b", 3, Settle::None()), o); },
         {{"id", 0, 0, {"5"}, true, 5}, {"empty", 0, 0, {""}, false, 0}, {"error", 0, 1, {"5"}, false, -100}},
         true},
        {"PDU_KV_ABORTPREFLIGHT", [](int32_t& o) { return LandedAnswer(AbortPreflight(1, 0, Settle::None()), o); }, positive,
         true},
        {"PDU_KV_UPDATESESSIONANDUNLOCK",
         [](int32_t& o) {
             const WriteResult r = UpdateSessionAndUnlock("A1", "", false, false, Settle::None());
             // The answer's value, also one that says it was not done.
             if (!r.outputs.empty())
                 o = OutputNumber(r.outputs.front().parameterValue, "the output");
             return r.IsLanded();
         },
         positive, true},
        {"PDU_KV_CLCHANGESTATUS",
         [](int32_t& o) { return ChangeComponentStatus(o, "1,", 2, "", "w", 3, 42, -1, -1, 0, Settle::None()).IsLanded(); },
         {{"id", 0, 0, {"7"}, true, 7}, {"text", 0, 0, {"x"}, false, -100}, {"error", 0, 1, {"7"}, false, -100}}},
        {"PI_KV_GRAPHICADLOGO", [](int32_t& o) { return SaveComponentRecord(Component(), o); },
         {{"id", 0, 0, {"123"}, true, 123},
          {"bigger text", 0, 0, {"9"}, true, 9},
          {"minus one", 0, 0, {"-1"}, false, -1},
          {"zero", 0, 0, {"0"}, false, 0},
          {"error", 0, 1, {"123"}, false, -100}}},
        {"PDU_KV_CHANGEINTERNETSTATUS",
         [](int32_t& o) { return SendOnceForId(ChangeInternetAdStatus("1,", "2,", 3, "", 4), o); }, positive, true},
        {"PDU_KV_INTERNETASSIGNTEDTO",
         [](int32_t& o) { return LandedAnswer(ChangeInternetAssignedTo("1,", "2,", 3, "", Settle::None()), o); }, positive,
         true},
        {"PI_KV_SHAPPSETTINGS",
         [](int32_t& o) {
             const WriteResult r = SaveShAppSetting("n", "v", "161", "42", Settle::None());
             // The answer's value, also one that says it was not done.
             if (!r.outputs.empty())
                 o = OutputNumber(r.outputs.front().parameterValue, "the output");
             return r.IsLanded();
         },
         positive, true},
        {"PI_KV_ALLOWSALESREPTOAPPROVE",
         [](int32_t& o) {
             const WriteResult r = AllowSalesRepToApprove(1, 1, Settle::None());
             // Here the number is read only after a landed write, so a refusal would leave `o` as
             // it was, unlike in the rows that read the outputs first.
             if (r.IsLanded())
                 o = r.FirstNumber();
             return r.IsLanded();
         },
         {{"id", 0, 0, {"3"}, true, 3}, {"none", 0, 0, {}, false, -100}, {"error", 0, 1, {"3"}, false, -100}},
         true},
        {"PDU_KV_UPDATEPRINTADPRIORITY", [](int32_t&) { return UpdatePrintAdPriority("1,", "0,", "p", 1, Settle::None()).IsLanded(); },
         {{"done", 0, 0, {}, true, -100}, {"error", 0, 1, {}, false, -100}, {"failed", 28, 0, {}, false, -100}},
         true},
        {"PDU_KV_UPDATEINTERNETPRIORITY", [](int32_t&) { return UpdateInternetPriority("1,", "2,", "p", 1, Settle::None()).IsLanded(); },
         {{"done", 0, 0, {"0"}, true, -100}, {"error", 0, 1, {}, false, -100}}},
        {"PDU_KV_MANAGEINTERNETASSOC",
         [](int32_t&) { return ManageInternetAssociation("1,", "2,", "1,", "9", 1, Settle::None()).IsLanded(); },
         {{"done", 0, 0, {}, true, -100}, {"error", 0, 1, {}, false, -100}}},
        {"PDU_KV_CRISPROCESSEDANDHISTORY",
         [](int32_t&) { return MarkCameraReadyProcessed("1", "", "9", false, false, 2, Settle::None()).IsLanded(); },
         {{"done", 0, 0, {"x"}, true, -100}, {"error", 0, 1, {}, false, -100}}},
        {"PDU_KV_MANAGEASSOCIATIONUSAGE",
         [](int32_t&) {
             // An empty answer counts as a failure for this procedure, although the call had no
             // error.
             return ManageAssociationUsage({"1"}, {"2"}, {0}, {0}, 0, "", 0, 0, false, false, 0, "", Settle::None())
                 .IsLanded();
         },
         {{"value", 0, 0, {"1"}, true, -100}, {"empty", 0, 0, {""}, false, -100}, {"error", 0, 1, {"1"}, false, -100}}},
        {"PI_KV_CUSTOMERPROOFEMAIL",
         [](int32_t&) { return RunWrite(CustomerProofEmailCall(1, "a@b,"), Settle::None()).IsLanded(); },
         {{"zero", 0, 0, {"0"}, false, -100}, {"minus one", 0, 0, {"-1"}, true, -100}, {"none", 0, 0, {}, false, -100}},
         true},
        {"PI_KV_CONTACTPERSONIDASROLES", [](int32_t&) { return SaveContactPersonRoles(1, 2, Settle::None()).IsLanded(); },
         {{"empty", 0, 0, {""}, true, -100}, {"zero", 0, 0, {"0"}, false, -100}, {"error", 0, 1, {"1"}, false, -100}},
         true},
    };
    for (const Procedure& p : procedures)
        for (const Case& c : p.cases)
        {
            // Boxes are counted per case, so those of the case before must be gone.
            m_prompt->Clear();
            // Sets a new answer under the same procedure name for every case. The text is what the
            // log is searched for at the end.
            m_service->AnswerProcedure(p.name, c.status, c.isError, c.outputs, "the procedure failed");
            // Reset for every case, otherwise a number from the previous one could pass for an
            // answer.
            int32_t out = -100;
            // The run has to come before the check of `out`, which it fills.
            EXPECT_EQ(p.run(out), c.result) << p.name << " " << c.label;
            EXPECT_EQ(out, c.out) << p.name << " " << c.label;
            // The procedures that run through the quiet write runner show
            // nothing: their roads tell.
            const bool quiet = p.quiet || std::string(p.name) == "PDU_KV_CHANGESTATUS" ||
                               std::string(p.name) == "PDU_KV_UPDATEINTERNETPRIORITY";
            // A box is due only when the call itself failed and the wrapper is not quiet. An error
            // flag with status 0 expects no box from any wrapper.
            EXPECT_EQ(Boxes().size(), c.status != 0 && !quiet ? 1u : 0u) << p.name << " " << c.label;
        }
    // A refusal is logged with the service's words.
    EXPECT_NE(LogText().find("the procedure failed"), std::string::npos);
}

// With a row for the logged-in user, the abort note ends in first and last name. Without one, as
// in the position table, it ends after the colon and space.
TEST_F(ProcedureTest, AbortPreflightNamesTheUser)
{
    CUsrUsersRow ann;
    ann.firstName = "Ann";
    ann.lastName = wxString(L"L\u00E9e");
    // The key must equal the LoggedInUserId from SetUp, or the name would not be found.
    CUsrUsersTbl::Instance()->Insert(42, ann);
    (void)AbortPreflight(1, 0, Settle::None());
    // The accented letter becomes an underscore, as the workstation does in the print priority
    // call.
    EXPECT_EQ(m_service->Procedures().back().values[4], "Preflight Aborted by : Ann L_e");
}
