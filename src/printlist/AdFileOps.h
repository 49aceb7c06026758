#pragma once
/// The file operations of the ad commands that copy, move and delete an
/// ad's files on the file server (Create Final Output, Restart Ad, Export
/// PDF). Paths are the Windows paths the program keeps; each step goes
/// through the share module (Common/Files/ShareFiles.h), so no link below a
/// path's root is followed and a link at a target is replaced, never written
/// through. One object so that a test can make an operation fail where the
/// file system can't be made to (a file held open elsewhere).
#include <wx/string.h>
#include <memory>

class CAdFileOps
{
public:
    virtual ~CAdFileOps() = default;
    /// Copies the share file `from` to `to` on the share, replacing what
    /// stands there; true only when the whole copy took its place.
    virtual bool Copy(const wxString& from, const wxString& to);
    /// Moves the share file `from` to `to` on the share, replacing what stands there.
    virtual bool Move(const wxString& from, const wxString& to);
    /// Removes the file or link `path` names on the share; never a folder.
    virtual bool Remove(const wxString& path);
    /// Copies the share file `from` to the local file `to` in a folder the
    /// user chose (which may lie on the share itself), replacing it; true
    /// only when the whole copy took its place. A file larger than
    /// kShareCopyBound is not copied.
    virtual bool Export(const wxString& from, const wxString& to);

    static std::shared_ptr<CAdFileOps> Instance();
    /// Replaces the operations (null: the real ones) and returns the previous.
    static std::shared_ptr<CAdFileOps> Replace(std::shared_ptr<CAdFileOps> ops);
};
