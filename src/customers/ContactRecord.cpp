/*
 * Loads, checks, saves and deletes one contact person of a customer, including the record's role
 * boxes. LoadContact takes the id from the customer's contact list, fills the fields and remembers
 * the boxes as loaded; Save compares with that memory, so only boxes the user changed alter the
 * stored roles. Save checks the fields, reads the save mark and the roles held now, calls the
 * saver and, once the write landed, takes the stored boxes as the new baseline. An empty
 * m_contactPersonId stands for a new person, and a failed read blocks Save until LoadContact runs
 * again.
 */
#include "src/customers/ContactRecord.h"
#include "Common/Base/Prompt.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/WriteResult.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SpecialisedQueries.h"
#include "Common/Db/SqlText.h"
#include "Common/Session/LoginState.h"
#include "Common/Text/CUtils.h"
#include "Common/Text/CodePage.h"
#include "Common/Text/NumberText.h"
#include "src/customers/CustomersState.h"
#include "src/dblayer/NamedSelects.h"
#include "src/dblayer/ProcedureOperations.h"

#include <wx/intl.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace
{
// Kept untranslated; Tell and Delete pass it through _() when they run, so the language in force
// at that moment applies.
const char* const kRecordCaption = "Customer Contact Record";

// An empty text and a lone sign pass too, so that a user can begin a number with "+" or "-"
// without the sign being taken away.
bool IsSignedNumber(const wxString& text)
{
    size_t i = 0;
    if (i < text.length() && (text[i] == '+' || text[i] == '-'))
        ++i;
    for (; i < text.length(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

void Tell(const wxString& message)
{
    ShowMessage(message, _(kRecordCaption), wxOK | wxCENTRE);
}

const char* const kContactSelect =
    "SELECT cp.ACCOUNTID AS ACCOUNTID,cp.CONTACTPERSONID as CONTACTPERSONID,cp.TITLE as TITLE,cp.FIRSTNAME as "
    "FIRSTNAME,cp.MIDDLEINITIAL as MIDDLEINITIAL,cp.LASTNAME as LASTNAME, cp.PRIMARYTELEPHONE as "
    "PHONE,cp.PRIMARYEXTENSION as EXT,cp.CELLPHONENUMBER as CELLPHONE,cp.EMAILADDRESS as EMAIL,cp.SEX as "
    "SEX,cp.PRIMARYCONTACTFLAG as PRIMARYCONTACTFLAG, cp.BUSINESSAREAID as BUSINESSAREAID FROM CONTACTPERSON cp "
    "WHERE cp.CONTACTPERSONID = ^1";
const char* const kRolesSelect =
    "SELECT ID as COL1,NAME as COL2 FROM KV_CONTACTPERSONROLES WHERE ID IN (SELECT CONTACTPERSONROLEID FROM "
    "KV_CONTACTPERSONIDASROLES WHERE CONTACTPERSONID = ^1)";
} // namespace

// The names double as keys: LoadContact compares them with the names from the database and
// RolesToSave looks up the ids by them. They are therefore not translated. The result refers to
// static strings and stays valid; a role out of range gives the empty one.
const wxString& ContactRoleName(int role)
{
    static const wxString names[kRoleCount] = {"Approve Proof", "Read Only", "Ad Content Email Reminder",
                                               "Ad Content SMS Reminder"};
    static const wxString none;
    return role >= 0 && role < kRoleCount ? names[role] : none;
}

bool FilterDigitsOnly(wxString& text, long& caret)
{
    // The caret is tested for zero or less before the cast, as a negative value would turn into a
    // huge size_t. The bounds together keep text[caret - 1] inside the text.
    if (caret <= 0 || IsSignedNumber(text) || static_cast<size_t>(caret) > text.length())
        return false;
    // The character just before the caret counts as the one typed: "12a4" with the caret at 3
    // becomes "124" with the caret at 2.
    const wxString typed(text[caret - 1]);
    text.Replace(typed, wxString());
    --caret;
    return true;
}

wxString ReminderCheckMessage(int role, const CContactRecordFields& fields)
{
    if (role == kRoleEmailReminder && fields.email.empty())
        return _("Enter Email Address First..");
    if (role == kRoleSmsReminder && fields.cellPhone.empty())
        return _("Enter Cell Phone Number First..");
    return wxString();
}

// Reports one problem at a time, in the order mandatory fields, e-mail form, reminder boxes. An
// empty e-mail address is accepted unless the e-mail reminder is ticked. Only a failing reminder
// sets untickRole, as there the caller has a box to take back.
CContactSaveCheck CheckContactSave(const CContactRecordFields& fields)
{
    CContactSaveCheck check;
    if (fields.firstName.empty() || fields.lastName.empty() || fields.phone.empty())
        check.message = _("First Name, Last Name and Phone are mandatory fields.");
    else if (!fields.email.empty() && !IsValidEmailAddress(ToSystemCodePage(fields.email).c_str()))
        check.message = _("E-Mail ID is Invalid,Please enter a valid E-Mail ID.");
    else
        for (int role : {kRoleEmailReminder, kRoleSmsReminder})
            if (fields.roles[role] && !(check.message = ReminderCheckMessage(role, fields)).empty())
            {
                check.untickRole = role;
                break;
            }
    return check;
}

// Each id is followed by a comma, the last one too: ids 3 and 5 give "3,5,", and no ticked box
// gives an empty text.
wxString BuildRolesText(const CContactRecordFields& fields, const std::function<int32_t(const wxString&)>& roleId)
{
    wxString text;
    for (int role = 0; role < kRoleCount; ++role)
        if (fields.roles[role])
            text << roleId(ContactRoleName(role)) << ',';
    return text;
}

// Starts from the roles held in the database and applies just the differences between `loaded` and
// the current boxes. With 7 and 2 held, the box of 2 unticked and the box of 4 newly ticked, the
// result is "7,4,"; 7 survives although it may have no box on this record.
wxString MergeRolesText(const std::vector<wxString>& heldIds, const bool (&loaded)[kRoleCount],
                        const CContactRecordFields& fields, const std::function<int32_t(const wxString&)>& roleId)
{
    std::vector<int32_t> ids;
    // Drops ids of zero or less and those already in the list, so ticking a role that was
    // meanwhile given elsewhere does not list it twice.
    const auto add = [&ids](int32_t id) {
        if (id > 0 && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    };
    // A held id that is no whole number names no role.
    for (const wxString& held : heldIds)
        if (int32_t id = 0; ParseDbInteger(held, id))
            add(id);
    for (int role = 0; role < kRoleCount; ++role)
    {
        // Skipped even when the held ids disagree with the box: the user did not touch it, so the
        // database's state stands.
        if (fields.roles[role] == loaded[role])
            continue;
        const int32_t id = roleId(ContactRoleName(role));
        if (fields.roles[role])
            add(id);
        else
            ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
    }
    wxString text;
    for (int32_t id : ids)
        text << id << ',';
    return text;
}

CStoredChoice SexChoices(const wxString& stored)
{
    return CStoredChoice({{_("Male"), "M"}, {_("Female"), "F"}}, stored);
}

// "None" comes first with an empty id. Should the two lists differ in length, the surplus entries
// are ignored. The last argument is the label for a stored id that the list lacks, such as "Type
// 12 (not in the list)" for 12.
CStoredChoice BusinessAreaChoices(const wxString& storedId, const std::vector<wxString>& ids,
                                  const std::vector<wxString>& names)
{
    std::vector<CStoredChoice::Entry> entries{{_("None"), wxString()}};
    for (size_t i = 0; i < ids.size() && i < names.size(); ++i)
        entries.push_back({names[i], ids[i]});
    return CStoredChoice(std::move(entries), storedId,
                         wxString::Format(_("Type %s (not in the list)"), storedId));
}

CContactRecordModel::CContactRecordModel() : m_saver(SaveContactPersonDetails) {}

// `number` and `name` are written only on success; an id that is no integer or a query without a
// row gives false and leaves them as they were.
bool CContactRecordModel::ReadCustomer(const wxString& accountId, wxString& number, wxString& name)
{
    wxString account;
    if (!SqlCheckedInt(accountId, account))
        return false;
    std::vector<wxString> numbers, names;
    AppendTwoColumnQuery(
        FillSqlTemplate("SELECT ACCOUNTNUMBER as COL1,NAME1 as COL2 FROM CUSTOMER WHERE ACCOUNTID = ^1", {account}),
        numbers, names);
    if (numbers.empty())
        return false;
    number = numbers.front();
    name = names.size() > 0 ? names.front() : wxString();
    return true;
}

bool CContactRecordModel::LoadContact(int index, CContactRecordFields& fields)
{
    // Reset on each call, so a failure with one contact does not block saving after another was
    // loaded.
    m_readFailed = false;
    const std::vector<CContactPersonRow>& contacts = CustomerContacts();
    if (index < 0 || static_cast<size_t>(index) >= contacts.size())
        return false;
    m_contactPersonId = contacts[index].contactPersonId;
    wxString id;
    if (!SqlCheckedInt(m_contactPersonId, id))
        return false;
    // A record or roles not read are no empty record: saved, the fields the
    // user typed into would be written over the stored contact.
    std::vector<CContactPersonRow> rows;
    std::vector<wxString> roleIds, roleNames;
    // The roles are asked for only when the contact itself was found. The fields are filled after
    // both reads, so a failure leaves them untouched.
    if (!RunContactPersonQuery(FillSqlTemplate(kContactSelect, {id}), rows) ||
        (!rows.empty() && !RunTwoColumnQuery(FillSqlTemplate(kRolesSelect, {id}), roleIds, roleNames)))
    {
        m_readFailed = true;
        return false;
    }
    if (rows.empty())
        return false;
    const CContactPersonRow& row = rows.front();
    fields.title = row.title;
    fields.firstName = row.firstName;
    fields.middleInitial = row.middleInitial;
    fields.lastName = row.lastName;
    fields.phone = row.phone;
    fields.extension = row.extension;
    fields.cellPhone = row.cellPhone;
    fields.email = row.email;
    // Kept as stored: the lists show them so, and a save writes them back
    // unless the user chose another entry.
    fields.sexCode = row.sex;
    fields.businessAreaId = row.businessAreaId;
    fields.primaryContact = row.isPrimaryContact;
    // Boxes are only ever set here, never cleared, so `fields` must come in with its role boxes
    // off. A role name without a box is passed over; its id is still kept on saving, because
    // MergeRolesText starts from the held ids.
    for (const wxString& name : roleNames)
        for (int role = 0; role < kRoleCount; ++role)
            if (name == ContactRoleName(role))
                fields.roles[role] = true;
    // The baseline for the next save: a box that differs from it counts as changed by the user.
    std::copy(std::begin(fields.roles), std::end(fields.roles), std::begin(m_loadedRoles));
    return true;
}

bool CContactRecordModel::RolesToSave(const CContactRecordFields& fields, wxString& roles,
                                      bool (&stored)[kRoleCount]) const
{
    // For a new person this is already the answer; for an existing one the boxes with a known id
    // are corrected at the end from the merged text.
    std::copy(std::begin(fields.roles), std::end(fields.roles), std::begin(stored));
    const auto refuse = [] {
        ShowDatabaseFailure(_("Record not save."), _("Error"), wxOK | wxCENTRE | wxICON_ERROR);
        return false;
    };
    // All ids are looked up before any text is built, and a negative one refuses the save even if
    // its box is not ticked. Otherwise a failed lookup could pass for a role the contact does not
    // have.
    int32_t boxIds[kRoleCount];
    for (int role = 0; role < kRoleCount; ++role)
        if ((boxIds[role] = GetContactPersonRoles(ContactRoleName(role))) < 0)
            return refuse();
    // Answers from the ids just read, so building the text needs no second lookup. The typed zero
    // keeps both returns int32_t, as the lambda's deduced return type requires.
    const auto idOf = [&boxIds](const wxString& name) {
        for (int role = 0; role < kRoleCount; ++role)
            if (name == ContactRoleName(role))
                return boxIds[role];
        return int32_t{0};
    };
    if (m_contactPersonId.empty())
    {
        roles = BuildRolesText(fields, idOf);
        return true;
    }
    // The procedure stores the whole set it is given: it is what the
    // contact holds now (the administration page's roles, those of other
    // programs), changed only where the user changed a box. Read last, just
    // before the procedure: a change made elsewhere between the two is the
    // one this client cannot see.
    wxString id;
    std::vector<wxString> roleIds, roleNames;
    if (!SqlCheckedInt(m_contactPersonId, id) ||
        !RunTwoColumnQuery(FillSqlTemplate(kRolesSelect, {id}), roleIds, roleNames))
        return refuse();
    roles = MergeRolesText(roleIds, m_loadedRoles, fields, idOf);
    // What the save stores of the record's boxes: a box the user left alone
    // keeps what another workstation gave or took since it was loaded.
    for (int role = 0; role < kRoleCount; ++role)
        if (boxIds[role] > 0)
            stored[role] = (wxString(",") + roles).Contains(wxString::Format(",%d,", static_cast<int>(boxIds[role])));
    return true;
}

bool CContactRecordModel::Save(const CContactRecordFields& fields, const wxString& accountId, const wxString& newNote,
                               int& untickRole)
{
    // Set before any return, so the caller does not untick a box because of an earlier attempt.
    untickRole = -1;
    // After a failed read the fields do not show the stored contact, and writing them would
    // overwrite it.
    if (m_readFailed)
        return false;
    const CContactSaveCheck check = CheckContactSave(fields);
    if (!check.message.empty())
    {
        Tell(check.message);
        untickRole = check.untickRole;
        return false;
    }
    CContactPersonRow person;
    person.accountId = accountId;
    person.contactPersonId = m_contactPersonId;
    person.title = fields.title;
    person.firstName = fields.firstName;
    person.middleInitial = fields.middleInitial;
    person.lastName = fields.lastName;
    person.phone = fields.phone;
    person.extension = fields.extension;
    person.cellPhone = fields.cellPhone;
    person.email = fields.email;
    person.sex = fields.sexCode;
    person.isPrimaryContact = fields.primaryContact;
    person.businessAreaId = fields.businessAreaId;
    m_saveNotKnown = false;
    // 1 saved, -1 the e-mail address is in use (asked below), 0 not saved (told).
    const auto run = [&](const wxString& procedure) {
        // Read again for each call: the question between them may stay open long.
        CContactPersonSave save{person, wxString(), newNote, procedure, wxString()};
        bool stored[kRoleCount];
        // The mark first: the roles are read last, just before the save.
        if (!ReadContactSaveMark(save) || !RolesToSave(fields, save.roleIds, stored))
            return 0;
        const WriteResult saved = m_saver(save);
        if (saved.IsLanded())
        {
            // A new person takes over the id in the saved record; later saves then merge roles for
            // this contact instead of building them as for a new one.
            if (m_contactPersonId.empty())
                m_contactPersonId = save.person.contactPersonId;
            // The next save must measure changes against what is stored now, not against what was
            // first loaded.
            std::copy(std::begin(stored), std::end(stored), std::begin(m_loadedRoles));
            if (!std::equal(std::begin(stored), std::end(stored), std::begin(fields.roles)))
                ShowMessage(_("Another workstation changed this contact's roles since they were shown; the record "
                              "now shows them as stored."),
                            _("Information Alert"), wxOK | wxICON_INFORMATION);
            return 1;
        }
        // Tested before the outcome is reported, because an address in use leads to a question and
        // a second call, not to an error message.
        if (ContactEmailInUse(saved))
            return -1;
        // Saved again, a new person or note could be stored twice.
        m_saveNotKnown = saved.IsUnknown();
        WriteWords words;
        words.refused = _("Record not save.");
        words.caption = _("Error");
        words.style = wxOK | wxCENTRE | wxICON_ERROR;
        words.whether = _("the contact person was saved");
        words.lookIn = _("the customer's contacts");
        TellWrite(saved, words);
        return 0;
    };
    const int result = run("PDU_CONTACTPERSONDETAILS");
    if (result == 1)
        return true;
    if (result != -1)
        return false;
    if (!AskYesNo(_("Email ID Already Exist, Do you still want to save the record in the database ."), _("Warning")))
        return false;
    // The user accepted the duplicate address, so the other procedure is used. It goes through the
    // whole of `run` again, with a fresh mark and fresh roles, and only 1 counts as saved.
    return run("PDU_CONTACTPERSONDETEMAILEXIST") == 1;
}

bool CContactRecordModel::Delete()
{
    if (!AskYesNo(_("Are you sure you want to Delete this Contact Person? "), _("Confirm")))
        return false;
    // The texts are handed to TellWrite together with the outcome of the delete, and its answer
    // becomes the result of this method.
    WriteWords words;
    words.refused = _("The contact person was not deleted.");
    words.caption = _(kRecordCaption);
    words.style = wxOK | wxCENTRE | wxICON_ERROR;
    words.whether = _("the contact person was deleted");
    words.lookIn = _("the customer's contacts");
    return TellWrite(DeleteContactPerson(m_contactPersonId), words);
}
