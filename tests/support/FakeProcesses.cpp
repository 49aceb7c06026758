#include "tests/support/FakeProcesses.h"

bool FakeProcesses::ListProcesses(std::vector<CProcessEntry>& processes)
{
    std::lock_guard<std::mutex> guard(m_lock);
    processes.clear();
    if (m_failSnapshots)
        return false;
    processes = m_processes;
    return true;
}

bool FakeProcesses::Launch(const wxString& program, const std::vector<wxString>& args)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_launches.push_back(RecordedLaunch{program, args});
    return m_launchResult;
}

bool FakeProcesses::LaunchWatched(const wxString& program, const std::vector<wxString>& args, int, Failed)
{
    return Launch(program, args);
}

std::vector<CTopWindow> FakeProcesses::ListTopWindows()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_windows;
}

void FakeProcesses::BringToFront(const CTopWindow& window, bool restore)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_activations.push_back(RecordedActivation{window, restore});
}

void FakeProcesses::AddProcess(long pid, const wxString& name)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_processes.push_back(CProcessEntry{pid, name});
}

void FakeProcesses::AddWindow(const CTopWindow& window)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_windows.push_back(window);
}

void FakeProcesses::FailSnapshots(bool fail)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_failSnapshots = fail;
}

void FakeProcesses::LaunchResult(bool created)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_launchResult = created;
}

std::vector<RecordedLaunch> FakeProcesses::Launches() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_launches;
}

std::vector<RecordedActivation> FakeProcesses::Activations() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_activations;
}

ScopedFakeProcesses::ScopedFakeProcesses()
    : m_fake(std::make_shared<FakeProcesses>()), m_previous(IProcesses::Replace(m_fake))
{
}

ScopedFakeProcesses::~ScopedFakeProcesses()
{
    IProcesses::Replace(m_previous);
}
