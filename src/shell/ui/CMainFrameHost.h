#pragma once
/// What the application object does with the main window: create it, put
/// its layout back, show the services in its status bar, and the idle-time
/// and refresh work on its lists.
#include "src/shell/CServiceStatus.h"

#include <wx/string.h>

class CReadPrefs;
class wxFrame;

namespace MainFrameHost
{
/// The main frame with this title; null when it could not be made.
wxFrame* Create(const wxString& title);
void RestoreLayout(const CReadPrefs& prefs);
void ShowServiceStatus(const CServiceStatus::Entries& entries);
void MoveSearchSashBack();
/// Tools for the current page (a list's selection loads the detail page itself).
void OnIdle();
bool IsSearchRunning();
/// The automatic refresh of the print and internet lists.
void RefreshLists();
}  // namespace MainFrameHost
