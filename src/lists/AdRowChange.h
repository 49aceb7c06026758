#pragma once
/// What an operation on the selected ads changed of their rows. The
/// operation returns it and the list that ran the operation applies it, so
/// nothing below the lists has to reach back into a list.
#include "Common/RefData/CAoAdProdStatusTbl.h"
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
    /// The ad is assigned to this user now (0: nobody). The list stores it in
    /// the row and shows it as it shows an assignment it read: the cell text
    /// comes from the user, never from what the command had on screen.
    std::optional<int32_t> assignedUserId;
    /// The new complexity and the text of its cell.
    std::optional<int32_t> complexityId;
    wxString complexityName;
    /// The row shows the ad's booking changes as this code (0: none).
    std::optional<int32_t> adChanges;
    /// An internet row's order status.
    std::optional<int32_t> orderStatusId;
    /// The ad was restarted: no document type, nobody assigned, no
    /// "Prod Icon" (after its new status).
    bool restarted = false;
    /// The cell "Locked By" shows this user.
    std::optional<int32_t> lockedById;
};

using CAdRowChanges = std::vector<CAdRowChange>;

/// The "Status" cell of a change that sets a status: the status table's
/// name for its id, as the lists show a status they read (a name taken from
/// a setting may differ in letter case), and so empty for an id the table
/// lacks, as the row reads after a reload. The change's own name only when
/// it carries no id.
inline wxString StatusCellText(const CAdRowChange& change)
{
    return change.statusId ? ProdStatusName(*change.statusId) : change.statusName;
}
