#pragma once
/// The one place a path leaves the program as a local one: for another
/// program that opens it itself (the desktop's opener, the file manager, a
/// layout application, a registered program). Everywhere else a share path
/// stays the Windows path the program keeps, and its files are reached
/// through the share's files (ShareFiles.h).
#include <wx/string.h>

/// The local path of `path` (a Windows path or a local one) for another
/// program. Empty when a link stands below the path's root, at its name or on
/// the way to it (or the path steps out with ".."): the other program would
/// follow it. What is simply not there is handed over (a program may make it,
/// or say it is missing).
wxString ShareHandOffPath(const wxString& path);

/// What the user is told when ShareHandOffPath gives nothing for `path`.
wxString ShareHandOffRefusal(const wxString& path);
