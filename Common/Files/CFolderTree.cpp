#include "Common/Files/CFolderTree.h"

#include "Common/Files/ShareFiles.h"
#include "platform/SystemPaths.h"

#include <cstdlib>
#include <string>

bool RemoveTree(const wxString& path)
{
    return ShareRemove(path);
}

bool IsRealFolder(const wxString& path)
{
    wxString name;
    return CShareFolder::OpenParent(path, name).Kind(name) == ShareEntry::Folder;
}

bool MakeRealFolder(const wxString& path, bool& replacedLink)
{
    replacedLink = false;
    wxString name;
    const CShareFolder parent = CShareFolder::OpenParent(path, name, true);
    switch (parent.Kind(name))
    {
    case ShareEntry::Folder:
        return true;
    case ShareEntry::Link:
        if (!parent.Remove(name))
            return false;
        replacedLink = true;
        break;
    case ShareEntry::None:
        break;
    default:
        return false;
    }
    return parent.Sub(name, true).IsOpen();
}

std::vector<wxString> RealFolderEntries(const wxString& path)
{
    return CShareFolder::Open(path).Names();
}

wxString CopyRealFile(const wxString& path, const wxString& targetFolder)
{
    wxString name;
    const CShareFolder folder = CShareFolder::OpenParent(path, name);
    if (!folder.CopyTo(name, CShareFolder::Open(targetFolder), name, true))
        return wxString();
    return targetFolder + "/" + name;
}

CPrivateFolder::CPrivateFolder()
{
    std::string pattern = std::string(CSystemPaths::TempFolder().fn_str()) + "/kvprivate-XXXXXX";
    if (::mkdtemp(&pattern[0]))
        m_path = wxString(pattern.c_str(), *wxConvFileName);
}

CPrivateFolder::~CPrivateFolder()
{
    if (!m_path.empty())
        ShareRemove(m_path);
}

bool MoveFolderFiles(const wxString& source, const wxString& target)
{
    wxString name;
    const CShareFolder parent = CShareFolder::OpenParent(source, name);
    const CShareFolder from = parent.Sub(name);
    const CShareFolder to = CShareFolder::Open(target);
    if (!from.IsOpen())
        return false;
    bool result = false;
    for (const wxString& file : from.FileNames())
        result = from.MoveTo(file, to, file);
    // Files whose move failed, links and subfolders stay where they are
    // rather than being deleted with the folder.
    parent.RemoveEmptyFolder(name);
    return result;
}

bool CopyFolderFiles(const wxString& source, const wxString& target)
{
    const CShareFolder from = CShareFolder::Open(source);
    const CShareFolder to = CShareFolder::Open(target);
    if (from.IsSameAs(to))
        return false;
    bool result = false;
    for (const wxString& file : from.FileNames())
        if (!file.StartsWith("."))
            result = from.CopyTo(file, to, file);
    return result;
}
