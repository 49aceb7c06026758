#pragma once
/// The customer picker's search: customers whose account number and name
/// contain the typed texts, any case. Both texts go into the LIKE patterns
/// with their quotes doubled; "%" and "_" of the account number match
/// themselves, in the name they stay wildcards.
#include "Common/Db/CCustomerSearchRow.h"

#include <wx/string.h>

#include <functional>
#include <vector>

/// The statement for the two typed texts (either may be empty).
wxString BuildCustomerSearchSql(const wxString& accountNumber, const wxString& name);

/// The rows of the last search, in the order the service returned them.
class CCustSearchModel
{
public:
    using Query = std::function<bool(const wxString& sql, std::vector<CCustomerSearchRow>& rows)>;
    /// The default sends the statement to the service.
    explicit CCustSearchModel(Query query = Query());

    /// Empties the rows and runs the search; false when the call failed (the
    /// runner has said so), and the rows stay empty then.
    bool Search(const wxString& accountNumber, const wxString& name);
    const std::vector<CCustomerSearchRow>& Rows() const { return m_rows; }
    /// Null for a position without a row.
    const CCustomerSearchRow* Row(long index) const;

private:
    Query m_query;
    std::vector<CCustomerSearchRow> m_rows;
};
