#include "Common/Files/ImageFolder.h"

#include <wx/filename.h>
#include "platform/SystemPaths.h"

#include <mutex>

wxArrayString ImageFolderCandidates(const wxString& executablePath, const wxString& cwd)
{
    wxArrayString candidates;
    wxFileName dir = wxFileName::DirName(wxFileName(executablePath).GetPath());
    for (int up = 0; up < 4 && dir.GetDirCount() > 0; ++up)
    {
        wxFileName images(dir);
        images.AppendDir("Images");
        candidates.Add(images.GetPath());
        dir.RemoveLastDir();
    }
    wxFileName parent = wxFileName::DirName(cwd);
    if (parent.GetDirCount() > 0)
        parent.RemoveLastDir();
    parent.AppendDir("Images");
    candidates.Add(parent.GetPath());
    wxFileName here = wxFileName::DirName(cwd);
    here.AppendDir("Images");
    candidates.Add(here.GetPath());
    return candidates;
}

wxString ImageFolder()
{
    static std::once_flag once;
    static wxString folder;
    std::call_once(once, [] {
        const wxArrayString candidates =
            ImageFolderCandidates(CSystemPaths::ExecutablePath(), wxFileName::GetCwd());
        for (const auto& c : candidates)
            if (wxFileName::DirExists(c))
            {
                folder = c;
                return;
            }
        folder = candidates.IsEmpty() ? wxString("Images") : candidates.Last();
    });
    return folder;
}

wxString ImagePath(const wxString& name)
{
    return wxFileName(ImageFolder(), name).GetFullPath();
}
