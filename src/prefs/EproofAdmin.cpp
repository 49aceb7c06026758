#include "src/prefs/EproofAdmin.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/InternetAdminProcedures.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "Common/Text/NumberText.h"
#include "src/dblayer/AdBlobTexts.h"
#include "src/dblayer/NamedSelects.h"

#include <wx/translation.h>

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
        list += SqlInt(DbToInt(id));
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
    const wxString serverName = "TITLE + ' ' + FIRSTNAME + ' ' + MIDDLEINITIAL + ' ' + LASTNAME";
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

int32_t LoadSalesRepApproval(int32_t customerId)
{
    wxString value = "2";
    RunScalarQuery("SELECT SalesRepApprove as COL FROM KV_ALLOWSALESREPTOAPPROVE WHERE CUSTOMERID\t = " +
                       SqlInt(customerId) + " ",
                   value);
    long number = 0;
    return value.ToLong(&number) ? static_cast<int32_t>(number) : 0;
}

std::vector<ProofEmail> LoadProofEmails(int32_t customerId)
{
    std::vector<wxString> ids;
    std::vector<wxString> addresses;
    std::vector<ProofEmail> items;
    if (!RunTwoColumnQuery("select id as COL1,proofemailaddress as COL2 from KV_CUSTOMERPROOFEMAIL where cust_id = " +
                               wxString::Format("%u", static_cast<unsigned>(customerId)) + " ",
                           ids, addresses))
        return items;
    // Each row goes to the top of the list.
    for (size_t i = ids.size(); i-- > 0;)
        items.push_back({static_cast<long>(DbToInt(ids[i])), addresses[i]});
    return items;
}

bool HasStoredProofEmails(int32_t customerId)
{
    wxString count;
    RunScalarQuery("select count(proofemailaddress) from KV_CUSTOMERPROOFEMAIL where cust_id = " + SqlInt(customerId),
                   count);
    return count != "0";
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
    if (roleId <= 0)
        return RoleBox::Unavailable;
    if (contactIds.empty())
        return RoleBox::Unchecked;
    wxString sum;
    RunScalarQuery("Select Sum(ContactPersonRoleId) as COL from KV_CONTACTPERSONIDASROLES where contactpersonid In(" +
                       ContactIdList(contactIds) + ") and ContactpersonRoleId = " + SqlInt(roleId),
                   sum);
    return RoleBoxFromSum(DbToInt(sum), static_cast<int>(contactIds.size()), roleId);
}

bool ApplyContactRoles(const std::vector<wxString>& contactIds, bool approveProof, bool readOnly)
{
    if (contactIds.empty())
        return true;
    const int32_t approveId = GetContactPersonRoles(kApproveProofRole);
    const int32_t readOnlyId = GetContactPersonRoles(kReadOnlyRole);
    // Only the roles this page shows are replaced; a contact's other roles stay.
    wxString roles;
    for (int32_t id : {approveId, readOnlyId})
        if (id > 0)
            roles << (roles.empty() ? "" : ",") << SqlInt(id);
    if (roles.empty())
        return true;
    const wxString ids = ContactIdList(contactIds);
    wxString count;
    RunScalarQuery("Select Count(*) as COL FROM KV_CONTACTPERSONIDASROLES WHERE CONTACTPERSONID IN(" + ids +
                       ") AND CONTACTPERSONROLEID IN(" + roles + ")",
                   count);
    if (count != "0")
        RunWriteQuery("DELETE FROM KV_CONTACTPERSONIDASROLES WHERE CONTACTPERSONID IN(" + ids +
                      ") AND CONTACTPERSONROLEID IN(" + roles + ")");
    for (const wxString& id : contactIds)
    {
        const int32_t contact = DbToInt(id);
        if ((approveProof && approveId > 0 && !SaveContactPersonRoles(contact, approveId)) ||
            (readOnly && readOnlyId > 0 && !SaveContactPersonRoles(contact, readOnlyId)))
        {
            ShowError("Unable to Update Roles in Database", "Error");
            return false;
        }
    }
    return true;
}

bool SaveSalesRepApproval(int32_t customerId, int32_t choice)
{
    int32_t id = 0;
    return AllowSalesRepToApprove(id, customerId, choice);
}

EmailCheck CheckProofEmail(const wxString& v)
{
    if (v.length() >= 70)
        return EmailCheck::TooLong;
    if (!v.Contains("@") || !v.Contains(".") || v.length() < 8)
        return EmailCheck::Invalid;
    // The addresses travel to the service as one comma-separated text, and
    // mail headers end at a line break: either inside one makes other ones.
    if (v.find_first_of(",;\r\n") != wxString::npos)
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

SaveEmailsResult SaveProofEmails(int32_t customerId, const std::vector<ProofEmail>& items)
{
    wxString idList;
    wxString added;
    for (size_t i = 0; i < items.size(); ++i)
    {
        idList += SqlInt(items[i].id);
        if (i + 1 < items.size())
            idList += ",";
        if (items[i].id == -1)
            added += items[i].address + ",";
    }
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
    RunWriteQuery("delete from KV_CUSTOMERPROOFEMAIL where cust_id = " + SqlInt(customerId) + " and id not in (" +
                  (items.empty() ? wxString("-1") : idList) + ") ");
    if (added.empty())
        return SaveEmailsResult::NothingNew;
    return SetCustomerProofEmail(customerId, added) ? SaveEmailsResult::Saved : SaveEmailsResult::Failed;
}

EmailButtons EmailButtonsAfterSave(SaveEmailsResult result, EmailButtons before)
{
    return result == SaveEmailsResult::Saved ? EmailButtons{} : before;
}

bool PasswordEntriesMatch(const wxString& password, const wxString& again)
{
    return !password.empty() && !again.empty() && password == again;
}

bool ResetContactPasswords(const std::vector<wxString>& contactIds, const wxString& password)
{
    if (ResetContactPersonsPassword(contactIds, password, false))
    {
        ShowMessage(wxGetTranslation("The password has been reset."), wxGetTranslation("Information Alert"),
                    wxOK | wxICON_INFORMATION);
        return true;
    }
    ShowError("The password could not be reset.", "Webservice Error");
    return false;
}
}  // namespace EproofAdmin
