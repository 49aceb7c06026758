#include "Common/Files/AnyCaseExtension.h"
#include "platform/AsciiCase.h"

#include <vector>

namespace
{
// The first of `names` that is the last name of `path` with its extension in
// another case, as a path beside it; empty when none is.
wxString OtherCaseOf(const wxString& path, const wxString& name, const std::vector<wxString>& names)
{
    const int dot = name.Find('.', true);
    if (dot == wxNOT_FOUND)
        return wxString();
    const wxString stem = name.Left(static_cast<size_t>(dot) + 1);
    const wxString extension = name.Mid(static_cast<size_t>(dot) + 1);
    for (const wxString& candidate : names)
        if (candidate.StartsWith(stem) && AsciiSameNoCase(candidate.Mid(stem.length()), extension))
            return path.Left(path.length() - name.length()) + candidate;
    return wxString();
}
}  // namespace

wxString FindShareFileAnyExtensionCase(const wxString& path)
{
    if (ShareFileExists(path))
        return path;
    wxString name;
    const CShareFolder folder = CShareFolder::OpenParent(path, name);
    return folder.IsOpen() ? OtherCaseOf(path, name, folder.FileNames()) : wxString();
}

ShareBlock ShareBlockOfAnyExtensionCase(const wxString& path)
{
    if (ShareKind(path) != ShareEntry::None)
        return ShareBlockOf(path, ShareEntry::File);
    wxString name;
    const CShareFolder folder = CShareFolder::OpenParent(path, name);
    const wxString other = folder.IsOpen() ? OtherCaseOf(path, name, folder.Names()) : wxString();
    return ShareBlockOf(other.empty() ? path : other, ShareEntry::File);
}

bool ShareFileExistsAnyExtensionCase(const wxString& path)
{
    return !FindShareFileAnyExtensionCase(path).empty();
}

void CShareLookups::Note(const ShareBlock& block)
{
    if (block.Stops() && block.why != ShareRefusal::Missing)
        m_notFollowed.push_back(block);
}

wxString CShareLookups::Find(const wxString& path)
{
    const wxString found = FindShareFileAnyExtensionCase(path);
    if (found.empty())
        Note(ShareBlockOfAnyExtensionCase(path));
    return found;
}

bool CShareLookups::FileExists(const wxString& path)
{
    if (ShareFileExists(path))
        return true;
    Note(ShareBlockOf(path, ShareEntry::File));
    return false;
}

bool CShareLookups::FolderExists(const wxString& path)
{
    if (ShareFolderExists(path))
        return true;
    Note(ShareBlockOf(path, ShareEntry::Folder));
    return false;
}

wxString CShareLookups::Message(const wxString& missing) const
{
    return m_notFollowed.empty() ? missing : ShareBlockLines(m_notFollowed);
}
