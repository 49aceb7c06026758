#pragma once
/// One print ad or preprint as a search delivers it. Sizes are twips; the
/// print-ad list keeps its joint-ad expansion state in the row as well.
#include "Common/Db/AKVSearchResult.h"

class CPrintAdSearch : public AKVSearchResult
{
public:
    /// The fetches pass 0; the preprint fetch then sets kind 1.
    explicit CPrintAdSearch(int32_t kind) : AKVSearchResult(kind) {}
    CPrintAdSearch(const CPrintAdSearch&) = default;
    CPrintAdSearch& operator=(const CPrintAdSearch&) = default;
    CPrintAdSearch(CPrintAdSearch&&) noexcept = default;
    CPrintAdSearch& operator=(CPrintAdSearch&&) noexcept = default;

    /// Clears the print row's own fields and the deadline; the creation date
    /// and the other common fields stay.
    void Reset() override;

    bool m_bJointChild = false;
    bool m_bHasJointAds = false;
    bool m_bOutsideUserGroups = false;
    bool m_bPreprint = false;
    bool m_bDoubleTruck = false;
    bool m_bBleed = false;
    double m_dProducedDepth = 0;
    double m_dProducedWidth = 0;
    double m_dBookedWidth = 0;
    double m_dBookedDepth = 0;
    /// The search gave a production (booked) size that could not be read:
    /// the row knows no size, which is no size of 0 (the fields hold 0).
    /// The production size's sides are told apart: a side set anew is read
    /// while the other may still be unread.
    bool m_bProducedWidthUnread = false;
    bool m_bProducedDepthUnread = false;
    bool m_bBookedSizeUnread = false;
    bool ProducedSizeUnread() const { return m_bProducedWidthUnread || m_bProducedDepthUnread; }
    int32_t m_nJointRowsShown = 0;
    int32_t m_nAdChanges = 0;
    int32_t m_nPageCount = 0;
    int32_t m_nLockedById = 0;
    int32_t m_nZoneId = 0;
    int32_t m_nEditionId = 0;
    int32_t m_nAdTypeId = 0;
    int32_t m_nColorId = 0;
    int32_t m_nHistoryId = 0;
    int32_t m_nAdId = 0;
    int32_t m_nSides = 0;
    double m_dColumns = 0;
    int32_t m_nPlacementId = 0;
    int32_t m_nRank = 0;
    /// "XPR3" QuarkXPress, "InDn" InDesign, empty while no document exists.
    wxString m_strDocumentType;
    wxString m_strPickupNumber;
    wxString m_strProdComments;
    wxString m_strRevision;
    wxString m_strTimeLeft;
    wxString m_strJointAdNumber;
    wxString m_strPosition;
    wxString m_strManuscript;
    wxString m_strSortText;
    wxString m_strExternalAdNumber;
    wxString m_strPayor;
    wxDateTime m_dtProofDeadline;
    wxDateTime m_dtStatusChanged;
    wxDateTime m_dtDelivery;
    wxDateTime m_dtCreated;
    bool m_bArchived = false;
    int32_t m_nRebillSourceOrderId = 0;
};

/// Whether the production size of `row` is known. When the search gave one
/// that could not be read, a box naming the ad says that `work` (a command's
/// name) is not done: nothing acts on that size as if it were 0.
bool ProducedSizeKnownOrSay(const CPrintAdSearch& row, const wxString& work);
