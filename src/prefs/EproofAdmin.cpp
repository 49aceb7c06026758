#include "src/prefs/EproofAdmin.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Db/InternetAdminProcedures.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/WriteResult.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/ShownCopy.h"
#include "Common/Db/SqlText.h"
#include "Common/Text/NumberText.h"
#include "src/dblayer/AdBlobTexts.h"
#include "src/dblayer/NamedSelects.h"
#include "src/dblayer/OutgoingMail.h"
#include "webservice/WsSettlingCalls.h"

#include <wx/translation.h>

#include <algorithm>
#include <optional>

namespace EproofAdmin
{
const char* const kApproveProofRole = "Approve Proof";
const char* const kReadOnlyRole = "Read Only";

namespace
{
/// Contact ids come from an answer; they reach SQL as checked numbers only.
wxString ContactIdList(const std::vector<wxString>& ids)
{
    wxString list;
    for (const wxString& id : ids)
    {
        if (!list.empty())
            list += ",";
        list += SqlIdOrNull(id);
    }
    return list;
}

void ShowError(const wxString& text, const wxString& caption)
{
    ShowMessage(wxGetTranslation(text), wxGetTranslation(caption), wxOK | wxICON_ERROR);
}
}  // namespace

bool LoadContacts(int32_t customerId, std::vector<CContactDetailsRow>& rows)
{
    const wxString oracleName = "TITLE || ' ' || FIRSTNAME || ' ' || MIDDLEINITIAL || ' ' || LASTNAME";
    // A missing part is left out, as Oracle's "||" leaves it: SQL Server's
    // "+" would blank the whole name.
    const wxString serverName = "COALESCE(TITLE, '') + ' ' + COALESCE(FIRSTNAME, '') + ' ' + "
                                "COALESCE(MIDDLEINITIAL, '') + ' ' + COALESCE(LASTNAME, '')";
    wxString sql =
        "SELECT EMAILADDRESS as COL1, PRIMARYTELEPHONE as COL2, PRIMARYEXTENSION as COL3, SECONDARYTELEPHONE as "
        "COL4, SECONDARYEXTENSION as COL5, FAXNUMBER as COL6, CELLPHONENUMBER as COL7, SEX as COL8, " +
        (IsOracleDialect ? oracleName : serverName) +
        " as COL9, CONTACTPERSONID as COL10  FROM CONTACTPERSON WHERE ACCOUNTID = ^1 ";
    sql.Replace("^1", wxString::Format("%u", static_cast<unsigned>(customerId)));
    std::vector<CContactDetailsRow> answer;
    if (!RunTenColumnQuery(sql, answer))
        return false;
    rows = std::move(answer);
    return true;
}

namespace
{
wxString SalesRepApprovalSql(int32_t customerId)
{
    return "SELECT SalesRepApprove as COL FROM KV_ALLOWSALESREPTOAPPROVE WHERE CUSTOMERID\t = " + SqlInt(customerId) +
           " ";
}
}  // namespace

bool LoadSalesRepApproval(int32_t customerId, int32_t& choice)
{
    std::vector<wxString> values;
    if (!RunListQuery(SalesRepApprovalSql(customerId), values))
        return false;
    const wxString value = values.empty() ? wxString("2") : values.front();
    return ReadAnswerIntOr(value, 0, choice, "the sales rep's approval");
}

std::optional<std::vector<ProofEmail>> LoadProofEmails(int32_t customerId)
{
    std::vector<wxString> ids;
    std::vector<wxString> addresses;
    if (!RunTwoColumnQuery("select id as COL1,proofemailaddress as COL2 from KV_CUSTOMERPROOFEMAIL where cust_id = " +
                               wxString::Format("%u", static_cast<unsigned>(customerId)) + " ",
                           ids, addresses))
        return std::nullopt;
    // Each row goes to the top of the list.
    std::vector<ProofEmail> items;
    for (size_t i = std::min(ids.size(), addresses.size()); i-- > 0;)
    {
        int32_t id = 0;
        if (!ReadAnswerInt(ids[i], id, "the proof address's id"))
            return std::nullopt;
        items.push_back({static_cast<long>(id), addresses[i]});
    }
    return items;
}

RoleBox RoleBoxFromSum(int64_t sum, int checkedCount, int32_t roleId)
{
    if (roleId <= 0)
        return RoleBox::Unavailable;
    const int64_t all = static_cast<int64_t>(checkedCount) * roleId;
    if (checkedCount > 0 && sum == all)
        return RoleBox::Checked;
    if (sum > 0 && sum < all)
        return RoleBox::Undetermined;
    return RoleBox::Unchecked;
}

RoleBox CheckedContactRole(const std::vector<wxString>& contactIds, const wxString& roleName)
{
    const int32_t roleId = GetContactPersonRoles(roleName);
    if (roleId < 0)
        return RoleBox::Unread;
    if (roleId == 0)
        return RoleBox::Unavailable;
    if (contactIds.empty())
        return RoleBox::Unchecked;
    // Contacts, not rows: a role granted twice (two administrators at once)
    // is held once.
    int32_t holders = 0;
    if (!RunNumberQuery("Select Count(Distinct CONTACTPERSONID) as COL from KV_CONTACTPERSONIDASROLES where " +
                            SqlInList("contactpersonid", ContactIdList(contactIds), IsOracleDialect, " In(") +
                            " and ContactpersonRoleId = " + SqlInt(roleId),
                        holders))
        return RoleBox::Unread;
    return RoleBoxFromSum(static_cast<int64_t>(holders) * roleId, static_cast<int>(contactIds.size()),
                          roleId);
}

namespace
{
/// The rows of `roleId` the contacts hold now, by contact id; false when
/// they could not be read.
bool ReadRoleHolders(const wxString& ids, int32_t roleId, std::vector<wxString>& holders)
{
    return RunListQuery("Select CONTACTPERSONID as COL from KV_CONTACTPERSONIDASROLES where " +
                            SqlInList("CONTACTPERSONID", ids, IsOracleDialect, " IN(") +
                            " and CONTACTPERSONROLEID = " + SqlInt(roleId),
                        holders);
}

/// Whether `contact` is among `holders`, ids compared as the whole numbers
/// they are: a text that is none holds nothing.
bool Holds(const std::vector<wxString>& holders, const wxString& contact)
{
    int32_t wanted = 0;
    if (!ParseDbInteger(contact, wanted))
        return false;
    for (const wxString& holder : holders)
        if (int32_t id = 0; ParseDbInteger(holder, id) && id == wanted)
            return true;
    return false;
}

/// Whether the contacts `ids` hold the role (`held`) or none of them does.
EndState RoleHoldersAre(const wxString& ids, int32_t roleId, bool held)
{
    std::vector<wxString> holders;
    if (!ReadRoleHolders(ids, roleId, holders))
        return EndState::Unread;
    return held != holders.empty() ? EndState::There : EndState::NotThere;
}

// Written only while the contact does not hold the role and is stored, in
// one statement: two administrators granting it at once leave one row, not
// two, and a contact another workstation deleted gets none.
const char* const kGuardedGrant =
    "Insert into KV_CONTACTPERSONIDASROLES (CONTACTPERSONID, CONTACTPERSONROLEID) select ^1, ^2^3 where NOT EXISTS "
    "(select 1 from KV_CONTACTPERSONIDASROLES where CONTACTPERSONID = ^1 and CONTACTPERSONROLEID = ^2) and EXISTS "
    "(select 1 from CONTACTPERSON where CONTACTPERSONID = ^1)";

/// What the contacts `contactIds` have gone of: empty when all are stored;
/// none when that could not be read (the box shown).
std::optional<std::vector<wxString>> GoneContacts(const std::vector<wxString>& contactIds)
{
    const std::optional<std::vector<wxString>> stored = StoredContactPersons(contactIds);
    if (!stored)
        return std::nullopt;
    std::vector<wxString> gone;
    for (const wxString& id : contactIds)
        if (!Holds(*stored, id))
            gone.push_back(id);
    return gone;
}

void TellContactsGone(const wxString& what)
{
    ShowMessage(wxString::Format(wxGetTranslation("A checked contact was deleted on another workstation: %s. Show "
                                                  "the contacts again to see those stored."),
                                 what),
                wxGetTranslation("Error"), wxOK | wxICON_ERROR);
}

/// Grants the role to a contact. A lost answer is settled by reading the
/// contact's roles back: a grant that landed is not sent again. A service
/// that refuses the guarded insert gets the procedure, as other clients
/// grant. `gone`: refused because the contact is no longer stored.
WriteResult GrantContactRole(int32_t contact, int32_t roleId, bool& gone)
{
    gone = false;
    const auto settle =
        Settle::ReadEndState([contact, roleId] { return RoleHoldersAre(SqlInt(contact), roleId, true); });
    const WriteCall guarded = WriteCall::Statement(
        FillSqlTemplate(kGuardedGrant, {SqlInt(contact), SqlInt(roleId), IsOracleDialect ? " FROM DUAL" : ""}));
    CProcedureValues values;
    values.Number(contact).Number(roleId);
    const WriteCall procedure =
        WriteCall::Procedure("PI_KV_CONTACTPERSONIDASROLES", 1, values).DoneWhen([](const WriteResult& r) {
            return r.HasValue() && r.FirstValue() != "0";
        });
    const WriteResult granted = RunWrite(guarded, settle, procedure, settle);
    if (!AnsweredUnchanged(granted))
        return granted;
    // The guard found the row (another administrator granted it meanwhile),
    // or no contact to give it to: what is stored tells which.
    switch (RoleHoldersAre(SqlInt(contact), roleId, true))
    {
    case EndState::There:
        return WriteResult::Done();
    case EndState::Unread:
        return WriteResult::Lost();
    case EndState::NotThere:
        break;
    }
    const std::optional<std::vector<wxString>> missing = GoneContacts({SqlInt(contact)});
    if (!missing)
        return WriteResult::Lost();
    gone = !missing->empty();
    return WriteResult::RefusedWith(std::string());
}

/// Takes the role from the contacts that hold it; a lost answer is settled
/// by reading back.
WriteResult WithdrawContactRole(const wxString& ids, int32_t roleId)
{
    const wxString sql = "DELETE FROM KV_CONTACTPERSONIDASROLES WHERE " +
                         SqlInList("CONTACTPERSONID", ids, IsOracleDialect, " IN(") +
                         " AND CONTACTPERSONROLEID = " + SqlInt(roleId);
    const WriteResult withdrawn = RunWrite(
        WriteCall::Statement(sql), Settle::ReadEndState([ids, roleId] { return RoleHoldersAre(ids, roleId, false); }));
    // Nothing to delete: another administrator took the role meanwhile, and
    // none of the contacts holds it, as asked.
    if (AnsweredUnchanged(withdrawn))
        return WriteResult::Done();
    return withdrawn;
}
}  // namespace

bool ApplyContactRoles(const std::vector<wxString>& contactIds, bool approveProof, bool readOnly,
                       RoleBox shownApprove, RoleBox shownReadOnly)
{
    if (contactIds.empty())
        return true;
    // The roles could not be read: the runner told the user once, and
    // nothing is written (a second read would only fail again).
    const int32_t approveId = GetContactPersonRoles(kApproveProofRole);
    if (approveId < 0)
        return false;
    const int32_t readOnlyId = GetContactPersonRoles(kReadOnlyRole);
    if (readOnlyId < 0)
        return false;
    const wxString ids = ContactIdList(contactIds);
    // Each role is set by what the contacts hold now, one contact and role
    // at a time, never by clearing and writing all again: a write refused
    // half-way leaves every contact with its old roles or its new ones, and
    // a grant that stands (another administrator's too) is not made twice.
    // Grants go first, so a refusal costs no role.
    struct Managed
    {
        int32_t id;
        bool wanted;
        std::vector<wxString> holders;
    };
    std::vector<Managed> roles;
    const struct
    {
        int32_t id;
        bool wanted;
        RoleBox shown;
    } boxes[] = {{approveId, approveProof, shownApprove}, {readOnlyId, readOnly, shownReadOnly}};
    for (const auto& box : boxes)
    {
        // A box whose holders were never read shows no choice to write.
        if (box.shown == RoleBox::Unread)
            continue;
        const bool asShown = box.shown == (box.wanted ? RoleBox::Checked : RoleBox::Unchecked);
        if (box.id > 0 && !asShown)
            roles.push_back({box.id, box.wanted, {}});
    }
    for (Managed& role : roles)
        if (!ReadRoleHolders(ids, role.id, role.holders))
            return false;  // the runner told the user; nothing written
    const auto told = [](const WriteResult& written) {
        WriteWords words;
        words.refused = wxGetTranslation("Unable to Update Roles in Database");
        words.caption = wxGetTranslation("Error");
        words.style = wxOK | wxICON_ERROR;
        words.whether = wxGetTranslation("the contacts' roles were saved");
        words.lookIn = wxGetTranslation("the contacts' roles");
        return TellWrite(written, words);
    };
    // A grant for a contact another workstation deleted would leave a role
    // row for nobody: refused, with the word why, before anything is written.
    const bool grants = std::any_of(roles.begin(), roles.end(), [&contactIds](const Managed& role) {
        return role.wanted && std::any_of(contactIds.begin(), contactIds.end(), [&role](const wxString& id) {
                   return !Holds(role.holders, id);
               });
    });
    if (grants)
    {
        const std::optional<std::vector<wxString>> gone = GoneContacts(contactIds);
        if (!gone)
            return false;  // the runner told the user; nothing written
        if (!gone->empty())
        {
            TellContactsGone(wxGetTranslation("the roles were not saved"));
            return false;
        }
    }
    for (const Managed& role : roles)
        if (role.wanted)
            for (const wxString& id : contactIds)
            {
                int32_t contact = 0;
                if (Holds(role.holders, id) || !ParseDbInteger(id, contact))
                    continue;
                bool gone = false;
                const WriteResult granted = GrantContactRole(contact, role.id, gone);
                if (gone)
                {
                    TellContactsGone(wxGetTranslation("the roles were not saved"));
                    return false;
                }
                if (!told(granted))
                    return false;
            }
    for (const Managed& role : roles)
        if (!role.wanted && !role.holders.empty() && !told(WithdrawContactRole(ContactIdList(role.holders), role.id)))
            return false;
    return true;
}

bool SaveSalesRepApproval(int32_t customerId, int32_t choice, const Settle& settle)
{
    CProcedureValues values;
    values.Number(choice).Number(customerId);
    const WriteResult saved = RunWrite(
        WriteCall::Procedure("PI_KV_ALLOWSALESREPTOAPPROVE", 1, values).DoneWhen([](const WriteResult& r) {
            return r.FirstNumber() > 0;
        }),
        settle);
    WriteWords words;
    words.refused = _("The sales rep's approval was not saved.");
    words.caption = _("Error");
    words.style = wxOK | wxCENTRE | wxICON_ERROR;
    words.whether = _("the sales rep's approval was saved");
    words.lookIn = _("the customer's approval setting");
    return TellWrite(saved, words);
}

bool ApplySalesRepApproval(int32_t customerId, int32_t shown, int32_t choice, int32_t* storedNow)
{
    // What is stored now decides, not what the page read: a choice another
    // workstation stored since is not replaced, and the page shows it.
    CShownCopy copy;
    copy.what = wxGetTranslation("the sales rep's approval of this customer");
    copy.where = wxGetTranslation("the page");
    copy.shown = {wxString::Format("%d", static_cast<int>(shown))};
    copy.wanted = {wxString::Format("%d", static_cast<int>(choice))};
    const StoredReader rows = FirstColumnReader(SalesRepApprovalSql(customerId));
    copy.read = [rows](std::vector<wxString>& stored) {
        const StoredRead read = rows(stored);
        // A customer without a row reads as the third answer, as the page reads it.
        if (read == StoredRead::Read && stored.empty())
            stored = {"2"};
        return read;
    };
    std::vector<wxString> stored;
    switch (CheckShownCopy(copy, &stored))
    {
    case ShownCheck::AsShown:
    case ShownCheck::NotChecked:
        // A lost answer is settled by the choice read back, never by a
        // second send, which could replace one stored in between.
        return shown == choice || SaveSalesRepApproval(customerId, choice, SettleByStoredCopy(copy));
    case ShownCheck::AsWanted:
        return true;
    case ShownCheck::NotRead:
        return false;  // told; nothing written
    case ShownCheck::Changed:
        break;
    }
    if (storedNow && !stored.empty())
        ReadAnswerInt(stored.front(), *storedNow, "the sales rep's approval");
    return false;
}

EmailCheck CheckProofEmail(const wxString& v)
{
    if (v.length() >= 70)
        return EmailCheck::TooLong;
    if (!v.Contains("@") || !v.Contains(".") || v.length() < 8)
        return EmailCheck::Invalid;
    // The addresses travel to the service as one comma-separated text, and
    // mail headers end at a line break: either inside one makes other ones.
    // The mails refuse what this takes in with a control character of any
    // kind (OutgoingMail.h), so the page does not store one.
    if (v.find_first_of(",;") != wxString::npos || HoldsControlCharacter(v))
        return EmailCheck::Invalid;
    const wxString beforeAt = v.BeforeFirst('@');
    const wxString afterDot = v.AfterLast('.');
    if (beforeAt.empty() || beforeAt == " " || afterDot.empty() || afterDot == " ")
        return EmailCheck::Invalid;
    return EmailCheck::Ok;
}

bool AcceptProofEmail(const wxString& address)
{
    switch (CheckProofEmail(address))
    {
    case EmailCheck::TooLong:
        ShowError("Email ID length must be less than 70.", "Email Length Error");
        return false;
    case EmailCheck::Invalid:
        ShowError("Invalid Mail ID", "Mail");
        return false;
    case EmailCheck::Ok:
        break;
    }
    return true;
}

namespace
{
/// Ids go to the service in lists of at most this many: Oracle refuses an
/// IN list of more than 1,000.
const size_t kIdsPerStatement = 500;

struct StoredEmail
{
    long id;
    wxString address;
};

bool ReadStoredEmails(int32_t customerId, std::vector<StoredEmail>& stored)
{
    std::vector<wxString> ids;
    std::vector<wxString> addresses;
    if (!RunTwoColumnQuery("select id as COL1,proofemailaddress as COL2 from KV_CUSTOMERPROOFEMAIL where cust_id = " +
                               SqlInt(customerId) + " order by id",
                           ids, addresses))
        return false;
    std::vector<StoredEmail> read;
    for (size_t i = 0; i < ids.size() && i < addresses.size(); ++i)
    {
        int32_t id = 0;
        if (!ReadAnswerInt(ids[i], id, "the proof address's id"))
            return false;
        read.push_back({static_cast<long>(id), addresses[i]});
    }
    stored = read;
    return true;
}

/// Letter case is the user's: an address that differs only in case is
/// another row, kept and added as typed, never taken for a duplicate.
bool SameAddress(const wxString& a, const wxString& b)
{
    return a == b;
}

/// The ids of the rows whose address an older row (lower id) holds already.
std::vector<long> LaterDuplicates(const std::vector<StoredEmail>& stored)
{
    std::vector<long> duplicates;
    for (size_t i = 0; i < stored.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (SameAddress(stored[i].address, stored[j].address))
            {
                duplicates.push_back(stored[i].id);
                break;
            }
    return duplicates;
}

/// Deletes the customer's rows of these ids, quietly. Deleting named rows
/// again does no harm: a lost answer is sent again. An answer that deleted
/// nothing found them gone (another administrator removed them since the
/// page read them): they are gone, as asked, and what the save adds goes on.
WriteResult DeleteStoredEmails(int32_t customerId, const std::vector<long>& ids)
{
    for (size_t from = 0; from < ids.size(); from += kIdsPerStatement)
    {
        wxString list;
        for (size_t i = from; i < ids.size() && i < from + kIdsPerStatement; ++i)
            list << (list.empty() ? "" : ",") << SqlInt(ids[i]);
        const wxString sql =
            "delete from KV_CUSTOMERPROOFEMAIL where cust_id = " + SqlInt(customerId) + " and id in (" + list + ") ";
        const WriteResult r = RunWrite(WriteCall::Statement(sql), Settle::SendAgain());
        if (!r.IsLanded() && !AnsweredUnchanged(r))
            return r;
    }
    return WriteResult::Done();
}

WriteWords SaveEmailsWords()
{
    WriteWords words;
    words.refused = wxGetTranslation("Unable to save the e-mail addresses in the database.");
    words.caption = wxGetTranslation("Error");
    words.style = wxOK | wxICON_ERROR;
    words.whether = wxGetTranslation("the e-mail addresses were saved");
    words.lookIn = wxGetTranslation("the customer's e-mail addresses");
    return words;
}
}  // namespace

SaveEmailsResult SaveProofEmails(int32_t customerId, const std::vector<long>& shownIds,
                                 const std::vector<ProofEmail>& items)
{
    wxString added;
    for (const ProofEmail& item : items)
        if (item.id == -1)
            added += item.address + ",";
    // Checked before anything is deleted: a refused text must not cost the
    // stored addresses.
    for (const ProofEmail& item : items)
        if (item.id == -1 && item.address.find_first_of(",;\r\n") != wxString::npos)
        {
            ShowError("Invalid Mail ID", "Mail");
            return SaveEmailsResult::Failed;
        }
    if (added.length() >= 2048)
    {
        ShowError("Maximum Limit of Number of email id is exceeded", "Error");
        return SaveEmailsResult::TooMany;
    }
    // Only what this page showed and the user took out is deleted: another
    // administrator's address stored since the page loaded stays.
    std::vector<long> removed;
    for (long id : shownIds)
        if (id > 0 && std::none_of(items.begin(), items.end(), [id](const ProofEmail& item) { return item.id == id; }))
            removed.push_back(id);
    std::vector<StoredEmail> stored;
    if (!ReadStoredEmails(customerId, stored))
        return SaveEmailsResult::Failed;  // the runner told the user; nothing written
    // An address stored already (by another administrator, or by an
    // earlier save whose answer was lost) is not stored again.
    std::vector<wxString> toAdd;
    for (const ProofEmail& item : items)
    {
        if (item.id != -1)
            continue;
        const auto same = [&](const wxString& other) { return SameAddress(other, item.address); };
        const bool isStored = std::any_of(stored.begin(), stored.end(), [&](const StoredEmail& row) {
            return same(row.address) && std::find(removed.begin(), removed.end(), row.id) == removed.end();
        });
        if (!isStored && std::none_of(toAdd.begin(), toAdd.end(), same))
            toAdd.push_back(item.address);
    }
    const auto failed = [](const WriteResult& r) {
        TellWrite(r, SaveEmailsWords());
        return SaveEmailsResult::Failed;
    };
    const WriteResult deleted = DeleteStoredEmails(customerId, removed);
    if (!deleted.IsLanded())
        return failed(deleted);
    if (toAdd.empty())
    {
        // What an earlier save left twice goes now.
        std::vector<StoredEmail> kept;
        for (const StoredEmail& row : stored)
            if (std::find(removed.begin(), removed.end(), row.id) == removed.end())
                kept.push_back(row);
        const std::vector<long> duplicates = LaterDuplicates(kept);
        if (!DeleteStoredEmails(customerId, duplicates).IsLanded())
            KVLOG("A proof address stored twice could not be removed", SqlInt(customerId));
        return SaveEmailsResult::NothingNew;
    }
    wxString addresses;
    for (const wxString& address : toAdd)
        addresses += address + ",";
    const auto allStored = [&] {
        return std::all_of(toAdd.begin(), toAdd.end(), [&](const wxString& address) {
            return std::any_of(stored.begin(), stored.end(),
                               [&](const StoredEmail& row) { return SameAddress(row.address, address); });
        });
    };
    // What is stored now settles a lost answer (adding again could store
    // an address twice); a read that failed is tried once more.
    bool read = false;
    const auto readStored = [&] {
        read = ReadStoredEmails(customerId, stored) || ReadStoredEmails(customerId, stored);
        return read;
    };
    const WriteResult saved = RunWrite(CustomerProofEmailCall(customerId, addresses), Settle::ReadEndState([&] {
                                           if (!readStored())
                                               return EndState::Unread;
                                           return allStored() ? EndState::There : EndState::NotThere;
                                       }));
    if (!saved.IsLanded())
        return failed(saved);
    // An address two administrators added at once is kept once (the oldest
    // row). After an answer the rows are read here, quietly: unread, at
    // most a duplicate is left, for the next save to remove.
    if (!saved.settled)
    {
        const CQuietReads quiet;
        readStored();
    }
    if (!read)
        return SaveEmailsResult::Saved;
    if (!allStored())
        return failed(WriteResult::RefusedWith(std::string()));
    // The addresses are stored: a duplicate left is logged, not told as a
    // failure (the next save removes it).
    const std::vector<long> duplicates = LaterDuplicates(stored);
    if (!DeleteStoredEmails(customerId, duplicates).IsLanded())
        KVLOG("A proof address stored twice could not be removed", SqlInt(customerId));
    return SaveEmailsResult::Saved;
}

EmailButtons EmailButtonsAfterSave(SaveEmailsResult result, EmailButtons before)
{
    return result == SaveEmailsResult::Saved ? EmailButtons{} : before;
}

EmailButtons EmailButtonsOnList(bool listRead, long listed, EmailButtons wanted)
{
    if (!listRead)
        return EmailButtons{};
    wanted.remove = wanted.remove && listed > 0;
    return wanted;
}

bool EmailListChanged(const std::vector<long>& shownIds, const std::vector<long>& listedIds)
{
    const auto listed = [&](long id) { return std::find(listedIds.begin(), listedIds.end(), id) != listedIds.end(); };
    return listed(-1) || !std::all_of(shownIds.begin(), shownIds.end(), listed);
}

void TellReadsCancelled(const UnreadParts& unread)
{
    wxString parts;
    const std::pair<bool, const char*> named[] = {{unread.contacts, "the contacts"},
                                                  {unread.roles, "the contacts' roles"},
                                                  {unread.approval, "the sales rep's approval"},
                                                  {unread.addresses, "the e-mail addresses"}};
    for (const auto& [left, name] : named)
        if (left)
            parts << (parts.empty() ? "" : ", ") << wxGetTranslation(name);
    if (parts.empty() || !CWsSettlingCalls::WorkCancelled())
        return;
    ShowMessage(wxString::Format(wxGetTranslation("The wait for the web service was cancelled. Not read, and so "
                                                  "neither shown nor changed until read again: %s."),
                                 parts),
                wxGetTranslation("Kestrovan"), wxOK | wxCENTRE | wxICON_INFORMATION);
}

bool PasswordEntriesMatch(const wxString& password, const wxString& again)
{
    return !password.empty() && !again.empty() && password == again;
}

bool RolesChangedElsewhere(bool approveProof, bool readOnly, RoleBox storedApprove, RoleBox storedReadOnly)
{
    const auto differs = [](bool wanted, RoleBox stored) {
        return (stored == RoleBox::Checked || stored == RoleBox::Unchecked || stored == RoleBox::Undetermined) &&
               stored != (wanted ? RoleBox::Checked : RoleBox::Unchecked);
    };
    return differs(approveProof, storedApprove) || differs(readOnly, storedReadOnly);
}

void TellRolesChangedElsewhere()
{
    ShowMessage(wxGetTranslation("Another workstation changed the roles of these contacts since they were shown; "
                                 "the page now shows them as stored."),
                wxGetTranslation("Information Alert"), wxOK | wxICON_INFORMATION);
}

bool ResetContactPasswords(const std::vector<wxString>& contactIds, const wxString& password)
{
    // A contact another workstation deleted has no password to reset: the
    // service would answer as if it did.
    const std::optional<std::vector<wxString>> gone = GoneContacts(contactIds);
    if (!gone)
        return false;  // the runner told the user; nothing sent
    if (!gone->empty())
    {
        TellContactsGone(wxGetTranslation("the password was not reset"));
        return false;
    }
    // Nothing the client reads tells whether a reset without an answer was
    // made: the user hears that, and no second reset goes out.
    WriteWords words;
    words.refused = wxGetTranslation("The password could not be reset.");
    words.caption = "Webservice Error";
    words.style = wxOK | wxICON_ERROR;
    words.whether = wxGetTranslation("the password was reset");
    words.checkFirst = wxGetTranslation("Try to log in with the new password before resetting it again.");
    if (!TellWrite(ResetContactPersonsPassword(contactIds, password, false), words))
        return false;
    ShowMessage(wxGetTranslation("The password has been reset."), wxGetTranslation("Information Alert"),
                wxOK | wxICON_INFORMATION);
    return true;
}
}  // namespace EproofAdmin
