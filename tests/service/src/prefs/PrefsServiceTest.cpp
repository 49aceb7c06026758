// The preferences' database work against the test service, in both
// dialects: the default search, OK without changes, and the e-proof
// administration of the demo bakery (customer 100).
#include "tests/support/OtherWriteWhileHeld.h"
#include "tests/support/CancellingWait.h"
#include "tests/support/DbServiceFixture.h"

#include "Common/Db/WebserviceErrors.h"

#include "Common/Prefs/ListColumnSets.h"
#include "Common/Prefs/PrefsState.h"
#include "src/prefs/ColumnWorkingCopy.h"
#include "src/prefs/DefaultSearchChoices.h"
#include "src/prefs/EproofAdmin.h"
#include "src/prefs/PrefsApply.h"
#include "src/search/SavedSearch.h"

#include <functional>
#include <optional>

namespace
{
/// The ids of the stored addresses a page shows.
std::vector<long> ShownIds(const std::vector<EproofAdmin::ProofEmail>& items)
{
    std::vector<long> ids;
    for (const EproofAdmin::ProofEmail& item : items)
        ids.push_back(item.id);
    return ids;
}

using namespace EproofAdmin;

class PrefsServiceTest : public DbServiceFixture
{
protected:
    std::string One(const std::string& sql)
    {
        const TestServiceProcess::Rows rows = m_service.RunSql(sql);
        return rows.empty() || rows[0].empty() ? std::string("<none>") : rows[0][0];
    }
    std::vector<std::string> Statements()
    {
        std::vector<std::string> texts;
        for (const auto& request : m_service.RequestLog())
        {
            EXPECT_EQ(request.outcome, "ok") << request.text;
            texts.push_back(request.text);
        }
        return texts;
    }
    std::vector<wxString> Boxes()
    {
        std::vector<wxString> out;
        for (const RecordedPrompt& p : m_prompt->Shown())
            out.push_back(p.message);
        return out;
    }
};

TEST_P(PrefsServiceTest, DefaultSearchIsStoredOnlyWhenChangedAndQuoted)
{
    m_service.RunSql("INSERT INTO SHAPPSETTINGS (USERID, PROGRAMID, VARNAME, VARVALUE) "
                     "VALUES (1, 161, 'SavedDefaultSearchName', '0')");
    SetDefaultSearchDays(0);
    ASSERT_TRUE(m_service.ClearLog());

    // OK with nothing changed: no statement at all.
    LoadPrintColumnHeaders();
    LoadInternetColumnHeaders();
    CColumnWorkingCopy print(false);
    CColumnWorkingCopy internet(true);
    print.CopyFrom(PrintColumnSet);
    internet.CopyFrom(InternetColumnSet);
    CPrefsUserValues values;
    values.maxResults = "100";
    EXPECT_FALSE(SaveDefaultSearch(0, "None"));
    ApplyPrefsSettings(values, values, print, internet);
    EXPECT_TRUE(Statements().empty());

    EXPECT_TRUE(SaveDefaultSearch(9, "O'Neil's ads.kvx"));
    EXPECT_EQ(One("SELECT VARVALUE FROM SHAPPSETTINGS WHERE USERID = 1 AND VARNAME = 'SavedDefaultSearchName'"),
              "O'Neil's ads.kvx");
    EXPECT_TRUE(SaveDefaultSearch(4, "> Tuesday"));
    EXPECT_EQ(One("SELECT VARVALUE FROM SHAPPSETTINGS WHERE USERID = 1 AND VARNAME = 'SavedDefaultSearchName'"), "4");
    EXPECT_TRUE(Boxes().empty());
}

// A contact without a title or a middle initial keeps the rest of the name
// in both dialects, as Oracle's "||" keeps it (SQL Server's "+" blanked it).
TEST_P(PrefsServiceTest, AContactsMissingNamePartsAreLeftOut)
{
    ASSERT_TRUE(m_service.RunScript("INSERT INTO CONTACTPERSON (CONTACTPERSONID, ACCOUNTID, TITLE, FIRSTNAME, "
                                    "MIDDLEINITIAL, LASTNAME) VALUES (90, 101, NULL, 'Cy', NULL, 'Crumb')"));
    std::vector<CContactDetailsRow> rows;
    ASSERT_TRUE(LoadContacts(101, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].fullName, " Cy  Crumb");
}

TEST_P(PrefsServiceTest, ContactsApprovalAndRolesOfTheDemoBakery)
{
    std::vector<CContactDetailsRow> rows;
    ASSERT_TRUE(LoadContacts(100, rows));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].fullName, "Ms Bea  Baker");
    EXPECT_EQ(rows[0].email, "bea@bakery.example.invalid");
    EXPECT_EQ(rows[0].primaryExtension, "12");
    EXPECT_EQ(rows[0].faxNumber, "555-0119");
    EXPECT_TRUE(rows[2].email.empty()) << "Ann has no address";
    int32_t choice = -1;
    ASSERT_TRUE(LoadSalesRepApproval(100, choice));
    EXPECT_EQ(choice, 1);
    ASSERT_TRUE(LoadSalesRepApproval(101, choice));
    EXPECT_EQ(choice, 2) << "no row: \"Use Default\"";

    // Bea holds "Approve Proof"; Tom holds it and "Read Only".
    EXPECT_EQ(CheckedContactRole({"1", "2"}, kApproveProofRole), RoleBox::Checked);
    EXPECT_EQ(CheckedContactRole({"1", "2"}, kReadOnlyRole), RoleBox::Undetermined);
    EXPECT_EQ(CheckedContactRole({"1"}, kReadOnlyRole), RoleBox::Unchecked);

    ASSERT_TRUE(ApplyContactRoles({"1", "2"}, false, true, RoleBox::Checked, RoleBox::Undetermined));
    EXPECT_EQ(One("SELECT GROUP_CONCAT(CONTACTPERSONID || ':' || CONTACTPERSONROLEID) FROM (SELECT * FROM "
                  "KV_CONTACTPERSONIDASROLES ORDER BY CONTACTPERSONID, CONTACTPERSONROLEID)"),
              "1:4,2:2,2:4")
        << "\"Receive Invoice\" is no role of this page and stays";

    ASSERT_TRUE(SaveSalesRepApproval(100, 0, Settle::None()));
    ASSERT_TRUE(LoadSalesRepApproval(100, choice));
    EXPECT_EQ(choice, 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST_P(PrefsServiceTest, ProofAddressesAreSavedAndReloaded)
{
    std::vector<ProofEmail> items = LoadProofEmails(100).value();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].address, "artwork@bakery.example.invalid") << "the answer's last row on top";

    const std::vector<long> shown = ShownIds(items);
    items.erase(items.begin());
    items.insert(items.begin(), {-1, "new@bakery.example.invalid"});
    ASSERT_EQ(SaveProofEmails(100, shown, items), SaveEmailsResult::Saved);
    items = LoadProofEmails(100).value();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].address, "new@bakery.example.invalid");
    EXPECT_NE(items[0].id, -1) << "reloaded with its stored id";
    EXPECT_EQ(items[1].address, "proofs@bakery.example.invalid");

    // Too long together: refused before the stored addresses are deleted.
    std::vector<ProofEmail> tooMany{{-1, wxString('a', 2050) + "@b.example"}};
    EXPECT_EQ(SaveProofEmails(100, ShownIds(items), tooMany), SaveEmailsResult::TooMany);
    EXPECT_EQ(LoadProofEmails(100).value().size(), 2u);

    // A comma would store two wrong addresses: refused, nothing deleted.
    std::vector<ProofEmail> comma{items[0], {-1, "ann,bob@bakery.example.invalid"}};
    EXPECT_EQ(SaveProofEmails(100, ShownIds(items), comma), SaveEmailsResult::Failed);
    items = LoadProofEmails(100).value();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].address, "new@bakery.example.invalid");
    EXPECT_EQ(items[1].address, "proofs@bakery.example.invalid");
    EXPECT_EQ(Boxes().back(), "Invalid Mail ID");

    // An address stored already is not stored again; one stored twice is
    // kept once. One in another letter case is another address, as typed.
    m_service.RunSql("INSERT INTO KV_CUSTOMERPROOFEMAIL (CUST_ID, PROOFEMAILADDRESS) VALUES (100, "
                     "'proofs@bakery.example.invalid')");
    std::vector<ProofEmail> again{items[0], items[1], {-1, "new@bakery.example.invalid"}, {-1, "NEW@bakery.example.invalid"},
                                  {-1, "late@b.example"}};
    EXPECT_EQ(SaveProofEmails(100, ShownIds(items), again), SaveEmailsResult::Saved);
    EXPECT_EQ(One("SELECT GROUP_CONCAT(PROOFEMAILADDRESS, ' ') FROM (SELECT * FROM KV_CUSTOMERPROOFEMAIL WHERE "
                  "CUST_ID = 100 ORDER BY ID)"),
              "proofs@bakery.example.invalid new@bakery.example.invalid NEW@bakery.example.invalid late@b.example");

    EXPECT_EQ(SaveProofEmails(100, ShownIds(LoadProofEmails(100).value()), {}), SaveEmailsResult::NothingNew);
    EXPECT_TRUE(LoadProofEmails(100).value().empty());
}

// An address stored already is not sent to be stored again, whoever stored
// it: a second row would reach the customer's proofs twice until a later
// save removed it. Only the new addresses go, in one call, or none when
// nothing is new. One that differs only in letter case is the user's own:
// it is added as typed, and a stored one is never taken for a duplicate.
TEST_P(PrefsServiceTest, AnAddressStoredAlreadyIsNotAddedAgain)
{
    const struct
    {
        const char* what;
        const char* storedMeanwhile;  ///< by another administrator after the page loaded; null none
        std::vector<const char*> added;
        const char* sent;  ///< the addresses the add carries; null: no add
        SaveEmailsResult result;
        const char* stored;  ///< the customer's addresses afterwards, oldest first
    } cases[] = {
        {"a shown address typed again in another letter case", nullptr, {"PROOFS@Bakery.example.invalid"},
         "PROOFS@Bakery.example.invalid,", SaveEmailsResult::Saved,
         "proofs@bakery.example.invalid artwork@bakery.example.invalid PROOFS@Bakery.example.invalid"},
        {"a shown address beside a new one", nullptr, {"proofs@bakery.example.invalid", "late@b.example"},
         "late@b.example,", SaveEmailsResult::Saved,
         "proofs@bakery.example.invalid artwork@bakery.example.invalid late@b.example"},
        {"an address stored by another administrator meanwhile", "other@b.example",
         {"other@b.example", "late@b.example"}, "late@b.example,", SaveEmailsResult::Saved,
         "proofs@bakery.example.invalid artwork@bakery.example.invalid other@b.example late@b.example"},
        {"an address stored meanwhile in another letter case", "other@b.example", {"Other@b.example"},
         "Other@b.example,", SaveEmailsResult::Saved,
         "proofs@bakery.example.invalid artwork@bakery.example.invalid other@b.example Other@b.example"},
        {"only an address stored meanwhile", "other@b.example", {"other@b.example"}, nullptr,
         SaveEmailsResult::NothingNew,
         "proofs@bakery.example.invalid artwork@bakery.example.invalid other@b.example"},
        {"another administrator's address differing from a shown one in case, nothing added",
         "ARTWORK@bakery.example.invalid", {}, nullptr, SaveEmailsResult::NothingNew,
         "proofs@bakery.example.invalid artwork@bakery.example.invalid ARTWORK@bakery.example.invalid"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(m_service.Reset());
        std::vector<ProofEmail> items = LoadProofEmails(100).value();
        ASSERT_EQ(items.size(), 2u);
        const std::vector<long> shown = ShownIds(items);
        if (c.storedMeanwhile)
            m_service.RunSql(std::string("INSERT INTO KV_CUSTOMERPROOFEMAIL (CUST_ID, PROOFEMAILADDRESS) VALUES (100, '") +
                             c.storedMeanwhile + "')");
        for (const char* address : c.added)
            items.push_back({-1, address});
        ASSERT_TRUE(m_service.ClearLog());
        EXPECT_EQ(SaveProofEmails(100, shown, items), c.result);
        std::vector<std::string> adds;
        for (const auto& request : m_service.RequestLog())
            if (request.text.find("PI_KV_CUSTOMERPROOFEMAIL") != std::string::npos)
                adds.push_back(request.values.size() > 1 ? request.values[1] : "<no addresses>");
        EXPECT_EQ(adds, c.sent ? std::vector<std::string>{c.sent} : std::vector<std::string>{});
        EXPECT_EQ(One("SELECT GROUP_CONCAT(PROOFEMAILADDRESS, ' ') FROM (SELECT * FROM KV_CUSTOMERPROOFEMAIL WHERE "
                      "CUST_ID = 100 ORDER BY ID)"),
                  c.stored);
        EXPECT_TRUE(Boxes().empty());
    }
}

// An address the user removed that another administrator removed first is
// gone, as the user asked: the save is no failure, and what it adds goes in.
// An add refused after the removal of an address the user typed in again
// leaves the page as it was: saved again, the address is stored once.
TEST_P(PrefsServiceTest, AnAddressRemovedTwiceOrAddedAfterARefusalIsSavedOnce)
{
    const std::string addresses = "SELECT GROUP_CONCAT(PROOFEMAILADDRESS, ' ') FROM (SELECT * FROM "
                                  "KV_CUSTOMERPROOFEMAIL WHERE CUST_ID = 100 ORDER BY ID)";
    const struct
    {
        const char* what;
        const char* added;  ///< null: nothing added
        SaveEmailsResult result;
        const char* stored;
    } cases[] = {
        {"nothing added", nullptr, SaveEmailsResult::NothingNew, "proofs@bakery.example.invalid"},
        {"beside a new address", "late@b.example", SaveEmailsResult::Saved,
         "proofs@bakery.example.invalid late@b.example"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(m_service.Reset());
        m_prompt->Clear();
        std::vector<ProofEmail> items = LoadProofEmails(100).value();
        ASSERT_EQ(items.size(), 2u);
        ASSERT_EQ(items[0].address, "artwork@bakery.example.invalid");
        const std::vector<long> shown = ShownIds(items);
        // Both administrators take artwork out; the other saves first. A
        // service answers that a delete finding no row updated nothing.
        m_service.RunSql("DELETE FROM KV_CUSTOMERPROOFEMAIL WHERE ID = " + std::to_string(items[0].id));
        ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::NotUpdated, 1, 0,
                                          "delete from KV_CUSTOMERPROOFEMAIL"));
        items.erase(items.begin());
        if (c.added)
            items.push_back({-1, c.added});
        EXPECT_EQ(SaveProofEmails(100, shown, items), c.result);
        m_service.ClearFaults();
        EXPECT_EQ(One(addresses), c.stored);
        EXPECT_TRUE(Boxes().empty()) << Boxes().front();
    }

    // Artwork taken out and typed in again; its add is refused.
    ASSERT_TRUE(m_service.Reset());
    m_prompt->Clear();
    std::vector<ProofEmail> items = LoadProofEmails(100).value();
    ASSERT_EQ(items.size(), 2u);
    const std::vector<long> shown = ShownIds(items);
    items[0].id = -1;
    ASSERT_TRUE(m_service.InjectFault("WS_ExecuteProcedureRequest", TestServiceProcess::FaultMode::IsError, 1, 0,
                                      "PI_KV_CUSTOMERPROOFEMAIL"));
    EXPECT_EQ(SaveProofEmails(100, shown, items), SaveEmailsResult::Failed);
    m_service.ClearFaults();
    EXPECT_EQ(Boxes(), std::vector<wxString>{"Unable to save the e-mail addresses in the database."});
    // The page still shows what the user wants; Save again stores it. The
    // row its delete names is gone.
    m_prompt->Clear();
    ASSERT_TRUE(m_service.InjectFault("WS_DoDatabaseWrite", TestServiceProcess::FaultMode::NotUpdated, 1, 0,
                                      "delete from KV_CUSTOMERPROOFEMAIL"));
    EXPECT_EQ(SaveProofEmails(100, shown, items), SaveEmailsResult::Saved);
    m_service.ClearFaults();
    EXPECT_EQ(One(addresses), "proofs@bakery.example.invalid artwork@bakery.example.invalid");
    EXPECT_TRUE(Boxes().empty()) << Boxes().front();
}

// Apply stores the choice the user made, measured against what is stored
// when it runs: a choice another workstation stored since the page read it
// is not replaced; the user is told and the page gets what is stored.
TEST_P(PrefsServiceTest, TheSalesRepApprovalIsAppliedAgainstWhatIsStoredNow)
{
    const struct
    {
        const char* what;
        int32_t shown;            ///< what the page read
        int32_t storedMeanwhile;  ///< by another workstation after that; -1 none
        int32_t choice;
        bool sent;
        bool told;
    } cases[] = {
        {"a new choice", 1, -1, 0, true, false},
        {"\"Do Not Allow\" picked again after another workstation allowed", 0, 1, 0, false, true},
        {"another choice than another workstation's", 1, 2, 0, false, true},
        {"the choice another workstation made already", 1, 0, 0, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_service.RunSql("UPDATE KV_ALLOWSALESREPTOAPPROVE SET SALESREPAPPROVE = " + std::to_string(c.shown) +
                         " WHERE CUSTOMERID = 100");
        if (c.storedMeanwhile >= 0)
            m_service.RunSql("UPDATE KV_ALLOWSALESREPTOAPPROVE SET SALESREPAPPROVE = " +
                             std::to_string(c.storedMeanwhile) + " WHERE CUSTOMERID = 100");
        m_prompt->Clear();
        ASSERT_TRUE(m_service.ClearLog());
        int32_t storedNow = -1;
        EXPECT_EQ(ApplySalesRepApproval(100, c.shown, c.choice, &storedNow), !c.told);
        int sends = 0;
        for (const std::string& text : Statements())
            sends += text.find("PI_KV_ALLOWSALESREPTOAPPROVE") != std::string::npos;
        EXPECT_EQ(sends, c.sent ? 1 : 0);
        const int32_t stored = c.told ? c.storedMeanwhile : c.choice;
        EXPECT_EQ(One("SELECT SALESREPAPPROVE FROM KV_ALLOWSALESREPTOAPPROVE WHERE CUSTOMERID = 100"),
                  std::to_string(stored));
        EXPECT_EQ(storedNow, c.told ? stored : -1);
        EXPECT_EQ(Boxes(), c.told ? std::vector<wxString>{"Another workstation changed the sales rep's approval of "
                                                          "this customer since it was shown, so nothing was "
                                                          "written; the page now shows what is stored."}
                                  : std::vector<wxString>{});
    }
}

// A choice whose answer was lost is settled by the choice read back, never
// by a second send: one another workstation stored in between stays, and
// the user is told it is not known whether his was stored.
TEST_P(PrefsServiceTest, ALostSalesRepApprovalIsNotSentAgainOverAnothersChoice)
{
    const std::string approval = "SELECT SALESREPAPPROVE FROM KV_ALLOWSALESREPTOAPPROVE WHERE CUSTOMERID = 100";
    m_service.RunSql("UPDATE KV_ALLOWSALESREPTOAPPROVE SET SALESREPAPPROVE = 1 WHERE CUSTOMERID = 100");
    ASSERT_TRUE(m_service.InjectFault("WS_ExecuteProcedureRequest", TestServiceProcess::FaultMode::Truncate, 1, 0,
                                      "PI_KV_ALLOWSALESREPTOAPPROVE"));
    ASSERT_TRUE(m_service.InjectFault("*", TestServiceProcess::FaultMode::Hold, 1, 0, "ALLOWSALESREPTOAPPROVE", 1));
    m_prompt->Clear();
    bool applied = true;
    EXPECT_TRUE(OtherWriteWhileHeld(m_service,
                                    "UPDATE KV_ALLOWSALESREPTOAPPROVE SET SALESREPAPPROVE = 2 WHERE CUSTOMERID = 100",
                                    [&] { applied = ApplySalesRepApproval(100, 1, 0, nullptr); }));
    ASSERT_TRUE(m_service.ClearFaults());
    EXPECT_FALSE(applied);
    EXPECT_EQ(One(approval), "2");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].Find("is not known"), wxNOT_FOUND) << Boxes()[0];
}

// Two administrators on one contact's proof roles. Both show Bea with
// "Approve Proof" alone; the first takes it and gives "Read Only"; the
// second, still showing "Approve Proof", ticks "Read Only" and applies: the
// first's change stands, and the second hears that the page now shows what
// is stored. A contact the first deleted meanwhile gets no role, and no
// password reset, and the second hears why.
TEST_P(PrefsServiceTest, ASecondAdministratorOnAContactsRolesHearsWhatIsStored)
{
    const std::string roles = "SELECT GROUP_CONCAT(CONTACTPERSONID || ':' || CONTACTPERSONROLEID) FROM (SELECT * FROM "
                              "KV_CONTACTPERSONIDASROLES WHERE CONTACTPERSONID IN (1, 3) ORDER BY CONTACTPERSONID, "
                              "CONTACTPERSONROLEID)";
    ASSERT_EQ(One(roles), "1:1");
    ASSERT_EQ(CheckedContactRole({"1"}, kApproveProofRole), RoleBox::Checked);
    ASSERT_EQ(CheckedContactRole({"1"}, kReadOnlyRole), RoleBox::Unchecked);

    // The first workstation.
    ASSERT_TRUE(ApplyContactRoles({"1"}, false, true, RoleBox::Checked, RoleBox::Unchecked));
    EXPECT_EQ(One(roles), "1:4");
    // The second: both boxes ticked as it applies.
    ASSERT_TRUE(ApplyContactRoles({"1"}, true, true, RoleBox::Checked, RoleBox::Unchecked));
    EXPECT_EQ(One(roles), "1:4") << "a box the second left as shown writes nothing";
    const RoleBox approve = CheckedContactRole({"1"}, kApproveProofRole);
    const RoleBox readOnly = CheckedContactRole({"1"}, kReadOnlyRole);
    EXPECT_EQ(approve, RoleBox::Unchecked);
    EXPECT_EQ(readOnly, RoleBox::Checked);
    EXPECT_TRUE(RolesChangedElsewhere(true, true, approve, readOnly));
    EXPECT_FALSE(RolesChangedElsewhere(false, true, approve, readOnly));
    EXPECT_TRUE(Boxes().empty());

    // Ann, deleted by the first workstation after the second showed her.
    ASSERT_TRUE(m_service.RunScript("DELETE FROM CONTACTPERSON WHERE CONTACTPERSONID = 3"));
    EXPECT_FALSE(ApplyContactRoles({"3"}, true, false, RoleBox::Unchecked, RoleBox::Unchecked));
    EXPECT_EQ(One(roles), "1:4") << "no role row for a contact that is gone";
    EXPECT_FALSE(ResetContactPasswords({"3"}, "S3cret"));
    EXPECT_EQ(One("SELECT COUNT(*) FROM KV_SERVICEPASSWORDRESETS WHERE CONTACTPERSONID = '3'"), "0");
    EXPECT_EQ(Boxes(), (std::vector<wxString>{
                           "A checked contact was deleted on another workstation: the roles were not saved. Show the "
                           "contacts again to see those stored.",
                           "A checked contact was deleted on another workstation: the password was not reset. Show "
                           "the contacts again to see those stored."}));
}

TEST_P(PrefsServiceTest, PasswordResetReportsItsOutcome)
{
    EXPECT_TRUE(ResetContactPasswords({"1", "2"}, "S3cret"));
    EXPECT_EQ(One("SELECT GROUP_CONCAT(CONTACTPERSONID || '/' || CORVEXCHANGE) FROM KV_SERVICEPASSWORDRESETS"),
              "1/0,2/0");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "The password has been reset.");

    // A refusal is told as one; an answer lost after the reset was made is
    // told as not known, and the reset is not sent (and recorded) again.
    using Mode = TestServiceProcess::FaultMode;
    struct Case
    {
        const char* name;
        Mode fault;
        const char* box;
        const char* recorded;  ///< resets of contact 3 the service holds after it
    };
    const char* const notKnown = "The service did not answer: whether the password was reset is not known. Try to log "
                                 "in with the new password before resetting it again.";
    const Case cases[] = {
        {"refused", Mode::IsError, "The password could not be reset.", "0"},
        {"refused on its way", Mode::Http500, notKnown, "0"},
        {"answer lost after it was made", Mode::Truncate, notKnown, "1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_prompt->Clear();
        ASSERT_TRUE(m_service.RunScript("DELETE FROM KV_SERVICEPASSWORDRESETS WHERE CONTACTPERSONID = '3'"));
        ASSERT_TRUE(m_service.InjectFault("WS_ResetContactPersonPassword", c.fault));
        EXPECT_FALSE(ResetContactPasswords({"3"}, "S3cret"));
        m_service.ClearFaults();
        const std::vector<wxString> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], c.box);
        EXPECT_EQ(One("SELECT COUNT(*) FROM KV_SERVICEPASSWORDRESETS WHERE CONTACTPERSONID = '3'"), c.recorded);
    }
}

// Each read of the e-proof page that fails gives no value: not "no contacts",
// "Use Default", "no role" or "no addresses". The service's refusal and a
// lost answer are told once by the failure box; the user's Cancel is told as
// his, naming what is left unread. Nothing is written from a read that failed.
TEST_P(PrefsServiceTest, AFailedReadOfTheEproofPageIsNoValueAndWritesNothing)
{
    using Mode = TestServiceProcess::FaultMode;
    const wxString problem = "Problem with Webservice, Please contact your network administrator";
    const struct
    {
        const char* what;
        Mode mode;
        bool cancelled;
    } faults[] = {
        {"refused", Mode::SoapFault, false},
        {"answer lost", Mode::Truncate, false},
        {"wait cancelled", Mode::Delay, true},
    };
    const std::string roles = "SELECT GROUP_CONCAT(CONTACTPERSONID || ':' || CONTACTPERSONROLEID) FROM (SELECT * FROM "
                              "KV_CONTACTPERSONIDASROLES ORDER BY CONTACTPERSONID, CONTACTPERSONROLEID)";
    const std::string rolesBefore = One(roles);
    const struct
    {
        const char* what;
        const char* sqlHolding;
        std::function<bool()> readFails;  ///< reads; true when it gave no value
        UnreadParts unread;
        const char* left;  ///< what the Cancel's box names
    } reads[] = {
        {"contacts", "FROM CONTACTPERSON WHERE",
         [] {
             std::vector<CContactDetailsRow> rows(1);
             rows[0].email = "kept@b.example";
             return !LoadContacts(100, rows) && rows.size() == 1 && rows[0].email == "kept@b.example";
         },
         {true, false, false, false}, "the contacts"},
        {"sales rep approval", "KV_ALLOWSALESREPTOAPPROVE",
         [] {
             int32_t choice = -9;
             return !LoadSalesRepApproval(100, choice) && choice == -9;
         },
         {false, false, true, false}, "the sales rep's approval"},
        {"role ids, then applied", "From KV_CONTACTPERSONROLES",
         [] {
             return CheckedContactRole({"1", "2"}, kApproveProofRole) == RoleBox::Unread &&
                    !ApplyContactRoles({"1", "2"}, false, false, RoleBox::Checked, RoleBox::Undetermined);
         },
         {false, true, false, false}, "the contacts' roles"},
        {"role holders, then applied", "KV_CONTACTPERSONIDASROLES",
         [] {
             return CheckedContactRole({"1", "2"}, kReadOnlyRole) == RoleBox::Unread &&
                    !ApplyContactRoles({"1", "2"}, false, false, RoleBox::Checked, RoleBox::Undetermined);
         },
         {false, true, false, false}, "the contacts' roles"},
        {"proof addresses", "from KV_CUSTOMERPROOFEMAIL", [] { return !LoadProofEmails(100).has_value(); },
         {false, false, false, true}, "the e-mail addresses"},
    };
    for (const auto& fault : faults)
        for (const auto& read : reads)
        {
            SCOPED_TRACE(std::string(fault.what) + ", " + read.what);
            m_prompt->Clear();
            ASSERT_TRUE(m_service.InjectFault("WS_ExecuteSelect", fault.mode, 0, fault.cancelled ? 20 : 0,
                                              read.sqlHolding));
            ASSERT_TRUE(m_service.ClearLog());
            {
                CancellingWait wait(std::chrono::milliseconds(200));
                std::optional<ScopedCallWait> installed;
                if (fault.cancelled)
                    installed.emplace(&wait);
                const CWebserviceErrorScope oneReport;
                EXPECT_TRUE(read.readFails());
                TellReadsCancelled(read.unread);
            }
            ASSERT_TRUE(m_service.ClearFaults());
            for (const auto& request : m_service.RequestLog())
                EXPECT_TRUE(request.operation == "WS_ExecuteSelect") << "nothing written: " << request.text;
            EXPECT_EQ(One(roles), rolesBefore);
            const wxString cancelled = "The wait for the web service was cancelled. Not read, and so neither shown "
                                       "nor changed until read again: " + wxString(read.left) + ".";
            EXPECT_EQ(Boxes(), std::vector<wxString>{fault.cancelled ? cancelled : problem});
        }
    // A box whose holders were never read writes nothing, even where the
    // page's other box was read.
    ASSERT_TRUE(m_service.ClearLog());
    EXPECT_TRUE(ApplyContactRoles({"1", "2"}, false, false, RoleBox::Unread, RoleBox::Unread));
    for (const auto& request : m_service.RequestLog())
        EXPECT_TRUE(request.operation == "WS_ExecuteSelect") << "nothing written: " << request.text;
    EXPECT_EQ(One(roles), rolesBefore);
}

INSTANTIATE_TEST_SUITE_P(BothDialects, PrefsServiceTest, ::testing::Values("oracle", "sqlserver"));
}  // namespace
