#pragma once
/// Paths stored in the database and in preference files are Windows paths
/// ("S:\\Comp\\", "\\\\server\\share\\ads", "C:\\temp\\"). They are kept as
/// they are everywhere and turned into local paths only at the moment a file
/// is touched, through this one mapping.
///
/// A mapping table of (Windows prefix, local folder) pairs decides first,
/// longest prefix winning, compared without regard to case and in whole
/// parts ("S:\\Comp" is no prefix of "S:\\Components"). Without a match,
/// "X:\\rest" becomes "<drives>/X/rest" and "\\\\host\\share\\rest" becomes
/// "<drives>/unc/host/share/rest", where <drives> is a folder under the user's
/// configuration folder; any other path only has its backslashes turned into
/// slashes.
#include <wx/string.h>
#include <utility>
#include <vector>

class CShareHandOff;

/// While one lives on a thread, a path that begins with "/" is read as the
/// desktop or a plug-in gives a file of this machine: it parts at "/" only,
/// and a "\\" is a letter of a folder's or file's name. Without one, such a
/// path may be one the program joined from a stored folder ("/srv/proofs" +
/// "\\" + name) and parts at either separator. Scopes may nest.
class CLocalPathScope
{
public:
    CLocalPathScope();
    ~CLocalPathScope();
    CLocalPathScope(const CLocalPathScope&) = delete;
    CLocalPathScope& operator=(const CLocalPathScope&) = delete;

private:
    bool m_outer;
};

class CPathMap
{
public:
    /// Replaces the mapping table (tests, or the file read at start-up).
    static void SetTable(const std::vector<std::pair<wxString, wxString>>& table);
    /// The folder that holds unmapped drives and shares.
    static void SetDrivesRoot(const wxString& folder);

private:
    // A share path becomes a local one only where nothing below its root is
    // followed (the folder walk the share's files and the main log stand
    // on), in the one path handed to another program (Common/Files), for a
    // registered program's start, and where the tests plant their files.
    // Code anywhere else cannot compile a call.
    friend class CFolderWalk;
    friend CShareHandOff ShareHandOffPath(const wxString& path);
    friend class CProgIds;
    friend class CPathMapFixture;

    static wxString ToLocal(const wxString& windowsPath);
    /// ToLocal in two: the local folder the path's mapping starts from (the
    /// mapped folder, the drive's or share's folder, the temporary folder for a
    /// path in it, "/" for another local absolute path, empty for a relative
    /// one and for a "\\\\" path without a host and a share of their own)
    /// and the rest below it, with slashes. The
    /// root is the user's own configuration; the rest comes from stored data,
    /// which is why the share's files are reached part by part below the root.
    static void Split(const wxString& windowsPath, wxString& localRoot, wxString& rest);
    static wxString DrivesRoot();
    /// The local folders of the mapping table.
    static std::vector<wxString> MappedFolders();
};
