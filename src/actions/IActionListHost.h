#pragma once
/// The print-ad list as the production actions see it. The list lives in an
/// area above this one, so it implements this and installs itself
/// (CActionManager::SetListHost); without one the actions find no row.
/// Windows the actions open over the list (the resize dialog, the pickup
/// prompt) are asked of it too, as this layer has none.
#include "Common/Db/CPrintAdSearch.h"

#include <wx/string.h>
#include <cstdint>
#include <vector>

struct ResizeOutcome;

/// What the Resize Ad dialog is opened with (twips, as the row holds them).
struct ResizeDialogArgs
{
    int row = -1;
    wxString adId;
    /// The ad's number and kind: its row is found again when the dialog is done.
    wxString adNumber;
    bool preprint = false;
    double width = 0, depth = 0;
    wxString adTypeId;
    int columns = 0;
    bool doubleTruck = false;
    double gutter = 0;
};

class IActionListHost
{
public:
    virtual ~IActionListHost() = default;

    /// The selected rows in list order.
    virtual std::vector<int> GetSelectedRows() = 0;
    /// A copy of print row `row`; false when there is no such row.
    virtual bool GetRow(int row, CPrintAdSearch& out) = 0;
    /// One field of the row as the list shows it (1 number, 27 group, 30 id).
    virtual wxString GetColumnText(int row, int field) = 0;
    /// Appends the order numbers of the selected rows, in list order.
    virtual void CollectSelectedOrderNumbers(std::vector<wxString>& numbers) = 0;
    /// Appends the ad numbers of the joint parents shown open, in row order.
    virtual void CollectJointParents(std::vector<wxString>& numbers) = 0;
    /// The row's assigned user and its "Assigned To" cell.
    virtual void SetAssignedTo(int row, int32_t userId, const wxString& cellText) = 0;
    /// The pickup number into the rows of the print ads (not preprints)
    /// numbered `adNumbers`, wherever they are now, and their cells; their
    /// change markers are read again.
    virtual void RefreshAdChanges(const wxString& pickupNumber, const std::vector<wxString>& adNumbers, bool preprint) = 0;
    /// After the new size was stored: the row, its size cell, the order
    /// panel, and the group's record of a resize; after another
    /// workstation's size was found stored, the row, cell and panel only.
    virtual void ApplyResize(const ResizeDialogArgs& ad, const ResizeOutcome& size) = 0;

    /// Opens the Resize Ad dialog for the row and returns when it closed.
    virtual void RunResizeDialog(const ResizeDialogArgs& args) = 0;
    /// The "Enter Pickup Number" prompt; empty for Cancel.
    virtual wxString AskPickupNumber() = 0;
};
