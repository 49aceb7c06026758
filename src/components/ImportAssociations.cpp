/*
 * Keeps the ads and customers a new component will be linked to, and packs them with the dialog's
 * field values into one import record. Edits go to assocAds; the six parallel lists are derived
 * from it and are stale after an edit. RebuildParallelLists therefore has to run before
 * BuildSharedImportRecord, which copies those lists as they stand.
 */
#include "src/components/ImportAssociations.h"

void CImportAssocData::RebuildParallelLists()
{
    // Without this a second call would append to the old entries, and index i would no longer
    // match assocAds[i].
    ClearParallelLists();
    for (const CAssociatedAdInfo& ad : assocAds)
    {
        assocAdNumbers.Add(ad.adNumber);
        assocColours.push_back(ad.colorText);
        assocAdIds.push_back(ad.adId);
        assocIsCameraReady.push_back(ad.isCameraReady ? 1 : 0);
        assocIsInternet.push_back(ad.isInternet ? 1 : 0);
        // Internet wins: an ad with both flags set gives internet 1 and preprint 0.
        assocIsPreprint.push_back(!ad.isInternet && ad.isPreprint ? 1 : 0);
    }
}

void CImportAssocData::ClearParallelLists()
{
    assocAdNumbers.clear();
    assocIsPreprint.clear();
    assocIsCameraReady.clear();
    assocIsInternet.clear();
    assocAdIds.clear();
    assocColours.clear();
}

// The customers stay: assocCustomerIds and selectedCustomerId are not touched.
void CImportAssocData::ClearAds()
{
    assocAds.clear();
    ClearParallelLists();
}

bool CImportAssocData::IsCustomerAssociated(const wxString& accountId) const
{
    for (const wxString& id : assocCustomerIds)
        if (id == accountId)
            return true;
    return false;
}

bool CImportAssocData::AddSelectedCustomer()
{
    // Keeps each id once; selectedCustomerId is not cleared, so calling again returns false.
    if (selectedCustomerId.empty() || IsCustomerAssociated(selectedCustomerId))
        return false;
    assocCustomerIds.Add(selectedCustomerId);
    return true;
}

// Changes assocAds only; assocIsCameraReady keeps the old value until the next rebuild.
void CImportAssocData::SetCameraReadyFor(const wxString& adNumber, bool cameraReady)
{
    for (CAssociatedAdInfo& ad : assocAds)
        if (ad.adNumber == adNumber)
            ad.isCameraReady = cameraReady;
}

bool CImportAssocData::HasAdNumber(const wxString& adNumber) const
{
    for (const CAssociatedAdInfo& ad : assocAds)
        if (ad.adNumber == adNumber)
            return true;
    return false;
}

CComponentImportSettings BuildSharedImportRecord(const CImportAssocData& data, const CImportFieldValues& fields)
{
    CComponentImportSettings record;
    record.name = fields.name;
    record.notes = fields.notes;
    record.description = fields.description;
    record.selectedStatus = fields.statusName;
    record.productionGroupId = fields.productionGroupId;
    record.productionGroupName = fields.productionGroupName;
    record.adNumbers = data.assocAdNumbers;
    record.customerAccountIds = data.assocCustomerIds;
    record.isPreprintFlags = data.assocIsPreprint;
    record.isCameraReadyFlags = data.assocIsCameraReady;
    record.isInternetFlags = data.assocIsInternet;
    record.adIds = data.assocAdIds;
    record.colorTexts = data.assocColours;
    record.statusId = fields.statusId;
    record.neverDeleteFlag = fields.neverDelete ? 1 : 0;
    return record;
}
