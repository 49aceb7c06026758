#pragma once
/// The status and history steps of the print list's ad actions: opening an
/// ad and restarting it. Each records the action in the ad's history and
/// changes its status as the row's production group asks: automatically, or
/// through the change-status dialog, which the caller shows (this layer has
/// no windows).
#include "src/lists/AdReference.h"
#include "src/lists/AdRowChange.h"

#include <wx/string.h>

#include <functional>

/// Shows the change-status dialog for an action with a preset status.
using ShowStatusDialog = std::function<void(const wxString& actionName, const wxString& statusName)>;

/// The ad is being opened; its new status goes into `changes`. False when
/// the automatic status write failed.
bool ChangeStatusOnOpen(const AdReference& ad, const ShowStatusDialog& showDialog, CAdRowChanges& changes);
/// The ad (the first selected) is being restarted; its new status and the
/// cleared row go into `changes`. False when there is no ad or the restart
/// failed.
bool ChangeStatusOnRestart(const AdReference& ad, const ShowStatusDialog& showDialog, CAdRowChanges& changes);
