#pragma once
/// The status and history steps of the print list's ad actions: opening an
/// ad and restarting it. Each records the action in the ad's history and
/// changes its status as the row's production group asks: automatically, or
/// through the change-status dialog, which the caller shows (this layer has
/// no windows).
#include <wx/string.h>

#include <functional>

/// Shows the change-status dialog for an action with a preset status.
using ShowStatusDialog = std::function<void(const wxString& actionName, const wxString& statusName)>;

/// The row's ad is being opened. False when the automatic status write failed.
bool ChangeStatusOnOpen(int row, const ShowStatusDialog& showDialog);
/// The first selected ad is being restarted. False when nothing is selected
/// or the restart failed.
bool ChangeStatusOnRestart(const ShowStatusDialog& showDialog);
