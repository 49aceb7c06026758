#include "src/printlist/SetAside.h"

#include "src/printlist/AdFileOps.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>

bool CSetAside::Take(const wxString& path, const wxString& copy)
{
    CAdFileOps& ops = *CAdFileOps::Instance();
    if (!ops.Copy(path, copy))
    {
        ops.Remove(copy);
        return false;
    }
    if (!ops.Remove(path))
    {
        ops.Remove(copy);
        return false;
    }
    m_files.push_back({path, copy});
    return true;
}

wxString CSetAside::BesideName(const wxString& path)
{
    const wxFileName file(path);
    return Unique(file.GetPathWithSep(), TempName(file.GetFullName()));
}

wxString CSetAside::InFolderName(const wxString& folder, const wxString& path)
{
    wxFileName relative(path);
    relative.MakeRelativeTo(folder);
    wxString prefix;
    for (const wxString& dir : relative.GetDirs())
        prefix << dir << "_";
    return Unique(folder + "/", prefix + TempName(relative.GetFullName()));
}

void CSetAside::PutBack()
{
    for (const auto& file : m_files)
        CAdFileOps::Instance()->Move(file.second, file.first);
    m_files.clear();
}

void CSetAside::Discard()
{
    for (const auto& file : m_files)
        CAdFileOps::Instance()->Remove(file.second);
    m_files.clear();
}

wxString CSetAside::TempName(const wxString& name)
{
    const int dot = name.Find('.');
    if (dot == wxNOT_FOUND)
        return name + "Temp.";
    return name.Left(static_cast<size_t>(dot)) + "Temp" + name.Mid(static_cast<size_t>(dot));
}

wxString CSetAside::Unique(const wxString& folder, const wxString& name)
{
    wxString candidate = folder + name;
    for (int n = 2; m_used.count(candidate) || wxFileExists(candidate); ++n)
        candidate = folder + wxString::Format("%d_", n) + name;
    m_used.insert(candidate);
    return candidate;
}

std::vector<wxString> FilesBelow(const wxString& localFolder, const std::function<bool(const wxString&)>& wanted)
{
    std::vector<wxString> found;
    if (localFolder.empty() || !wxDirExists(localFolder))
        return found;
    wxArrayString all;
    wxDir::GetAllFiles(localFolder, &all, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    for (const wxString& path : all)
        if (wanted(wxFileName(path).GetFullName()))
            found.push_back(path);
    std::sort(found.begin(), found.end());
    return found;
}
