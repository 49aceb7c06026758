#include "src/printlist/SetAside.h"

#include "src/printlist/AdFileOps.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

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
    namespace fs = std::filesystem;
    std::vector<wxString> found;
    if (localFolder.empty() || !wxDirExists(localFolder))
        return found;
    std::error_code error;
    const fs::path root(localFolder.fn_str().data());
    // The iterator never descends through a linked folder; linked files are
    // skipped here, so a clean-up can't reach outside the folder it cleans.
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error))
    {
        if (it->is_symlink(error) || !it->is_regular_file(error))
            continue;
        const wxString path(it->path().c_str(), *wxConvFileName);
        if (wanted(wxFileName(path).GetFullName()))
            found.push_back(path);
    }
    std::sort(found.begin(), found.end());
    return found;
}

bool NamesAdNumber(const wxString& fileName, const wxString& adNumber, bool atStart)
{
    if (adNumber.empty())
        return false;
    const auto partBreak = [&](size_t at) { return at >= fileName.length() || !wxIsalnum(fileName[at]); };
    for (size_t at = fileName.find(adNumber); at != wxString::npos; at = fileName.find(adNumber, at + 1))
    {
        if (atStart && at != 0)
            return false;
        if ((at == 0 || partBreak(at - 1)) && partBreak(at + adNumber.length()))
            return true;
    }
    return false;
}
