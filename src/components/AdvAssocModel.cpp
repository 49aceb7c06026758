/*
 * Keeps the dialog's ads and customers apart from the import data until WriteBackAssociations
 * copies them over. Load fills the model; in edit mode it first has LoadCameraReadyStates read the
 * stored marks, which entries then take by exact number and kind. Additions go through
 * InsertInLabelOrder, which keeps ads sorted. The caller sets editMode before Load, and also
 * componentId, which CameraReadyBox needs and Load does not fill. A failed look-up is passed on as
 * a failure, not taken for an absent mark.
 */
#include "src/components/AdvAssocModel.h"

#include "Common/Base/SessionState.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Db/SqlText.h"
#include "Common/Session/CUtilsDb.h"
#include "platform/AsciiCase.h"

#include <wx/wxcrt.h>
#include <algorithm>

namespace
{
// Here ^1 is a whole condition from SqlInList, column name included, and ^2 is the component's id.
// The name lists in LoadCameraReadyStates must match the columns selected here: COL1 and COL2 for
// print and preprint, the table's own names for internet.
const char* const kPrintCameraReadyStates =
    "select GA.ISCAMERAREADY As COL1,A.ADNUMBER AS COL2 from AOADINFO A INNER JOIN KV_GRAPHICASADINFO GA ON A.ID = "
    "GA.AdInfoId where ^1 AND GA.GraphicAdLogoId = ^2";
const char* const kPreprintCameraReadyStates =
    "SELECT GA.ISCAMERAREADY AS COL1, A.PREPRINTNUMBER AS COL2 FROM AOPREPRINTINFO A INNER JOIN KV_GRAPHICASADINFO GA "
    "ON A.ID = GA.AdInfoId where ^1 AND GA.GraphicAdLogoId = ^2";
const char* const kInternetCameraReadyStates =
    "SELECT KV.ISCAMERAREADY, A.CAMPAIGNNUMBER, AU.ID FROM KV_GRAPHICASINTERNETADINFO KV INNER JOIN AOINCAMPAIGN A ON "
    "A.ID = KV.CAMPAIGNID AND ^1 AND KV.GRAPHICADLOGOID = ^2 INNER JOIN AOINCAMPAIGNUNIT AU ON "
    "AU.CAMPAIGNID = A.ID AND KV.CAMPAIGNUNIT = AU.ID ";

/// Quoted literals joined by ",", for IN (...).
wxString QuotedInList(const std::vector<wxString>& values)
{
    wxString list;
    for (const wxString& value : values)
    {
        if (!list.empty())
            list += ",";
        list += SqlQuote(value);
    }
    return list;
}
} // namespace

CCameraReadyLookups DefaultCameraReadyLookups()
{
    CCameraReadyLookups lookups;
    lookups.byNumber = [](const wxString& number, int preprint, const wxString& componentId) {
        return CountCameraReadyByNumber(number, preprint, componentId);
    };
    lookups.components = [](const wxString& number, int preprint, int internet, const wxString& componentId) {
        return CountCameraReadyComponents(number, preprint, internet, componentId);
    };
    lookups.states = DefaultAdLookupQuery();
    return lookups;
}

// A look-up function left empty is not called and counts as nothing stored.
CAdvAssocModel::CAdvAssocModel(CCameraReadyLookups lookups) : m_lookups(std::move(lookups)) {}

// The customers are taken over before the marks are read, so after false the ads are empty but the
// customers are already the new ones.
bool CAdvAssocModel::Load(const CImportAssocData& data)
{
    ads.clear();
    cameraReadyStates.clear();
    customerIds = data.assocCustomerIds;
    const std::vector<CAssociatedAdInfo>& records = data.assocAds;
    // Marks that could not be read are no "none stored": the entries would
    // show them cleared, and the dialog's OK writes its marks back.
    if (editMode && !LoadCameraReadyStates(records, data.componentId))
        return false;
    for (const CAssociatedAdInfo& record : records)
    {
        CAssocAdEntry entry;
        entry.label = record.adNumber;
        entry.internet = record.isInternet ? 1 : 0;
        // Internet wins when a record carries both flags, as it does in LoadCameraReadyStates, so
        // an entry looks for its mark under the kind it was read with.
        entry.preprint = !record.isInternet && record.isPreprint ? 1 : 0;
        entry.placed = record.isUsed ? 1 : 0;
        entry.adId = record.adId;
        entry.secondText = record.colorText;
        if (editMode)
            entry.cameraReady = FindCameraReadyState(entry.label, entry.preprint, entry.internet);
        else
        {
            // The empty component id asks about any component. A flagged record keeps 1 on None
            // and drops to 0 on Attached. Unflagged records are asked about too, so a failure
            // there also ends the load.
            const CameraReadyLookup taken =
                m_lookups.components ? m_lookups.components(entry.label, entry.preprint, entry.internet, wxString())
                                     : CameraReadyLookup::None;
            if (taken == CameraReadyLookup::Failed)
            {
                ads.clear();
                return false;
            }
            entry.cameraReady = record.isCameraReady && taken == CameraReadyLookup::None ? 1 : 0;
        }
        InsertInLabelOrder(entry);
    }
    return true;
}

// Sorts the numbers into three lists, reads each with its own select and stores the rows by number
// and kind. A failure at any point empties the states, so a half-read set is not left behind.
bool CAdvAssocModel::LoadCameraReadyStates(const std::vector<CAssociatedAdInfo>& records, const wxString& componentId)
{
    cameraReadyStates.clear();
    wxString id;
    // A component not stored yet has no marks.
    if (!m_lookups.states || !SqlCheckedInt(componentId, id))
        return true;
    std::vector<wxString> print, preprints, campaigns;
    for (const CAssociatedAdInfo& record : records)
    {
        // The cut is at the last "-" because the campaign number can hold one itself:
        // 0000012345-01-77 gives 0000012345-01.
        if (record.isInternet)
            // A unit's entry is labelled campaign number "-" unit id.
            campaigns.push_back(record.adNumber.BeforeLast('-'));
        else if (record.isPreprint)
            preprints.push_back(record.adNumber);
        else
            print.push_back(record.adNumber);
    }
    // The mark may be NULL: every value is read by its column's name.
    // A component may be linked to more ads than Oracle takes in one IN.
    const bool oracle = IsOracleDialect.load();
    auto read = [&](const char* sqlTemplate, const char* numberColumn, const char* in,
                    const std::vector<wxString>& numbers, const std::vector<const char*>& names,
                    std::vector<std::vector<wxString>>& columns) {
        // All three reads share this buffer. The reset leaves it without rows when a kind has no
        // numbers and no select is sent; otherwise the next loop would store the previous kind's
        // rows again.
        columns.assign(names.size(), {});
        return numbers.empty() ||
               m_lookups.states(
                   FillSqlTemplate(sqlTemplate, {SqlInList(numberColumn, QuotedInList(numbers), oracle, in), id}),
                   names, columns);
    };
    // A NULL mark is none; one that is no whole number is a broken answer,
    // no mark either way.
    const auto readMark = [this](const wxString& text, int32_t& value) {
        if (ReadAnswerIntOr(text, 0, value, "the camera-ready mark"))
            return true;
        cameraReadyStates.clear();
        return false;
    };
    std::vector<std::vector<wxString>> columns;
    for (const int32_t preprint : {0, 1})
    {
        if (!read(preprint ? kPreprintCameraReadyStates : kPrintCameraReadyStates,
                  preprint ? "A.preprintnumber" : "A.Adnumber", " IN( ", preprint ? preprints : print,
                  {"COL1", "COL2"}, columns))
        {
            cameraReadyStates.clear();
            return false;
        }
        for (size_t row = 0; row < columns[0].size() && row < columns[1].size(); ++row)
        {
            CCameraReadyState state;
            state.number = columns[1][row];
            if (!readMark(columns[0][row], state.value))
                return false;
            state.preprint = preprint;
            cameraReadyStates.push_back(state);
        }
    }
    if (!read(kInternetCameraReadyStates, "A.CAMPAIGNNUMBER", " IN (", campaigns,
              {"ISCAMERAREADY", "CAMPAIGNNUMBER", "ID"}, columns))
    {
        cameraReadyStates.clear();
        return false;
    }
    for (size_t row = 0; row < columns[0].size() && row < columns[1].size() && row < columns[2].size(); ++row)
    {
        CCameraReadyState state;
        state.unitId = columns[2][row];
        // Rebuilds the entry's label, so 0000012345-01 and 77 give 0000012345-01-77. The select is
        // by campaign and may bring several units, which this number tells apart.
        state.number = columns[1][row] + "-" + state.unitId;
        if (!readMark(columns[0][row], state.value))
            return false;
        state.internet = 1;
        cameraReadyStates.push_back(state);
    }
    return true;
}

// The number must match exactly, case included, and so must both flags, so a print ad and a
// preprint with the same number keep separate marks.
int32_t CAdvAssocModel::FindCameraReadyState(const wxString& number, int preprint, int internet) const
{
    for (const CCameraReadyState& state : cameraReadyStates)
        if (state.number == number && state.preprint == preprint && state.internet == internet)
            return state.value;
    return 0;
}

bool CAdvAssocModel::IsAdEntryPresent(const wxString& label, int preprint, int internet) const
{
    for (const CAssocAdEntry& entry : ads)
    {
        if (!AsciiSameNoCase(entry.label, label))
            continue;
        if (internet ? entry.internet != 0 : (entry.preprint != 0) == (preprint != 0))
            return true;
    }
    return false;
}

// Overwrites cameraReady and placed whatever the caller put in. The marks are those last loaded,
// so in edit mode an ad removed and chosen again gets its stored mark back.
size_t CAdvAssocModel::AppendAdNode(CAssocAdEntry entry)
{
    entry.cameraReady = editMode ? FindCameraReadyState(entry.label, entry.preprint, entry.internet) : 0;
    entry.placed = 0;
    return InsertInLabelOrder(entry);
}

// The binary search relies on ads being sorted already. An equal label goes behind those present:
// with A, B, B, C a new B lands at index 3.
size_t CAdvAssocModel::InsertInLabelOrder(const CAssocAdEntry& entry)
{
    // The tree sorts its groups by label; the entries follow the same order.
    auto at = std::upper_bound(ads.begin(), ads.end(), entry,
                               [](const CAssocAdEntry& a, const CAssocAdEntry& b) { return a.label < b.label; });
    // The index before the insert: the insert may move the entries.
    const auto index = static_cast<size_t>(at - ads.begin());
    ads.insert(at, entry);
    return index;
}

// Entries behind the removed one move down by one, so indexes taken earlier no longer fit.
bool CAdvAssocModel::RemoveAd(size_t index)
{
    if (index >= ads.size() || ads[index].placed)
        return false;
    ads.erase(ads.begin() + static_cast<long>(index));
    return true;
}

// Account ids are compared with case, unlike the ad labels in IsAdEntryPresent. AppendCustomer
// does not look for duplicates itself, so this is the test to make before it.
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

// The entry's own mark settles the box without a query. Otherwise byNumber decides: taken by
// another component means checked and locked, taken by none means unchecked and open if
// cameraReadyAllowed. For an internet unit the answers of components then replace both values.
CAdvAssocModel::BoxState CAdvAssocModel::CameraReadyBox(const CAssocAdEntry& entry) const
{
    BoxState box;
    if (entry.cameraReady)
    {
        box.checked = true;
        box.enabled = cameraReadyAllowed;
        return box;
    }
    // A look that got no answer decides nothing: the box is neither shown
    // taken nor offered (the failure box told why).
    const BoxState unknown;
    const CameraReadyLookup other =
        m_lookups.byNumber ? m_lookups.byNumber(entry.label, entry.preprint, componentId) : CameraReadyLookup::None;
    if (other == CameraReadyLookup::Failed)
        return unknown;
    box.checked = other == CameraReadyLookup::Attached;
    box.enabled = !box.checked && cameraReadyAllowed;
    if (entry.internet && m_lookups.components)
    {
        const CameraReadyLookup any = m_lookups.components(entry.label, 0, 1, wxString());
        if (any == CameraReadyLookup::Failed)
            return unknown;
        box.checked = any == CameraReadyLookup::Attached;
        if (!box.checked)
            box.enabled = true;
        else if (componentId.empty())
            box.enabled = false;
        else
        {
            // Asked only with a known id, since an empty one would mean any component again and
            // unlock the box. If the unit is attached to component 12 alone, componentId 9 leaves
            // the box checked and locked, while 12 leaves it checked and open.
            const CameraReadyLookup own = m_lookups.components(entry.label, 0, 1, componentId);
            if (own == CameraReadyLookup::Failed)
                return unknown;
            box.enabled = own == CameraReadyLookup::Attached;
        }
    }
    return box;
}

// Each entry adds one value to every parallel list and one record in the same pass, so one index
// means the same ad in all of them. ClearAds must come first because the loop only appends. The
// ads go back in label order, not in the order Load received them.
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
