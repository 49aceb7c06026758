#pragma once
/// One internet ad (a campaign unit) as the internet search delivers it.
#include "Common/Db/AKVSearchResult.h"

class CInternetAdSearch : public AKVSearchResult
{
public:
    /// Internet rows are made with kind 2.
    explicit CInternetAdSearch(int32_t kind) : AKVSearchResult(kind) {}
    CInternetAdSearch(const CInternetAdSearch&) = default;
    CInternetAdSearch& operator=(const CInternetAdSearch&) = default;
    CInternetAdSearch(CInternetAdSearch&&) noexcept = default;
    CInternetAdSearch& operator=(CInternetAdSearch&&) noexcept = default;

    /// Clears everything but the campaign id and the common part.
    void Reset() override;

    int32_t m_nCampaignId = 0;
    int32_t m_nCampaignTypeId = 0;
    int32_t m_nCampaignCategoryId = 0;
    int32_t m_nViewType = 0;
    int32_t m_nQuantityRequested = 0;
    int32_t m_nInternalNotesId = 0;
    int32_t m_nInternetUnitId = 0;
    int32_t m_nSectionId = 0;
    int32_t m_nPageId = 0;
    int32_t m_nCampaignUnitId = 0;
    int32_t m_nRank = 0;
    /// Read by the order-information pane; the search leaves it empty.
    wxString m_strFirstRun;
    wxString m_strNotes;
    wxString m_strCreativeLocation;
    wxString m_strClickThrough;
    wxString m_strExtraHtml;
    wxString m_strAltText;
    wxString m_strFileCreatorId;
};
