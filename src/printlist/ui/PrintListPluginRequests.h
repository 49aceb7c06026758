#pragma once
/// The plug-ins' requests to the print list (an import of components, an
/// e-proof mail) as they ride on the list's commands, and the timer that
/// paces the imports.
#include "src/printlist/ImportRequests.h"

#include <memory>

class wxTimer;

/// The list's component timer as the import queue drives it.
std::unique_ptr<IImportTimer> MakeImportTimer(wxTimer& timer);
/// Logs the requests still riding on command events the list never handled
/// (the program quits with the list) as not handled, and frees them.
void LogPluginRequestsLeftAtQuit();
