#pragma once
/// Finding a file on the share whose extension may stand in any case: a
/// Windows file server does not tell "A1000.PDF" from "A1000.pdf", this one
/// does, and extensions come from settings, layout applications and people
/// alike. The name before the extension is taken exactly as it is built.
#include "Common/Files/ShareFiles.h"

#include <wx/string.h>

#include <vector>

/// The share path of the file `path` names, its extension matched in any
/// case; the exact name when it is there. Empty when there is no such file.
wxString FindShareFileAnyExtensionCase(const wxString& path);
/// Whether such a file is there.
bool ShareFileExistsAnyExtensionCase(const wxString& path);
/// Why no such file could be taken: the block of the exact name when
/// anything stands there, else of the first entry whose extension matches in
/// another case (a link of that name is a link, not "nothing there").
ShareBlock ShareBlockOfAnyExtensionCase(const wxString& path);

/// The files and folders a road looks for one after another, and what stood
/// in the place of those it could not take that was not simply nothing (a
/// link, a name that is not plain, a folder where a file was wanted): the
/// road then says so, not that the file is missing.
class CShareLookups
{
public:
    /// FindShareFileAnyExtensionCase, noting what stood in the way.
    wxString Find(const wxString& path);
    bool FileExistsAnyCase(const wxString& path) { return !Find(path).empty(); }
    /// The exact name only.
    bool FileExists(const wxString& path);
    bool FolderExists(const wxString& path);
    /// What stood in the way of the lookups that found nothing to take.
    const std::vector<ShareBlock>& NotFollowed() const { return m_notFollowed; }
    /// `missing`, the road's own words, when nothing stood in the way; else
    /// the lines of what did.
    wxString Message(const wxString& missing) const;

private:
    void Note(const ShareBlock& block);

    std::vector<ShareBlock> m_notFollowed;
};
