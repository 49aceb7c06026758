#include "Common/Session/LoginState.h"
#include "Common/Db/WriteResult.h"
#include "src/customers/ContactRecord.h"
#include "src/customers/ContactsList.h"
#include "src/customers/CustomersState.h"
#include "tests/support/DbTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace
{
CContactRecordFields Filled()
{
    CContactRecordFields fields;
    fields.firstName = "Ada";
    fields.lastName = "Baker";
    fields.phone = "5550100";
    return fields;
}
}  // namespace

TEST(ContactDigitsFilter, TheCharacterBeforeTheCaretGoesEverywhere)
{
    struct Case
    {
        const char* text;
        long caret;
        const char* after;
        long caretAfter;
    };
    const Case cases[] = {
        {"555a", 4, "555", 3},
        {"1a2a", 4, "12", 3},  // pasted: every "a" goes
        {"+4917", 5, "+4917", 5},
        {"-", 1, "-", 1},
        {"", 0, "", 0},
        {"x12", 0, "x12", 0},  // caret at the start: left alone
        {"12+3", 3, "123", 2},
    };
    for (const Case& c : cases)
    {
        wxString text = c.text;
        long caret = c.caret;
        FilterDigitsOnly(text, caret);
        EXPECT_EQ(text, c.after) << c.text;
        EXPECT_EQ(caret, c.caretAfter) << c.text;
    }
}

TEST(ContactSaveChecks, RunInOrderAndNameTheBoxToUntick)
{
    struct Case
    {
        const char* what;
        std::function<void(CContactRecordFields&)> change;
        const char* message;
        int untick;
    };
    const std::vector<Case> cases = {
        {"complete", [](CContactRecordFields&) {}, "", -1},
        {"no phone, bad e-mail too", [](CContactRecordFields& f) { f.phone.clear(); f.email = "x"; },
         "First Name, Last Name and Phone are mandatory fields.", -1},
        {"bad e-mail and an SMS reminder without a cell phone",
         [](CContactRecordFields& f) { f.email = "ada@"; f.roles[kRoleSmsReminder] = true; },
         "E-Mail ID is Invalid,Please enter a valid E-Mail ID.", -1},
        {"e-mail reminder without an address",
         [](CContactRecordFields& f) { f.roles[kRoleEmailReminder] = true; f.roles[kRoleSmsReminder] = true; },
         "Enter Email Address First..", kRoleEmailReminder},
        {"SMS reminder without a cell phone", [](CContactRecordFields& f) { f.roles[kRoleSmsReminder] = true; },
         "Enter Cell Phone Number First..", kRoleSmsReminder},
        {"reminders with their addresses",
         [](CContactRecordFields& f) {
             f.email = "ada@bakery.example";
             f.cellPhone = "0170";
             f.roles[kRoleEmailReminder] = f.roles[kRoleSmsReminder] = true;
         },
         "", -1},
    };
    for (const Case& c : cases)
    {
        CContactRecordFields fields = Filled();
        c.change(fields);
        const CContactSaveCheck check = CheckContactSave(fields);
        EXPECT_EQ(check.message, c.message) << c.what;
        EXPECT_EQ(check.untickRole, c.untick) << c.what;
    }
}

TEST(ContactSaveValues, TheRolesSentAreThoseHeldNowWithTheUsersChanges)
{
    // Approve Proof 1, Read Only 4, e-mail reminder 6, SMS reminder 7;
    // "Receive Invoice" (2) is no box of the dialog.
    const auto ids = [](const wxString& name) {
        return name == "Approve Proof" ? 1 : name == "Read Only" ? 4 : name == "Ad Content Email Reminder" ? 6 : 7;
    };
    struct Case
    {
        const char* what;
        std::vector<wxString> held;
        bool loaded[kRoleCount];
        bool ticked[kRoleCount];
        const char* sent;
    } cases[] = {
        {"nothing changed: what is held", {"1", "2"}, {true, false, false, false}, {true, false, false, false}, "1,2,"},
        {"a role the dialog does not show stays", {"2"}, {false, false, false, false}, {false, true, false, false},
         "2,4,"},
        {"unticked: taken out", {"1", "2", "4"}, {true, true, false, false}, {true, false, false, false}, "1,2,"},
        // Another workstation took Approve Proof after the dialog loaded;
        // the user left its box alone: it does not come back.
        {"taken elsewhere, box untouched", {"2"}, {true, false, false, false}, {true, false, true, false}, "2,6,"},
        {"given elsewhere, box untouched", {"1", "4"}, {true, false, false, false}, {true, false, false, false},
         "1,4,"},
        {"held twice: sent once", {"1", "1"}, {true, false, false, false}, {true, false, false, false}, "1,"},
    };
    for (const Case& c : cases)
    {
        CContactRecordFields fields = Filled();
        std::copy(std::begin(c.ticked), std::end(c.ticked), std::begin(fields.roles));
        EXPECT_EQ(MergeRolesText(c.held, c.loaded, fields, ids), c.sent) << c.what;
    }
}

TEST(ContactSaveValues, Roles)
{
    CContactRecordFields fields = Filled();
    const auto ids = [](const wxString& name) { return name == "Approve Proof" ? 3 : name == "Ad Content SMS Reminder" ? 5 : 9; };
    EXPECT_EQ(BuildRolesText(fields, ids), "");
    fields.roles[kRoleApproveProof] = fields.roles[kRoleSmsReminder] = true;
    EXPECT_EQ(BuildRolesText(fields, ids), "3,5,");
}

// The sex and business area lists show what the record holds, as stored:
// a value no entry stores exactly is an entry of its own, and what the list
// left at it stores is what was there.
TEST(ContactSaveValues, TheListsShowWhatIsStoredAndKeepItUnlessChanged)
{
    const std::vector<wxString> areaIds = {"4", "8"}, areaNames = {"Retail", "Food"};
    const struct
    {
        const char* what;
        CStoredChoice choice;
        int index;          ///< the entry shown
        const char* shown;  ///< its text
        size_t entries;
        const char* stores;  ///< what a save left at it writes
    } cases[] = {
        {"M", SexChoices("M"), 0, "Male", 2, "M"},
        {"F", SexChoices("F"), 1, "Female", 2, "F"},
        {"f", SexChoices("f"), 2, "f", 3, "f"},
        {"female", SexChoices("female"), 2, "female", 3, "female"},
        {"no sex", SexChoices(""), 2, "", 3, ""},
        {"no area", BusinessAreaChoices("", areaIds, areaNames), 0, "None", 3, ""},
        {"area 8", BusinessAreaChoices("8", areaIds, areaNames), 2, "Food", 3, "8"},
        {"area 9", BusinessAreaChoices("9", areaIds, areaNames), 3, "Type 9 (not in the list)", 4, "9"},
        {"area 08", BusinessAreaChoices("08", areaIds, areaNames), 3, "Type 08 (not in the list)", 4, "08"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.choice.Entries().size(), c.entries);
        EXPECT_EQ(c.choice.StoredIndex(), c.index);
        EXPECT_EQ(c.choice.Entries()[c.index].text, c.shown);
        // Left as shown, or with nothing chosen, the stored value goes back.
        EXPECT_EQ(c.choice.ValueAt(c.index), c.stores);
        EXPECT_EQ(c.choice.ValueAt(-1), c.stores);
    }
    // Another entry chosen stores its own value.
    EXPECT_EQ(SexChoices("female").ValueAt(1), "F");
    EXPECT_EQ(SexChoices("").ValueAt(0), "M");
    EXPECT_EQ(BusinessAreaChoices("9", areaIds, areaNames).ValueAt(0), "");
    EXPECT_EQ(BusinessAreaChoices("9", areaIds, areaNames).ValueAt(1), "4");
}

class ContactRecordModelTest : public DbTestFixture
{
protected:
    struct Call
    {
        CContactPersonRow person;
        wxString roles, note, procedure;
    };
    /// The saver answers `results` in turn; kNotKnown: no answer came and
    /// none could be read back.
    static constexpr int32_t kNotKnown = -100;
    void Answer(std::vector<int32_t> results)
    {
        m_model.SetSaver([this, results](CContactPersonSave& save) {
            m_calls.push_back({save.person, save.roleIds, save.newNote, save.procedureName});
            const int32_t result = results.at(m_calls.size() - 1);
            if (result == kNotKnown)
                return WriteResult::Lost();
            if (result >= 1)
            {
                if (save.person.contactPersonId.empty())
                    save.person.contactPersonId = "41";
                return WriteResult::Done({{"P1", std::to_string(result)}});
            }
            // The procedure's answer of 0 or less: not saved.
            WriteResult refused = WriteResult::RefusedWith(std::string());
            refused.outputs = {{"P1", std::to_string(result)}};
            return refused;
        });
    }
    CContactRecordModel m_model;
    std::vector<Call> m_calls;
    int m_untick = -1;
};

TEST_F(ContactRecordModelTest, ANewContactSavesItsTypedValuesAndKeepsTheNewId)
{
    Answer({1, 1});
    EXPECT_TRUE(m_model.Save(Filled(), "160", wxString(), m_untick));
    ASSERT_EQ(m_calls.size(), 1u);
    EXPECT_EQ(m_calls[0].procedure, "PDU_CONTACTPERSONDETAILS");
    EXPECT_EQ(m_calls[0].person.accountId, "160");
    EXPECT_EQ(m_calls[0].person.contactPersonId, "");
    EXPECT_EQ(m_calls[0].person.sex, "M");
    EXPECT_EQ(m_calls[0].person.businessAreaId, "");
    EXPECT_EQ(m_model.ContactPersonId(), "41");
    // The second save updates the same contact.
    EXPECT_TRUE(m_model.Save(Filled(), "160", "Call after ten", m_untick));
    EXPECT_EQ(m_calls[1].person.contactPersonId, "41");
    EXPECT_EQ(m_calls[1].note, "Call after ten");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ContactRecordModelTest, AnAddressInUseAsksAndSavesThroughTheSecondProcedure)
{
    struct Case
    {
        std::vector<int32_t> results;
        int answer;
        bool saved;
        size_t calls;
        std::vector<wxString> boxes;
    };
    const wxString question = "Email ID Already Exist, Do you still want to save the record in the database .";
    const wxString notKnown = "The service did not answer: whether the contact person was saved is not known. Look "
                              "in the customer's contacts before doing it again.";
    const Case cases[] = {
        {{-1, 1}, wxYES, true, 2, {question}},
        {{-1, 0}, wxYES, false, 2, {question, "Record not save."}},
        {{-1}, wxNO, false, 1, {question}},
        {{0}, wxYES, false, 1, {"Record not save."}},
        // Refusals the procedure or the service answered are told too.
        {{-2}, wxYES, false, 1, {"Record not save."}},
        {{-5}, wxYES, false, 1, {"Record not save."}},
        {{-1, -5}, wxYES, false, 2, {question, "Record not save."}},
        // No answer and nothing read back: not known, and not asked or told
        // as a failure that invites saving again.
        {{kNotKnown}, wxYES, false, 1, {notKnown}},
        {{-1, kNotKnown}, wxYES, false, 2, {question, notKnown}},
    };
    for (const Case& c : cases)
    {
        m_calls.clear();
        m_prompt->Clear();
        m_prompt->Answer(c.answer);
        Answer(c.results);
        m_model.SetContactPersonId(wxString());
        EXPECT_EQ(m_model.Save(Filled(), "160", wxString(), m_untick), c.saved);
        EXPECT_EQ(m_model.SaveNotKnown(), c.boxes.back() == notKnown);
        ASSERT_EQ(m_calls.size(), c.calls);
        if (c.calls == 2)
        {
            EXPECT_EQ(m_calls[1].procedure, "PDU_CONTACTPERSONDETEMAILEXIST");
        }
        EXPECT_EQ(Boxes(), c.boxes);
    }
}

TEST_F(ContactRecordModelTest, AFailedListingLeavesNoEntries)
{
    CustomerContacts().resize(3);
    m_service->FailUnknown(28);
    EXPECT_FALSE(LoadCustomerContacts("160"));
    EXPECT_TRUE(CustomerContacts().empty());
    // An account id that is no number never reaches the statement.
    CustomerContacts().resize(2);
    EXPECT_FALSE(LoadCustomerContacts("160; DELETE"));
    EXPECT_TRUE(CustomerContacts().empty());
}

// A record whose row or roles could not be read shows nothing the user could
// save over the stored contact: the box tells why, once, and Save sends nothing.
TEST_F(ContactRecordModelTest, ARecordNotReadIsNoEmptyRecordToSave)
{
    const std::string contact =
        "SELECT cp.ACCOUNTID AS ACCOUNTID,cp.CONTACTPERSONID as CONTACTPERSONID,cp.TITLE as TITLE,cp.FIRSTNAME as "
        "FIRSTNAME,cp.MIDDLEINITIAL as MIDDLEINITIAL,cp.LASTNAME as LASTNAME, cp.PRIMARYTELEPHONE as "
        "PHONE,cp.PRIMARYEXTENSION as EXT,cp.CELLPHONENUMBER as CELLPHONE,cp.EMAILADDRESS as EMAIL,cp.SEX as "
        "SEX,cp.PRIMARYCONTACTFLAG as PRIMARYCONTACTFLAG, cp.BUSINESSAREAID as BUSINESSAREAID FROM CONTACTPERSON cp "
        "WHERE cp.CONTACTPERSONID = 2";
    const std::string roles = "SELECT ID as COL1,NAME as COL2 FROM KV_CONTACTPERSONROLES WHERE ID IN (SELECT "
                              "CONTACTPERSONROLEID FROM KV_CONTACTPERSONIDASROLES WHERE CONTACTPERSONID = 2)";
    CContactPersonRow listed;
    listed.contactPersonId = "2";
    for (const bool rowRead : {false, true})
    {
        const char* const what = rowRead ? "roles not read" : "row not read";
        m_service = std::make_shared<FakeWsBackend>();
        IWsBackend::Replace(m_service);
        m_prompt->Clear();
        CustomerContacts() = {listed};
        if (rowRead)
            m_service->Answer(contact, ResultXml({{{"CONTACTPERSONID", "2"}, {"FIRSTNAME", "Ada"}}}));
        else
            m_service->Fail(contact);
        m_service->Fail(roles);
        CContactRecordModel model;
        model.SetSaver([this](CContactPersonSave& save) {
            m_calls.push_back({save.person, save.roleIds, save.newNote, save.procedureName});
            return WriteResult::Done();
        });
        CContactRecordFields fields;
        EXPECT_FALSE(model.LoadContact(0, fields)) << what;
        EXPECT_TRUE(model.ReadFailed()) << what;
        EXPECT_EQ(Boxes(), std::vector<wxString>{kWebserviceProblem}) << what;
        m_service->ClearSent();
        EXPECT_FALSE(model.Save(Filled(), "160", "typed", m_untick)) << what;
        EXPECT_TRUE(m_calls.empty()) << what;
        EXPECT_TRUE(m_service->Sent().empty()) << what;
        EXPECT_EQ(Boxes().size(), 1u) << what;
    }
}

TEST_F(ContactRecordModelTest, LoadingTicksRolesByTheirExactNames)
{
    CContactPersonRow listed;
    listed.contactPersonId = "2";
    CustomerContacts() = {listed};
    BusinessAreaTypeIds.Set({"4"});
    BusinessAreaTypeNames.Set({"Retail"});
    m_service->Answer(
        "SELECT cp.ACCOUNTID AS ACCOUNTID,cp.CONTACTPERSONID as CONTACTPERSONID,cp.TITLE as TITLE,cp.FIRSTNAME as "
        "FIRSTNAME,cp.MIDDLEINITIAL as MIDDLEINITIAL,cp.LASTNAME as LASTNAME, cp.PRIMARYTELEPHONE as "
        "PHONE,cp.PRIMARYEXTENSION as EXT,cp.CELLPHONENUMBER as CELLPHONE,cp.EMAILADDRESS as EMAIL,cp.SEX as "
        "SEX,cp.PRIMARYCONTACTFLAG as PRIMARYCONTACTFLAG, cp.BUSINESSAREAID as BUSINESSAREAID FROM CONTACTPERSON cp "
        "WHERE cp.CONTACTPERSONID = 2",
        ResultXml({{{"CONTACTPERSONID", "2"}, {"FIRSTNAME", "Ada"}, {"SEX", "f"}, {"BUSINESSAREAID", "4"},
                    {"PRIMARYCONTACTFLAG", "true"}}}));
    m_service->Answer("SELECT ID as COL1,NAME as COL2 FROM KV_CONTACTPERSONROLES WHERE ID IN (SELECT "
                      "CONTACTPERSONROLEID FROM KV_CONTACTPERSONIDASROLES WHERE CONTACTPERSONID = 2)",
                      ResultXml({{{"COL1", "1"}, {"COL2", "approve proof"}}, {{"COL1", "2"}, {"COL2", "Read Only"}}}));
    CContactRecordFields fields;
    ASSERT_TRUE(m_model.LoadContact(0, fields));
    EXPECT_EQ(fields.firstName, "Ada");
    EXPECT_EQ(fields.sexCode, "f");
    EXPECT_EQ(fields.businessAreaId, "4");
    EXPECT_TRUE(fields.primaryContact);
    EXPECT_FALSE(fields.roles[kRoleApproveProof]);
    EXPECT_TRUE(fields.roles[kRoleReadOnly]);
    EXPECT_FALSE(m_model.LoadContact(1, fields));
}

// Two workstations on one contact's roles: the second's save keeps a box it
// left alone as the first set it since, shows that, and says so.
TEST_F(ContactRecordModelTest, ASaveShowsTheRolesAnotherWorkstationChangedMeanwhile)
{
    CContactPersonRow listed;
    listed.contactPersonId = "2";
    CustomerContacts() = {listed};
    m_service->Answer(
        "SELECT cp.ACCOUNTID AS ACCOUNTID,cp.CONTACTPERSONID as CONTACTPERSONID,cp.TITLE as TITLE,cp.FIRSTNAME as "
        "FIRSTNAME,cp.MIDDLEINITIAL as MIDDLEINITIAL,cp.LASTNAME as LASTNAME, cp.PRIMARYTELEPHONE as "
        "PHONE,cp.PRIMARYEXTENSION as EXT,cp.CELLPHONENUMBER as CELLPHONE,cp.EMAILADDRESS as EMAIL,cp.SEX as "
        "SEX,cp.PRIMARYCONTACTFLAG as PRIMARYCONTACTFLAG, cp.BUSINESSAREAID as BUSINESSAREAID FROM CONTACTPERSON cp "
        "WHERE cp.CONTACTPERSONID = 2",
        ResultXml({{{"CONTACTPERSONID", "2"}, {"FIRSTNAME", "Ada"}}}));
    m_service->Answer("SELECT Id as COL1, Name as COL2 From KV_CONTACTPERSONROLES Order by Id ",
                      ResultXml({{{"COL1", "1"}, {"COL2", "Approve Proof"}},
                                 {{"COL1", "4"}, {"COL2", "Read Only"}},
                                 {{"COL1", "5"}, {"COL2", "Ad Content Email Reminder"}},
                                 {{"COL1", "6"}, {"COL2", "Ad Content SMS Reminder"}}}));
    const std::string held = "SELECT ID as COL1,NAME as COL2 FROM KV_CONTACTPERSONROLES WHERE ID IN (SELECT "
                             "CONTACTPERSONROLEID FROM KV_CONTACTPERSONIDASROLES WHERE CONTACTPERSONID = 2)";
    // Shown with "Approve Proof".
    m_service->Answer(held, ResultXml({{{"COL1", "1"}, {"COL2", "Approve Proof"}}}));
    CContactRecordFields fields;
    ASSERT_TRUE(m_model.LoadContact(0, fields));
    ASSERT_TRUE(fields.roles[kRoleApproveProof]);
    ASSERT_FALSE(fields.roles[kRoleReadOnly]);
    Answer({1, 1});

    // Another workstation takes "Approve Proof" and gives "Read Only"; this
    // one ticks "Read Only" only.
    m_service->Answer(held, ResultXml({{{"COL1", "4"}, {"COL2", "Read Only"}}}));
    CContactRecordFields typed = Filled();
    typed.roles[kRoleApproveProof] = true;
    typed.roles[kRoleReadOnly] = true;
    EXPECT_TRUE(m_model.Save(typed, "160", wxString(), m_untick));
    ASSERT_EQ(m_calls.size(), 1u);
    EXPECT_EQ(m_calls[0].roles, "4,");
    EXPECT_FALSE(m_model.RoleStored(kRoleApproveProof));
    EXPECT_TRUE(m_model.RoleStored(kRoleReadOnly));
    EXPECT_EQ(Boxes(), std::vector<wxString>{"Another workstation changed this contact's roles since they were "
                                             "shown; the record now shows them as stored."});

    // Saved again as it now shows: nothing changed meanwhile, nothing to say.
    m_prompt->Clear();
    CContactRecordFields shown = typed;
    shown.roles[kRoleApproveProof] = false;
    EXPECT_TRUE(m_model.Save(shown, "160", wxString(), m_untick));
    EXPECT_EQ(m_calls.back().roles, "4,");
    EXPECT_TRUE(Boxes().empty());
}
