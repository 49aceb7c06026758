#include "src/panes/EProofModel.h"
#include <wx/intl.h>
#include "Common/Db/PrintAdFields.h"
#include "Common/Text/CUtils.h"
#include "Common/Text/CodePage.h"
#include "Common/Text/MachineForms.h"

#include "Common/Base/SessionState.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "src/dblayer/NamedSelects.h"
#include "src/panes/PanesState.h"
#include "src/panes/ScheduleModel.h"
#include "src/search/SearchTemplates.h"

#include <algorithm>

namespace
{
const char* const kDeliveriesSql =
    "SELECT  TO_CHAR(Docs.DeliveryDate, 'yyyy-mm-dd')  as COL1, DelMedia.Name as COL2, DelMethod.Name as COL3, "
    "CustAdd.EMAILADDRESS as COL4, Docs.CustomerAddressId as COL5 FROM  AODOCUMENTS Docs LEFT OUTER JOIN "
    "AODOCDELIVERYMEDIA DelMedia \tON Docs.DELIVERYMEDIAID = DelMedia.ID LEFT OUTER JOIN AODOCDELIVERYMETHOD "
    "DelMethod \tON Docs.DELIVERYMETHODID = DelMethod.ID  LEFT OUTER JOIN CUSTOMERADDRESS CustAdd \t\tON "
    "Docs.CUSTOMERADDRESSID = CustAdd.AddressID  INNER JOIN AOADORDER \t\t\t\t\t\t\tON Docs.AdOrderId = "
    "AOADORDER.ID  WHERE Docs.DOCTYPE = 3 AND AOADORDER.ID = ";
const char* const kProofAddressSql = "select proofemailaddress from KV_CUSTOMERPROOFEMAIL where cust_id = ^1 ";
const char* const kContactAddressSql = "select cp.EmailAddress from CONTACTPERSON cp where AccountId = ^1";
const char* const kApprovingContactSql =
    "select UNIQUE cp.EmailAddress from CONTACTPERSON cp, KV_CONTACTPERSONIDASROLES mcp where AccountId = ^1 AND "
    "mcp.contactpersonid = cp.contactpersonid \t\t\t\t\t\t\t\t\t\t\t\tand mcp.contactpersonroleid IN (select id "
    "from KV_CONTACTPERSONROLES)";

enum EProofColumn
{
    kEpAdNumber,
    kEpDate,
    kEpMedia,
    kEpMethod,
    kEpEmail
};

wxString DeliveriesSql()
{
    wxString sql = kDeliveriesSql;
    if (!IsOracleDialect)
        ConvertPaneQueryForSqlServer(sql);
    return sql;
}

} // namespace

CEProofModel::CEProofModel(CKvListData& list, const wxString& layoutText, DeliveryFetch fetch, ListQuery query)
    : m_list(list), m_fetch(std::move(fetch)), m_query(std::move(query))
{
    if (!m_fetch)
        m_fetch = [](const wxString& sql, std::vector<CEProofRow>& rows) { return FetchEproofInfo(sql, rows); };
    if (!m_query)
        m_query = [](const wxString& sql, std::vector<wxString>& values) { return RunListQuery(sql, values); };
    m_columns.BuildDefaultColumns(
        {_("Ad Number"), _("Delivery Date"), _("Delivery Media"), _("Delivery Method"), _("Customer Email")});
    m_columns.ApplyColumnSettings(layoutText, 5);
    m_columns.InsertColumns(m_list);
}

wxString CEProofModel::DeliveriesByOrderIdSql(const wxString& orderId)
{
    return DeliveriesSql() + orderId;
}

wxString CEProofModel::DeliveriesByOrderNumberSql(const wxString& orderNumber)
{
    wxString sql = DeliveriesSql();
    sql.Replace("AND AOADORDER.ID =", " AND AOADORDER.ADORDERNUMBER =");
    // The order number is text: quoted, never bare.
    return sql + SqlQuote(orderNumber);
}

wxString CEProofModel::ProofAddressSql(long customerId)
{
    return FillSqlTemplate(kProofAddressSql, {SqlInt(customerId)});
}

wxString CEProofModel::ContactAddressSql(long customerId)
{
    return FillSqlTemplate(kContactAddressSql, {SqlInt(customerId)});
}

wxString CEProofModel::ApprovingContactSql(long customerId)
{
    wxString sql = kApprovingContactSql;
    sql.Replace("(select id from KV_CONTACTPERSONROLES)",
                "(select id from KV_CONTACTPERSONROLES where Description in ('Approve Proof','Read Only'))");
    sql = FillSqlTemplate(sql, {SqlInt(customerId)});
    if (!IsOracleDialect)
        sql.Replace("UNIQUE", "DISTINCT");
    return sql;
}

void CEProofModel::LoadForAd(const AdReference& ad)
{
    if (ad.row < 0)
        return;
    if (!ad.IsAd())
        return ClearRows();
    if (ad.IsInternet())
        return LoadInternetDeliveries(ad.internet);
    LoadPrintDeliveries(ad.print);
}

void CEProofModel::LoadPrintDeliveries(const CPrintRowFacts& facts)
{
    wxString orderId;
    // No order: no deliveries, rather than the previous ad's.
    if (!SqlCheckedInt(facts.Field(PrintAdField::OrderId), orderId))
        return ClearRows();
    Load(DeliveriesByOrderIdSql(orderId), facts.Field(PrintAdField::AdNumber));
}

void CEProofModel::LoadInternetDeliveries(const CInternetRowFacts& facts)
{
    if (facts.orderNumber.empty())
        return ClearRows();
    Load(DeliveriesByOrderNumberSql(facts.orderNumber),
         facts.campaignNumber + "-" + wxString::Format("%u", static_cast<unsigned>(facts.campaignUnitId)));
}

void CEProofModel::Load(const wxString& sql, const wxString& adNumber)
{
    ClearRows();
    m_rowsRead = m_fetch(sql, m_rows);
    // Part of the deliveries would pass for all of them.
    if (!m_rowsRead)
        m_rows.clear();
    for (CEProofRow& row : m_rows)
        row.adNumber = adNumber;
    FillList();
}

void CEProofModel::ClearRows()
{
    m_list.DeleteAllItems();
    m_rows.clear();
    m_rowsRead = true;
}

wxString CEProofModel::Cell(const CEProofRow& row, int id) const
{
    switch (id)
    {
    case kEpAdNumber: return row.adNumber;
    case kEpDate: return DetailDateText(row.deliveryDate);
    case kEpMedia: return row.deliveryMedia;
    case kEpMethod: return row.deliveryMethod;
    case kEpEmail: return row.customerEmail;
    default: return wxString();
    }
}

void CEProofModel::FillList()
{
    m_list.DeleteAllItems();
    const int count = static_cast<int>(m_rows.size());
    m_list.InsertItems(0, count);
    for (int col = 0; col < m_list.GetColumnCount(); ++col)
    {
        const int id = m_columns.ColumnId(m_list, col);
        if (id >= 0)
            for (int item = 0; item < count; ++item)
                m_list.SetItem(item, col, Cell(m_rows[item], id));
    }
}

void CEProofModel::OnColumnClick(int col)
{
    m_list.DeleteAllItems();
    const int id = m_columns.ClickHeader(m_list, col, EProofSortFlag());
    if (id >= 0 && !m_rows.empty())
    {
        const bool up = EProofSortFlag() == 1;
        std::stable_sort(m_rows.begin(), m_rows.end(), [&](const CEProofRow& a, const CEProofRow& b) {
            switch (id)
            {
            case kEpAdNumber: return NumberBefore(NumberSortKey(a.adNumber), NumberSortKey(b.adNumber), up);
            case kEpDate: return DateBefore(a.deliveryDate, b.deliveryDate, up);
            default: return TextBefore(Cell(a, id), Cell(b, id), up, false);
            }
        });
    }
    FillList();
}

bool CEProofModel::MoveColumn(int from, int to)
{
    return m_columns.MoveColumn(from, to);
}

void CEProofModel::OnColumnEndDrag(int col, int width)
{
    m_columns.SetWidth(col, width);
}

void CEProofModel::BuildColumnSettings(wxString& text) const
{
    m_columns.BuildColumnSettings(text);
}

std::vector<std::string> CEProofModel::DeliveryLines() const
{
    std::vector<std::string> lines;
    for (const CEProofRow& row : m_rows)
        if (!row.customerAddressId.empty())
            // The plug-in reads the lines: its code page, the fixed date form.
            lines.push_back(ToSystemCodePage(MachineDate(row.deliveryDate) + "[#]" + row.deliveryMedia + "[#]" +
                                             row.deliveryMethod + "[#]" + row.customerEmail + "[#]" +
                                             row.customerAddressId));
    return lines;
}

bool CEProofModel::GetProofEmailList(long customerId, std::vector<std::string>& lines) const
{
    std::vector<wxString> addresses;
    if (!m_query(ProofAddressSql(customerId), addresses))
        return false;
    for (const wxString& address : addresses)
        lines.push_back(ToSystemCodePage("[#][#][#]" + address + "[#]"));
    return true;
}

bool CEProofModel::GetProofAddressLists(std::vector<wxString>& emails, std::vector<wxString>& addressIds) const
{
    emails.clear();
    addressIds.clear();
    if (!m_rowsRead)
        return false;
    for (const CEProofRow& row : m_rows)
        if (!row.customerAddressId.empty())
        {
            emails.push_back(row.customerEmail);
            addressIds.push_back(row.customerAddressId);
        }
    return true;
}

bool CEProofModel::GetProofEmailAddresses(long customerId, std::vector<wxString>& a, std::vector<wxString>& b,
                                          bool allContacts) const
{
    std::vector<wxString> found;
    if (!allContacts)
    {
        if (!m_query(ProofAddressSql(customerId), found))
            return false;
        a.insert(a.end(), found.begin(), found.end());
    }
    found.clear();
    if (!m_query(allContacts ? ContactAddressSql(customerId) : ApprovingContactSql(customerId), found))
        return false;
    a.insert(a.end(), found.begin(), found.end());
    b.insert(b.end(), found.begin(), found.end());
    return true;
}

wxString CEProofModel::NotReadText() const
{
    return m_rowsRead ? wxString() : _("The proofing information of this ad could not be read");
}
