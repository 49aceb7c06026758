#pragma once
/// The print-ad list as the production actions see it (IActionListHost),
/// over the list's controller and its window, and the decision behind a
/// header drag.
#include "src/actions/IActionListHost.h"

class CPrintAdController;

class CPrintActionHost : public IActionListHost
{
public:
    explicit CPrintActionHost(CPrintAdController& controller) : m_controller(controller) {}

    std::vector<int> GetSelectedRows() override;
    bool GetRow(int row, CPrintAdSearch& out) override;
    wxString GetColumnText(int row, int field) override;
    void CollectSelectedOrderNumbers(std::vector<wxString>& numbers) override;
    void CollectJointParents(std::vector<wxString>& numbers) override;
    void SetAssignedTo(int row, int32_t userId, const wxString& cellText) override;
    void RefreshAdChanges(const wxString& pickupNumber, const std::vector<wxString>& adNumbers, bool preprint) override;
    void ApplyResize(const ResizeDialogArgs& ad, const ResizeOutcome& size) override;
    void RunResizeDialog(const ResizeDialogArgs& args) override;
    wxString AskPickupNumber() override;

private:
    CPrintAdController& m_controller;
};

/// What a header drag from list column `from` to `to` does; columns 0 and 1
/// are the fixed image columns.
enum class ColumnMoveAction
{
    Nothing,          ///< no position, or dropped where it was
    Move,             ///< the record and the list column move
    Undo,             ///< dropped onto a fixed column: put back
    UndoAndRedraw     ///< a fixed column was dragged: put back, every row drawn again
};
ColumnMoveAction DecideColumnMove(int from, int to);
