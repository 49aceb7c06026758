#pragma once
// An internet-ad list without a window: a selection, a record of the cells
// written and of the dialogs run, and the answers those dialogs give.
#include "src/internetads/IInternetAdListView.h"

#include <functional>
#include <vector>

class FakeInternetAdListView : public IInternetAdListView
{
public:
    int32_t GetSelectedCount() override { return static_cast<int32_t>(selected.size()); }
    std::vector<int> GetSelectedRows() override { return selected; }
    void SetCellByColumnTitle(int row, const wxString& title, const wxString& text) override
    {
        cells.push_back(wxString::Format("%d|%s|%s", row, title, text));
    }
    bool RunAssignPriorityDlg(int32_t& priority, const wxString& adText, wxString& comment) override
    {
        priorityAsked.push_back(wxString::Format("%d|%s", priority, adText));
        WhileOpen();
        priority = chosenPriority;
        comment = chosenComment;
        return confirm;
    }
    int ShowAdLockStatus(const AdReference& ad, const wxString&, const wxString&, const CAdLock& shown,
                         CAdLock& taken) override
    {
        lockNotices.push_back(shown.reason);
        WhileOpen();
        return lockDialog ? lockDialog(ad, shown, taken) : -1;
    }
    int ChooseLaunchApplication() override
    {
        WhileOpen();
        return launchChoice;
    }
    StatusDialogEnd ShowChangeStatus(const wxString& statusName, const wxString& action) override
    {
        statusDialogs.push_back(statusName + "|" + action);
        return changeStatus ? changeStatus(statusName, action) : StatusDialogEnd::Written;
    }

    std::vector<int> selected;
    std::vector<wxString> cells;          ///< "row|title|text" per cell written
    std::vector<wxString> priorityAsked;  ///< "preset|ad text" per priority dialog
    std::vector<wxString> statusDialogs;  ///< "status|action" per change-status dialog
    std::vector<wxString> lockNotices;    ///< the lock reason per lock notice
    int32_t chosenPriority = 0;
    wxString chosenComment = "rush";
    bool confirm = true;
    int launchChoice = -1;  ///< as Cancel
    /// Runs while a dialog is open (a search that ends meanwhile, say).
    std::function<void()> whileOpen;
    /// What the change-status dialog does (writes, is refused, is
    /// cancelled); unset: it writes.
    std::function<StatusDialogEnd(const wxString& statusName, const wxString& action)> changeStatus;
    /// What the lock dialogs do (a take-over, say); unset: they are cancelled.
    std::function<int(const AdReference&, const CAdLock& shown, CAdLock& taken)> lockDialog;

private:
    void WhileOpen()
    {
        if (whileOpen)
            whileOpen();
    }
};
