#pragma once
// The real program started against the local test service and logged in to
// as a user would, once per dialect (the test's parameter). The program gets
// its own settings folder, home folder and runtime folder, so that the
// one-instance lock of a program started by a parallel test run does not count.
#include "Common/Base/SessionState.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "platform/SystemPaths.h"
#include "src/search/SearchRun.h"
#include "src/search/SearchState.h"
#include "src/shell/ui/CApp.h"
#include "tests/support/GuiLogin.h"
#include "tests/support/GuiSettle.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPrompt.h"
#include "tests/support/TestServiceProcess.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <memory>

class ProgramGuiTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        LogToStderr();
        ASSERT_TRUE(m_service.Start()) << m_service.Error();
        CSystemPaths::ReplaceUserConfigFolder(m_config.Path());
        wxGetEnv("HOME", &m_home);
        wxSetEnv("HOME", m_config.Path());
        m_hadRuntime = wxGetEnv("XDG_RUNTIME_DIR", &m_runtimeBefore);
        wxSetEnv("XDG_RUNTIME_DIR", m_runtime.Path());
        // The program's start names its own temporary folder for what it starts.
        m_hadTemp = wxGetEnv("TMPDIR", &m_tempBefore);
    }
    void TearDown() override
    {
        // The main window goes too: a frame left open keeps the lists of this
        // start alive into the next one.
        QuitProgram(m_app && m_started ? m_app->GetMainFrame() : nullptr);
        ResetProgram();
        CSystemPaths::ReplaceUserConfigFolder("");
        wxSetEnv("HOME", m_home);
        if (m_hadRuntime)
            wxSetEnv("XDG_RUNTIME_DIR", m_runtimeBefore);
        else
            wxUnsetEnv("XDG_RUNTIME_DIR");
        if (m_hadTemp)
            wxSetEnv("TMPDIR", m_tempBefore);
        else
            wxUnsetEnv("TMPDIR");
        CSystemPaths::ReplaceTempFolder("");
    }
    static void ResetProgram()
    {
        CLogWriter::Reset();
        ResetSessionState();
        CReadPrefs::Reset();
    }

    /// Starts the program from fresh state, pointed at the test service, and
    /// logs in as admin; says whether the start-up succeeded.
    bool StartProgram()
    {
        QuitProgram(m_app && m_started ? m_app->GetMainFrame() : nullptr);
        ResetProgram();
        CReadPrefs::Instance()->SetWebserviceUrl(m_service.Url());
        // The test program's own application object stays the toolkit's one.
        m_testApp = wxApp::GetInstance();
        m_app = std::make_unique<CApp>();
        wxApp::SetInstance(m_testApp);
        LoginDriver driver("admin", "admin");
        m_started = m_app->OnInit();
        m_loginPressed = driver.Pressed();
        return m_started;
    }

    /// Starts the program and searches the demo ads whose deadline is near
    /// (those with run dates from three days ago to tomorrow).
    bool StartAndSearchDemoAds()
    {
        if (!StartProgram())
            return false;
        SettleEvents(25);
        CSearchState::Instance().SetSearchCriteria({{"Deadline", "", "", "", "1"}, {"Dates", "", "", "", "-3,+1"}});
        StartSearch();
        WaitForSearch();
        SettleEvents(25);
        return true;
    }
    /// Closes `frame` (the program's main window, if it has one) and quits.
    void QuitProgram(wxFrame* frame)
    {
        if (frame)
        {
            frame->Close(true);
            SettleEvents();
        }
        if (m_app)
        {
            if (m_started)
                m_app->OnExit();
            m_app.reset();
            wxApp::SetInstance(m_testApp);
        }
        m_started = false;
    }

    TestServiceProcess m_service{GetParam()};
    TempDir m_config;
    wxString m_home;
    TempDir m_runtime;
    wxString m_runtimeBefore;
    bool m_hadTemp = false;
    wxString m_tempBefore;
    bool m_hadRuntime = false;
    ScopedTestPrompt m_prompt;
    wxAppConsole* m_testApp = nullptr;
    std::unique_ptr<CApp> m_app;
    bool m_started = false;
    bool m_loginPressed = false;
};
