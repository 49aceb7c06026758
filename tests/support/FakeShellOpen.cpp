/*
 * Keeps a record of what a test's code asks the desktop to open and answers with the result the
 * test chose. The watched open goes through the plain one, then adds the failure callback.
 */
#include "tests/support/FakeShellOpen.h"

#include <thread>

bool FakeShellOpen::Open(const wxString& path, const std::vector<wxString>& args)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_opened.push_back(RecordedOpen{path, args});
    return m_canOpen;
}

bool FakeShellOpen::OpenWatched(const wxString& path, const std::vector<wxString>& args, Failed failed)
{
    if (Open(path, args))
    {
        if (m_givesUpWhileOpening && failed)
        {
            // The join ends the callback before true is returned; m_lock is free by then, so the
            // callback may call Opened().
            std::thread watcher(failed, wxString("the desktop gave up"));
            watcher.join();
        }
        return true;
    }
    if (failed)
        failed(wxString::Format("no program on this computer opens \"%s\"", path));
    return false;
}

std::vector<RecordedOpen> FakeShellOpen::Opened() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_opened;
}

ScopedFakeShellOpen::ScopedFakeShellOpen()
    : m_fake(std::make_shared<FakeShellOpen>()), m_previous(IShellOpen::Replace(m_fake))
{
}

ScopedFakeShellOpen::~ScopedFakeShellOpen()
{
    IShellOpen::Replace(m_previous);
}
