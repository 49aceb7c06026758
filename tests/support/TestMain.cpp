// Entry point of the non-windowed test programs: wxBase initialised, no display.
#include "tests/support/DecimalCommaLocale.h"
#include "tests/support/TempDir.h"
#include "Common/Base/SessionState.h"
#include "platform/SystemPaths.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/utils.h>
#include <wx/init.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
// Every case starts from the state of a fresh start.
class SessionReset : public ::testing::EmptyTestEventListener
{
public:
    /// The program's own settings folder, given back after each case: a case
    /// that moved it into a folder of its own removes that folder when it
    /// ends, and the next case's start would otherwise make it again.
    wxString configFolder;
    /// The user's locale every case starts in: "C", or the decimal-comma
    /// language a run as a user of such a language asks for.
    std::string locale = "C";

private:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        ResetSessionState();
        std::setlocale(LC_ALL, locale.c_str());
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (!configFolder.empty())
            CSystemPaths::ReplaceUserConfigFolder(configFolder);
    }
};
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    auto* sessionReset = new SessionReset;
    ::testing::UnitTest::GetInstance()->listeners().Append(sessionReset);
    wxInitializer init;
    if (!init.IsOk())
        return 2;
    // The program sets this name first thing; log file names depend on it.
    wxTheApp->SetAppName("Kestrovan");
    // And file names are the system's bytes, as in the program.
    CSystemPaths::UseSystemBytes();
    // And the temporary folder the program's own, as its start makes it:
    // the tests' folders lie in it, where no link is followed.
    CSystemPaths::UsePrivateTempFolder();
    // Nothing a test does may touch the real user's settings.
    TempDir configFolder;
    CSystemPaths::ReplaceUserConfigFolder(configFolder.Path());
    sessionReset->configFolder = configFolder.Path();
    // Nor meet the sockets of a program the user runs meanwhile: a plug-in
    // peer answering there would count as a layout application running.
    TempDir runtimeFolder;
    wxSetEnv("XDG_RUNTIME_DIR", runtimeFolder.Path());
    // KV_USER_DECIMAL_COMMA=1: the run of a user whose language writes a
    // decimal comma (built from the system's locale sources when none is
    // installed).
    TempDir locales;
    const char* comma = std::getenv("KV_USER_DECIMAL_COMMA");
    if (comma && std::string(comma) == "1")
    {
        if (!UseDecimalCommaLocale(locales.Path()))
        {
            std::fprintf(stderr, "no decimal-comma locale could be set up\n");
            return 2;
        }
        sessionReset->locale = std::setlocale(LC_ALL, nullptr);
    }
    // KV_USER_LOCALE=tr_TR.UTF-8 (or any installed locale): the run of a user
    // of that language.
    else if (const char* named = std::getenv("KV_USER_LOCALE"); named && *named)
    {
        if (!std::setlocale(LC_ALL, named))
        {
            std::fprintf(stderr, "the locale %s is not installed\n", named);
            return 2;
        }
        sessionReset->locale = std::setlocale(LC_ALL, nullptr);
    }
    return RUN_ALL_TESTS();
}
