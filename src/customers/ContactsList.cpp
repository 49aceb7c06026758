#include "src/customers/ContactsList.h"
#include "Common/Db/SpecialisedQueries.h"
#include "Common/Db/SqlText.h"
#include "src/customers/CustomersState.h"

wxString ContactsSql(const wxString& accountId)
{
    return FillSqlTemplate(
        "SELECT cp.ACCOUNTID AS ACCOUNTID,cp.CONTACTPERSONID as CONTACTPERSONID,cp.TITLE as TITLE,cp.FIRSTNAME as "
        "FIRSTNAME,cp.MIDDLEINITIAL as MIDDLEINITIAL,cp.LASTNAME as LASTNAME, cp.PRIMARYTELEPHONE as "
        "PHONE,cp.PRIMARYEXTENSION as EXT,cp.CELLPHONENUMBER as CELLPHONE,cp.EMAILADDRESS as EMAIL,cp.SEX as "
        "SEX,cp.PRIMARYCONTACTFLAG as PRIMARYCONTACTFLAG FROM CONTACTPERSON cp WHERE cp.ACCOUNTID = ^1",
        {accountId});
}

bool LoadCustomerContacts(const wxString& accountId)
{
    std::vector<CContactPersonRow>& contacts = CustomerContacts();
    contacts.clear();
    wxString account;
    if (!SqlCheckedInt(accountId, account))
        return false;
    std::vector<CContactPersonRow> rows;
    if (!RunContactPersonQuery(ContactsSql(account), rows))
        return false;
    contacts = std::move(rows);
    return true;
}
