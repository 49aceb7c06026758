/*
 * Reads the customers of an ad's order with two statements, one for the customers with their
 * ordering and paying flags and one for the roles, and joins the two results in memory. LoadForAd
 * drives it: it clears the rows, runs both reads and calls MergeRoles only when both succeeded.
 * The outcome stays in m_read, from which NotReadText tells a failed load from an order without
 * customers.
 */
#include "src/customers/CCustomerInfoModel.h"
#include "Common/Db/SqlText.h"
#include "src/dblayer/NamedSelects.h"
#include <wx/intl.h>

namespace
{
// DISTINCT works on the whole selected row, not just on the account number in parentheses: a
// customer linked twice with different flags comes back as two rows. COL5 is NULL because the role
// comes from the second statement.
const char* const kInternetCustomers =
    "SELECT DISTINCT(CUST.ACCOUNTNUMBER) as COL1,CUST.NAME1 as COL2, ORDERCUST.ORDEREDBY as COL3,ORDERCUST.PAYEDBY as "
    "COL4, NULL AS COL5 ,CUST.ACCOUNTID AS COL0 FROM CUSTOMER CUST INNER JOIN AOORDERCUSTOMERS ORDERCUST ON "
    "CUST.ACCOUNTID=ORDERCUST.CUSTOMERID WHERE ORDERCUST.ADORDERID IN ( SELECT ADORDERID FROM AOINCAMPAIGN WHERE ID= "
    "^1) ";
const char* const kInternetRoles =
    "SELECT DISTINCT(CUST.ACCOUNTNUMBER) AS COL1,CUST.NAME1 AS COL2, ORLINK.ORDERROLESID AS COL3,CUST.ACCOUNTID AS "
    "COL0 FROM CUSTOMER CUST INNER JOIN AOORDERROLESLINK ORLINK ON ORLINK.CUSTOMERID = CUST.ACCOUNTID WHERE "
    "ORLINK.ADORDERID IN ( SELECT ADORDERID FROM AOINCAMPAIGN WHERE ID= ^1) ";
// Ends right after the equals sign, as do the other preprint and print texts, because Build
// appends the id there.
const char* const kPreprintCustomers =
    "SELECT DISTINCT(CUST.ACCOUNTNUMBER) as COL1,CUST.NAME1 as COL2, ORDERCUST.ORDEREDBY as COL3,ORDERCUST.PAYEDBY as "
    "COL4, NULL AS COL5 ,CUST.ACCOUNTID AS COL0 FROM CUSTOMER CUST INNER JOIN AOORDERCUSTOMERS ORDERCUST ON "
    "CUST.ACCOUNTID=ORDERCUST.CUSTOMERID INNER JOIN AOPRPRUNSCHEDULE SCHEDULE ON "
    "ORDERCUST.ADORDERID=SCHEDULE.ADORDERID WHERE SCHEDULE.PREPRINTID = ";
const char* const kPreprintRoles =
    "SELECT DISTINCT(CUST.ACCOUNTNUMBER) AS COL1,CUST.NAME1 AS COL2, ORLINK.ORDERROLESID AS COL3,CUST.ACCOUNTID AS "
    "COL0 FROM CUSTOMER CUST INNER JOIN AOORDERROLESLINK ORLINK ON ORLINK.CUSTOMERID = CUST.ACCOUNTID INNER JOIN "
    "AOPRPRUNSCHEDULE SCHEDULE ON ORLINK.ADORDERID=SCHEDULE.ADORDERID WHERE SCHEDULE.PREPRINTID = ";
const char* const kPrintCustomers =
    "SELECT DISTINCT(CUST.ACCOUNTNUMBER) as COL1,CUST.NAME1 as COL2, ORDERCUST.ORDEREDBY as COL3,ORDERCUST.PAYEDBY as "
    "COL4, NULL AS COL5 ,CUST.ACCOUNTID AS COL0 FROM CUSTOMER CUST INNER JOIN AOORDERCUSTOMERS ORDERCUST ON "
    "CUST.ACCOUNTID=ORDERCUST.CUSTOMERID INNER JOIN AOADRUNSCHEDULE SCHEDULE ON "
    "ORDERCUST.ADORDERID=SCHEDULE.ADORDERID WHERE SCHEDULE.ADID = ";
const char* const kPrintRoles =
    "SELECT DISTINCT(CUST.ACCOUNTNUMBER) AS COL1,CUST.NAME1 AS COL2, ORLINK.ORDERROLESID AS COL3,CUST.ACCOUNTID AS "
    "COL0 FROM CUSTOMER CUST INNER JOIN AOORDERROLESLINK ORLINK ON ORLINK.CUSTOMERID = CUST.ACCOUNTID INNER JOIN "
    "AOADRUNSCHEDULE SCHEDULE ON ORLINK.ADORDERID=SCHEDULE.ADORDERID WHERE SCHEDULE.ADID = ";

// The internet texts hold the id inside a subquery, so it replaces ^1; the others take it at their
// end. For id 42 that gives "WHERE ID= 42) " and "SCHEDULE.PREPRINTID = 42". `internet` is tested
// first and wins when both flags are set.
wxString Build(const char* internetText, const char* preprintText, const char* printText, bool internet,
               bool preprint, int32_t adId)
{
    const wxString id = SqlInt(adId);
    if (internet)
    {
        wxString sql(internetText);
        sql.Replace("^1", id);
        return sql;
    }
    return wxString(preprint ? preprintText : printText) + id;
}
} // namespace

CCustomerInfoModel* CCustomerInfoModel::Instance()
{
    static CCustomerInfoModel model;
    return &model;
}

wxString CCustomerInfoModel::OrdersCustomerSql(bool internet, bool preprint, int32_t adId)
{
    return Build(kInternetCustomers, kPreprintCustomers, kPrintCustomers, internet, preprint, adId);
}

wxString CCustomerInfoModel::OrderRolesSql(bool internet, bool preprint, int32_t adId)
{
    return Build(kInternetRoles, kPreprintRoles, kPrintRoles, internet, preprint, adId);
}

void CCustomerInfoModel::LoadForAd(bool internet, bool preprint, int32_t adId)
{
    Clear();
    std::vector<CCustomerInfoSearch> roles;
    // The customers without their roles, or the roles alone, would pass for
    // the order's: either read failing, the page shows none and says so.
    m_read = FetchCustomerInfo(OrdersCustomerSql(internet, preprint, adId), m_rows) &&
             FetchCustomerInfoRoles(OrderRolesSql(internet, preprint, adId), roles);
    if (!m_read)
    {
        // Drops customers already read when only the roles failed. Clear() would not do here: it
        // sets m_read back to true and NotReadText would stay empty.
        m_rows.clear();
        return;
    }
    MergeRoles(m_rows, roles);
}

wxString CCustomerInfoModel::NotReadText() const
{
    return m_read ? wxString() : _("The customers of this ad could not be read");
}

void CCustomerInfoModel::MergeRoles(std::vector<CCustomerInfoSearch>& rows,
                                    const std::vector<CCustomerInfoSearch>& roles)
{
    // Fixed before anything is appended, so appended role rows are never matched themselves. With
    // customers A and B and roles for A, C and C, A gets its role and both C rows are added, four
    // rows in all.
    const size_t candidates = rows.size();
    for (const CCustomerInfoSearch& role : roles)
    {
        size_t i = 0;
        while (i < candidates && rows[i].m_strName != role.m_strName)
            ++i;
        if (i < candidates)
            rows[i].m_strRole = role.m_strRole;
        else
            rows.push_back(role);
    }
}
