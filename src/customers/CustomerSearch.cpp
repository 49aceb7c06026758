#include "src/customers/CustomerSearch.h"

#include "Common/Base/SessionState.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"

namespace
{
const char* const kCustomerSearch =
    "select AccountId as COL1, Accountnumber as COL2, name1 as COL3, primaryaddress1 as COL4, primarycity as COL5, "
    "primarytelephone as COL6, emailaddress as COL7 ,(select Name from customerType where id = customer.TypeId) "
    "from customer where LOWER(accountnumber) like lower('%^1%') escape '\\' and LOWER(name1) like lower('%^2%')";

// An account number holds "_" and "%" as characters of its own ("AB_12"):
// each is matched as itself. In a name they are the user's wildcards, and a
// "[" is found as typed (SqlLikeTyped).
} // namespace

wxString BuildCustomerSearchSql(const wxString& accountNumber, const wxString& name)
{
    // Folded by the service, as the columns are: the client's locale may fold no "Ü".
    const bool oracle = IsOracleDialect.load();
    return FillSqlTemplate(kCustomerSearch, {SqlEscape(SqlLikeLiteral(accountNumber, oracle)),
                                             SqlEscape(SqlLikeTyped(name, oracle))});
}

CCustSearchModel::CCustSearchModel(Query query) : m_query(std::move(query))
{
    if (!m_query)
        m_query = [](const wxString& sql, std::vector<CCustomerSearchRow>& rows) {
            return RunSevenColumnQuery(sql, rows);
        };
}

bool CCustSearchModel::Search(const wxString& accountNumber, const wxString& name)
{
    m_rows.clear();
    std::vector<CCustomerSearchRow> found;
    if (!m_query(BuildCustomerSearchSql(accountNumber, name), found))
        return false;
    m_rows = std::move(found);
    return true;
}

const CCustomerSearchRow* CCustSearchModel::Row(long index) const
{
    if (index < 0 || index >= static_cast<long>(m_rows.size()))
        return nullptr;
    return &m_rows[index];
}
