#pragma once
/// Where a production group's component files live and which kinds of files
/// it accepts, answered from the groups' component preferences, and the
/// folders of one component built from the group's folder pattern.
/// Paths are Windows paths as stored; they are mapped to local paths only
/// when a folder is created.
#include <wx/string.h>

#include <cstdint>

/// The root folder of the group's component files (PrefsCompFileServPath of
/// the first record with that name, exact case); empty when there is none.
wxString GetGroupFileServerPath(const wxString& groupName);
/// Whether a record with that name lists `fileType` anywhere in its file
/// types (a plain substring test: "ps" is found in "eps,pdf").
bool GroupHasFileType(const wxString& groupName, const wxString& fileType);
/// Whether the first record with that group id lists `id` among its
/// template types (comma-separated integers).
bool IsTemplateTypeForGroup(const wxString& groupId, int32_t id);
/// The same for the asset types.
bool IsAssetTypeForGroup(const wxString& groupId, int32_t id);

/// The component's folder on the file server: the group's root, then the
/// group's name and the two-digit folder as its pattern asks, then the id,
/// each ending in "\". Missing folders are created one level at a time,
/// with the "Original", "LowRes" and "HighRes" subfolders, whose paths go to
/// the outputs given. A folder that can't be created doesn't stop it. Empty,
/// outputs too, and nothing made, when the pattern groups by the id's last
/// two digits and the id has none (ComponentDigitsFolder).
wxString BuildComponentFilePath(const wxString& groupName, const wxString& componentId,
                                wxString* originalPath = nullptr, wxString* lowResPath = nullptr,
                                wxString* highResPath = nullptr);
/// False when the group's folder pattern names the group's folder and its
/// name is no plain folder name ("..", a slash): the path built would lead
/// elsewhere. True for a group without a record.
bool GroupNameFitsItsFolders(const wxString& groupName);
/// Whether the component's "Original" folder holds a finished file (a part
/// file of a copy cut short is none): a row whose original never came (its
/// import gave up or was killed) is no component to link to. Nothing is made
/// on the way; the part files of runs long dead are removed from such a
/// component's folders. True when the group's store cannot be reached
/// (nothing is known then); false when the group has none.
bool ComponentOriginalStored(const wxString& groupName, const wxString& componentId);

/// The folder of the hundred a component's files are spread over by the last
/// two digits of its id ("07"); "00" for no id (the group's level). Empty
/// for an id that is no whole number ("12a"), told with the web-service
/// box (the ids are the service's): such a component has no folder, and
/// the paths built from it are empty, so that no file operation takes one.
wxString ComponentDigitsFolder(const wxString& componentId);
