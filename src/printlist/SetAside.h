#pragma once
/// Files taken out of the way while an ad restarts: each is moved to a name
/// of its own (renamed within the share, so that a revert puts back the very
/// file, its owner and permissions with it; across file systems a copy that
/// keeps its bits, whose original goes only once it is whole), and no two
/// files of one run share a set-aside name. Paths are the Windows paths the
/// program keeps, reached through the share module.
#include "Common/Files/ShareFiles.h"

#include <wx/string.h>

#include <functional>
#include <set>
#include <utility>
#include <vector>

class CSetAside
{
public:
    /// Moves the share file `path` aside to `copy`; true when the original is gone.
    bool Take(const wxString& path, const wxString& copy);
    /// A name next to `path` in its own folder ("nameTemp.ext").
    wxString BesideName(const wxString& path);
    /// A name in `folder` that keeps the path below it: "sub_nameTemp.ext".
    wxString InFolderName(const wxString& folder, const wxString& path);
    /// Every copy back under its file's path, in the order taken.
    void PutBack();
    /// Every copy removed.
    void Discard();
    size_t Count() const { return m_files.size(); }
    /// The files a Take failed for that no longer stood there as files of
    /// their own (gone, or a link or a folder in their place since they
    /// were found), each with why; empty when every one was there.
    const std::vector<ShareBlock>& Changed() const { return m_changed; }

private:
    static wxString TempName(const wxString& name);
    /// `folder` ends with a separator. A name that anything stands at (a
    /// file, a folder, a link, even one that leads nowhere) is taken.
    wxString Unique(const wxString& folder, const wxString& name);

    std::vector<std::pair<wxString, wxString>> m_files;
    std::set<wxString> m_used;
    std::vector<ShareBlock> m_changed;
};

/// Every file below the share folder (a Windows path), hidden ones and
/// sub-folders included, whose name passes `wanted`, as Windows paths sorted
/// so a run is repeatable. Symbolic links are neither listed nor followed
/// (what they lead to is not the folder's), and a link anywhere on the way
/// to the folder lists nothing; a name that is no plain name is passed over.
/// What was passed over goes to `notFollowed` when given: the folder itself
/// when it is there but cannot be read, a sub-folder that cannot be read,
/// and each entry whose name passes `wanted` but that is a link, no file, or
/// no plain name.
std::vector<wxString> FilesBelow(const wxString& folder, const std::function<bool(const wxString&)>& wanted,
                                 std::vector<ShareBlock>* notFollowed = nullptr);

/// The paths among `paths` (output files named after an ad) at which a file
/// stands, in their order; a path at which something else stands (a link, a
/// folder), or whose folder cannot be read, goes to `notFollowed`.
std::vector<wxString> OutputsThere(const std::vector<wxString>& paths, std::vector<ShareBlock>& notFollowed);

/// What Restart Ad says when it takes nothing because of `notFollowed`.
wxString RestartNotPossibleText(const std::vector<ShareBlock>& notFollowed);

/// What Restart Ad says when a file could not be set aside: `heldText` (the
/// file is held by another program) while each failed file was there,
/// otherwise what changed since the files were found.
wxString RestartFailedText(const CSetAside& aside, const char* heldText);

/// Whether the file name holds the ad number as a whole part: the number
/// followed by a character that is not a letter or digit, or by the end, so
/// that "A10001.pdf" is not an A1000 file. `atStart`: the name begins with it;
/// otherwise it may stand anywhere after such a character.
bool NamesAdNumber(const wxString& fileName, const wxString& adNumber, bool atStart);
