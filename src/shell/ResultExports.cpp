#include "src/shell/ResultExports.h"

#include "Common/Base/Prompt.h"
#include "Common/Files/ShareFiles.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/textfile.h>

#include <cerrno>
#include <cstring>

const char* const kNoAdsMessage = "Number of Ads cannot be zero for this operation";

namespace
{
const char* const kScriptName = "JavaScript.txt";

wxString Choose(const KvSavePathChooser& choose, const char* message, const char* name, const char* wildcard)
{
    return choose ? choose({wxGetTranslation(message), name, wildcard}) : wxString();
}
}  // namespace

KvSavePathChooser& ExportPathChooser()
{
    static KvSavePathChooser chooser;
    return chooser;
}

wxString FindExportScript(const wxString& executablePath, const wxString& workingFolder)
{
    const wxFileName here(workingFolder, kScriptName);
    if (here.FileExists())
        return here.GetFullPath();
    return wxFileName(wxFileName(executablePath).GetPath(), kScriptName).GetFullPath();
}

bool ReadExportScript(const wxString& path, wxString& prefix)
{
    wxTextFile file;
    if (!wxFileName::FileExists(path) || !file.Open(path, wxConvUTF8) || file.GetLineCount() < 2)
        return false;
    for (size_t i = 0; i < file.GetLineCount(); ++i)
        prefix << "\n" << file.GetLine(i);
    return true;
}

bool WriteExportFile(const wxString& path, const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    // The folder chosen may lie on the share, where the dialog shows a link
    // as the folder it leads to: it is reached as the share's files are, and
    // a link below the share's root is not followed.
    wxString name;
    const CShareFolder folder = CShareFolder::OpenParent(path, name);
    if (folder.IsOpen() && folder.Write(name, std::string(bytes.data(), bytes.length())))
        return true;
    const int code = errno;
    const ShareBlock block = ShareBlockOf(path, ShareEntry::File);
    const wxString error = !folder.IsOpen() && block.Stops() ? block.Text() : wxString::FromUTF8(std::strerror(code));
    ShowMessage(wxString::Format(_("The file %s could not be written: %s"), path, error), _("Export Error"),
                wxOK | wxICON_ERROR | wxCENTRE);
    return false;
}

bool ExportResultsHtml(const wxString& scriptPath, const KvResultsExport& table, const KvSavePathChooser& choose)
{
    wxString page;
    if (!ReadExportScript(scriptPath, page))
        return false;
    if (table.rows <= 0 || !table.build)
    {
        ShowMessage(wxGetTranslation(kNoAdsMessage), _("Print Error"), wxOK | wxCENTRE);
        return false;
    }
    const wxString path = Choose(choose, "Select Export HTML File Path", "KestrovanSearchResults.html", "*.html");
    if (path.empty())
        return false;
    if (!table.build(page))
    {
        ShowMessage(wxGetTranslation(kNoAdsMessage), _("Print Error"), wxOK | wxCENTRE);
        return false;
    }
    return WriteExportFile(path, page + "</body></html>");
}

bool ExportResultsCsv(const KvResultsExport& csv, const KvSavePathChooser& choose)
{
    if (csv.rows <= 0 || !csv.build)
    {
        ShowMessage(wxGetTranslation(kNoAdsMessage), _("Print Error"), wxOK | wxCENTRE);
        return false;
    }
    const wxString path = Choose(choose, "Select Export CSV File Path", "KestrovanSearchResults.csv", "*.csv");
    if (path.empty())
        return false;
    wxString text;
    if (!csv.build(text))
    {
        ShowMessage(wxGetTranslation(kNoAdsMessage), _("Print Error"), wxOK | wxCENTRE);
        return false;
    }
    return WriteExportFile(path, text);
}
