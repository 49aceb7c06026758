#pragma once
/// Where an action lets the user choose the new status: the change-status
/// dialog over the print-ad list. The dialog lives in a window layer and is
/// connected once it exists; until then the actions say it is not available.
#include <wx/string.h>

#include <functional>

struct ChangeStatusRequest
{
    wxString title;       ///< the dialog's caption ("Change Status", "Mark Resolved")
    wxString statusName;  ///< the status preselected
    wxString action;      ///< the production action recorded ("Resize Ad", "Mark Resolved")
    bool internet = false;
};

/// The installed dialog; empty: "not available".
std::function<void(const ChangeStatusRequest&)>& ChangeStatusDialogRunner();
/// Shows the dialog through the runner, or the not-available box.
void ShowChangeStatusDialog(const ChangeStatusRequest& request);
