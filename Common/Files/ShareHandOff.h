#pragma once
/// The one place a path leaves the program as a local one: for another
/// program that opens it itself (the desktop's opener, the file manager, a
/// layout application, a registered program). Everywhere else a share path
/// stays the Windows path the program keeps, and its files are reached
/// through the share's files (ShareFiles.h).
///
/// The local path travels as a CShareHandOff, which only the opener, the
/// launcher and the file manager below take: no file of the program can
/// open it itself, and so none can go through a link the walk refused.
#include "platform/ShellOpen.h"

#include <wx/string.h>

#include <vector>

class CShareHandOff;

/// The local path of `path` (a Windows path or a local one) for another
/// program. Refused (IsRefused) when a link stands below the path's root, at
/// its name or on the way to it (or the path steps out with ".."): the other
/// program would follow it. What is simply not there is handed over (a
/// program may make it, or say it is missing).
CShareHandOff ShareHandOffPath(const wxString& path);

/// For a program that only reads the file (a viewer): a copy of the share
/// file `path`, made through the share's files in a folder of the user's
/// own, under the file's name. The viewer then opens a file no one else can
/// swap; the share's file may change or go meanwhile. Refused when the file
/// is not there, a link stands on its way, or the copy could not be made.
CShareHandOff ShareViewCopy(const wxString& path);
/// Removes the folders ShareViewCopy made in the temporary folder more than
/// a day ago (at an earlier run: a viewer may still hold a newer one open),
/// and only those: a folder of the user's own under that name's pattern,
/// which only the user may enter, never a link; nothing below it followed.
/// Returns how many it removed.
int RemoveOldViewCopies();

/// Asks the desktop to open the handed-off file (IShellOpen::Open); false,
/// and nothing asked, when it was refused.
bool OpenHandOff(const CShareHandOff& file, const std::vector<wxString>& args = {});
/// As OpenHandOff, and `failed` hears why the file could not be opened.
bool OpenHandOffWatched(const CShareHandOff& file, const std::vector<wxString>& args, IShellOpen::Failed failed);
/// As OpenHandOffWatched with the handed-off `document` as the first
/// argument, before `args` (a script that opens the document in a program).
bool OpenHandOffWithDocument(const CShareHandOff& file, const CShareHandOff& document, std::vector<wxString> args,
                             IShellOpen::Failed failed);
/// Starts the handed-off program with `args` (IProcesses::Launch); false when
/// it was refused.
bool LaunchHandOff(const CShareHandOff& program, const std::vector<wxString>& args);
/// Shows the handed-off folder in the desktop's file manager; false when it
/// was refused or no file manager started.
bool ShowHandOffFolder(const CShareHandOff& folder);

/// A local path made ready for another program; see ShareHandOffPath.
class CShareHandOff
{
public:
    CShareHandOff() = default;
    /// Nothing to hand over: the path met a link, or the copy failed.
    bool IsRefused() const { return m_local.empty(); }
    /// Whether it names a file (no folder) that opens for reading now.
    bool IsReadableFile() const;
    /// The local path, for telling the user where on this machine it is
    /// (the stored Windows path names a drive this machine does not have).
    const wxString& ShownPath() const { return m_local; }

private:
    explicit CShareHandOff(const wxString& local) : m_local(local) {}

    // Made by the two functions above, taken by the opener, the launcher
    // and the file manager, and by the Ghostscript locator, which loads the
    // registered library it names.
    friend CShareHandOff ShareHandOffPath(const wxString& path);
    friend CShareHandOff ShareViewCopy(const wxString& path);
/// Removes the folders ShareViewCopy made in the temporary folder more than
/// a day ago (at an earlier run: a viewer may still hold a newer one open),
/// and only those: a folder of the user's own under that name's pattern,
/// which only the user may enter, never a link; nothing below it followed.
/// Returns how many it removed.
int RemoveOldViewCopies();
    friend bool OpenHandOff(const CShareHandOff& file, const std::vector<wxString>& args);
    friend bool OpenHandOffWatched(const CShareHandOff& file, const std::vector<wxString>& args,
                                   IShellOpen::Failed failed);
    friend bool OpenHandOffWithDocument(const CShareHandOff& file, const CShareHandOff& document,
                                        std::vector<wxString> args, IShellOpen::Failed failed);
    friend bool LaunchHandOff(const CShareHandOff& program, const std::vector<wxString>& args);
    friend bool ShowHandOffFolder(const CShareHandOff& folder);
    friend bool LocateGhostscript(wxString& path);

    wxString m_local;
};

/// What the user is told when ShareHandOffPath refuses `path`.
wxString ShareHandOffRefusal(const wxString& path);
