#pragma once
/// One customer of an ad's order: whether it ordered or pays for the ad
/// (1, 0, or -1 when not given) and its role on the order.
#include <wx/string.h>
#include <cstdint>

class CCustomerInfoSearch
{
public:
    virtual ~CCustomerInfoSearch() = default;

    wxString m_strAccountNumber;
    wxString m_strName;
    int32_t m_nOrderedBy = -1;
    int32_t m_nPaidBy = -1;
    wxString m_strRole;
    int32_t m_nAccountId = -1;
};
