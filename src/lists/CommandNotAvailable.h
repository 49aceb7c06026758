#pragma once
/// The one box that says a command is not part of this version yet, for
/// every place that offers such a command (the main window's menus and
/// tools, the lists' popup menus).
#include <wx/string.h>

/// `command` is the command's label as the user sees it (translated).
void ShowCommandNotAvailable(const wxString& command);
/// The box's text and caption.
wxString CommandNotAvailableText(const wxString& command);
extern const char* const kCommandNotAvailableCaption;
