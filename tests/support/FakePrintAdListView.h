#pragma once
// A print-ad list without a window: a selection, a record of the cells
// written and of the dialogs run, and the answers those dialogs give.
#include "src/printlist/IPrintAdListView.h"

#include <vector>

class FakePrintAdListView : public IPrintAdListView
{
public:
    bool IsReminderCandidate(int32_t) override { return false; }
    bool GetReminderSettings(int32_t, wxString&, wxString&) override { return false; }
    bool IsStationActionAllowed() override { return false; }
    bool CreateFinalOutput() override { return false; }
    bool HasAdFiles(int32_t) override { return false; }
    bool HasAdChangeCode(int32_t) override { return false; }
    bool IsChangeIconActive(int32_t) override { return false; }
    int32_t GetSelectedCount() override { return static_cast<int32_t>(selected.size()); }
    int32_t GetFirstSelected() override { return selected.empty() ? -1 : selected.front(); }
    int32_t GetItemCount() override { return 0; }
    bool AnySelectedIsPreprint() override { return false; }
    bool NoSelectedOutsideUserGroups() override { return true; }
    bool IsAdDocumentPresent(int32_t) override { return false; }
    bool HasVersionFolders(int32_t) override { return false; }
    void DeleteLastItem() override {}
    std::vector<int> GetSelectedItems() const override { return selected; }
    void SetCellText(int32_t row, const wxString& header, const wxString& text) override
    {
        cells.push_back(wxString::Format("%d ", row) + header + "=" + text);
    }
    bool RunAssignPriorityDlg(int32_t& priority, const wxString& adNumber, wxString& comment) override
    {
        dialogs.push_back(wxString::Format("%s/%d", adNumber, priority));
        if (!dialogAnswersOk)
            return false;
        priority = chosenPriority;
        comment = chosenComment;
        return true;
    }
    bool RunChangeProdMethodDlg(wxString& methodName, const wxString& adNumber, wxString& comment) override
    {
        dialogs.push_back(adNumber + "/" + methodName);
        if (!dialogAnswersOk)
            return false;
        methodName = chosenMethod;
        comment = chosenComment;
        return true;
    }
    void RepaintRow(int32_t row) override { repainted.push_back(row); }
    void ShowOrderInfo(int32_t row) override { orderInfoShown.push_back(row); }
    void RunResizeDialog(const ResizeDialogArgs&) override { ++resizeDialogs; }
    wxString AskPickupNumber() override { return pickupNumber; }

    std::vector<int> selected;
    std::vector<wxString> cells;    ///< "row header=text" per cell written
    std::vector<int32_t> repainted, orderInfoShown;
    int resizeDialogs = 0;
    wxString pickupNumber;          ///< what the pickup prompt answers; empty as Cancel
    std::vector<wxString> dialogs;  ///< "ad number/preset" per dialog run
    bool dialogAnswersOk = true;
    int32_t chosenPriority = 0;
    wxString chosenMethod;
    wxString chosenComment;
};
