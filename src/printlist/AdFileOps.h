#pragma once
/// The file operations of the ad commands that copy, move and delete an
/// ad's files on the file server (Create Final Output, Restart Ad, Export
/// PDF), on local paths. One object so that a test can make an operation
/// fail where the file system can't be made to (a file held open elsewhere).
#include <wx/string.h>
#include <memory>

class CAdFileOps
{
public:
    virtual ~CAdFileOps() = default;
    /// Copies, replacing `to`; true only when the copy is there afterwards
    /// with the size of the source.
    virtual bool Copy(const wxString& from, const wxString& to);
    /// Renames, replacing `to`.
    virtual bool Move(const wxString& from, const wxString& to);
    virtual bool Remove(const wxString& path);

    static std::shared_ptr<CAdFileOps> Instance();
    /// Replaces the operations (null: the real ones) and returns the previous.
    static std::shared_ptr<CAdFileOps> Replace(std::shared_ptr<CAdFileOps> ops);
};
