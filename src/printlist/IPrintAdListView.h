#pragma once
/// What the print-ad controller asks of the print-ad list window. The window
/// implements it and registers itself with the controller; without a window
/// the controller answers as for an empty list.
#include <wx/string.h>
#include <cstdint>

struct ResizeDialogArgs;
#include <vector>

class IPrintAdListView
{
public:
    virtual ~IPrintAdListView() = default;

    virtual bool IsReminderCandidate(int32_t row) = 0;
    virtual bool GetReminderSettings(int32_t row, wxString& overrule, wxString& period) = 0;
    virtual bool IsStationActionAllowed() = 0;
    virtual bool CreateFinalOutput() = 0;
    /// A document or output file of the ad exists.
    virtual bool HasAdFiles(int32_t row) = 0;
    virtual bool HasAdChangeCode(int32_t row) = 0;
    virtual bool IsChangeIconActive(int32_t row) = 0;
    virtual int32_t GetSelectedCount() = 0;
    /// -1 when nothing is selected.
    virtual int32_t GetFirstSelected() = 0;
    virtual int32_t GetItemCount() = 0;
    virtual bool AnySelectedIsPreprint() = 0;
    virtual bool NoSelectedOutsideUserGroups() = 0;
    virtual bool IsAdDocumentPresent(int32_t row) = 0;
    virtual bool HasVersionFolders(int32_t row) = 0;
    /// Removes the list's last item: the controller took a row away and the
    /// list is refilled afterwards.
    virtual void DeleteLastItem() = 0;
    /// The selected rows in list order.
    virtual std::vector<int> GetSelectedItems() const = 0;
    /// Writes the cell of `row` in the column with this (translated) header.
    virtual void SetCellText(int32_t row, const wxString& header, const wxString& text) = 0;
    /// The priority and production-method dialogs over the list; true when
    /// they ended by OK (their arguments then hold the user's choice).
    virtual bool RunAssignPriorityDlg(int32_t& priority, const wxString& adNumber, wxString& comment) = 0;
    virtual bool RunChangeProdMethodDlg(wxString& methodName, const wxString& adNumber, wxString& comment) = 0;

    // ---- Windows of the resize, pickup and reminder actions ----------------
    /// Paints row `row` again from its controller row.
    virtual void RepaintRow(int32_t row) = 0;
    /// The order panel shows the row's ad again.
    virtual void ShowOrderInfo(int32_t row) = 0;
    /// The Resize Ad dialog for the row; returns when it closed.
    virtual void RunResizeDialog(const ResizeDialogArgs& args) = 0;
    /// The "Enter Pickup Number" prompt; empty for Cancel.
    virtual wxString AskPickupNumber() = 0;
};
