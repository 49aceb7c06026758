#pragma once
/// Opening a file with the application the desktop associates with it (the
/// Windows shell's "open" verb).
#include <wx/string.h>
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

    /// The opener in use: the desktop's unless replaced.
    static std::shared_ptr<IShellOpen> Instance();
    /// Replaces it (null restores the desktop's) and returns the previous.
    static std::shared_ptr<IShellOpen> Replace(std::shared_ptr<IShellOpen> opener);
};
