#pragma once
/// Shows a folder in the desktop's file manager (Windows Explorer's place:
/// "Locate Ad"). The folder reaches the desktop's opener as one argument,
/// never as shell text, so blanks or quotes in a stored path do no harm.
#include <wx/string.h>

/// Opens the local folder `folder`; an empty text opens the file manager's
/// default place (the user's home folder). True when the opener started.
bool OpenFolderInFileManager(const wxString& folder);
