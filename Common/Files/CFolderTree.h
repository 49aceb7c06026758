#pragma once
/// Folder moves around the job-jacket import and the moves of ads and
/// components. Paths are Windows-style texts; entries are joined with "\".
#include <wx/string.h>

/// Deletes a file, or a folder with everything in it.
bool RemoveTree(const wxString& path);

/// Moves the files directly in `source` into `target` (overwriting); each
/// source file goes once its copy succeeded, and the source folder goes when
/// nothing is left in it. The result is that of the last copy (false when
/// there was no file).
bool MoveFolderFiles(const wxString& source, const wxString& target);
