#include "Common/Files/CFolderTree.h"

#include "Common/Files/ShareFiles.h"
#include "platform/AtomicFile.h"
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

wxString CopyRealFile(const wxString& path, const wxString& targetFolder, uint64_t bound)
{
    wxString name;
    const CShareFolder folder = CShareFolder::OpenParent(path, name);
    if (!folder.CopyTo(name, CShareFolder::Open(targetFolder), name, true, bound))
        return wxString();
    return targetFolder + "/" + name;
}

CPrivateFolder::CPrivateFolder()
{
    const wxString temp = CSystemPaths::TempFolder();
    std::string pattern = std::string((temp + "/" + CSystemPaths::RunPrefix("kvprivate-")).fn_str()) + "XXXXXX";
    if (::mkdtemp(&pattern[0]))
        m_path = wxString(pattern.c_str(), *wxConvFileName);
    else
        NoteWriteFailure({temp, errno});
}

CPrivateFolder::~CPrivateFolder()
{
    if (!m_path.empty())
        ShareRemove(m_path);
}

namespace
{
/// What a step over the entries of `folder` met: its regular files, and a
/// block for each entry that may stand for a file but is none (a link, a
/// pipe or device, a name that is no plain name); `visibleOnly` leaves out
/// the names that begin with ".".
std::vector<wxString> FolderFiles(const CShareFolder& folder, bool visibleOnly, std::vector<ShareBlock>& blocks)
{
    std::vector<wxString> passedOver;
    std::vector<wxString> files;
    for (const wxString& name : folder.Names(&passedOver))
    {
        if (visibleOnly && name.StartsWith("."))
            continue;
        switch (folder.Kind(name))
        {
        case ShareEntry::File: files.push_back(name); break;
        case ShareEntry::Link: blocks.push_back({ShareRefusal::Link, folder.PathOf(name)}); break;
        case ShareEntry::Other: blocks.push_back({ShareRefusal::NotAFile, folder.PathOf(name)}); break;
        default: break;
        }
    }
    for (const wxString& name : passedOver)
        if (!visibleOnly || !name.StartsWith("."))
            blocks.push_back({ShareRefusal::NotPlain, folder.PathOf(name)});
    return files;
}

/// A folder that is there but is not taken as it stands (a link, a file).
void NoteRefusedFolder(const wxString& path, std::vector<ShareBlock>* blocks)
{
    const ShareBlock block = ShareBlockOf(path, ShareEntry::Folder);
    if (blocks && block.IsRefusal())
        blocks->push_back(block);
}
}  // namespace

bool MoveFolderFiles(const wxString& source, const wxString& target, std::vector<ShareBlock>* left)
{
    wxString name;
    const CShareFolder parent = CShareFolder::OpenParent(source, name);
    const CShareFolder from = parent.Sub(name);
    const CShareFolder to = CShareFolder::Open(target);
    std::vector<ShareBlock> blocks;
    if (!from.IsOpen())
    {
        NoteRefusedFolder(source, left);
        return false;
    }
    const std::vector<wxString> files = FolderFiles(from, false, blocks);
    for (const wxString& file : files)
    {
        // Ended by the user: the files after it stay, told as the one it ended.
        if (!blocks.empty() && blocks.back().why == ShareRefusal::Cancelled)
            blocks.push_back({ShareRefusal::Cancelled, from.PathOf(file)});
        else if (!from.MoveTo(file, to, file, kShareCopyBound))
        {
            // A copy across file systems ended or refused says so; a
            // rename's failure is the move's own.
            ShareBlock block = ShareCopyBlock(from.PathOf(file), kShareCopyBound);
            if (block.why == ShareRefusal::CopyFailed)
                block.why = ShareRefusal::MoveFailed;
            blocks.push_back(block);
        }
    }
    // Files whose move failed, links and subfolders stay where they are
    // rather than being deleted with the folder.
    parent.RemoveEmptyFolder(name);
    if (left)
        left->insert(left->end(), blocks.begin(), blocks.end());
    return !files.empty() && blocks.empty();
}

bool CopyFolderFiles(const wxString& source, const wxString& target, std::vector<ShareBlock>* notCopied)
{
    const CShareFolder from = CShareFolder::Open(source);
    const CShareFolder to = CShareFolder::Open(target);
    if (from.IsSameAs(to))
        return false;
    std::vector<ShareBlock> blocks;
    if (!from.IsOpen())
        NoteRefusedFolder(source, notCopied);
    const std::vector<wxString> files = FolderFiles(from, true, blocks);
    for (const wxString& file : files)
        if (!from.CopyTo(file, to, file, false, kShareCopyBound))
        {
            blocks.push_back(ShareCopyBlock(from.PathOf(file), kShareCopyBound));
            // Ended by the user: the files after it are not begun.
            if (blocks.back().why == ShareRefusal::Cancelled)
                break;
        }
    if (notCopied)
        notCopied->insert(notCopied->end(), blocks.begin(), blocks.end());
    return !files.empty() && blocks.empty();
}
