#pragma once
/// Reaching outside the program: bringing a layout application's main window
/// to the front, testing that a file exists, and opening files with the
/// application the desktop associates with them. Stateless; any thread.
///
/// Paths may be Windows paths from the database; what goes to the opener is
/// their local path from ShareHandOffPath (ShareHandOff.h), never through a
/// link on the share.
#include "platform/ShellOpen.h"
#include <wx/string.h>

class CShareHandOff;

/// Brings the main window of a running InDesign to the front: the first
/// visible window without owner whose process's executable name contains
/// "InDesign.exe"; a minimised one is restored. Returns the enumeration's
/// result: false when it stopped at a window it activated, true otherwise.
bool EnumWindowsActivate();
/// The same for QuarkXPress, found by a window title containing
/// "QuarkXpress" in any letter case.
bool EnumWindowsActivateQuark();

/// Opens the file with its associated application; nothing for an empty
/// path. False when the path was not handed over (ShareHandOffPath gave
/// nothing); whether the application then opens it is not examined.
bool OpenWithShell(const wxString& path);
/// For a file the user only reads (a report, a log, a manuscript): opens a
/// private copy of it with its associated application (ShareViewCopy).
/// False when no copy could be made, and `why` (when given) says why.
bool ViewWithShell(const wxString& path, wxString* why = nullptr);

/// Whether the file can be opened for reading. The path is UTF-8, or text in
/// the Windows code page when it is not valid UTF-8. False for null.
bool FileExistsUtf8(const char* path);
/// Opens an existing file with its associated application, handing on the
/// parameters (a Windows command-line text: blanks separate arguments,
/// double quotes group them). False, and nothing opened, when the file does
/// not exist; otherwise whether the opener could be started.
bool OpenFileWithShell(const char* path, const char* parameters);
/// The same, and `failed` hears why the file could not be opened: it is
/// missing, or the desktop has no program for it (the latter possibly a
/// moment later, from another thread).
bool OpenFileWithShell(const char* path, const char* parameters, IShellOpen::Failed failed);
/// The same with the handed-off `document` as the first parameter, before
/// those of `parameters`; false when the document was refused.
bool OpenFileWithShell(const char* path, const CShareHandOff& document, const char* parameters,
                       IShellOpen::Failed failed);
/// The same without parameters.
bool OpenFileWithShellW(const char* path);
