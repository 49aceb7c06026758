#include "tests/support/FakeShellOpen.h"

bool FakeShellOpen::Open(const wxString& path, const std::vector<wxString>& args)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_opened.push_back(RecordedOpen{path, args});
    return m_canOpen;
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
