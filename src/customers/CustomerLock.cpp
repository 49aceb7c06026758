#include "src/customers/CustomerLock.h"
#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"

#include <wx/intl.h>

namespace
{
wxString RowCount(const wxString& account, const wxString& userCondition)
{
    return "Select count(1) from LOCKOBJECT where objecttype =1 and objectid = " + account + userCondition;
}

/// The count as the service gives it; false when it could not be read, so
/// a failed read never passes for "not locked".
bool ReadCount(const wxString& sql, wxString& count)
{
    count.clear();
    return RunScalarQuery(sql, count) && !count.empty();
}
} // namespace

bool LockCustomer(const wxString& accountId, bool lock)
{
    wxString account;
    if (!SqlCheckedInt(accountId, account))
        return false;
    const wxString user = SqlInt(LoggedInUserId.load());
    const wxString ownRow = " and USERID = " + user;

    if (!lock)
        return RunWriteQuery(FillSqlTemplate(
            "Delete from LOCKOBJECT WHERE objecttype = 1 and objectid = ^2 AND USERID = ^3", {wxString(), account, user}));

    const auto refuse = [] {
        ShowMessage(_("The Customer you are trying to open is Locked."), _("Customer Locked Error"),
                    wxOK | wxCENTRE | wxICON_ERROR);
        return false;
    };
    wxString count;
    if (!ReadCount(RowCount(account, wxString()), count))
        return false;
    if (count != "0")
        return refuse();

    // Count and insert are two statements: the insert checks again, so two
    // clients that counted at the same moment cannot both hold the customer.
    const wxString now = IsOracleDialect.load() ? "SYSDATE" : "GETDATE()";
    const wxString fromDual = IsOracleDialect.load() ? " FROM DUAL" : "";
    const wxString insert = FillSqlTemplate(
        "Insert into LOCKOBJECT (OBJECTTYPE, OBJECTID, USERID, LOCKTIME) select 1, ^2, ^3, ^4^5 where NOT EXISTS "
        "(select 1 from LOCKOBJECT where objecttype = 1 and objectid = ^2)",
        {wxString(), account, user, now, fromDual});
    if (!RunWriteQuery(insert))
        return false;
    if (!ReadCount(RowCount(account, ownRow), count))
        return false;
    return count != "0" || refuse();
}
