#include "src/components/AdvAssocModel.h"

#include "Common/Session/CUtilsDb.h"

#include <algorithm>

CCameraReadyCounters DefaultCameraReadyCounters()
{
    CCameraReadyCounters counters;
    counters.byNumber = [](const wxString& number, int preprint, const wxString& componentId) {
        return CountCameraReadyByNumber(number, preprint, componentId);
    };
    counters.components = [](const wxString& number, int preprint, int internet, const wxString& componentId) {
        return CountCameraReadyComponents(number, preprint, internet, componentId);
    };
    return counters;
}

CAdvAssocModel::CAdvAssocModel(CCameraReadyCounters counters) : m_counters(std::move(counters)) {}

void CAdvAssocModel::Load(const CImportAssocData& data)
{
    ads.clear();
    customerIds = data.assocCustomerIds;
    AddAdEntries(data.assocAds);
}

void CAdvAssocModel::AddAdEntries(const std::vector<CAssociatedAdInfo>& records)
{
    for (const CAssociatedAdInfo& record : records)
    {
        CAssocAdEntry entry;
        entry.label = record.adNumber;
        entry.internet = record.isInternet ? 1 : 0;
        entry.preprint = !record.isInternet && record.isPreprint ? 1 : 0;
        entry.placed = record.isUsed ? 1 : 0;
        entry.adId = record.adId;
        entry.secondText = record.colorText;
        const bool taken =
            m_counters.components && m_counters.components(entry.label, entry.preprint, entry.internet, wxString());
        entry.cameraReady = record.isCameraReady && !taken ? 1 : 0;
        AppendAdNode(entry);
    }
}

bool CAdvAssocModel::IsAdEntryPresent(const wxString& label, int preprint, int internet) const
{
    for (const CAssocAdEntry& entry : ads)
    {
        if (!entry.label.IsSameAs(label, false))
            continue;
        if (internet ? entry.internet != 0 : (entry.preprint != 0) == (preprint != 0))
            return true;
    }
    return false;
}

size_t CAdvAssocModel::AppendAdNode(const CAssocAdEntry& entry)
{
    // The tree sorts its groups by label; the entries follow the same order.
    auto at = std::upper_bound(ads.begin(), ads.end(), entry,
                               [](const CAssocAdEntry& a, const CAssocAdEntry& b) { return a.label < b.label; });
    return static_cast<size_t>(ads.insert(at, entry) - ads.begin());
}

bool CAdvAssocModel::RemoveAd(size_t index)
{
    if (index >= ads.size() || ads[index].placed)
        return false;
    ads.erase(ads.begin() + static_cast<long>(index));
    return true;
}

bool CAdvAssocModel::HasCustomer(const wxString& accountId) const
{
    return customerIds.Index(accountId, true) != wxNOT_FOUND;
}

void CAdvAssocModel::AppendCustomer(const wxString& accountId)
{
    customerIds.Add(accountId);
}

void CAdvAssocModel::RemoveCustomer(size_t index)
{
    if (index < customerIds.size())
        customerIds.RemoveAt(index);
}

CAdvAssocModel::BoxState CAdvAssocModel::CameraReadyBox(const CAssocAdEntry& entry) const
{
    BoxState box;
    if (entry.cameraReady)
    {
        box.checked = true;
        box.enabled = cameraReadyAllowed;
        return box;
    }
    const bool other = m_counters.byNumber && m_counters.byNumber(entry.label, entry.preprint, componentId);
    box.checked = other;
    box.enabled = !other && cameraReadyAllowed;
    if (entry.internet && m_counters.components)
    {
        const bool any = m_counters.components(entry.label, 0, 1, wxString());
        box.checked = any;
        if (!any)
            box.enabled = true;
        else
            box.enabled = !componentId.empty() && m_counters.components(entry.label, 0, 1, componentId);
    }
    return box;
}

void CAdvAssocModel::WriteBackAssociations(CImportAssocData& data) const
{
    data.assocCustomerIds = customerIds;
    data.ClearAds();
    for (const CAssocAdEntry& entry : ads)
    {
        data.assocIsPreprint.push_back(entry.preprint);
        data.assocIsCameraReady.push_back(entry.cameraReady);
        data.assocAdIds.push_back(entry.adId);
        data.assocColours.push_back(entry.secondText);
        data.assocIsInternet.push_back(entry.internet);
        data.assocAdNumbers.Add(entry.label);
        CAssociatedAdInfo record;
        record.adNumber = entry.label;
        record.adId = entry.adId;
        record.colorText = entry.secondText;
        record.isPreprint = entry.preprint != 0;
        record.isCameraReady = entry.cameraReady != 0;
        record.isInternet = entry.internet == 1;
        record.isUsed = entry.placed != 0;
        data.assocAds.push_back(record);
    }
}
