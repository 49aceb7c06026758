#pragma once
// Records what the program asks the desktop to open.
#include "platform/ShellOpen.h"

#include <atomic>
#include <mutex>

struct RecordedOpen
{
    wxString path;
    std::vector<wxString> args;
};

class FakeShellOpen : public IShellOpen
{
public:
    bool Open(const wxString& path, const std::vector<wxString>& args) override;
    /// As Open; when the desktop cannot open it, says that no program opens it.
    bool OpenWatched(const wxString& path, const std::vector<wxString>& args, Failed failed) override;
    std::vector<RecordedOpen> Opened() const;
    /// Whether the desktop can open what is asked (true); recorded either way.
    void SetCanOpen(bool can) { m_canOpen = can; }
    /// Whether the desktop, having taken a watched open, gives up on it from
    /// a thread of its own before OpenWatched returns ("the desktop gave up").
    void SetGivesUpWhileOpening(bool givesUp) { m_givesUpWhileOpening = givesUp; }

private:
    std::atomic<bool> m_canOpen{true};
    std::atomic<bool> m_givesUpWhileOpening{false};
    mutable std::mutex m_lock;
    std::vector<RecordedOpen> m_opened;
};

/// Installs a FakeShellOpen for the lifetime of the object.
class ScopedFakeShellOpen
{
public:
    ScopedFakeShellOpen();
    ~ScopedFakeShellOpen();
    FakeShellOpen* operator->() { return m_fake.get(); }

private:
    std::shared_ptr<FakeShellOpen> m_fake;
    std::shared_ptr<IShellOpen> m_previous;
};
