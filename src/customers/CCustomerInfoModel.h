#pragma once
/// The customers linked to the order of one ad: account, name, whether they
/// ordered and pay for it, and their role on the order. Two statements per
/// ad kind; the roles are merged into the customers by exact name.
#include "Common/Db/CCustomerInfoSearch.h"

#include <wx/string.h>

#include <vector>

class CCustomerInfoModel
{
public:
    static CCustomerInfoModel* Instance();

    void Clear()
    {
        m_rows.clear();
        m_read = true;
    }
    /// Replaces the rows by the customers of one ad: an internet campaign
    /// (`internet`), a preprint or a print ad, by its decimal id.
    void LoadForAd(bool internet, bool preprint, int32_t adId);

    /// The two statements for an ad kind and id.
    static wxString OrdersCustomerSql(bool internet, bool preprint, int32_t adId);
    static wxString OrderRolesSql(bool internet, bool preprint, int32_t adId);

    /// Each role row goes to the first of the first `rows.size()` customers
    /// whose name is exactly equal (the later role wins); a role row that
    /// matches none is appended.
    static void MergeRoles(std::vector<CCustomerInfoSearch>& rows, const std::vector<CCustomerInfoSearch>& roles);

    /// What the page says in place of its rows when the last load could not
    /// read them (an empty list would read as an order without customers);
    /// empty when they were read.
    wxString NotReadText() const;

    std::vector<CCustomerInfoSearch>& Rows() { return m_rows; }
    const std::vector<CCustomerInfoSearch>& Rows() const { return m_rows; }

private:
    std::vector<CCustomerInfoSearch> m_rows;
    bool m_read = true;  ///< the last load's rows were read (no load counts as read)
};
