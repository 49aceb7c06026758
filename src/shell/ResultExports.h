#pragma once
/// The File menu's exports of the print-ad results: an HTML page (the
/// script file's lines, the results table, the page's end) and a CSV file,
/// each saved where the user chooses. Files are written whole in UTF-8:
/// a failed write leaves no partial file and says so.
#include <wx/string.h>

#include <functional>

/// What the save dialog asks.
struct KvSaveRequest
{
    wxString message;
    wxString defaultName;
    wxString wildcard;
};
/// Shows the save dialog; the chosen path, empty when cancelled.
using KvSavePathChooser = std::function<wxString(const KvSaveRequest&)>;
/// Appends the results to the text; false when the list has no rows.
using KvResultsBuilder = std::function<bool(wxString&)>;
/// What an export writes: how many rows there are, asked before the save
/// dialog opens, and their text, built only once a path is chosen (a long
/// list's text takes seconds, which held the dialog back).
struct KvResultsExport
{
    int rows = 0;
    KvResultsBuilder build;
};

/// Replaces the frame's save dialog (tests); empty: the dialog.
KvSavePathChooser& ExportPathChooser();

/// The script file that starts the HTML page: "JavaScript.txt" in the
/// working folder, else beside the program (where the build installs one).
wxString FindExportScript(const wxString& executablePath, const wxString& workingFolder);
/// The page's beginning: each line of the script file after a line feed.
/// False when the file cannot be read or has fewer than two lines.
bool ReadExportScript(const wxString& path, wxString& prefix);

/// Export HTML: nothing at all without a usable script file; the "no ads"
/// message for an empty list; otherwise asks for the path and writes the page.
/// True when a file was written.
bool ExportResultsHtml(const wxString& scriptPath, const KvResultsExport& table, const KvSavePathChooser& choose);
/// Export CSV, the same without the script.
bool ExportResultsCsv(const KvResultsExport& csv, const KvSavePathChooser& choose);

/// Writes `text` in UTF-8 to `path`, replacing what was there; a failure is
/// shown under "Export Error" and leaves any old file as it was.
bool WriteExportFile(const wxString& path, const wxString& text);

/// The message shown when printing or exporting an empty result list.
extern const char* const kNoAdsMessage;
