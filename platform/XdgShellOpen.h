#pragma once
/// Opens files through the desktop's opener program ("xdg-open" by default),
/// started from an argument array through IProcesses, never through a shell:
/// the path and every argument reach the opener as single arguments whatever
/// blanks, quotes or other characters they hold.
#include "platform/ShellOpen.h"

class CXdgShellOpen : public IShellOpen
{
public:
    /// `opener`: the program and its leading arguments.
    explicit CXdgShellOpen(std::vector<wxString> opener = {"xdg-open"});

    /// False, without starting anything, for a folder when the desktop has no
    /// program that shows folders.
    bool Open(const wxString& path, const std::vector<wxString>& args) override;
    /// Also says when the opener gives up within kWatchMs (xdg-open's
    /// statuses: no program for the file, no such file).
    bool OpenWatched(const wxString& path, const std::vector<wxString>& args, Failed failed) override;

    static constexpr int kWatchMs = 10000;

    /// The opener's arguments for `path` and `args`: the path first, then the
    /// arguments. A path starting with "-" gets "./" in front, so that the
    /// opener cannot take it for an option.
    std::vector<wxString> OpenerArguments(const wxString& path, const std::vector<wxString>& args) const;

private:
    std::vector<wxString> m_opener;
};
