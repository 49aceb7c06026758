#pragma once
/// Read-only questions about one print row's files on the file server: its
/// layout document, version sub-folders, any document or output file, final
/// output files, and its production group's reminder settings. The print
/// list's menus and commands ask them; none writes or shows anything, and
/// every missing folder or setting simply answers false.
///
/// Rows are controller rows and must be inside. The look-ups that need the
/// file server first check the current group's root: it must be at least
/// three characters long and exist.
#include <wx/string.h>
#include <cstdint>

/// Makes the row's group current; true when its reminder override is "0".
bool GetReminderSettings(int32_t row, wxString& overrule, wxString& period);
/// Makes the row's group current; a sub-folder of the ad folder named the
/// ad number + "_" + anything exists.
bool HasVersionFolders(int32_t row);
/// Makes the row's group current; the ad's document exists in its folder
/// or in the archive.
bool IsAdDocumentPresent(int32_t row);
/// The same under the current group; `application` gets 0 for QuarkXPress,
/// 1 for InDesign.
bool FindAdDocument(int32_t row, int32_t& application);
/// Makes the row's group current; a document or output file of the ad is in
/// its folder, or a final output in the group's Specified or final folders.
bool HasAdFiles(int32_t row);
/// A final output file of that name (with "_P1" for the first page) is in
/// the current group's Specified, black-and-white or colour folder.
bool FindOutputFile(const wxString& name, bool firstPage);

/// The name final output files carry under the naming convention: the part
/// before the first "-" ("OrderNumber"; `cutAt` > 0: the first `cutAt`
/// characters instead), the number without leading zeros ("BaseNumber",
/// `withExtension` set false), else the number itself.
wxString FinalOutputName(const wxString& adNumber, const wxString& convention, size_t cutAt, bool& withExtension);
