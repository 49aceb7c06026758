#pragma once
/// What print and internet search-result rows share: the kind of row, its
/// ids, flags, texts and dates. Rows are values: copied whole or moved,
/// owned by their controller's vector.
#include <wx/datetime.h>
#include <wx/string.h>
#include <cstdint>

class AKVSearchResult
{
public:
    /// 0 print ad, 1 preprint, 2 internet ad.
    explicit AKVSearchResult(int32_t kind) : m_nKind(kind) {}
    virtual ~AKVSearchResult() = default;
    /// Clears the row's own fields (those of the derived row).
    virtual void Reset() = 0;

    int32_t m_nKind;
    int32_t m_nProdGroupId = 0;
    int32_t m_nAssignedToId = 0;
    int32_t m_nProductId = 0;
    int32_t m_nStatusId = 0;
    int32_t m_nSalesRepId = 0;
    int32_t m_nOrderStatusId = 0;
    int32_t m_nOrderTakerId = 0;
    int32_t m_nAccountId = 0;
    int32_t m_nOrderId = 0;
    int32_t m_nPriority = 0;
    int32_t m_nProdMethodId = 0;
    int32_t m_nComplexityId = 0;
    int32_t m_nContentTypeId = 0;
    int32_t m_nInternetLockedById = 0;
    bool m_bPublishable = false;
    bool m_bQuote = false;
    bool m_bInternetOutsideUserGroups = false;
    bool m_bStandby = false;
    wxString m_strAdNumber;
    wxString m_strAuxText;
    wxString m_strOrderNumber;
    wxString m_strCustomerAlias;
    wxString m_strCustomerNumber;
    wxString m_strCustomerName;
    wxDateTime m_dtStart;
    wxDateTime m_dtEnd;
    wxDateTime m_dtDeadline;
    wxDateTime m_dtInternet1;
    wxDateTime m_dtInternet2;

protected:
    AKVSearchResult(const AKVSearchResult&) = default;
    AKVSearchResult& operator=(const AKVSearchResult&) = default;
    AKVSearchResult(AKVSearchResult&&) noexcept = default;
    AKVSearchResult& operator=(AKVSearchResult&&) noexcept = default;
};
