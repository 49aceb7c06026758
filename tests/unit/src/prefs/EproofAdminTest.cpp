// The e-proof administration's rules and its statements against a fake
// service: the role boxes, the address rule, what saving addresses and
// applying roles send, and in which order.
#include "src/prefs/EproofAdmin.h"
#include "Common/Base/SessionState.h"

#include "tests/support/DbTestFixture.h"
#include "webservice/CWsCallContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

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
        // What every mail refuses is not taken in either.
        {"ann@bake\try.example", EmailCheck::Invalid},
        {wxString::FromUTF8("ann@bakery.example\u2028Bcc: x@y.example"), EmailCheck::Invalid},
        {wxString::FromUTF8("ann@bakery.example\u0085"), EmailCheck::Invalid},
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

// Add and remove come from the list the page holds, never from the customer
// shown before it; a list not read allows nothing.
TEST(EproofAdminRules, TheEmailButtonsFollowTheListRead)
{
    const EmailButtons all{true, true, true};
    const struct
    {
        const char* what;
        bool read;
        long listed;
        EmailButtons wanted;
        EmailButtons shown;
    } cases[] = {
        {"a list not read", false, 0, all, EmailButtons{}},
        {"a list not read, rows of the customer before still counted", false, 3, all, EmailButtons{}},
        {"an empty list: nothing to remove", true, 0, all, EmailButtons{true, true, false}},
        {"a list with addresses", true, 2, all, all},
        {"what is not wanted stays off", true, 2, EmailButtons{false, true, false}, EmailButtons{false, true, false}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(EmailButtonsOnList(c.read, c.listed, c.wanted) == c.shown) << c.what;

    const struct
    {
        const char* what;
        std::vector<long> shown;
        std::vector<long> listed;
        bool changed;
    } lists[] = {
        {"as read", {4, 7}, {4, 7}, false},
        {"as read, in another order", {4, 7}, {7, 4}, false},
        {"a stored row taken out", {4, 7}, {7}, true},
        {"an address added", {4, 7}, {-1, 4, 7}, true},
        {"an address added and taken out again", {4}, {4}, false},
        {"nothing stored, nothing listed", {}, {}, false},
    };
    for (const auto& c : lists)
        EXPECT_EQ(EmailListChanged(c.shown, c.listed), c.changed) << c.what;
}

class EproofAdminService : public DbTestFixture
{
protected:
    void SetUp() override
    {
        DbTestFixture::SetUp();
        AnswerRoles();
    }
    /// A service of its own for one case of a table.
    void Fresh()
    {
        m_service = std::make_shared<FakeWsBackend>();
        IWsBackend::Replace(m_service);
        AnswerRoles();
        m_prompt->Clear();
    }
    void AnswerRoles()
    {
        m_service->Answer("SELECT Id as COL1, Name as COL2 From KV_CONTACTPERSONROLES Order by Id ",
                          ResultXml({{{"COL1", "1"}, {"COL2", "Approve Proof"}},
                                     {{"COL1", "2"}, {"COL2", "Receive Invoice"}},
                                     {{"COL1", "4"}, {"COL2", "Read Only"}}}));
        m_service->AnswerProcedure("PI_KV_CONTACTPERSONIDASROLES", 0, 0, {"1"});
        m_service->AnswerProcedure("PI_KV_CUSTOMERPROOFEMAIL", 0, 0, {"1"});
        // Contacts 7 and 9 are stored.
        m_service->AnswerStartingWith(kStoredContacts, ResultXml({{{"COL", "7"}}, {{"COL", "9"}}}));
    }
    static constexpr const char* kStoredContacts =
        "SELECT CONTACTPERSONID as COL FROM CONTACTPERSON WHERE CONTACTPERSONID IN(";
    /// The grant of a role, written only while the contact does not hold it.
    static std::string Grant(int contact, int role)
    {
        const std::string c = std::to_string(contact), r = std::to_string(role);
        return "Insert into KV_CONTACTPERSONIDASROLES (CONTACTPERSONID, CONTACTPERSONROLEID) select " + c + ", " + r +
               (IsOracleDialect ? " FROM DUAL" : "") +
               " where NOT EXISTS (select 1 from KV_CONTACTPERSONIDASROLES where CONTACTPERSONID = " + c +
               " and CONTACTPERSONROLEID = " + r + ") and EXISTS (select 1 from CONTACTPERSON where CONTACTPERSONID = " +
               c + ")";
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

TEST_F(EproofAdminService, SavingAddressesChecksTheLengthBeforeAnythingIsSent)
{
    // 2048 characters of new addresses, commas included, are refused before
    // anything is read or deleted.
    std::vector<ProofEmail> items{{17, "kept@bakery.example"}};
    items.push_back({-1, wxString('a', 2034) + "@bakery.ex"});  // 2044 + ","
    items.push_back({-1, "xy"});                                 // + "xy,": 2048
    EXPECT_EQ(SaveProofEmails(100, {17, 18}, items), SaveEmailsResult::TooMany);
    EXPECT_TRUE(m_service->Sent().empty());
    EXPECT_TRUE(m_service->Procedures().empty());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "Maximum Limit of Number of email id is exceeded");
}

TEST_F(EproofAdminService, SavingDeletesOnlyWhatThePageShowedInListsOracleTakes)
{
    // 1,200 shown addresses all taken out: three statements of at most 500
    // ids each (Oracle refuses an IN list of more than 1,000), and none
    // that names an id the page did not show.
    std::vector<long> shown;
    for (long id = 1; id <= 1200; ++id)
        shown.push_back(id);
    m_service->Answer("select id as COL1,proofemailaddress as COL2 from KV_CUSTOMERPROOFEMAIL where cust_id = 100 "
                      "order by id",
                      ResultXml({}));
    for (long from = 1; from <= 1200; from += 500)
    {
        wxString list;
        for (long id = from; id < from + 500 && id <= 1200; ++id)
            list << (list.empty() ? "" : ",") << id;
        m_service->AnswerWrite(
            ("delete from KV_CUSTOMERPROOFEMAIL where cust_id = 100 and id in (" + list + ") ").ToStdString(), 0, true);
    }
    EXPECT_EQ(SaveProofEmails(100, shown, {}), SaveEmailsResult::NothingNew);
    const std::vector<std::string> writes = Writes();
    ASSERT_EQ(writes.size(), 3u);
    for (const std::string& sql : writes)
    {
        EXPECT_EQ(sql.rfind("delete from KV_CUSTOMERPROOFEMAIL where cust_id = 100 and id in (", 0), 0u) << sql;
        EXPECT_LE(std::count(sql.begin(), sql.end(), ','), 499) << sql;
    }
    EXPECT_NE(writes[2].find("(1001,"), std::string::npos);
    EXPECT_NE(writes[2].find(",1200) "), std::string::npos);
}

namespace
{
/// The service, where one select finds no rows at its first call and its
/// canned rows after; the answers of its later calls are lost, except the
/// `answeredAgain`th (counted from 1).
class StoredAddressesLost : public FakeWsBackend
{
public:
    StoredAddressesLost(std::string sql, int answeredAgain) : m_sql(std::move(sql)), m_answeredAgain(answeredAgain) {}
    int ExecuteSelect(const char* url, const std::string& sql, std::string& xml) override
    {
        const int status = FakeWsBackend::ExecuteSelect(url, sql, xml);
        if (sql != m_sql)
            return status;
        if (++m_calls == 1)
            xml = ResultXml({});
        return m_calls > 1 && m_calls != m_answeredAgain ? 28 : status;
    }
    int ExecuteProcedureRequest(const char* url, const CProcedureCall& call, CProcOutputList& outputs,
                                CWsErrorReport* report) override
    {
        if (!procedureNeverLeaves)
            return FakeWsBackend::ExecuteProcedureRequest(url, call, outputs, report);
        WsNoteRequestNotSent();
        return 28;
    }
    bool procedureNeverLeaves = false;

private:
    std::string m_sql;
    int m_answeredAgain;
    int m_calls = 0;
};
}  // namespace

// The addresses read back after the save settle a lost answer: a save the
// read-back finds, or one the service answered, is told saved without a
// failure box; only a lost save the read-back cannot settle is told.
TEST_F(EproofAdminService, SavedAddressesAreToldSavedWhateverTheirReadBackMeets)
{
    const std::string stored = "select id as COL1,proofemailaddress as COL2 from KV_CUSTOMERPROOFEMAIL where cust_id "
                               "= 100 order by id";
    struct Case
    {
        const char* what;
        int saveStatus;     // 28: the save's answer is lost
        int answeredAgain;  // the read-back's try that is answered; 0: none
        SaveEmailsResult result;
    } cases[] = {
        {"answered save, read-back lost", 0, 0, SaveEmailsResult::Saved},
        {"answered save, first read-back lost", 0, 3, SaveEmailsResult::Saved},
        {"lost save, found by the second read-back", 28, 3, SaveEmailsResult::Saved},
        {"lost save, read-back lost", 28, 0, SaveEmailsResult::Failed},
        // -1: the save never left; the outage is told, not a refusal.
        {"save never sent", -1, 0, SaveEmailsResult::Failed},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto service = std::make_shared<StoredAddressesLost>(stored, c.answeredAgain);
        service->procedureNeverLeaves = c.saveStatus < 0;
        m_service = service;
        IWsBackend::Replace(m_service);
        m_service->Answer(stored, ResultXml({{{"COL1", "1"}, {"COL2", "new@bakery.example"}}}));
        m_service->AnswerProcedure("PI_KV_CUSTOMERPROOFEMAIL", c.saveStatus, 0, {"1"});
        m_prompt->Clear();
        EXPECT_EQ(SaveProofEmails(100, {}, {{-1, "new@bakery.example"}}), c.result);
        EXPECT_EQ(Boxes().empty(), c.result == SaveEmailsResult::Saved);
        if (c.saveStatus < 0)
        {
            EXPECT_EQ(Boxes(), std::vector<wxString>{kWebserviceProblem});
        }
    }
}

TEST_F(EproofAdminService, ApplyWritesOnlyWhatDiffersGrantsFirst)
{
    // Contact 7 holds "Approve Proof", 9 holds "Read Only"; both are to hold
    // "Approve Proof" and neither "Read Only".
    m_service->Answer("Select CONTACTPERSONID as COL from KV_CONTACTPERSONIDASROLES where CONTACTPERSONID IN(7,9) and "
                      "CONTACTPERSONROLEID = 1",
                      ResultXml({{{"COL", "7"}}}));
    m_service->Answer("Select CONTACTPERSONID as COL from KV_CONTACTPERSONIDASROLES where CONTACTPERSONID IN(7,9) and "
                      "CONTACTPERSONROLEID = 4",
                      ResultXml({{{"COL", "9"}}}));
    const std::string withdraw =
        "DELETE FROM KV_CONTACTPERSONIDASROLES WHERE CONTACTPERSONID IN(9) AND CONTACTPERSONROLEID = 4";
    m_service->AnswerWrite(withdraw, 0, true);
    m_service->AnswerWrite(Grant(9, 1), 0, true);
    EXPECT_TRUE(ApplyContactRoles({"7", "9"}, true, false, RoleBox::Undetermined, RoleBox::Undetermined));
    EXPECT_EQ(Writes(), (std::vector<std::string>{Grant(9, 1), withdraw})) << "7 holds it already";
    EXPECT_TRUE(m_service->Procedures().empty()) << "granted by the guarded insert alone";
    EXPECT_TRUE(Boxes().empty());

    // A box left as the page showed it writes nothing, not even a read:
    // another administrator's change since stays.
    m_service->ClearSent();
    const size_t grants = m_service->Procedures().size();
    EXPECT_TRUE(ApplyContactRoles({"7", "9"}, true, false, RoleBox::Checked, RoleBox::Undetermined));
    EXPECT_EQ(Writes(), std::vector<std::string>{withdraw});
    EXPECT_EQ(m_service->Procedures().size(), grants) << "nothing granted this time";
    for (const std::string& sql : m_service->Sent())
        EXPECT_EQ(sql.find("CONTACTPERSONROLEID = 1"), std::string::npos) << sql;

    // Ids from an answer reach the statement as numbers only.
    m_service->ClearSent();
    ApplyContactRoles({"7) OR (1=1"}, false, false, RoleBox::Undetermined, RoleBox::Undetermined);
    for (const std::string& sql : m_service->Sent())
        EXPECT_EQ(sql.find("OR"), std::string::npos) << sql;
}

TEST_F(EproofAdminService, ARoleWriteRefusedOrUnsettledIsReportedAndCostsNoRole)
{
    const std::string holders = "Select CONTACTPERSONID as COL from KV_CONTACTPERSONIDASROLES where "
                                "CONTACTPERSONID IN(7,9) and CONTACTPERSONROLEID = ";
    const std::string readBack = "Select CONTACTPERSONID as COL from KV_CONTACTPERSONIDASROLES where "
                                 "CONTACTPERSONID IN(7) and CONTACTPERSONROLEID = 1";
    struct Case
    {
        const char* what;
        int status;           // of the guarded grant: 28 its answer lost
        bool updated;         // its answer: a row went in
        const char* heldNow;  // the read-back after a lost answer; null: 7 does not hold it
        bool applied;
        const char* box;      // null: none
        bool goneMeanwhile = false;  // contact 7 deleted between the checks and the grant
    } cases[] = {
        // A service that refuses the guarded form gets the procedure, which
        // refuses too.
        {"refused", SOAP_FAULT, false, nullptr, false, "Unable to Update Roles in Database"},
        {"answer lost, the grant in", 28, false, "7", true, nullptr},
        // Not there yet: it may still land, so it is not known, not refused.
        {"answer lost, no grant", 28, false, nullptr, false,
         "The service did not answer: whether the contacts' roles were saved is not known. Look in the contacts' "
         "roles before doing it again."},
        // Another administrator granted it since the holders were read.
        {"no row went in: held already", 0, false, "7", true, nullptr},
        // Another workstation deleted the contact: no role row for nobody.
        {"no row went in: the contact gone", 0, false, nullptr, false,
         "A checked contact was deleted on another workstation: the roles were not saved. Show the contacts again "
         "to see those stored.",
         true},
    };
    const std::string withdraw =
        "DELETE FROM KV_CONTACTPERSONIDASROLES WHERE CONTACTPERSONID IN(9) AND CONTACTPERSONROLEID = 4";
    for (const Case& c : cases)
    {
        Fresh();
        m_service->Answer(holders + "1", ResultXml({}));
        m_service->Answer(holders + "4", ResultXml({{{"COL", "9"}}}));
        m_service->Answer(readBack, c.heldNow ? ResultXml({{{"COL", c.heldNow}}}) : ResultXml({}));
        m_service->AnswerWrite(Grant(7, 1), c.status, c.updated);
        m_service->AnswerWrite(Grant(9, 1), 0, true);
        m_service->AnswerProcedureOnce("PI_KV_CONTACTPERSONIDASROLES", 0, {"0"});
        m_service->AnswerWrite(withdraw, 0, true);
        if (c.goneMeanwhile)
            m_service->Answer(std::string(kStoredContacts) + "7)", ResultXml({}));
        EXPECT_EQ(ApplyContactRoles({"7", "9"}, true, false, RoleBox::Undetermined, RoleBox::Undetermined), c.applied)
            << c.what;
        // "Read Only" is taken only once every grant stands.
        const std::vector<std::string> writes = Writes();
        EXPECT_EQ(std::count(writes.begin(), writes.end(), withdraw), c.applied ? 1 : 0) << c.what;
        EXPECT_EQ(Boxes(), c.box ? std::vector<wxString>{c.box} : std::vector<wxString>{}) << c.what;
    }
}

// Holders that could not be read are no "none": a lost withdrawal is not
// taken for done, nor a grant that changed no row for one refused.
TEST_F(EproofAdminService, RoleHoldersNotReadLeaveALostRoleWriteNotKnown)
{
    const std::string holders = "Select CONTACTPERSONID as COL from KV_CONTACTPERSONIDASROLES where "
                                "CONTACTPERSONID IN(7,9) and CONTACTPERSONROLEID = ";
    const std::string withdraw =
        "DELETE FROM KV_CONTACTPERSONIDASROLES WHERE CONTACTPERSONID IN(9) AND CONTACTPERSONROLEID = 4";
    const wxString notKnown = "The service did not answer: whether the contacts' roles were saved is not known. Look "
                              "in the contacts' roles before doing it again.";
    const struct
    {
        const char* what;
        bool approve;        // grant "Approve Proof" to 7, else take "Read Only" from 9
        const char* unread;  // the holders' read that settles the write
    } cases[] = {
        {"withdrawal lost", false,
         "Select CONTACTPERSONID as COL from KV_CONTACTPERSONIDASROLES where CONTACTPERSONID IN(9) and "
         "CONTACTPERSONROLEID = 4"},
        {"grant that changed no row", true,
         "Select CONTACTPERSONID as COL from KV_CONTACTPERSONIDASROLES where CONTACTPERSONID IN(7) and "
         "CONTACTPERSONROLEID = 1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Fresh();
        m_service->Answer(holders + "1", ResultXml({{{"COL", "9"}}}));
        m_service->Answer(holders + "4", ResultXml({{{"COL", "9"}}}));
        m_service->AnswerWrite(Grant(7, 1), 0, false);
        m_service->AnswerWrite(withdraw, 28, false);
        m_service->Fail(c.unread);
        // The other role is left as shown.
        EXPECT_FALSE(ApplyContactRoles({"7", "9"}, c.approve, c.approve,
                                       c.approve ? RoleBox::Undetermined : RoleBox::Unchecked,
                                       c.approve ? RoleBox::Checked : RoleBox::Undetermined));
        const std::vector<wxString> boxes = Boxes();
        EXPECT_NE(std::find(boxes.begin(), boxes.end(), notKnown), boxes.end());
        EXPECT_EQ(std::find(boxes.begin(), boxes.end(), "Unable to Update Roles in Database"), boxes.end());
    }
}

// Another administrator takes the role between the read of its holders and
// the withdrawal: the delete changes no row, and no contact holds the role,
// as the page asked. That is no failure to tell.
TEST_F(EproofAdminService, ARoleWithdrawnMeanwhileElsewhereIsApplied)
{
    m_service->Answer("Select CONTACTPERSONID as COL from KV_CONTACTPERSONIDASROLES where CONTACTPERSONID IN(7,9) and "
                      "CONTACTPERSONROLEID = 4",
                      ResultXml({{{"COL", "9"}}}));
    const std::string withdraw =
        "DELETE FROM KV_CONTACTPERSONIDASROLES WHERE CONTACTPERSONID IN(9) AND CONTACTPERSONROLEID = 4";
    m_service->AnswerWrite(withdraw, 0, false);
    EXPECT_TRUE(ApplyContactRoles({"7", "9"}, false, false, RoleBox::Unchecked, RoleBox::Undetermined));
    EXPECT_EQ(Writes(), std::vector<std::string>{withdraw}) << "sent once";
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(EproofAdminService, TheRoleBoxCountsContactsNotRowsAndAnUnreadOneAppliesNothing)
{
    const std::string count = "Select Count(Distinct CONTACTPERSONID) as COL from KV_CONTACTPERSONIDASROLES where "
                              "contactpersonid In(7,9) and ContactpersonRoleId = 1";
    m_service->Answer(count, ResultXml({{{"COL", "2"}}}));
    EXPECT_EQ(CheckedContactRole({"7", "9"}, kApproveProofRole), RoleBox::Checked);
    m_service->Answer(count, ResultXml({{{"COL", "1"}}}));
    EXPECT_EQ(CheckedContactRole({"7", "9"}, kApproveProofRole), RoleBox::Undetermined);
    m_service->Fail(count);
    EXPECT_EQ(CheckedContactRole({"7", "9"}, kApproveProofRole), RoleBox::Unread)
        << "the page applies no role from a box it could not read";
}

TEST_F(EproofAdminService, TheSalesRepChoiceNotReadIsNoChoice)
{
    const std::string sql = "SELECT SalesRepApprove as COL FROM KV_ALLOWSALESREPTOAPPROVE WHERE CUSTOMERID\t = 100 ";
    struct Case
    {
        const char* what;
        std::string answer;  ///< empty: the call fails
        bool read;
        int32_t choice;
    };
    const Case cases[] = {
        {"stored \"Allow\"", ResultXml({{{"COL", "1"}}}), true, 1},
        {"no row: \"Use Default\"", ResultXml({}), true, 2},
        {"failed read: not known, not \"Use Default\"", "", false, -9},
        {"no whole number: no value, told as a broken answer", ResultXml({{{"COL", "1x"}}}), false, -9},
    };
    for (const Case& c : cases)
    {
        Fresh();
        if (c.answer.empty())
            m_service->Fail(sql);
        else
            m_service->Answer(sql, c.answer);
        int32_t choice = -9;
        EXPECT_EQ(LoadSalesRepApproval(100, choice), c.read) << c.what;
        EXPECT_EQ(choice, c.choice) << c.what;
        EXPECT_EQ(Boxes(), c.read ? std::vector<wxString>{} : std::vector<wxString>{kWebserviceProblem}) << c.what;
    }
}

TEST_F(EproofAdminService, AMissingRoleIsNeitherShownNorWritten)
{
    m_service->Answer("SELECT Id as COL1, Name as COL2 From KV_CONTACTPERSONROLES Order by Id ",
                      ResultXml({{{"COL1", "1"}, {"COL2", "Approve Proof"}}}));
    EXPECT_EQ(CheckedContactRole({"7"}, kReadOnlyRole), RoleBox::Unavailable);
    m_service->ClearSent();
    EXPECT_TRUE(ApplyContactRoles({"7"}, false, true, RoleBox::Undetermined, RoleBox::Undetermined));
    EXPECT_TRUE(m_service->Procedures().empty()) << "role 0 is never written";
    EXPECT_TRUE(Writes().empty()) << "role 0 is never written";
}
}  // namespace
