#pragma once
// Processes and windows a test sets up; records launches and activations.
#include "platform/Processes.h"

#include <mutex>

struct RecordedLaunch
{
    wxString program;
    std::vector<wxString> args;
};

struct RecordedActivation
{
    CTopWindow window;
    bool restore;
};

class FakeProcesses : public IProcesses
{
public:
    bool ListProcesses(std::vector<CProcessEntry>& processes) override;
    bool Launch(const wxString& program, const std::vector<wxString>& args) override;
    /// Records as Launch; a launched program never ends here, so `failed` is not called.
    bool LaunchWatched(const wxString& program, const std::vector<wxString>& args, int watchMs,
                       Failed failed) override;
    std::vector<CTopWindow> ListTopWindows() override;
    void BringToFront(const CTopWindow& window, bool restore) override;

    void AddProcess(long pid, const wxString& name);
    void AddWindow(const CTopWindow& window);
    /// Makes ListProcesses fail, as when no snapshot can be taken.
    void FailSnapshots(bool fail);
    /// What Launch answers (true unless set).
    void LaunchResult(bool created);

    std::vector<RecordedLaunch> Launches() const;
    std::vector<RecordedActivation> Activations() const;

private:
    mutable std::mutex m_lock;
    std::vector<CProcessEntry> m_processes;
    std::vector<CTopWindow> m_windows;
    std::vector<RecordedLaunch> m_launches;
    std::vector<RecordedActivation> m_activations;
    bool m_failSnapshots = false;
    bool m_launchResult = true;
};

/// Installs a FakeProcesses for the lifetime of the object.
class ScopedFakeProcesses
{
public:
    ScopedFakeProcesses();
    ~ScopedFakeProcesses();
    FakeProcesses* operator->() { return m_fake.get(); }
    FakeProcesses& operator*() { return *m_fake; }

private:
    std::shared_ptr<FakeProcesses> m_fake;
    std::shared_ptr<IProcesses> m_previous;
};
