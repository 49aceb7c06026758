#pragma once
/// Opening a file with the application the desktop associates with it (the
/// Windows shell's "open" verb).
#include <wx/string.h>
#include <functional>
#include <memory>
#include <vector>

class IShellOpen
{
public:
    virtual ~IShellOpen() = default;

    /// Asks the desktop to open the local file `path`, handing `args` on to
    /// the opening application. True when the opener was started; whether the
    /// application then opens the file is not known here.
    virtual bool Open(const wxString& path, const std::vector<wxString>& args) = 0;

    /// Why a file could not be opened, in words for the user ("no program
    /// on this computer opens ..."); called at once or, from a thread of its
    /// own, when the opener gives up within its first seconds.
    using Failed = std::function<void(const wxString& why)>;
    /// As Open, and says why when the file cannot be opened.
    virtual bool OpenWatched(const wxString& path, const std::vector<wxString>& args, Failed failed) = 0;

    /// The opener in use: the desktop's unless replaced.
    static std::shared_ptr<IShellOpen> Instance();
    /// Replaces it (null restores the desktop's) and returns the previous.
    static std::shared_ptr<IShellOpen> Replace(std::shared_ptr<IShellOpen> opener);
};
