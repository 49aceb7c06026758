#pragma once
/// Finding a file on the share whose extension may stand in any case: a
/// Windows file server does not tell "A1000.PDF" from "A1000.pdf", this one
/// does, and extensions come from settings, layout applications and people
/// alike. The name before the extension is taken exactly as it is built.
#include <wx/string.h>

/// The share path of the file `path` names, its extension matched in any
/// case; the exact name when it is there. Empty when there is no such file.
wxString FindShareFileAnyExtensionCase(const wxString& path);
/// Whether such a file is there.
bool ShareFileExistsAnyExtensionCase(const wxString& path);
