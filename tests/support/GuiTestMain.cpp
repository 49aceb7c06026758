// Entry point of the windowed test programs (run under Xvfb).
#include "tests/support/TempDir.h"
#include "Common/Base/SessionState.h"
#include "platform/SystemPaths.h"
#include "src/shell/ui/CEventWorkApp.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/utils.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/timer.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <typeinfo>

namespace
{
// GTK's complaints about our windows (a widget allocated less than its
// minimum, a failed assertion) fail the running case: they are printed on
// the user's terminal too, and mean a window laid out wrongly.
GLogWriterOutput FailOnGtkComplaint(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer)
{
    if (level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING))
    {
        const char* domain = "";
        const char* message = "";
        for (gsize i = 0; i < count; ++i)
        {
            if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0 && fields[i].length < 0)
                domain = static_cast<const char*>(fields[i].value);
            else if (std::strcmp(fields[i].key, "MESSAGE") == 0 && fields[i].length < 0)
                message = static_cast<const char*>(fields[i].value);
        }
        if (g_str_has_prefix(domain, "Gtk") || g_str_has_prefix(domain, "Gdk"))
            ADD_FAILURE() << domain << (level & G_LOG_LEVEL_CRITICAL ? "-CRITICAL: " : "-WARNING: ") << message;
    }
    return g_log_writer_default(level, fields, count, nullptr);
}

// Every case starts from the state of a fresh start.
class SessionReset : public ::testing::EmptyTestEventListener
{
public:
    /// The program's own settings folder, given back after each case: a case
    /// that moved it into a folder of its own removes that folder when it
    /// ends, and the next case's start would otherwise make it again.
    wxString configFolder;

private:
    void OnTestStart(const ::testing::TestInfo&) override { ResetSessionState(); }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (!configFolder.empty())
            CSystemPaths::ReplaceUserConfigFolder(configFolder);
    }
};

// A modal dialog the case does not answer (one it did not expect, or one
// that came after its own wait gave up) would wait for ever: past this
// long it fails the case and is cancelled, and the case goes on.
constexpr std::chrono::seconds kModalLimit{60};

class ModalGuard : public wxTimer, public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override
    {
        m_since.clear();
        Start(1000);
    }
    void OnTestEnd(const ::testing::TestInfo&) override { Stop(); }
    void Notify() override
    {
        const auto now = std::chrono::steady_clock::now();
        std::map<wxDialog*, std::chrono::steady_clock::time_point> shown;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
            {
                const auto seen = m_since.find(dialog);
                shown[dialog] = seen == m_since.end() ? now : seen->second;
            }
        m_since = shown;
        for (const auto& [dialog, since] : shown)
            if (now - since >= kModalLimit)
            {
                ADD_FAILURE() << "A modal dialog (\"" << dialog->GetTitle() << "\", " << typeid(*dialog).name()
                              << ") waited " << kModalLimit.count() << " s for an answer nobody gave: cancelled";
                m_since.erase(dialog);
                dialog->EndModal(wxID_CANCEL);
                return;  // the list changes as the dialog goes
            }
    }
    std::map<wxDialog*, std::chrono::steady_clock::time_point> m_since;
};

// Whatever else a case waits on (a worker, another process) ends with the
// case: one that runs this long ends the program, well before the test
// runner's own time-out, naming the case.
constexpr std::chrono::seconds kCaseLimit{300};

class CaseWatchdog : public ::testing::EmptyTestEventListener
{
public:
    CaseWatchdog() : m_thread([this] { Watch(); }) {}
    ~CaseWatchdog() override
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_ending = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

private:
    void OnTestStart(const ::testing::TestInfo& test) override
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_case = std::string(test.test_suite_name()) + "." + test.name();
            ++m_started;
        }
        m_changed.notify_all();
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_case.clear();
        }
        m_changed.notify_all();
    }
    void Watch()
    {
        std::unique_lock<std::mutex> guard(m_lock);
        while (!m_ending)
        {
            if (m_case.empty())
            {
                m_changed.wait(guard);
                continue;
            }
            const long started = m_started;
            if (m_changed.wait_for(guard, kCaseLimit, [&] { return m_ending || m_started != started || m_case.empty(); }))
                continue;
            std::fflush(stdout);
            std::fprintf(stderr, "[ WATCHDOG ] %s has run for %lld s: the test program ends here\n", m_case.c_str(),
                         static_cast<long long>(kCaseLimit.count()));
            std::fflush(stderr);
            std::_Exit(3);
        }
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::string m_case;
    long m_started = 0;
    bool m_ending = false;
    std::thread m_thread;
};
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    auto* sessionReset = new SessionReset;
    g_log_set_writer_func(FailOnGtkComplaint, nullptr, nullptr);
    ::testing::UnitTest::GetInstance()->listeners().Append(sessionReset);
    // The program's own event dispatch, so that the windows behave as in it.
    wxApp::SetInstance(new CEventWorkApp());
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        return 2;
    CSystemPaths::UseSystemBytes();
    // And the temporary folder the program's own, as its start makes it:
    // the tests' folders lie in it, where no link is followed.
    CSystemPaths::UsePrivateTempFolder();
    wxTheApp->SetAppName("Kestrovan");
    // As the program does at its start: a case that reads or writes a picture
    // must not depend on an earlier case of its program having started it.
    wxInitAllImageHandlers();
    // Logged messages go to the test's output: a message box of them, shown
    // at exit with nobody to close it, would keep the program from ending.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    TempDir configFolder;
    CSystemPaths::ReplaceUserConfigFolder(configFolder.Path());
    sessionReset->configFolder = configFolder.Path();
    // Nor meet the sockets of a program the user runs meanwhile: a plug-in
    // peer answering there would count as a layout application running.
    TempDir runtimeFolder;
    wxSetEnv("XDG_RUNTIME_DIR", runtimeFolder.Path());
    // Made once the toolkit runs (the guard is a timer), and taken back
    // before it goes.
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    auto* modalGuard = new ModalGuard;
    listeners.Append(modalGuard);
    auto* watchdog = new CaseWatchdog;
    listeners.Append(watchdog);
    const int rc = RUN_ALL_TESTS();
    delete listeners.Release(watchdog);
    delete listeners.Release(modalGuard);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
