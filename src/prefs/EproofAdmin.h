#pragma once
/// The e-proof administration of a customer without its page: the selects
/// and writes of contacts, roles, sales-rep approval and proof e-mail
/// addresses, and the rules the page applies to them. The page
/// (src/prefs/ui/CEproofAdminPanel) only shows and routes.
#include "Common/Db/CContactDetailsRow.h"
#include "Common/Db/WriteResult.h"

#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace EproofAdmin
{
/// The two roles the page manages, by their names in KV_CONTACTPERSONROLES.
extern const char* const kApproveProofRole;
extern const char* const kReadOnlyRole;

/// The contacts of a customer; `rows` is replaced only when the select ran.
bool LoadContacts(int32_t customerId, std::vector<CContactDetailsRow>& rows);
/// The sales rep's approval choice into `choice`: 0 "Do Not Allow", 1 "Allow",
/// 2 "Use Default" (also for a customer without a row). False after a failed
/// read (the box shown), `choice` untouched: the choice is not known.
bool LoadSalesRepApproval(int32_t customerId, int32_t& choice);

/// One address of the e-mail list: its row id, or -1 for one not stored yet.
struct ProofEmail
{
    long id = -1;
    wxString address;
};
/// The stored addresses in list order (the reverse of the answer's order);
/// none after a failed select (the box shown, or the user's Cancel): a list
/// not read is no empty list.
std::optional<std::vector<ProofEmail>> LoadProofEmails(int32_t customerId);

/// How a role box shows the checked contacts.
enum class RoleBox
{
    Unchecked,
    Checked,
    Undetermined,
    /// The role is not in the table: it can be neither shown nor written.
    Unavailable,
    /// The role or its holders could not be read (the box shown, or the
    /// user's Cancel): nothing is shown or written from it.
    Unread
};
/// From the sum of the role's id over the checked contacts holding it.
RoleBox RoleBoxFromSum(int64_t sum, int checkedCount, int32_t roleId);
/// The box of `roleName` for the checked contacts (their ids), counting
/// contacts, not rows; Unread when it could not be read.
RoleBox CheckedContactRole(const std::vector<wxString>& contactIds, const wxString& roleName);

/// Gives the contacts the two managed roles as the boxes say (granting
/// before withdrawing, only what differs from what they hold now); other
/// roles stay. Shows "Unable to Update Roles in Database" and returns false
/// at the first write refused or whose lost answer reading back does not
/// settle.
/// A box left as the page showed it for these contacts (`shownApprove`,
/// `shownReadOnly`) writes nothing: what another administrator changed on
/// them since stays. Nor does one shown Unread.
/// A grant for a contact another workstation deleted is refused with the
/// word why, and nothing is written.
bool ApplyContactRoles(const std::vector<wxString>& contactIds, bool approveProof, bool readOnly,
                       RoleBox shownApprove, RoleBox shownReadOnly);
/// After an Apply: whether the roles stored now (read again) differ from the
/// boxes the user applied: another workstation changed them since they were
/// shown. A box not read, or of a role not in the table, tells nothing.
bool RolesChangedElsewhere(bool approveProof, bool readOnly, RoleBox storedApprove, RoleBox storedReadOnly);
/// Tells the user so; the page shows the stored roles.
void TellRolesChangedElsewhere();

/// Stores the sales rep's approval choice for the customer, a lost answer
/// settled as `settle` says; false, told, when it was not stored.
bool SaveSalesRepApproval(int32_t customerId, int32_t choice, const Settle& settle);

/// Stores the choice the user made for the customer on a page that showed
/// `shown` as stored. What is stored when this runs decides: a choice stored
/// already is not sent again, and one another workstation stored since the
/// page read it is not replaced: the user is told, and `storedNow` (when
/// given) gets it for the page. False, told, when it could not be read, was
/// not stored or was changed elsewhere.
bool ApplySalesRepApproval(int32_t customerId, int32_t shown, int32_t choice, int32_t* storedNow = nullptr);

enum class EmailCheck
{
    Ok,
    TooLong,  ///< 70 characters or more
    Invalid
};
EmailCheck CheckProofEmail(const wxString& address);
/// Checks an address as the add button does, telling the user what is wrong.
bool AcceptProofEmail(const wxString& address);

enum class SaveEmailsResult
{
    NothingNew,  ///< the stored rows no longer listed were removed; nothing added
    Saved,
    Failed,
    TooMany      ///< the new addresses are too long together; nothing changed
};
/// Saves the list: removes the stored addresses the page showed (`shownIds`)
/// that it no longer lists, and adds the new ones not stored already. What
/// another administrator stored since the page loaded stays, and an address
/// stored twice at once is kept once. The length of the new addresses is
/// checked before anything is deleted; a lost answer is settled by reading
/// back, and a failure is told ("Unable to save the e-mail addresses in the
/// database.").
SaveEmailsResult SaveProofEmails(int32_t customerId, const std::vector<long>& shownIds,
                                 const std::vector<ProofEmail>& items);

/// Whether "Save", add and remove of the e-mail list are enabled.
struct EmailButtons
{
    bool save = false;
    bool add = false;
    bool remove = false;
    bool operator==(const EmailButtons& other) const
    {
        return save == other.save && add == other.add && remove == other.remove;
    }
};
/// The buttons once a save ended with `result`: after addresses were stored
/// all three are disabled until the user types or picks an address (reading
/// the list back enables none of them); otherwise they stay as `before`.
EmailButtons EmailButtonsAfterSave(SaveEmailsResult result, EmailButtons before);
/// What of `wanted` the list allows: nothing on a list that was not read
/// (its part of the page waits for a read), no remove with nothing listed.
EmailButtons EmailButtonsOnList(bool listRead, long listed, EmailButtons wanted);
/// The list the page shows (the ids of its items, -1 for one added) differs
/// from the stored rows it was filled with (`shownIds`): a save would change
/// something.
bool EmailListChanged(const std::vector<long>& shownIds, const std::vector<long>& listedIds);

/// Which of the page's reads are left unread after a piece of its work.
struct UnreadParts
{
    bool contacts = false;
    bool roles = false;
    bool approval = false;
    bool addresses = false;
};
/// After a piece of the page's work: the user's Cancel of its wait is told
/// as his, naming what was left unread. A failure the runner told already;
/// with nothing unread, or without a Cancel, nothing is shown.
void TellReadsCancelled(const UnreadParts& unread);

/// The two entries of a new password are both filled and equal (nothing trimmed).
bool PasswordEntriesMatch(const wxString& password, const wxString& again);
/// Sets a new password for the contacts; tells the user whether it worked,
/// or that it is not known (no answer came; it is not sent again). Refused,
/// with the word why, when a contact was deleted on another workstation.
bool ResetContactPasswords(const std::vector<wxString>& contactIds, const wxString& password);
}  // namespace EproofAdmin
