#pragma once
/// What the log names once a run.
#include <wx/string.h>

/// True the first time a run asks about `what`: what every store of the run
/// (the live one, the snapshot) or every use of a setting finds is logged once.
bool FirstTimeThisRun(const wxString& what);
