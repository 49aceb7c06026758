#pragma once
/// Values of the application shell that the whole program reads: the version
/// text painted by the login and about dialogs and the list row whose detail
/// panes wait for idle time. Reset with the rest of the session state.

#include "Common/Base/CGuardedValue.h"

#include <wx/string.h>

#include <atomic>
#include <cstdint>

/// "2.10.6 1.yymmdd"; set when start-up reaches the login.
extern CGuardedValue<wxString> VersionText;
/// Row of the print or internet list whose detail panes are to be loaded at
/// the next idle time; -1 when none is pending.
extern std::atomic<int32_t> DeferredRowIndex;
