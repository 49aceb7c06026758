#include "Common/Files/AnyCaseExtension.h"

#include "Common/Files/ShareFiles.h"

#include <vector>

wxString FindShareFileAnyExtensionCase(const wxString& path)
{
    if (ShareFileExists(path))
        return path;
    wxString name;
    const CShareFolder folder = CShareFolder::OpenParent(path, name);
    const int dot = name.Find('.', true);
    if (!folder.IsOpen() || dot == wxNOT_FOUND)
        return wxString();
    const wxString stem = name.Left(static_cast<size_t>(dot) + 1);
    const wxString extension = name.Mid(static_cast<size_t>(dot) + 1);
    for (const wxString& candidate : folder.FileNames())
        if (candidate.StartsWith(stem) && candidate.Mid(stem.length()).IsSameAs(extension, false))
            return path.Left(path.length() - name.length()) + candidate;
    return wxString();
}

bool ShareFileExistsAnyExtensionCase(const wxString& path)
{
    return !FindShareFileAnyExtensionCase(path).empty();
}
