/*
 * Clears the fields one by one, so a field added to the class keeps its old value across a reset
 * until it is listed here.
 */
#include "Common/Db/CInternetAdSearch.h"

void CInternetAdSearch::Reset()
{
    m_nCampaignTypeId = 0;
    m_nCampaignCategoryId = 0;
    m_nViewType = 0;
    m_nQuantityRequested = 0;
    m_nInternalNotesId = 0;
    m_nInternetUnitId = 0;
    m_nSectionId = 0;
    m_nPageId = 0;
    m_nCampaignUnitId = 0;
    m_nRank = 0;
    m_strFirstRun.clear();
    m_strNotes.clear();
    m_strCreativeLocation.clear();
    m_strClickThrough.clear();
    m_strExtraHtml.clear();
    m_strAltText.clear();
    m_strFileCreatorId.clear();
}
