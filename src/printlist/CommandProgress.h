#pragma once
/// The progress box of the long ad commands (Restart Ad, Export PDF): a
/// title, a bar of 100 and one line of text per step. The print list's
/// window installs the dialog; without it (tests, no display) the steps go
/// nowhere, or to whatever a test installs to record them.
#include <wx/string.h>
#include <functional>
#include <memory>

class ICommandProgress
{
public:
    virtual ~ICommandProgress() = default;
    /// Moves the bar to `position` (0 to 100) and shows `message`.
    virtual void Update(int position, const wxString& message) = 0;

    using Factory = std::function<std::unique_ptr<ICommandProgress>(const wxString& title)>;
    /// A progress for one run of the command titled `title`; it lives as
    /// long as the command.
    static std::unique_ptr<ICommandProgress> Open(const wxString& title);
    /// Installs the maker of progress boxes (empty: none) and returns the
    /// previous one.
    static Factory Replace(Factory factory);
};
