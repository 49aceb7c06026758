#pragma once
/// Values of the application shell that the whole program reads: the version
/// text painted by the login and about dialogs. Reset with the rest of the
/// session state.

#include "Common/Base/CGuardedValue.h"

#include <wx/string.h>

/// "2.10.6 1.yymmdd"; set when start-up reaches the login.
extern CGuardedValue<wxString> VersionText;
