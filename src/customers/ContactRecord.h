#pragma once
/// The rules of the contact person record: what is loaded into the fields,
/// the digits-only phone fields, the reminder checks, the checks and the
/// values of a save (with the question when the e-mail address is in use),
/// and deleting the contact person.
#include "Common/Db/CContactPersonRow.h"
#include "Common/Db/WriteResult.h"
#include "Common/Text/StoredChoice.h"
#include "src/dblayer/ProcedureOperations.h"

#include <wx/string.h>

#include <functional>
#include <vector>

/// The role check boxes, in the order the roles text is built.
enum ContactRole
{
    kRoleApproveProof,
    kRoleReadOnly,
    kRoleEmailReminder,
    kRoleSmsReminder,
    kRoleCount
};
/// The stored role names of the four boxes.
const wxString& ContactRoleName(int role);

/// What the record's fields and boxes hold.
struct CContactRecordFields
{
    wxString title, firstName, middleInitial, lastName, phone, extension, cellPhone, email;
    /// The sex as stored: "M", "F", or what the record held (a new record's is "M").
    wxString sexCode = "M";
    /// The business area type id as stored; empty for none.
    wxString businessAreaId;
    bool primaryContact = false;
    bool roles[kRoleCount] = {false, false, false, false};
};

/// The input limits of the fields.
struct CContactFieldLimits
{
    static constexpr int kFirstName = 24, kMiddleInitial = 1, kLastName = 48, kTitle = 24, kPhone = 15,
                         kExtension = 6, kCellPhone = 15, kEmail = 48;
};

/// The digits-only rule of the phone fields: when the text is not a number
/// (an optional sign, then digits) and the caret is past the first place,
/// every occurrence of the character before the caret goes and the caret
/// steps back by one. False when the text stays.
bool FilterDigitsOnly(wxString& text, long& caret);

/// A reminder box just ticked needs its address: the message and which field
/// gets the focus, or an empty message when it may stay ticked.
wxString ReminderCheckMessage(int role, const CContactRecordFields& fields);

/// What a failed check asks of the window.
struct CContactSaveCheck
{
    wxString message;  ///< empty: the save may go on
    int untickRole = -1;
};
/// The checks of a save, in order: mandatory fields, e-mail syntax, the
/// reminders' addresses. `roleId` gives a role name's id (0 when unknown).
CContactSaveCheck CheckContactSave(const CContactRecordFields& fields);
/// "id," for every ticked role, in box order.
wxString BuildRolesText(const CContactRecordFields& fields, const std::function<int32_t(const wxString&)>& roleId);
/// The role ids to store for a contact that holds `heldIds` now: those it
/// holds, with each box the user changed since the record was loaded
/// (`loaded`) applied, "id," each. Roles the dialog does not show, and a
/// box left as loaded (whatever another workstation made of that role
/// since), stay as held.
wxString MergeRolesText(const std::vector<wxString>& heldIds, const bool (&loaded)[kRoleCount],
                        const CContactRecordFields& fields, const std::function<int32_t(const wxString&)>& roleId);
/// The sex list of a record holding `stored`: "Male" (stored "M") and
/// "Female" ("F"); any other stored text, empty or in another case, shows
/// as itself and is kept.
CStoredChoice SexChoices(const wxString& stored);
/// The business area list of a record holding `storedId`: "None" (no id),
/// then the loaded business area types' names for their ids; an id the
/// types lack shows as such and is kept.
CStoredChoice BusinessAreaChoices(const wxString& storedId, const std::vector<wxString>& ids,
                                  const std::vector<wxString>& names);

/// One contact person record: its id (empty for a new contact until its
/// first save) and the database side of the dialog.
class CContactRecordModel
{
public:
    /// How the save reaches the database (tests answer without a service):
    /// SaveContactPersonDetails.
    using Saver = std::function<WriteResult(CContactPersonSave& save)>;
    CContactRecordModel();
    void SetSaver(Saver saver) { m_saver = std::move(saver); }

    /// Account number and name of the customer; false when none came back.
    static bool ReadCustomer(const wxString& accountId, wxString& number, wxString& name);
    /// Reads contact `index` of CustomerContacts into `fields` (the roles
    /// ticked by their exact names); false, with nothing loaded, when the
    /// entry or its row is missing, or when the row or its roles could not
    /// be read (the box shown; ReadFailed() then, and Save writes nothing).
    bool LoadContact(int index, CContactRecordFields& fields);
    bool ReadFailed() const { return m_readFailed; }

    /// Runs the checks and the save. Shows every message itself; true when
    /// the record was saved (Save is disabled then). `untickRole` names a
    /// reminder box to untick after a failed check.
    bool Save(const CContactRecordFields& fields, const wxString& accountId, const wxString& newNote,
              int& untickRole);
    /// Whether role box `role` is stored ticked, as the record last loaded
    /// or saved it (a save keeps another workstation's change of a box the
    /// user left alone).
    bool RoleStored(int role) const { return role >= 0 && role < kRoleCount && m_loadedRoles[role]; }
    /// Whether the last save got no answer that could be settled: the user
    /// was told it is not known, and the record must not be saved again
    /// from what it holds (a new person or note could be stored twice).
    bool SaveNotKnown() const { return m_saveNotKnown; }
    /// Asks, then deletes the contact person; true when it was deleted.
    bool Delete();

    const wxString& ContactPersonId() const { return m_contactPersonId; }
    void SetContactPersonId(const wxString& id) { m_contactPersonId = id; }

private:
    /// The role ids to send with the save, and what they store of the
    /// record's boxes; false (told) when the contact's roles could not be read.
    bool RolesToSave(const CContactRecordFields& fields, wxString& roles, bool (&stored)[kRoleCount]) const;

    wxString m_contactPersonId;
    /// The boxes as the record loaded them: a save changes only what the
    /// user changed.
    bool m_loadedRoles[kRoleCount] = {false, false, false, false};
    bool m_saveNotKnown = false;
    bool m_readFailed = false;
    Saver m_saver;
};
