#pragma once
/// What an operation on the selected ads changed of their rows. The
/// operation returns it and the list that ran the operation applies it, so
/// nothing below the lists has to reach back into a list.
#include "src/lists/AdReference.h"

#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <vector>

struct CAdRowChange
{
    CAdRowChange() = default;
    /// A change for the ad the reference names; nothing changed yet.
    explicit CAdRowChange(const AdReference& ad)
        : row(ad.row),
          campaignUnitId(ad.IsInternet() ? ad.internet.campaignUnitId : 0),
          adNumber(ad.IsPrint() ? ad.adNumber : wxString()),
          preprint(ad.kind == kAdRefPreprint)
    {
    }

    /// The row of the list that ran the operation, as its reference named it.
    int row = -1;
    /// An internet ad's campaign unit; 0 for a print ad or preprint. The
    /// internet list finds the row by it: a search that ends while an
    /// operation's dialog is open refills the rows.
    int32_t campaignUnitId = 0;
    /// A print ad's or preprint's number and kind; empty for an internet ad.
    /// The print list finds the row by them, for the same reason.
    wxString adNumber;
    bool preprint = false;
    /// The new production status and the text of its cell.
    std::optional<int32_t> statusId;
    wxString statusName;
    /// The cell "Assigned To" shows `assignedText`; the stored user becomes
    /// `assignedUserId` when there is one (nobody chosen keeps it).
    std::optional<wxString> assignedText;
    std::optional<int32_t> assignedUserId;
    /// The new complexity and the text of its cell.
    std::optional<int32_t> complexityId;
    wxString complexityName;
    /// The row shows an ad without changes.
    bool adChangesCleared = false;
    /// The ad was restarted: no document type, nobody assigned, no
    /// "Prod Icon" (after its new status).
    bool restarted = false;
    /// The cell "Locked By" shows this user.
    std::optional<wxString> lockedByText;
};

using CAdRowChanges = std::vector<CAdRowChange>;
