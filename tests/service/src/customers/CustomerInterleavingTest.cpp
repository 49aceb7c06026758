// Two workstations on one customer's records: the customer lock (open and
// close of a contact dialog), the e-proof page's role apply and proof
// address save, a contact record's save with a new note, a new contact's
// save, a contact's delete, the account notes, the sales rep's approval of
// the e-proof page, the sales rep's, customer's and outsourcer's mails (a
// changed ad's with its manuscript and request file in the ad's folder),
// and the camera-ready and
// outsourcing queues (the second workstation's request for another ad, or
// one that differs from the first's only in its comment or its unit), each
// walked through the orders the service may run its statements in.
//
// In an order the second workstation's whole operation runs before one
// statement of the first (or after its last), and at most one statement of
// the first meets a fault: it is refused, its answer is lost, or it is held
// past the client's time-out and runs at the end (the database's clock has
// passed the time-out then). A read that fails does nothing, so reads are
// only refused. When the first tells the user that its work failed, the user
// does it again (every statement answered), as the message invites; a
// message that says the outcome is not known invites nothing.
//
// After every order:
//   - no failure told as success: what the first answered was in the
//     database when it answered;
//   - no success told as failure: a failure is told with a box, and the
//     work done again succeeds;
//   - no write made twice by that retry (a queue row, an address, a role,
//     a contact person, a note);
//   - nothing the second workstation wrote is lost (its address, its role
//     removal, its account note), nor a role the dialog does not show;
//   - no lock left in the name of a client that gave up or closed;
//   - the role boxes show what the contacts hold.
// A held stored procedure that runs after its client gave up is the one
// thing no client can guard: when one ran late, only the answers are held
// to the rules. The table at the end holds the faults the walk was written
// for, one case each.
#include "tests/support/PipedWalkBackend.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPrompt.h"
#include "tests/support/TestServiceProcess.h"
#include "tests/support/WalkHarness.h"

#include "Common/Base/SessionState.h"
#include "Common/Db/DbSession.h"
#include "Common/Prefs/CReadPrefs.h"
#include "platform/PathMap.h"
#include "platform/SystemPaths.h"
#include "src/dblayer/AbandonedLockInserts.h"
#include "src/customers/ContactRecord.h"
#include "src/customers/ContactsList.h"
#include "src/customers/CustomerLock.h"
#include "src/customers/CustomerNotes.h"
#include "src/customers/CustomersState.h"
#include "src/dblayer/ProcedureOperations.h"
#include "src/dialogmodels/EProofMail.h"
#include "src/importing/Outsourcing.h"
#include "src/prefs/EproofAdmin.h"
#include "webservice/WsCallTimeout.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <cstdio>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace
{
enum class Road
{
    CustomerLock,
    ContactRoles,
    ProofEmails,
    ContactRecord,
    ContactNote,
    NewContact,
    ContactDelete,
    AccountNotes,
    SalesRepApproval,
    CameraReady,
    Outsourcing,
    SalesRepMail,
    CustomerMail,
    OutsourcerMail,
    CameraReadyComment,
    OutsourcingUnit,
    OutsourcerChangeMail,
    CameraReadyCase
};

const char* RoadName(Road road)
{
    static const char* const names[] = {"customer lock",       "role apply",        "proof address save",
                                        "contact record",      "contact note",      "new contact",
                                        "contact delete",
                                        "account notes",       "sales rep approval", "camera-ready queue",
                                        "outsourcing queue",   "sales rep mail",    "customer mail",
                                        "outsourcer mail",     "camera-ready queue, same recipients",
                                        "outsourcing queue, a campaign's two units",
                                        "outsourcer mail about a changed ad",
                                        "camera-ready queue, a comment in other letters' case"};
    return names[static_cast<int>(road)];
}

const int kFirst = 0;
const int kSecond = 1;
const int kAgain = 2;    // the first's work done again, every statement answered
const int kOutside = 3;  // set-up and checks

const int32_t kUserOf[3] = {1, 2, 1};

// The demo's roles: 1 "Approve Proof", 2 "Receive Invoice", 4 "Read Only".
const char* const kReset =
    "DELETE FROM LOCKOBJECT; DELETE FROM KV_CONTACTPERSONIDASROLES; INSERT INTO KV_CONTACTPERSONIDASROLES "
    "(CONTACTPERSONID, CONTACTPERSONROLEID) VALUES (1, 1), (2, 1), (2, 2), (2, 4); DELETE FROM KV_CUSTOMERPROOFEMAIL; "
    "INSERT INTO KV_CUSTOMERPROOFEMAIL (ID, CUST_ID, PROOFEMAILADDRESS) VALUES (1, 100, 'a@bakery.example.invalid'), "
    "(2, 100, 'b@bakery.example.invalid'); DELETE FROM KV_CAMERAREADYQUEUE; DELETE FROM KV_OUTSOURCEQUEUE; "
    "DELETE FROM contactPersonNotes WHERE OwnerLinkId NOT IN (SELECT CONTACTPERSONID FROM CONTACTPERSON WHERE "
    "ACCOUNTID <> 100); DELETE FROM CONTACTPERSON WHERE ACCOUNTID = 100 AND CONTACTPERSONID > 3; INSERT OR REPLACE INTO "
    "CONTACTPERSON (CONTACTPERSONID, ACCOUNTID, TITLE, FIRSTNAME, LASTNAME, PRIMARYTELEPHONE, SEX) VALUES (3, 100, "
    "'Mrs', 'Ann', 'Crust', '5550130', 'F'); INSERT INTO KV_CONTACTPERSONIDASROLES (CONTACTPERSONID, "
    "CONTACTPERSONROLEID) VALUES (3, 2); INSERT INTO contactPersonNotes (OwnerLinkId, NoteText) VALUES (3, "
    "'Bakes on Sundays'); DELETE FROM KV_ACCOUNTNOTES WHERE ACCOUNTID = 100; INSERT INTO KV_ACCOUNTNOTES (ACCOUNTID, "
    "CUSTOMER_NOTES, ADMATERIAL_CONTACT, GRAPHICAL_PROFILES, PROOFING_CONTACT, IMAGE_BANK) VALUES (100, 'Pays late', "
    "'Tom', 'Serif', 'Bea', 'None'); DELETE FROM KV_ALLOWSALESREPTOAPPROVE WHERE CUSTOMERID = 100; INSERT INTO "
    "KV_ALLOWSALESREPTOAPPROVE (CUSTOMERID, SALESREPAPPROVE) VALUES (100, 1); DELETE FROM KV_SERVICEMAILS; "
    "DELETE FROM KV_SERVICEADTEXTS WHERE ADNUMBER = 'A1000'; INSERT INTO KV_SERVICEADTEXTS (ADNUMBER, ISINTERNET, "
    "ADMANUSTEXT) VALUES ('A1000', 0, 'Two loaves, no seeds')";

// The account notes both dialogs loaded.
const CCustomerNotesModel::Texts kNotesLoaded = {"Pays late", "Tom", "Serif", "Bea", "None"};
// The new contacts' first names (UTF-8), the first's and the second's; both
// are reached on the bakery's one phone and share a last name with a quote.
const char* const kNewName[2] = {"N\xC3\xADna", "Sam"};
const char* const kNewLastName = "O'New";
const char* const kBakeryPhone = "5550199";
// The notes two records of Ann are saved with.
const char* const kAnnNote[2] = {"Call after ten", "Closed on Mondays"};

const char* const kFirstArt = "first@bakery.example.invalid";
const char* const kSecondArt = "second@bakery.example.invalid";

class CustomerWalk : public IWalkRouter, public InterleavingWalk
{
public:
    explicit CustomerWalk(TestServiceProcess& service) : m_service(service) {}

    bool Route(const WalkStatement& sent, std::string& reply) override
    {
        const int who = m_who.empty() ? kOutside : m_who.back();
        WalkFate fate = WalkFate::Answered;
        if (who == kFirst)
        {
            // The second's whole operation, just before this statement.
            if (!m_started[kSecond] && SecondStartsBefore(m_script, m_orders, sent))
            {
                m_secondBeforeSave = Contains(sent.text, "PDU_CONTACTPERSON");
                RunOp(kSecond);
            }
            fate = FirstStatementFate(m_script, m_orders, sent, m_faulted);
        }
        Note(who, WalkFateName(fate), sent.text);
        return DeliverWalkStatement(m_service, sent, fate, m_held, reply);
    }

    /// Walks every order of the road; false at the first breach (see Report).
    bool WalkRoad(Road road)
    {
        m_road = road;
        m_script = nullptr;
        return WalkEveryOrder([this] { RunOrder(); });
    }

    /// One order as a case of the table picks it.
    bool RunScript(Road road, const WalkScript& script)
    {
        m_road = road;
        m_script = &script;
        ForgetWalkScriptMet(script);
        RunTraced([this] { RunOrder(); });
        m_script = nullptr;
        const std::string missed = WalkScriptMissed(script);
        if (!missed.empty())
            Breach("the case's order was not walked: " + missed);
        return m_breach.empty();
    }

    std::string Report() const { return BreachReport(std::string("The first breach, ") + RoadName(m_road) + ":"); }

    const std::string& FirstAnswer() const { return m_answer[kFirst]; }

    void SetPrompt(TestPrompt* prompt) { m_prompt = prompt; }
    /// The local folder of the ad's "S:\\A1000".
    void SetAdFolder(const wxString& folder) { m_adFolder = folder; }

private:
    static bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

    std::string One(const std::string& sql)
    {
        const TestServiceProcess::Rows rows = m_service.RunSql(sql);
        return rows.empty() || rows[0].empty() ? std::string() : rows[0][0];
    }
    int Count(const std::string& sql) { return std::atoi(One(sql).c_str()); }

    void Note(int who, const std::string& how, const std::string& text)
    {
        static const char* const names[] = {"first", "second", "again", "outside"};
        if (m_tracing)
            m_trace.push_back(std::string(names[who]) + ": " + text.substr(0, 160) + "  [" + how + "]");
    }

    // ---- one order ----------------------------------------------------------

    void RunOrder()
    {
        if (!m_script)
            m_orders.BeginOrder();
        // Each order's workstations are new clients: nothing an earlier order gave up is theirs.
        ResetAbandonedLockInserts();
        m_trace.clear();
        m_held.clear();
        m_faulted = false;
        m_lateProcedure = false;
        m_secondBeforeSave = false;
        for (int who : {kFirst, kSecond, kAgain})
        {
            m_started[who] = false;
            m_answer[who].clear();
        }
        m_boxes.Clear();
        if (!m_service.RunScript(kReset))
            return Breach("the service did not start the order afresh: " + m_service.Error());
        for (const char* file : {"A1000.xml", "A1000_ManusText.txt"})
            wxRemoveFile(m_adFolder + "/" + file);
        // The ad's booking changes as stored: what the outsourcing dialog's
        // row shows (killed for its killed mail, changed for its change mail).
        m_service.RunSql("DELETE FROM KV_ADCHANGES WHERE AOADINFOID = 1000");
        if (m_road == Road::OutsourcerMail || m_road == Road::OutsourcerChangeMail)
            m_service.RunSql(std::string("INSERT INTO KV_ADCHANGES (AOADINFOID, ISDIGITALAD, HASHADCHANGES) VALUES "
                                         "(1000, 1, ") +
                             (m_road == Road::OutsourcerMail ? "256" : "1") + ")");
        m_prompt->Clear();
        if (m_road == Road::ContactRecord)
        {
            // The dialog is open on contact 2 before anything of the walk runs.
            m_who.push_back(kOutside);
            m_record = CContactRecordModel();
            m_recordFields = CContactRecordFields();
            const bool loaded = LoadCustomerContacts("100") && LoadRecordOfContact2();
            m_who.pop_back();
            if (!loaded)
                return Breach("contact 2 could not be loaded");
        }
        RunOp(kFirst);
        if (!m_started[kSecond])
            RunOp(kSecond);
        if (Invited(m_answer[kFirst], m_boxes.Of(kFirst)))
            RunOp(kAgain);
        // What was held runs now, its client long gone.
        if (!m_held.empty())
        {
            m_service.AdvanceClock(kWsCallTimeoutSeconds + 1);
            for (const WalkStatement& held : m_held)
            {
                Note(kFirst, "held, runs now", held.text);
                m_service.Exchange(held.request);
                if (held.operation == "WS_ExecuteProcedureRequest")
                    m_lateProcedure = true;
            }
        }
        if (m_breach.empty())
            CheckOrder();
    }

    bool LoadRecordOfContact2()
    {
        const std::vector<CContactPersonRow>& contacts = CustomerContacts();
        for (size_t i = 0; i < contacts.size(); ++i)
            if (contacts[i].contactPersonId == "2")
                return m_record.LoadContact(static_cast<int>(i), m_recordFields);
        return false;
    }

    /// The user does the work again when the answer says it failed, unless
    /// the message says its outcome is not known.
    static bool Invited(const std::string& answer, const std::vector<std::string>& boxes)
    {
        if (answer != "failed")
            return false;
        for (const std::string& box : boxes)
            if (box.find("is not known") != std::string::npos)
                return false;
        return true;
    }

    void RunOp(int who)
    {
        static const char* const names[] = {"first", "second", "again"};
        if (m_tracing)
            m_trace.push_back(std::string(names[who]) + " workstation: " + RoadName(m_road) + " starts");
        m_started[who] = true;
        const int32_t user = LoggedInUserId;
        LoggedInUserId = kUserOf[who];
        m_who.push_back(who);
        const size_t boxesBefore = m_prompt->Shown().size();
        const std::string answer = Perform(who);
        m_who.pop_back();
        LoggedInUserId = user;
        m_boxes.Take(who, boxesBefore, m_prompt->Shown());
        m_answer[who] = answer;
        if (m_tracing)
            m_trace.push_back(m_boxes.AnswerLine(who, answer));
        CheckAnswer(who);
    }

    std::string Perform(int who)
    {
        const bool second = who == kSecond;
        switch (m_road)
        {
        case Road::CustomerLock:
        {
            if (!LockCustomer("160", true))
                return "failed";
            // While the dialog is open: the row is the user's, nobody else's.
            m_lockRowsOpen[who] = One("SELECT group_concat(USERID) FROM LOCKOBJECT WHERE OBJECTTYPE = 1 AND "
                                      "OBJECTID = 160");
            LockCustomer("160", false);
            return "opened";
        }
        case Road::ContactRoles:
            // Both pages showed "Approve Proof" checked and "Read Only" mixed.
            // The first takes "Approve Proof" from both and gives both "Read
            // Only"; the other administrator gives both roles to both.
            return EproofAdmin::ApplyContactRoles({"1", "2"}, second, true, EproofAdmin::RoleBox::Checked,
                                                  EproofAdmin::RoleBox::Undetermined)
                       ? "applied"
                       : "failed";
        case Road::ProofEmails:
        {
            using EproofAdmin::ProofEmail;
            // Both pages loaded a and b; the first takes b out and adds c,
            // the second adds d and c.
            const std::vector<ProofEmail> items =
                second ? std::vector<ProofEmail>{{1, "a@bakery.example.invalid"},
                                                 {2, "b@bakery.example.invalid"},
                                                 {-1, "d@bakery.example.invalid"},
                                                 {-1, "c@bakery.example.invalid"}}
                       : std::vector<ProofEmail>{{1, "a@bakery.example.invalid"}, {-1, "c@bakery.example.invalid"}};
            const EproofAdmin::SaveEmailsResult result = EproofAdmin::SaveProofEmails(100, {1, 2}, items);
            return result == EproofAdmin::SaveEmailsResult::Saved || result == EproofAdmin::SaveEmailsResult::NothingNew
                       ? "saved"
                       : "failed";
        }
        case Road::ContactRecord:
        {
            if (second)
                // Another workstation's administration page takes "Approve
                // Proof" from contact 2 (its "Read Only" box as it showed it).
                return EproofAdmin::ApplyContactRoles({"2"}, false, true, EproofAdmin::RoleBox::Checked,
                                                      EproofAdmin::RoleBox::Checked)
                           ? "applied"
                           : "failed";
            // The user unticks "Read Only", writes a note and saves.
            CContactRecordFields fields = m_recordFields;
            fields.roles[kRoleReadOnly] = false;
            int untick = -1;
            const bool saved = m_record.Save(fields, "100", "Call after ten", untick);
            return m_record.SaveNotKnown() ? "not known" : saved ? "saved" : "failed";
        }
        case Road::ContactNote:
        {
            // Two records of Ann, each saved with a note of its own.
            CContactRecordModel record;
            record.SetContactPersonId("3");
            CContactRecordFields fields;
            fields.firstName = "Ann";
            fields.lastName = "Crust";
            fields.phone = "5550130";
            int untick = -1;
            const bool saved = record.Save(fields, "100", kAnnNote[second ? 1 : 0], untick);
            return record.SaveNotKnown() ? "not known" : saved ? "saved" : "failed";
        }
        case Road::NewContact:
        {
            // Each workstation adds a contact of its own to the bakery, the
            // first with a note; a retry starts from the empty record again.
            CContactRecordModel record;
            CContactRecordFields fields;
            fields.firstName = wxString::FromUTF8(kNewName[second ? 1 : 0]);
            fields.lastName = kNewLastName;
            fields.phone = kBakeryPhone;
            int untick = -1;
            const bool saved = record.Save(fields, "100", second ? "" : "Knows the oven", untick);
            return record.SaveNotKnown() ? "not known" : saved ? "saved" : "failed";
        }
        case Road::ContactDelete:
        {
            if (second)
            {
                // Another workstation's record of Ann, open since before the
                // delete, saved with a new phone.
                CContactRecordModel record;
                record.SetContactPersonId("3");
                CContactRecordFields fields;
                fields.firstName = "Ann";
                fields.lastName = "Crust";
                fields.phone = "5550131";
                int untick = -1;
                const bool saved = record.Save(fields, "100", "", untick);
                return record.SaveNotKnown() ? "not known" : saved ? "saved" : "failed";
            }
            CContactRecordModel record;
            record.SetContactPersonId("3");
            m_prompt->Answer(wxYES);
            return record.Delete() ? "deleted" : "failed";
        }
        case Road::AccountNotes:
        {
            // Both dialogs loaded the same notes; the first changes the
            // customer notes, the other workstation the graphical profiles.
            CCustomerNotesModel notes;
            notes.SetLoadedTexts(kNotesLoaded);
            CCustomerNotesModel::Texts texts = kNotesLoaded;
            texts[second ? 2 : 0] = second ? "Sans" : "Pays on time";
            return notes.Save("100", texts, true, DatabaseAccountNotesWriter()) ? "saved" : "failed";
        }
        case Road::SalesRepApproval:
        {
            // Both pages showed "Allow": the first lets the sales rep approve
            // no more; the other administrator chose the third answer. Done
            // again, the page shows what is stored then.
            const int32_t shown =
                who == kAgain
                    ? std::stoi(One("SELECT SALESREPAPPROVE FROM KV_ALLOWSALESREPTOAPPROVE WHERE CUSTOMERID = 100"))
                    : 1;
            return EproofAdmin::ApplySalesRepApproval(100, shown, second ? 2 : 0) ? "saved" : "failed";
        }
        case Road::CameraReady:
        {
            CEProofMailRequest request;
            request.adNumber = "A1000";
            request.cameraReady = true;
            const CEProofMailOutcome outcome =
                SendProofMail(request, "please", {second ? kSecondArt : kFirstArt}, {}, {});
            return outcome.close && outcome.result == 0 ? "queued" : "failed";
        }
        case Road::SalesRepMail:
        case Road::CustomerMail:
        {
            // Each workstation mails its own artwork address (the comment
            // names it too, so the sales rep's mail can be told apart).
            const char* const to = second ? kSecondArt : kFirstArt;
            CEProofMailRequest request;
            request.adNumber = "A1000";
            request.toSalesRep = m_road == Road::SalesRepMail;
            request.toCustomer = m_road == Road::CustomerMail;
            const size_t before = m_prompt->Shown().size();
            SendProofMail(request, to, {to}, {}, {});
            const std::vector<RecordedPrompt> shown = m_prompt->Shown();
            if (shown.size() == before)
                return "sent";
            return shown.back().message.Contains("is not known") ? "not known" : "failed";
        }
        case Road::OutsourcerMail:
        {
            // The outsourcing dialog's mail about a killed ad.
            const char* const to = second ? kSecondArt : kFirstArt;
            COutsourceAd ad;
            ad.groupId = "1";
            ad.adId = "1000";
            ad.adNumber = "A1000";
            ad.adChange = 256;
            const size_t before = m_prompt->Shown().size();
            const COutsourceOutcome outcome = SendOutsourceRequest(ad, "Killed Ad", to, to, nullptr);
            if (!outcome.disableSend)
                return "failed";
            return m_prompt->Shown().size() == before ? "sent" : "not known";
        }
        case Road::OutsourcerChangeMail:
        {
            // The outsourcing dialog's mail about a changed ad: its components
            // and manuscript read, the request file written beside its
            // document, then the mail.
            const char* const to = second ? kSecondArt : kFirstArt;
            COutsourceAd ad;
            ad.groupId = "1";
            ad.adId = "1000";
            ad.adNumber = "A1000";
            ad.adChange = 1;
            ad.adFolder = "S:\\A1000";
            ad.request.adNumber = "A1000";
            ad.request.adId = "1000";
            const size_t before = m_prompt->Shown().size();
            const COutsourceOutcome outcome = SendOutsourceRequest(ad, "Change Ad", to, to, nullptr);
            if (!outcome.disableSend)
                return "failed";
            return m_prompt->Shown().size() == before ? "sent" : "not known";
        }
        case Road::Outsourcing:
        {
            const WriteResult answer =
                QueueOutsourcing({"1000", "0", "0", "1", "0", "1", second ? "second-studio" : "first-studio", "c"});
            return answer.IsLanded() ? "queued" : answer.IsNotLanded() ? "failed" : "not known";
        }
        case Road::CameraReadyComment:
        case Road::CameraReadyCase:
        {
            // Both send A1000 to the same artwork address, each with its own
            // comment (or the same in capitals, which a SQL Server database
            // compares as equal).
            CEProofMailRequest request;
            request.adNumber = "A1000";
            request.cameraReady = true;
            const CEProofMailOutcome outcome =
                SendProofMail(request, second ? SecondComment() : "please", {kFirstArt}, {}, {});
            return outcome.close && outcome.result == 0 ? "queued" : "failed";
        }
        case Road::OutsourcingUnit:
        {
            // Two units of one internet campaign, asked of one outsourcer alike.
            const WriteResult answer =
                QueueOutsourcing({"4000", second ? "4101" : "4100", "2", "1", "0", "1", "first-studio", "c"});
            return answer.IsLanded() ? "queued" : answer.IsNotLanded() ? "failed" : "not known";
        }
        }
        return std::string();
    }

    // ---- the rules --------------------------------------------------------

    /// Right after an operation answered: what it said is in the database.
    void CheckAnswer(int who)
    {
        const std::string& answer = m_answer[who];
        const bool ok = answer != "failed" && answer != "not known";
        const char* const whose = who == kSecond ? "the second's " : who == kAgain ? "the retry's " : "the first's ";
        const std::string name = whose + std::string(RoadName(m_road)) + " answered " + answer;
        // The queue's own answer is told by its dialog.
        if (!ok && m_boxes.Of(who).empty() && m_road != Road::Outsourcing && m_road != Road::OutsourcingUnit)
            return Breach(name + " without a word");
        if (who == kAgain && !ok)
            return Breach(name + ": done again with every statement answered, it still fails");
        switch (m_road)
        {
        case Road::CustomerLock:
            if (ok && m_lockRowsOpen[who] != std::to_string(kUserOf[who]))
                return Breach(name + " while the customer's lock rows were of users [" + m_lockRowsOpen[who] + "]");
            // The other's dialog is over before the first's next statement:
            // only the second may meet a lock (the first's).
            if (!ok && who != kSecond)
                for (const std::string& box : m_boxes.Of(who))
                    if (box.find("is Locked") != std::string::npos)
                        return Breach(name + " with \"" + box + "\" while nobody else held it");
            break;
        case Road::ContactRoles:
            if (ok && who != kSecond)
            {
                // Read Only for both; Approve Proof for none, unless the
                // other administrator gave it after the first read.
                if (Count("SELECT COUNT(DISTINCT CONTACTPERSONID) FROM KV_CONTACTPERSONIDASROLES WHERE "
                          "CONTACTPERSONROLEID = 4 AND CONTACTPERSONID IN (1, 2)") != 2)
                    return Breach(name + ", but not both contacts hold \"Read Only\"");
                if (!m_started[kSecond] &&
                    Count("SELECT COUNT(*) FROM KV_CONTACTPERSONIDASROLES WHERE CONTACTPERSONROLEID = 1") != 0)
                    return Breach(name + ", but a contact still holds \"Approve Proof\"");
            }
            if (who == kFirst && !ok &&
                Count("SELECT COUNT(*) FROM KV_CONTACTPERSONIDASROLES WHERE CONTACTPERSONID = 2 AND "
                      "CONTACTPERSONROLEID = 4") == 0)
                return Breach(name + ": contact 2 lost \"Read Only\", which it was to keep");
            break;
        case Road::ProofEmails:
            if (ok && who != kSecond &&
                (Count("SELECT COUNT(*) FROM KV_CUSTOMERPROOFEMAIL WHERE PROOFEMAILADDRESS = "
                       "'b@bakery.example.invalid'") != 0 ||
                 Count("SELECT COUNT(*) FROM KV_CUSTOMERPROOFEMAIL WHERE LOWER(PROOFEMAILADDRESS) = "
                       "'c@bakery.example.invalid'") == 0))
                return Breach(name + ", but b is stored or c is not");
            break;
        case Road::ContactRecord:
            if (ok && who != kSecond && Count(kRecordNoteCount) != 1)
                return Breach(name + ", but its note is not stored once");
            if (ok && who != kSecond && !m_started[kSecond] &&
                Count("SELECT COUNT(*) FROM KV_CONTACTPERSONIDASROLES WHERE CONTACTPERSONID = 2 AND "
                      "CONTACTPERSONROLEID = 4") != 0)
                return Breach(name + ", but contact 2 still holds \"Read Only\"");
            break;
        case Road::ContactNote:
        {
            const int notes = AnnNotes(who == kSecond);
            if (ok && notes != 1)
                return Breach(name + ", but its note is stored " + std::to_string(notes) + " times");
            if (answer == "failed" && notes != 0 && who != kSecond)
                return Breach(name + ", but its note is stored: saved again, it is there twice");
            break;
        }
        case Road::NewContact:
        {
            const int rows = NewContacts(who == kSecond);
            if (ok && rows != 1)
                return Breach(name + ", but " + std::to_string(rows) + " such contacts are stored");
            if (ok && who != kSecond && Count(kFirstNoteCount) != 1)
                return Breach(name + ", but its note is not stored once");
            if (answer == "failed" && rows != 0 && who != kSecond)
                return Breach(name + ", but the contact is stored: saved again, it is there twice");
            break;
        }
        case Road::ContactDelete:
            if (ok && who != kSecond && Count("SELECT COUNT(*) FROM CONTACTPERSON WHERE CONTACTPERSONID = 3") != 0)
                return Breach(name + ", but Ann is still stored");
            if (answer == "failed" && who != kSecond &&
                Count("SELECT COUNT(*) FROM CONTACTPERSON WHERE CONTACTPERSONID = 3") == 0)
                return Breach(name + ", but Ann is gone: a success told as a failure");
            if (ok && who == kSecond &&
                Count("SELECT COUNT(*) FROM CONTACTPERSON WHERE CONTACTPERSONID = 3 AND PRIMARYTELEPHONE = "
                      "'5550131'") != 1)
                return Breach(name + ", but Ann's new phone is not stored");
            break;
        case Road::AccountNotes:
            if (ok && One(who == kSecond ? "SELECT GRAPHICAL_PROFILES FROM KV_ACCOUNTNOTES WHERE ACCOUNTID = 100"
                                         : "SELECT CUSTOMER_NOTES FROM KV_ACCOUNTNOTES WHERE ACCOUNTID = 100") !=
                          (who == kSecond ? "Sans" : "Pays on time"))
                return Breach(name + ", but its note is not stored");
            if (answer == "failed" && who != kSecond &&
                One("SELECT CUSTOMER_NOTES FROM KV_ACCOUNTNOTES WHERE ACCOUNTID = 100") == "Pays on time")
                return Breach(name + ", but its note is stored: a success told as a failure");
            break;
        case Road::SalesRepApproval:
        {
            const std::string stored =
                One("SELECT GROUP_CONCAT(SALESREPAPPROVE) FROM KV_ALLOWSALESREPTOAPPROVE WHERE CUSTOMERID = 100");
            if (ok && stored != (who == kSecond ? "2" : "0"))
                return Breach(name + ", but the customer's choice reads [" + stored + "]");
            if (answer == "failed" && who != kSecond && stored == "0")
                return Breach(name + ", but the choice is stored: a success told as a failure");
            break;
        }
        case Road::SalesRepMail:
        case Road::CustomerMail:
        case Road::OutsourcerMail:
        case Road::OutsourcerChangeMail:
        {
            const int mails = MailsOf(who == kSecond);
            if (ok && mails == 0)
                return Breach(name + ", but the service recorded no such mail");
            if (ok && m_road == Road::OutsourcerChangeMail && !wxFileExists(m_adFolder + "/A1000.xml"))
                return Breach(name + ", but the request file the mail tells of is not in the ad's folder");
            if (mails != 0 && m_road == Road::OutsourcerChangeMail &&
                !wxFileExists(m_adFolder + "/A1000_ManusText.txt"))
                return Breach(name + ": the outsourcer is mailed about a change whose manuscript is not in the ad's "
                                     "folder");
            if (answer == "failed" && mails != 0 && who != kSecond)
                return Breach(name + ", but the mail went: sent again, it goes twice");
            break;
        }
        case Road::CameraReady:
        case Road::Outsourcing:
        case Road::CameraReadyComment:
        case Road::CameraReadyCase:
        case Road::OutsourcingUnit:
        {
            const int rows = QueuedRows(who == kSecond);
            if (ok && rows == 0)
                return Breach(name + ", but the queue holds no such row");
            // A lost answer can't be settled (the queue is the service's own):
            // told not known, the user is not invited to send it again.
            if (Invited(answer, m_boxes.Of(who)) && rows != 0 && who != kSecond)
                return Breach(name + ", but the queue holds its row: sent again, it goes twice");
            break;
        }
        }
    }

    static constexpr const char* kRecordNoteCount =
        "SELECT COUNT(*) FROM contactPersonNotes WHERE OwnerLinkId = 2 AND NoteText = 'Call after ten'";
    static constexpr const char* kFirstNoteCount =
        "SELECT COUNT(*) FROM contactPersonNotes WHERE NoteText = 'Knows the oven'";

    int AnnNotes(bool second)
    {
        return Count(std::string("SELECT COUNT(*) FROM contactPersonNotes WHERE OwnerLinkId = 3 AND NoteText = '") +
                     kAnnNote[second ? 1 : 0] + "'");
    }

    int NewContacts(bool second)
    {
        return Count(std::string("SELECT COUNT(*) FROM CONTACTPERSON WHERE ACCOUNTID = 100 AND FIRSTNAME = '") +
                     kNewName[second ? 1 : 0] + "'");
    }

    int MailsOf(bool second)
    {
        const char* const operation = m_road == Road::SalesRepMail   ? "WS_SendMailToSalesRep"
                                      : m_road == Road::CustomerMail ? "WS_SendMailToCustomer"
                                                                     : "WS_SendMailToOutsourcer";
        return Count(std::string("SELECT COUNT(*) FROM KV_SERVICEMAILS WHERE OPERATION = '") + operation +
                     "' AND BODY LIKE '%" + (second ? kSecondArt : kFirstArt) + "%'");
    }

    const char* SecondComment() const { return m_road == Road::CameraReadyCase ? "PLEASE" : "urgent"; }

    int QueuedRows(bool second)
    {
        if (m_road == Road::CameraReadyComment || m_road == Road::CameraReadyCase)
            return Count(std::string("SELECT COUNT(*) FROM KV_CAMERAREADYQUEUE WHERE ADID = 1000 AND COMMENTS = '") +
                         (second ? SecondComment() : "please") + "' COLLATE BINARY");
        if (m_road == Road::OutsourcingUnit)
            return Count(std::string("SELECT COUNT(*) FROM KV_OUTSOURCEQUEUE WHERE OBJECTID = '4000' AND "
                                     "CAMPAIGNUNITID = '") +
                         (second ? "4101" : "4100") + "'");
        if (m_road == Road::CameraReady)
            return Count(std::string("SELECT COUNT(*) FROM KV_CAMERAREADYQUEUE WHERE ADID = 1000 AND RECIPIENTS "
                                     "LIKE '") +
                         (second ? kSecondArt : kFirstArt) + "%'");
        return Count(std::string("SELECT COUNT(*) FROM KV_OUTSOURCEQUEUE WHERE OBJECTID = '1000' AND OUTSOURCER = '") +
                     (second ? "second-studio" : "first-studio") + "'");
    }

    /// Once everything ran, held statements too.
    void CheckOrder()
    {
        switch (m_road)
        {
        case Road::CustomerLock:
            if (Count("SELECT COUNT(*) FROM LOCKOBJECT WHERE OBJECTTYPE = 1 AND OBJECTID = 160") != 0)
                return Breach("every dialog is closed, yet a lock row of the customer stays: nobody can open it");
            break;
        case Road::ContactRoles:
        case Road::ContactRecord:
        {
            if (Count("SELECT COUNT(*) FROM KV_CONTACTPERSONIDASROLES WHERE CONTACTPERSONID = 2 AND "
                      "CONTACTPERSONROLEID = 2") != 1)
                return Breach("contact 2's \"Receive Invoice\", a role no page of the walk shows, is gone");
            if (Count("SELECT COUNT(*) - COUNT(DISTINCT CONTACTPERSONID || ':' || CONTACTPERSONROLEID) FROM "
                      "KV_CONTACTPERSONIDASROLES") != 0)
                return Breach("a contact holds one role in two rows");
            // The boxes show what the contacts hold, a role granted twice included.
            const std::pair<const char*, int> roles[] = {{EproofAdmin::kApproveProofRole, 1},
                                                         {EproofAdmin::kReadOnlyRole, 4}};
            for (const auto& [role, id] : roles)
            {
                m_who.push_back(kOutside);
                const EproofAdmin::RoleBox box = EproofAdmin::CheckedContactRole({"1", "2"}, role);
                m_who.pop_back();
                const int holders =
                    Count("SELECT COUNT(DISTINCT CONTACTPERSONID) FROM KV_CONTACTPERSONIDASROLES WHERE "
                          "CONTACTPERSONROLEID = " + std::to_string(id) + " AND CONTACTPERSONID IN (1, 2)");
                const EproofAdmin::RoleBox truth = holders == 2   ? EproofAdmin::RoleBox::Checked
                                                   : holders == 1 ? EproofAdmin::RoleBox::Undetermined
                                                                  : EproofAdmin::RoleBox::Unchecked;
                if (box != truth)
                    return Breach(std::string("the \"") + role + "\" box shows " +
                                  std::to_string(static_cast<int>(box)) + " while " + std::to_string(holders) +
                                  " of the two contacts hold it");
            }
            if (m_road == Road::ContactRecord && Count(kRecordNoteCount) > 1)
                return Breach("the record's note is stored twice");
            if (m_lateProcedure)
                break;
            // The record's procedure replaces the contact's whole role set: a
            // change made between its last read of the roles and its run is
            // the one window no client of that procedure can close.
            if (m_road == Road::ContactRecord && !m_secondBeforeSave &&
                Count("SELECT COUNT(*) FROM KV_CONTACTPERSONIDASROLES WHERE CONTACTPERSONID = 2 AND "
                      "CONTACTPERSONROLEID = 1") != 0)
                return Breach("\"Approve Proof\", which the other workstation took from contact 2, came back");
            break;
        }
        case Road::ProofEmails:
            if (Count("SELECT COUNT(*) FROM KV_CUSTOMERPROOFEMAIL WHERE PROOFEMAILADDRESS = "
                      "'d@bakery.example.invalid'") != 1)
                return Breach("the other administrator's address d, stored and told \"saved\", is not stored once");
            if (Count("SELECT COUNT(*) FROM KV_CUSTOMERPROOFEMAIL WHERE PROOFEMAILADDRESS = "
                      "'a@bakery.example.invalid'") != 1)
                return Breach("address a, which nobody removed, is not stored once");
            if (!m_lateProcedure && Count("SELECT COUNT(*) FROM KV_CUSTOMERPROOFEMAIL WHERE PROOFEMAILADDRESS = "
                                          "'c@bakery.example.invalid'") != 1)
                return Breach("address c, added by both administrators, is not stored once");
            break;
        case Road::ContactNote:
            if (AnnNotes(false) > 1)
                return Breach("the first's note of Ann is stored twice");
            if (AnnNotes(true) != 1)
                return Breach("the second workstation's note of Ann is not stored once");
            break;
        case Road::NewContact:
            if (NewContacts(false) > 1 || Count(kFirstNoteCount) > 1)
                return Breach("the first's contact or its note is stored twice");
            if (NewContacts(true) != 1)
                return Breach("the second workstation's contact is not stored once");
            break;
        case Road::ContactDelete:
            // Whichever came last, the delete was told done (by the first or
            // its retry): nothing of Ann stays, her roles and notes neither.
            if (Count("SELECT COUNT(*) FROM CONTACTPERSON WHERE CONTACTPERSONID = 3") +
                    Count("SELECT COUNT(*) FROM KV_CONTACTPERSONIDASROLES WHERE CONTACTPERSONID = 3") +
                    Count("SELECT COUNT(*) FROM contactPersonNotes WHERE OwnerLinkId = 3") !=
                0)
                return Breach("Ann, told deleted, or something of hers is still stored");
            break;
        case Road::AccountNotes:
        {
            const TestServiceProcess::Rows rows = m_service.RunSql(
                "SELECT CUSTOMER_NOTES, ADMATERIAL_CONTACT, GRAPHICAL_PROFILES, PROOFING_CONTACT, IMAGE_BANK FROM "
                "KV_ACCOUNTNOTES WHERE ACCOUNTID = 100");
            const std::vector<std::string> expected = {"Pays on time", "Tom", "Sans", "Bea", "None"};
            if (rows.size() != 1 || rows[0] != expected)
                return Breach("the account notes are not the first's customer notes beside the second's profiles");
            break;
        }
        case Road::SalesRepApproval:
            if (Count("SELECT COUNT(*) FROM KV_ALLOWSALESREPTOAPPROVE WHERE CUSTOMERID = 100") != 1)
                return Breach("the customer has no single sales rep approval row");
            break;
        case Road::SalesRepMail:
        case Road::CustomerMail:
        case Road::OutsourcerMail:
        case Road::OutsourcerChangeMail:
            if (MailsOf(false) > 1)
                return Breach("the first's mail went twice: the recipient gets it twice");
            if (MailsOf(true) != 1)
                return Breach("the second workstation's mail did not go once");
            break;
        case Road::CameraReady:
        case Road::Outsourcing:
        case Road::CameraReadyComment:
        case Road::CameraReadyCase:
        case Road::OutsourcingUnit:
            if (!m_lateProcedure && QueuedRows(false) > 1)
                return Breach("the first's request is queued twice: the customer or outsourcer gets it twice");
            if (QueuedRows(true) != 1)
                return Breach("the second workstation's request is not queued once");
            break;
        }
    }

    TestServiceProcess& m_service;
    TestPrompt* m_prompt = nullptr;
    wxString m_adFolder;
    const WalkScript* m_script = nullptr;
    Road m_road = Road::CustomerLock;
    std::vector<int> m_who;
    bool m_started[3] = {};
    bool m_faulted = false;
    bool m_lateProcedure = false;
    std::vector<WalkStatement> m_held;
    std::string m_answer[3];
    WalkBoxes m_boxes;
    bool m_secondBeforeSave = false;
    std::string m_lockRowsOpen[3];
    CContactRecordModel m_record;
    CContactRecordFields m_recordFields;
};

class CustomerInterleavingTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartWalkSession(m_service, m_config.Path(), GetParam())) << m_service.Error();
        m_walk.SetPrompt(m_prompt.operator->());
        CPathMap::SetTable({{"S:", m_share.Path()}});
        ASSERT_TRUE(wxMkdir(m_share.File("A1000")));
        m_walk.SetAdFolder(m_share.File("A1000"));
        m_previous = IWsBackend::Replace(std::make_shared<PipedWalkBackend>(m_walk));
    }
    void TearDown() override
    {
        IWsBackend::Replace(m_previous);
        ResetSessionState();
    }

    TestServiceProcess m_service{GetParam()};
    TempDir m_config;
    TempDir m_share;
    ScopedTestPrompt m_prompt;
    CustomerWalk m_walk{m_service};
    std::shared_ptr<IWsBackend> m_previous;
};

// The enumeration runs in one dialect: the orders it walks are the same in
// both, the dialects differ only in the statements' words, which the
// scripted cases take in both. The walks alternate the dialect they use.
class CustomerInterleavingEnumeration : public CustomerInterleavingTest
{
};

TEST_P(CustomerInterleavingEnumeration, EveryOrderOfTwoWorkstationsKeepsTheRules)
{
    for (Road road : {Road::CustomerLock, Road::ContactRoles, Road::ProofEmails, Road::ContactRecord,
                      Road::ContactNote, Road::NewContact, Road::ContactDelete, Road::AccountNotes, Road::SalesRepApproval,
                      Road::CameraReady, Road::Outsourcing, Road::SalesRepMail, Road::CustomerMail,
                      Road::OutsourcerMail, Road::CameraReadyComment, Road::OutsourcingUnit,
                      Road::OutsourcerChangeMail, Road::CameraReadyCase})
        ASSERT_TRUE(m_walk.WalkRoad(road)) << m_walk.Report();
    PrintWalkCounts(m_walk);
}

// The faults the walk was written for, each as it first showed.
TEST_P(CustomerInterleavingTest, TheFaultsOfTheseRoads)
{
    const struct
    {
        const char* what;
        Road road;
        WalkScript script;
    } cases[] = {
        {"the lock's insert answer lost: the row stays, the customer locked for good", Road::CustomerLock,
         {nullptr, "Insert into LOCKOBJECT", WalkFate::Lost}},
        {"the lock's insert held past the time-out lands after its client gave up: the customer locked for good",
         Road::CustomerLock, {nullptr, "Insert into LOCKOBJECT", WalkFate::Held}},
        {"the first grant refused: contacts lose roles they were to keep", Road::ContactRoles,
         {nullptr, "Insert into KV_CONTACTPERSONIDASROLES", WalkFate::Refused}},
        {"another administrator's apply in between: a role granted twice shows unchecked, or is held in two rows",
         Road::ContactRoles,
         {"Insert into KV_CONTACTPERSONIDASROLES", nullptr, WalkFate::Answered}},
        {"another administrator's address stored after the page loaded is deleted", Road::ProofEmails,
         {"delete from KV_CUSTOMERPROOFEMAIL", nullptr, WalkFate::Answered}},
        {"an address added by both administrators is stored twice", Road::ProofEmails,
         {"PI_KV_CUSTOMERPROOFEMAIL", nullptr, WalkFate::Answered}},
        {"the contact record drops a role the dialog does not show", Road::ContactRecord, {}},
        {"the contact record brings back a role the administration page took", Road::ContactRecord,
         {"KV_CONTACTPERSONROLES Order by Id", nullptr, WalkFate::Answered}},
        {"the camera-ready answer lost: told not queued, sent again, queued twice", Road::CameraReady,
         {nullptr, "PI_KV_CAMERAREADYQUEUE", WalkFate::Lost}},
        {"the outsourcing answer lost: told a failure, sent again, queued twice", Road::Outsourcing,
         {nullptr, "PI_KV_OUTSOURCEQUEUE", WalkFate::Lost}},
        {"a contact record's answer lost: told a failure, saved again, its note stored twice", Road::ContactRecord,
         {nullptr, "PDU_CONTACTPERSONDETAILS", WalkFate::Lost}},
        {"a new contact's answer lost: told a failure, saved again, the contact stored twice", Road::NewContact,
         {nullptr, "PDU_CONTACTPERSONDETAILS", WalkFate::Lost}},
        {"a new contact's answer held while another adds one on the same phone: the other's taken for ours",
         Road::NewContact, {"CONTACTPERSONID > ", "PDU_CONTACTPERSONDETAILS", WalkFate::Held}},
        {"a record's note held while another workstation notes the same contact: the other's note taken for ours",
         Road::ContactNote, {"NoteId > ", "PDU_CONTACTPERSONDETAILS", WalkFate::Held}},
        {"a contact's delete answer lost: told a failure though she is gone", Road::ContactDelete,
         {nullptr, "PD_CONTACTPERSON", WalkFate::Lost}},
        {"the account notes written whole over another workstation's note saved since the load",
         Road::AccountNotes, {"PI_KV_ACCOUNTNOTES", nullptr, WalkFate::Answered}},
        {"the account notes' answer lost: told a failure though they are saved", Road::AccountNotes,
         {nullptr, "PI_KV_ACCOUNTNOTES", WalkFate::Lost}},
        {"the sales rep approval's answer lost: told a failure though it is stored", Road::SalesRepApproval,
         {nullptr, "PI_KV_ALLOWSALESREPTOAPPROVE", WalkFate::Lost}},
        {"the sales rep mail's answer lost: told a failure, sent again, mailed twice", Road::SalesRepMail,
         {nullptr, "WS_SendMailToSalesRep", WalkFate::Lost}},
        {"the customer mail's answer lost: told a failure, sent again, mailed twice", Road::CustomerMail,
         {nullptr, "WS_SendMailToCustomer", WalkFate::Lost}},
        {"the outsourcer mail's answer lost: Send left for another try, mailed twice", Road::OutsourcerMail,
         {nullptr, "WS_SendMailToOutsourcer", WalkFate::Lost}},
        {"a camera-ready request held while another asks the same recipients with another comment: the other's "
         "row taken for ours",
         Road::CameraReadyComment,
         {"PI_KV_CAMERAREADYQUEUE", "PI_KV_CAMERAREADYQUEUE", WalkFate::Held}},
        {"an outsourcing request held while another queues the campaign's other unit: the other's row taken for ours",
         Road::OutsourcingUnit, {"PI_KV_OUTSOURCEQUEUE", "PI_KV_OUTSOURCEQUEUE", WalkFate::Held}},
        {"a changed ad's manuscript not read: the outsourcer told of a change without it", Road::OutsourcerChangeMail,
         {nullptr, "WS_GetAdBlobData", WalkFate::Refused}},
        {"a camera-ready request held while another asks the same in capitals: on SQL Server the other's row taken "
         "for ours",
         Road::CameraReadyCase, {"PI_KV_CAMERAREADYQUEUE", "PI_KV_CAMERAREADYQUEUE", WalkFate::Held}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(m_walk.RunScript(c.road, c.script)) << c.what << "\n" << m_walk.Report();
}

// A contact save whose answer got lost is found by what it was given (a
// name with a quote and a letter beyond ASCII, a note's text), with or
// without another workstation's save in between: the user is told it is
// saved, not that its outcome is not known.
TEST_P(CustomerInterleavingTest, ALostContactSaveIsReadBackByWhatItWasGiven)
{
    const struct
    {
        Road road;
        const char* secondBefore;
    } cases[] = {{Road::NewContact, nullptr},
                 {Road::NewContact, "CONTACTPERSONID > "},
                 {Road::ContactNote, nullptr},
                 {Road::ContactNote, "NoteId > "}};
    for (const auto& c : cases)
    {
        const WalkScript script{c.secondBefore, "PDU_CONTACTPERSONDETAILS", WalkFate::Lost};
        EXPECT_TRUE(m_walk.RunScript(c.road, script)) << m_walk.Report();
        EXPECT_EQ(m_walk.FirstAnswer(), "saved") << m_walk.Report();
    }
}

/// Every answer comes, save the first of the queue procedure named: it runs,
/// and its answer is lost.
class LoseQueueAnswer : public IWalkRouter
{
public:
    LoseQueueAnswer(TestServiceProcess& service, const char* procedure) : m_service(service), m_procedure(procedure) {}
    bool Route(const WalkStatement& sent, std::string& reply) override
    {
        reply = m_service.Exchange(sent.request);
        if (m_lost || sent.text.find(m_procedure) == std::string::npos)
            return !reply.empty();
        m_lost = true;
        return false;
    }

private:
    TestServiceProcess& m_service;
    const char* m_procedure;
    bool m_lost = false;
};

// A queue request whose answer got lost is found by what the service stored
// of it, however its comment is written: it is queued, not told unknown.
TEST_P(CustomerInterleavingTest, ALostQueueRequestIsNotKnownAndNotSentAgain)
{
    // The queues are the service's own: a lost answer can't be looked for.
    {
        LoseQueueAnswer lose(m_service, "PI_KV_CAMERAREADYQUEUE");
        const std::shared_ptr<IWsBackend> walk = IWsBackend::Replace(std::make_shared<PipedWalkBackend>(lose));
        EXPECT_TRUE(QueueCameraReady({1000, kFirstArt, "it's"}).IsUnknown());
        IWsBackend::Replace(walk);
    }
    LoseQueueAnswer lose(m_service, "PI_KV_OUTSOURCEQUEUE");
    const std::shared_ptr<IWsBackend> walk = IWsBackend::Replace(std::make_shared<PipedWalkBackend>(lose));
    EXPECT_TRUE(QueueOutsourcing({"1000", "0", "0", "1", "0", "1", "first-studio", "it's"}).IsUnknown());
    IWsBackend::Replace(walk);
}

INSTANTIATE_TEST_SUITE_P(BothDialects, CustomerInterleavingTest, ::testing::Values("oracle", "sqlserver"));
INSTANTIATE_TEST_SUITE_P(OneDialect, CustomerInterleavingEnumeration, ::testing::Values("sqlserver"));
}  // namespace
