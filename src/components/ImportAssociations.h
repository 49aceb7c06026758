#pragma once
/// The association state of the component-import dialog: the ads and
/// customers a new component will be linked to. The dialog owns it and lends
/// it to the association dialog, which edits it in memory; both reach it
/// through this struct, so neither window needs the other's header.
#include "Common/Db/CAssociatedAdInfo.h"
#include "Common/Db/CComponentImportSettings.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

/// More associations than this are refused at Import and Import All.
constexpr size_t kMaxImportAssociations = 40;

struct CImportAssocData
{
    /// The list the user works on, in insertion order.
    std::vector<CAssociatedAdInfo> assocAds;
    /// Rebuilt from assocAds before each use; index i describes entry i.
    wxArrayString assocAdNumbers;
    std::vector<int32_t> assocIsPreprint;
    std::vector<int32_t> assocIsCameraReady;
    std::vector<int32_t> assocIsInternet;
    std::vector<wxString> assocAdIds;
    std::vector<wxString> assocColours;
    /// Customer account ids, each once.
    wxArrayString assocCustomerIds;
    /// Picked in the customer field, not yet in assocCustomerIds.
    wxString selectedCustomerId;

    /// The component shown or found (properties mode, duplicate, new one).
    wxString componentId;
    /// "Archived", "Purged" or another file status of that component.
    wxString componentFileStatus;
    /// The file's format allows the camera-ready mark.
    bool cameraReadyFormat = false;

    /// Refills the six parallel lists from assocAds; an internet entry gets
    /// preprint flag 0.
    void RebuildParallelLists();
    /// Empties the six parallel lists (assocAds stays).
    void ClearParallelLists();
    /// Empties assocAds and the parallel lists.
    void ClearAds();
    /// Exact comparison.
    bool IsCustomerAssociated(const wxString& accountId) const;
    /// Adds selectedCustomerId unless empty or already there; true when added.
    bool AddSelectedCustomer();
    /// Sets the camera-ready flag of every entry whose number is `adNumber`
    /// exactly (case and length).
    void SetCameraReadyFor(const wxString& adNumber, bool cameraReady);
    /// Whether an entry has exactly this number.
    bool HasAdNumber(const wxString& adNumber) const;
};

/// What the fields of the dialog hold when Import All stores its record.
struct CImportFieldValues
{
    wxString name;
    wxString notes;
    wxString description;
    wxString statusName;
    /// -1 for no status ("None" or empty).
    int32_t statusId = -1;
    wxString productionGroupId;
    wxString productionGroupName;
    bool neverDelete = false;
};

/// The shared import record Import All hands to the rest of a drop.
CComponentImportSettings BuildSharedImportRecord(const CImportAssocData& data, const CImportFieldValues& fields);

/// Whoever owns the association state and shows its first entry (the
/// import dialog); the association dialog finds it through its parent.
class IImportAssocOwner
{
public:
    virtual ~IImportAssocOwner() = default;
    virtual CImportAssocData& AssocData() = 0;
    /// After a write-back: the first entry's number and camera-ready flag
    /// and the first customer's name go into the owner's fields.
    virtual void ShowFirstAssociation() = 0;
};
