#pragma once
/// The working copy of the association dialog ("Advance Associations"):
/// the ad entries and customers of the import dialog's association state,
/// kept sorted by label as the tree shows them, the duplicate and placed
/// guards, the camera-ready box rule and the write-back on OK. In edit
/// mode the entries show the camera-ready marks stored for the component.
#include "Common/Session/CUtilsDb.h"
#include "src/components/AdNumberLookup.h"
#include "src/components/ImportAssociations.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <vector>

/// One ad entry of the tree.
struct CAssocAdEntry
{
    /// Print number, preprint number, or campaign number "-" unit id.
    wxString label;
    /// The ad's, preprint's or campaign's id.
    wxString adId;
    /// The colour text of a print ad.
    wxString secondText;
    int preprint = 0;
    int cameraReady = 0;
    int internet = 0;
    int placed = 0;
};

/// One stored camera-ready mark of the component being edited.
struct CCameraReadyState
{
    /// Print or preprint number; for a unit, campaign number "-" unit id as its entry is labelled.
    wxString number;
    /// Internet units only.
    wxString unitId;
    int32_t value = 0;
    int32_t preprint = 0;
    int32_t internet = 0;
};

/// What the dialog asks the database about camera-ready components; the
/// defaults send it to the service.
struct CCameraReadyLookups
{
    /// Another component than `componentId` (any, when empty) for this print ad or preprint.
    std::function<CameraReadyLookup(const wxString& number, int preprint, const wxString& componentId)> byNumber;
    /// A component (that one, when given) for this ad, preprint or internet unit.
    std::function<CameraReadyLookup(const wxString& number, int preprint, int internet, const wxString& componentId)>
        components;
    /// Runs a select of stored marks (columns by position).
    AdLookupQuery states;
};
CCameraReadyLookups DefaultCameraReadyLookups();

class CAdvAssocModel
{
public:
    explicit CAdvAssocModel(CCameraReadyLookups lookups = DefaultCameraReadyLookups());

    /// Takes the import dialog's entries and customers. In edit mode an entry
    /// shows the mark stored for the data's component; otherwise it keeps its
    /// camera-ready flag only when no component at all is stored as
    /// camera-ready for its ad. False when that, or in edit mode the stored
    /// marks, could not be read (the user has seen why): the entries are not
    /// to be shown with a flag guessed.
    bool Load(const CImportAssocData& data);
    /// Reads the stored marks of `componentId` for the records' ads,
    /// preprints and units: one select per kind. False (no marks kept) when
    /// one could not be read (the user has seen why).
    bool LoadCameraReadyStates(const std::vector<CAssociatedAdInfo>& records, const wxString& componentId);
    /// The stored mark for exactly this number and kind; 0 when none is stored.
    int32_t FindCameraReadyState(const wxString& number, int preprint, int internet) const;
    /// Same label ignoring case and the same kind (internet, else preprint marker).
    bool IsAdEntryPresent(const wxString& label, int preprint, int internet) const;
    /// Adds an entry the user chose, not placed, in label order; its
    /// camera-ready value is the stored one in edit mode, else 0. Its index.
    size_t AppendAdNode(CAssocAdEntry entry);
    /// False (and nothing removed) for a placed entry.
    bool RemoveAd(size_t index);
    bool HasCustomer(const wxString& accountId) const;
    void AppendCustomer(const wxString& accountId);
    void RemoveCustomer(size_t index);

    struct BoxState
    {
        bool checked = false;
        bool enabled = false;
    };
    /// The "Camera Ready" box for a selected ad entry; unchecked and
    /// disabled when what it rests on could not be read.
    BoxState CameraReadyBox(const CAssocAdEntry& entry) const;

    /// Replaces the import dialog's list, parallel lists and customers.
    void WriteBackAssociations(CImportAssocData& data) const;

    std::vector<CAssocAdEntry> ads;
    wxArrayString customerIds;
    bool cameraReadyAllowed = false;
    /// Show the marks stored for an existing component.
    bool editMode = false;
    wxString componentId;
    std::vector<CCameraReadyState> cameraReadyStates;

private:
    size_t InsertInLabelOrder(const CAssocAdEntry& entry);

    CCameraReadyLookups m_lookups;
};
