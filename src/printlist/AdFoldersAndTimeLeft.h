#pragma once
/// An ad's folders on the file server, its layout document, its final
/// output files and manuscript, and the Time Left text of a row. Paths are
/// Windows paths as the production group's settings hold them; files are
/// looked for through the path mapping.
#include "Common/Db/CPrintAdSearch.h"
#include "Common/Files/ShareFiles.h"

#include <wx/string.h>
#include <cstdint>
#include <vector>

// Folders of controller row `row`; "" for a row outside. Each makes the
// row's production group current.
/// The ad folder, with the customer name made fit for a path; a missing
/// last level is created.
wxString GetAdFolder(int32_t row);
/// The ad folder with the customer name as stored; nothing is created.
wxString GetOutputFolder(int32_t row);
/// The same under the group's archive root.
wxString GetArchivedAdFolder(int32_t row);
/// The folder of another ad number with the customer and production group
/// of `firstSelectedRow` (-1: nothing selected, ""); the current group stays.
wxString GetAdFolderForNumber(const wxString& adNumber, int32_t firstSelectedRow);

/// Layout application of a document: 0 QuarkXPress, 1 InDesign.
/// Looks for the ad's ".qxp", ".qxd" then ".indd" in the ad folder, then in
/// the archive. `path` and `application` (either may be null) are set only
/// when a document is found. True only when it was found in the archive.
bool FindAdDocumentFile(const wxString& adNumber, const wxString& customerName, int32_t groupId, wxString* path,
                        int32_t* application);
/// The document's path, "" when there is none.
wxString GetAdDocumentPath(const wxString& adNumber, const wxString& customerName, int32_t groupId,
                           int32_t* application = nullptr);
/// The folder that holds the ad's document (ad folder or archive), without
/// its trailing backslash; "" when there is no document. (The four-argument
/// BuildAdFolderPath builds a folder whether or not anything is in it.)
wxString BuildAdFolderPath(const wxString& adNumber, const wxString& customerName, int32_t groupId);
/// Every selected row (controller indices, list order) has a final output
/// file (PDF, else EPS) in its ad folder; false for no selection. When a row
/// has none, what stands in the way of its files other than their absence
/// (a link, a folder that cannot be read) goes to `notFollowed` when given.
bool HasFinalOutputFiles(const std::vector<int32_t>& selectedRows, std::vector<ShareBlock>* notFollowed = nullptr);
/// Opens the ad's manuscript PDF from the current group's manuscript folder
/// through the desktop; nothing when there is none. One that stands there
/// but is not opened (a link, a name that is not plain) is told in a box.
/// True when one was opened.
bool OpenManuscript(const wxString& adNumber);

/// Minutes from now to the row's deadline as decimal text when it has one
/// and the computed time left is on; else the row's stored text.
wxString GetTimeLeftValue(const CPrintAdSearch& row);
/// The Time Left text of a minutes value and its deadline image (5 to 20);
/// `image` is left alone for 0 or a text that is no number.
wxString FormatTimeLeft(const wxString& value, int& image);
