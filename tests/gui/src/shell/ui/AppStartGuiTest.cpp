// The real program against the local test service: the login dialog filled
// and pressed through the toolkit's event simulation, the main window, the
// main log and the calls sent, then quitting. Once per dialect.
#include "Common/Base/SessionState.h"
#include "tests/support/GuiSettle.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "platform/SystemPaths.h"
#include "src/shell/ui/CAboutDlg.h"
#include "src/shell/ui/CApp.h"
#include "src/shell/ui/CCatalogNoteBook.h"
#include "src/shell/ui/CStatusBar.h"
#include "src/shell/ui/ShellPanes.h"
#include "src/search/SearchRun.h"
#include "src/search/SearchState.h"
#include "src/shell/ui/CLogPathDlg.h"
#include "src/shell/ui/CLoginDlg.h"
#include "src/shell/CAppStartup.h"
#include "src/shell/CLoginModel.h"
#include "tests/support/GuiLogin.h"
#include "tests/support/GuiProgramFixture.h"
#include "tests/support/GuiScreenshot.h"
#include "tests/support/LocalPaths.h"
#include "tests/support/StartupGolden.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPrompt.h"
#include "tests/support/TestServiceProcess.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>
#include <thread>

namespace
{
std::string ReadText(const wxString& path)
{
    return ReadFileBytes(path);
}


class AppStartGuiTest : public ProgramGuiTest
{
protected:
    struct RunResult
    {
        bool started = false;
        wxString title;
        std::string log;
        std::vector<TestServiceProcess::LoggedRequest> requests;
        double loginToWindowMs = 0;
        /// After a search run from the main window: the print list's rows and the ad count shown.
        long printRows = -1;
        int printItems = -1;
        wxString adCount;
        /// While it ran, the one-instance file in the home and in the runtime folder.
        bool instanceFileInHome = false;
        bool instanceFileInRuntime = false;
    };

    // One run of the program from start to quit.
    RunResult RunProgram(const wxString& screenshot, bool search = false)
    {
        RunResult result;
        m_service.ClearLog();
        result.started = StartProgram();
        EXPECT_TRUE(m_loginPressed);
        if (!result.started)
            return result;
        result.requests = m_service.RequestLog();
        wxFrame* frame = m_app->GetMainFrame();
        EXPECT_NE(nullptr, frame);
        if (!frame)
            return result;
        SettleEvents(25);
        EXPECT_TRUE(frame->IsShown());
        result.title = frame->GetTitle();
        const wxString instanceFile = "/" + CAppStartup::SingleInstanceName();
        result.instanceFileInHome = wxFileExists(m_config.Path() + instanceFile);
        result.instanceFileInRuntime = wxFileExists(m_runtime.Path() + "/kestrovan" + instanceFile);
        if (!screenshot.empty())
            SaveScreenshot(frame, screenshot);
        if (search)
        {
            // The seeded ads whose deadline lies within a few days of today.
            CSearchState::Instance().SetSearchCriteria({{"Deadline", "", "", "", "1"}, {"Dates", "", "", "", "-3,+1"}});
            StartSearch();
            WaitForSearch();
            SettleEvents(25);
            if (CCatalogNoteBook* catalog = CCatalogNoteBook::Instance())
                if (IAdListView* print = catalog->GetPrintPage())
                {
                    result.printRows = print->GetRowCount();
                    result.printItems = print->GetItemCount();
                }
            if (CStatusBar* status = CStatusBar::Instance())
                result.adCount = status->GetStatusText(2);
            if (!screenshot.empty())
                SaveScreenshot(frame, screenshot + "_search");
        }
        const wxString logPath = LocalPathOf(CLogWriter::Get()->GetPath());

        QuitProgram(frame);
        result.log = ReadText(logPath);
        return result;
    }
};
}  // namespace

TEST_P(AppStartGuiTest, LogsInShowsTheMainWindowAndQuitsCleanly)
{
    const std::string dialect = GetParam();
    const RunResult first = RunProgram("main_window_" + dialect, true);
    ASSERT_TRUE(first.started);
    // A search from the main window reaches the print list, and the status bar counts its ads.
    EXPECT_GT(first.printRows, 0);
    EXPECT_EQ(first.printItems, first.printRows);
    EXPECT_EQ(first.adCount, wxString::Format("%ld Ads", first.printRows));
    for (const auto& prompt : m_prompt->Shown())
        ADD_FAILURE() << prompt.caption << ": " << prompt.message;
    EXPECT_EQ("Orlenwood Kestrovan   User=admin", first.title);
    EXPECT_FALSE(first.instanceFileInHome);
    EXPECT_TRUE(first.instanceFileInRuntime);
    // The start-up calls; the searches tree reads its searches when the
    // window is built, which the windowless start-up test has no part of.
    std::vector<std::string> startup = GoldenLines(first.requests);
    startup.erase(std::remove_if(startup.begin(), startup.end(),
                                 [](const std::string& line) {
                                     return line.find("'%.kvx'") != std::string::npos ||
                                            line.find("VarName = 'SavedDefaultSearchName'") != std::string::npos;
                                 }),
                  startup.end());
    EXPECT_EQ("", CompareWithGolden(startup, "startup_" + dialect + ".txt"));
    for (const char* entry : {"KESTROVAN LAUNCH START", "KESTROVAN LOCALE", "Login", "Success", "Corvex DB Version",
                              dialect == "oracle" ? "Connecting to ORACLE ...." : "Connecting to SQL Server ....",
                              "FRAME CREATED SUCCESS", "UI ADJUSTMENTS", "WINDOW SERVICE STATUS RECIEVED",
                              "KESTROVAN LAUNCH STOP"})
        EXPECT_NE(std::string::npos, first.log.find(entry)) << entry;
    EXPECT_LT(first.log.find("KESTROVAN LAUNCH START"), first.log.find("KESTROVAN LAUNCH STOP"));

    // The settings were written: the preference file names the user, the
    // database holds the user's settings rows.
    const std::string prefs = ReadFileBytes(CReadPrefs::AppPrefFilePath());
    EXPECT_NE(std::string::npos, prefs.find("<KVUSERNAME>admin</KVUSERNAME>"));
    const auto rows = m_service.RunSql("SELECT COUNT(*) FROM SHAPPSETTINGS WHERE USERID = 1 AND PROGRAMID = 161");
    ASSERT_EQ(1u, rows.size());
    EXPECT_GT(std::stoi(rows[0][0]), 0);

    // A second start against the same database sends no writes.
    const RunResult second = RunProgram("");
    ASSERT_TRUE(second.started);
    EXPECT_FALSE(HasDatabaseWrites(second.requests));
    EXPECT_FALSE(HasDatabaseWrites(m_service.RequestLog()));
}

INSTANTIATE_TEST_SUITE_P(Dialects, AppStartGuiTest, ::testing::Values("oracle", "sqlserver"));

TEST(LogPathDialog, SaveReturnsTheEditedFolderAndCancelKeepsBoth)
{
    struct Case
    {
        bool save;
        const char* typed;
        const char* folderAfter;
    };
    LogToStderr();
    for (const Case& c : {Case{true, "/no/such/folder", "/no/such/folder"}, Case{false, "/elsewhere", "C:\\temp\\"}})
    {
        CLogPathDlg dialog(nullptr);
        std::pair<wxString, wxString> values("C:\\temp\\", "Error");
        OnceShown press([&dialog, c] {
            dialog.GetPathField()->SetValue(c.typed);
            wxCommandEvent press(wxEVT_BUTTON, c.save ? 100 : 101);
            dialog.GetEventHandler()->ProcessEvent(press);
        });
        const int result = dialog.Run(values);
        EXPECT_EQ(c.save ? wxID_OK : wxID_CANCEL, result);
        EXPECT_EQ(c.folderAfter, values.first);
        EXPECT_EQ("Error", values.second);
    }
}

TEST(AboutDialog, ShowsTheVersionTextAndClosesLikeCancel)
{
    LogToStderr();
    CAboutDlg dialog(nullptr);
    EXPECT_GT(dialog.GetClientSize().x, 160);
    OnceShown close([&dialog] {
        SaveScreenshot(&dialog, "about_dialog");
        wxCommandEvent close(wxEVT_BUTTON, wxID_CANCEL);
        close.SetEventObject(dialog.FindWindow(wxID_CANCEL));
        dialog.FindWindow(wxID_CANCEL)->GetEventHandler()->ProcessEvent(close);
    });
    EXPECT_EQ(wxID_CANCEL, dialog.ShowWithText("2.10.6 1.261212"));
}

// Each control of the login dialog is as large as this toolkit's font needs
// for its text, at least of its stated size, and inside the dialog.
TEST(LoginDialog, ControlsFitTheirTexts)
{
    LogToStderr();
    CLoginDlg dialog(nullptr);
    const wxRect client(wxPoint(0, 0), dialog.GetClientSize());
    int checked = 0;
    for (wxWindow* child : dialog.GetChildren())
    {
        const wxString text = child->GetLabel();
        SCOPED_TRACE(text);
        const wxSize best = child->GetBestSize();
        const wxSize size = child->GetSize();
        EXPECT_LE(best.x, size.x);
        EXPECT_LE(best.y, size.y);
        EXPECT_GE(size.y, 20);
        EXPECT_TRUE(client.Contains(child->GetRect())) << child->GetRect().GetRight();
        ++checked;
    }
    EXPECT_EQ(checked, 8);  // two labels, two fields, the box, three buttons
    EXPECT_GE(dialog.GetRememberBox()->GetSize().x, 120);
    EXPECT_GE(dialog.GetLoginButton()->GetSize().x, 55);
    // No two controls overlap.
    const wxWindowList& children = dialog.GetChildren();
    for (auto a = children.begin(); a != children.end(); ++a)
        for (auto b = std::next(a); b != children.end(); ++b)
            EXPECT_FALSE((*a)->GetRect().Intersects((*b)->GetRect()))
                << (*a)->GetLabel() << " / " << (*b)->GetLabel();
    OnceShown close([&dialog] {
        SaveScreenshot(&dialog, "login_dialog");
        dialog.EndModal(wxID_CANCEL);
    });
    dialog.ShowModal();
}

// At the first login nothing is filled in: the focus starts in the user
// name; with a remembered user name, in the password.
TEST(LoginDialog, TheFocusStartsInTheFirstEmptyField)
{
    LogToStderr();
    for (const bool named : {false, true})
    {
        CLoginDlg dialog(nullptr);
        dialog.GetUserField()->ChangeValue(named ? "rep" : "");
        dialog.GetPasswordField()->ChangeValue("");
        wxWindow* focus = nullptr;
        OnceShown close([&] {
            focus = wxWindow::FindFocus();
            dialog.EndModal(wxID_CANCEL);
        });
        dialog.Run();
        EXPECT_EQ(focus, named ? dialog.GetPasswordField() : dialog.GetUserField())
            << (named ? "with a user name" : "at the first login");
    }
}

// The remember box shows the flag as this and older versions stored it.
TEST(LoginDialog, TheRememberBoxShowsTheStoredFlag)
{
    LogToStderr();
    CReadPrefs* prefs = CReadPrefs::Instance();
    ASSERT_NE(prefs, nullptr);
    const wxString before = prefs->GetRememberPassword();
    const std::pair<const char*, bool> cases[] = {{"true", true},   {"True", true}, {"1", true},
                                                  {"false", false}, {"0", false},   {"", false}};
    for (const auto& [flag, ticked] : cases)
    {
        prefs->SetText(CReadPrefs::KV_REMEMBER_PASSWORD, flag);
        CLoginDlg dialog(nullptr);
        EXPECT_EQ(dialog.GetRememberBox()->GetValue(), ticked) << "'" << flag << "'";
    }
    prefs->SetText(CReadPrefs::KV_REMEMBER_PASSWORD, before);
}
