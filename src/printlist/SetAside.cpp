/*
 * Moves share files to temporary names while an ad restarts, and finds the files such a run has to
 * move. FilesBelow and OutputsThere gather paths, and report separately the entries they could not
 * take as files. CSetAside then names a copy with BesideName or InFolderName, moves the file there
 * with Take, and ends with PutBack or Discard, which work through the list of moves that
 * succeeded. A Take that fails may add the reason to the changed list, from which
 * RestartFailedText picks its message.
 */
#include "src/printlist/SetAside.h"

#include "Common/Files/AnyCaseExtension.h"
#include "Common/Files/ShareFiles.h"
#include "src/printlist/AdFileOps.h"

#include <wx/intl.h>
#include <wx/tokenzr.h>

#include <algorithm>

namespace
{
// A folder made up of separators alone becomes empty, which FilesBelow checks for.
wxString AsideFolderBase(wxString folder)
{
    while (folder.EndsWith("\\") || folder.EndsWith("/"))
        folder.RemoveLast();
    return folder;
}
}  // namespace

bool CSetAside::Take(const wxString& path, const wxString& copy)
{
    // A path named twice (an order number that is the ad number) is taken once.
    for (const auto& file : m_files)
        if (file.first == path)
            return true;
    CAdFileOps& ops = *CAdFileOps::Instance();
    if (ops.Move(path, copy))
    {
        // Recorded only after the move succeeded, so PutBack and Discard never touch a copy that
        // was not taken.
        m_files.push_back({path, copy});
        return true;
    }
    // A move across file systems whose original could not go leaves its copy.
    if (ShareFileExists(path))
    {
        // The original still stands here, so removing the copy cannot lose the only one.
        ops.Remove(copy);
        // Ended by the user: told as that, not as a file another program holds.
        if (ShareCancelled())
            m_changed.push_back(ShareCopyBlock(path));
    }
    // Found as a file, and now something else or nothing there: the user is
    // told that, not that another program holds it.
    else if (const ShareBlock block = ShareBlockOf(path, ShareEntry::File); block.Stops())
        m_changed.push_back(block);
    return false;
}

wxString CSetAside::BesideName(const wxString& path)
{
    // A path without a separator gives an empty folder part, and the whole path is the name.
    const size_t slash = path.find_last_of("\\/");
    const size_t nameAt = slash == wxString::npos ? 0 : slash + 1;
    return Unique(path.Left(nameAt), TempName(path.Mid(nameAt)));
}

wxString CSetAside::InFolderName(const wxString& folder, const wxString& path)
{
    // Only the length of the folder is used to cut the path, so `path` must lie below `folder`.
    // With "S:\ads\" and "S:\ads\sub\A1.pdf" the rest is "\sub\A1.pdf", and the result is
    // "S:\ads\sub_A1Temp.pdf".
    const wxString base = AsideFolderBase(folder);
    wxStringTokenizer parts(path.Mid(base.length()), "\\/", wxTOKEN_STRTOK);
    wxString prefix, name;
    while (parts.HasMoreTokens())
    {
        // Another part follows, so the one held was a folder and joins the prefix; the last part
        // stays in `name`.
        if (!name.empty())
            prefix << name << "_";
        name = parts.GetNextToken();
    }
    return Unique(base + "\\", prefix + TempName(name));
}

void CSetAside::PutBack()
{
    for (const auto& file : m_files)
        CAdFileOps::Instance()->Move(file.second, file.first);
    // Emptied so that a later Discard or PutBack finds nothing to do; the names given out stay
    // reserved.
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
    // Split at the first dot, not the last: "A1000.p1.pdf" becomes "A1000Temp.p1.pdf", and "A1000"
    // becomes "A1000Temp.".
    const int dot = name.Find('.');
    if (dot == wxNOT_FOUND)
        return name + "Temp.";
    return name.Left(static_cast<size_t>(dot)) + "Temp" + name.Mid(static_cast<size_t>(dot));
}

wxString CSetAside::Unique(const wxString& folder, const wxString& name)
{
    wxString candidate = folder + name;
    // Names given out earlier are checked as well as the share, since their files may not have
    // been moved yet. A second "A1Temp.pdf" becomes "2_A1Temp.pdf", then "3_A1Temp.pdf".
    for (int n = 2; m_used.count(candidate) || ShareKind(candidate) != ShareEntry::None; ++n)
        candidate = folder + wxString::Format("%d_", n) + name;
    m_used.insert(candidate);
    return candidate;
}

namespace
{
// Why the entry `path` was passed over; read again, so an entry that changed
// meanwhile is still named.
ShareBlock PassedOver(const wxString& path, ShareEntry wanted)
{
    const ShareBlock block = ShareBlockOf(path, wanted);
    return block.Stops() ? block : ShareBlock{ShareRefusal::Failed, path};
}

// `below`: the path from the listed folder down to `folder`, with "/" after
// each part, so that the sorted list runs as the folder's tree does.
void CollectFilesBelow(const CShareFolder& folder, const wxString& below,
                       const std::function<bool(const wxString&)>& wanted, std::vector<wxString>& found,
                       std::vector<ShareBlock>& notFollowed)
{
    if (!folder.CanList())
    {
        notFollowed.push_back({ShareRefusal::Failed, folder.Path()});
        return;
    }
    std::vector<wxString> passedOver;
    for (const wxString& name : folder.Names(&passedOver))
    {
        const ShareEntry kind = folder.Kind(name);
        // Folders are entered whatever their name; `wanted` sees bare names and decides only on
        // the other entries.
        if (kind == ShareEntry::Folder)
        {
            const CShareFolder sub = folder.Sub(name);
            if (sub.IsOpen())
                CollectFilesBelow(sub, below + name + "/", wanted, found, notFollowed);
            else
                notFollowed.push_back(PassedOver(folder.PathOf(name), ShareEntry::Folder));
        }
        else if (kind == ShareEntry::File && wanted(name))
            found.push_back(below + name);
        else if ((kind == ShareEntry::Link || kind == ShareEntry::Other) && wanted(name))
            notFollowed.push_back(PassedOver(folder.PathOf(name), ShareEntry::File));
    }
    for (const wxString& name : passedOver)
        if (wanted(name))
            notFollowed.push_back({ShareRefusal::NotPlain, folder.PathOf(name)});
}
}  // namespace

std::vector<wxString> FilesBelow(const wxString& folder, const std::function<bool(const wxString&)>& wanted,
                                 std::vector<ShareBlock>* notFollowed)
{
    const wxString base = AsideFolderBase(folder);
    std::vector<wxString> found;
    if (base.empty())
        return found;
    std::vector<ShareBlock> blocks;
    const CShareFolder opened = CShareFolder::Open(base);
    if (opened.IsOpen())
        CollectFilesBelow(opened, wxString(), wanted, found, blocks);
    else if (const ShareBlock block = ShareBlockOf(base, ShareEntry::Folder);
             block.why != ShareRefusal::Missing && block.Stops())
        blocks.push_back(block);
    // Added to what the caller already holds. A folder that is missing is not reported.
    if (notFollowed)
        notFollowed->insert(notFollowed->end(), blocks.begin(), blocks.end());
    // Sorted while the separator is still "/", which comes before digits and letters: "ad/x.pdf"
    // stands before "ad1.pdf". With "\" it would come after.
    std::sort(found.begin(), found.end());
    for (wxString& file : found)
    {
        file.Replace("/", "\\");
        file = base + "\\" + file;
    }
    return found;
}

std::vector<wxString> OutputsThere(const std::vector<wxString>& paths, std::vector<ShareBlock>& notFollowed)
{
    std::vector<wxString> there;
    for (const wxString& path : paths)
    {
        wxString name;
        // The exact path is tried first, then the extension in any case, whose path is returned as
        // found; only then is a reason sought, and a path with nothing there is dropped silently.
        const ShareEntry kind = CShareFolder::OpenParent(path, name).Kind(name);
        if (kind == ShareEntry::File)
            there.push_back(path);
        // Outputs are named with the configured extension; the share may hold
        // them in another case ("A1000.PDF").
        else if (const wxString found = FindShareFileAnyExtensionCase(path); !found.empty())
            there.push_back(found);
        else if (const ShareBlock block = ShareBlockOfAnyExtensionCase(path); block.why != ShareRefusal::Missing)
            notFollowed.push_back(block.Stops() ? block : ShareBlock{ShareRefusal::Failed, path});
    }
    return there;
}

wxString RestartNotPossibleText(const std::vector<ShareBlock>& notFollowed)
{
    return wxGetTranslation("Restart Ad Is not possible, these files of the ad cannot be taken:") + "\n" +
           ShareBlockLines(notFollowed);
}

wxString RestartFailedText(const CSetAside& aside, const char* heldText)
{
    // One changed entry is enough to replace `heldText`, even if other files failed because they
    // were held.
    return aside.Changed().empty() ? wxGetTranslation(heldText) : RestartNotPossibleText(aside.Changed());
}

bool NamesAdNumber(const wxString& fileName, const wxString& adNumber, bool atStart)
{
    if (adNumber.empty())
        return false;
    const auto partBreak = [&](size_t at) { return at >= fileName.length() || !wxIsalnum(fileName[at]); };
    // The search goes on after a hit inside a longer word: for "A1000" in "XA1000 A1000.pdf" the
    // hit at 1 fails on the "X", and the one at 7 passes. With `atStart` the hit at 1 already ends
    // it.
    for (size_t at = fileName.find(adNumber); at != wxString::npos; at = fileName.find(adNumber, at + 1))
    {
        if (atStart && at != 0)
            return false;
        if ((at == 0 || partBreak(at - 1)) && partBreak(at + adNumber.length()))
            return true;
    }
    return false;
}
