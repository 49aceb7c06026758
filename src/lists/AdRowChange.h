#pragma once
/// What an operation on the selected ads changed of their rows. The
/// operation returns it and the list that ran the operation applies it, so
/// nothing below the lists has to reach back into a list.
#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <vector>

struct CAdRowChange
{
    /// The row of the list that ran the operation, as its reference named it.
    int row = -1;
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
