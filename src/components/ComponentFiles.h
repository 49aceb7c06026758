#pragma once
/// Where a component's files are: its live folders on the file server, its
/// archive folders, the original, preview and archived paths of a list row,
/// and the folder that Locate Component opens. Paths are Windows paths as
/// stored; they are mapped to local ones only when a file is looked at.
#include "Common/Db/CComponentRow.h"

#include <wx/string.h>

#include <vector>

/// The component's archive folders (originals, low-resolution, high-resolution),
/// each ending in "\": the group's archive roots, then the group's name and
/// the two-digit folder as the group's folder template asks, then the id.
/// Makes the group the current production group of the preferences. All
/// empty when the template groups by the id's last two digits and the id
/// has none (ComponentDigitsFolder).
void BuildComponentFolderPath(const wxString& productionGroupId, const wxString& componentId,
                              wxString* archivedOriginals = nullptr, wxString* archivedLowRes = nullptr,
                              wxString* archivedHighRes = nullptr);

/// The original file's name in the component's folders: the id, "." and the
/// extension (the id alone for no extension or "UNKNOWN").
wxString ComponentOriginalName(const CComponentRow& row);

/// The original's path on the file server. `preview` gets the preview JPEG
/// (LowRes for the converted kinds unless `highRes`, else HighRes; the
/// archive's HighRes when that file is missing), `archivedOriginal` the
/// original's path in the archive. Creates missing live folders.
wxString GetComponentFilePaths(const CComponentRow& row, wxString& preview, wxString& archivedOriginal, bool highRes);

/// The folder Locate Component opens: the original's (the archived original's
/// for a component not present), or empty when that is shorter than three
/// characters or does not exist. When something other than nothing stands
/// there (a link, a name that is not plain), `notFollowed` gets what.
wxString ComponentFolderToLocate(const CComponentRow& row, wxString* notFollowed = nullptr);

/// The file Open Component opens: the original, else the archived original;
/// empty when neither exists. When something other than nothing stands at
/// either (a link, a name that is not plain), `notFollowed` gets what.
wxString ComponentFileToOpen(const CComponentRow& row, wxString* notFollowed = nullptr);

/// The first of `paths` that is a file on the share; empty when none is.
/// When something other than nothing stands at any (a link, a name that is
/// not plain), `notFollowed` gets what, for the road's message.
wxString FirstComponentFile(const std::vector<wxString>& paths, wxString* notFollowed = nullptr);

/// Opens a component's file or folder on the share with the desktop's
/// program for it (a folder in the file manager), or says ("Component Error") why it was not handed over.
void OpenComponentShareFile(const wxString& path);
/// Shows a component's folder in the desktop's file manager, or says why
/// not: the link it met, or that no file manager could be started.
void LocateComponentShareFolder(const wxString& folder);
/// The same for a file the user only reads (a preflight log): its viewer
/// gets a private copy; what stopped the copy is told.
void ViewComponentShareFile(const wxString& path);
