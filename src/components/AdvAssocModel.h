#pragma once
/// The working copy of the association dialog ("Advance Associations"):
/// the ad entries and customers of the import dialog's association state,
/// kept sorted by label as the tree shows them, the duplicate and placed
/// guards, the camera-ready box rule and the write-back on OK.
#include "src/components/ImportAssociations.h"

#include <wx/arrstr.h>
#include <wx/string.h>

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

/// Whether components are stored as camera-ready for an ad; the defaults ask the database.
struct CCameraReadyCounters
{
    /// Another component than `componentId` (any, when empty) for this print ad or preprint.
    std::function<bool(const wxString& number, int preprint, const wxString& componentId)> byNumber;
    /// A component (that one, when given) for this ad, preprint or internet unit.
    std::function<bool(const wxString& number, int preprint, int internet, const wxString& componentId)> components;
};
CCameraReadyCounters DefaultCameraReadyCounters();

class CAdvAssocModel
{
public:
    explicit CAdvAssocModel(CCameraReadyCounters counters = DefaultCameraReadyCounters());

    /// Takes the import dialog's entries and customers. Outside edit mode an
    /// entry keeps its camera-ready flag only when no component at all is
    /// stored as camera-ready for its ad.
    void Load(const CImportAssocData& data);
    /// Appends an entry per association record, in the records' order.
    void AddAdEntries(const std::vector<CAssociatedAdInfo>& records);
    /// Same label ignoring case and the same kind (internet, else preprint marker).
    bool IsAdEntryPresent(const wxString& label, int preprint, int internet) const;
    /// Adds the entry in label order; its index.
    size_t AppendAdNode(const CAssocAdEntry& entry);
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
    /// The "Camera Ready" box for a selected ad entry.
    BoxState CameraReadyBox(const CAssocAdEntry& entry) const;

    /// Replaces the import dialog's list, parallel lists and customers.
    void WriteBackAssociations(CImportAssocData& data) const;

    std::vector<CAssocAdEntry> ads;
    wxArrayString customerIds;
    bool cameraReadyAllowed = false;
    wxString componentId;

private:
    CCameraReadyCounters m_counters;
};
