#pragma once
/// Folder moves around the job-jacket import and the moves of ads and
/// components. Paths are Windows-style texts; entries are joined with "\".
#include <wx/string.h>

/// Deletes a file, or a folder with everything in it. A symbolic link, at
/// the top or anywhere below, is removed itself and never followed: what it
/// points at stays.
bool RemoveTree(const wxString& path);

/// Whether `path` is a folder itself; a link to a folder is not.
bool IsRealFolder(const wxString& path);

/// Makes `path` a folder of its own, creating it (and its parents) when
/// missing. A symbolic link in its place is removed first (never what it
/// points at) and `replacedLink` says so. False when something else stands
/// there or the folder cannot be made.
bool MakeRealFolder(const wxString& path, bool& replacedLink);

/// Moves the files directly in `source` into `target` (overwriting); each
/// source file goes once its copy succeeded, and the source folder goes when
/// nothing is left in it. The result is that of the last copy (false when
/// there was no file).
bool MoveFolderFiles(const wxString& source, const wxString& target);
