#include "Common/Files/ShellUtils.h"
#include "Common/Files/ShareHandOff.h"
#include "platform/PathMap.h"
#include "tests/support/FakeProcesses.h"
#include "tests/support/FakeShellOpen.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <unistd.h>

namespace
{
CTopWindow Window(long pid, const wxString& title, bool visible = true, bool owned = false, bool minimised = false)
{
    CTopWindow w;
    w.pid = pid;
    w.title = title;
    w.visible = visible;
    w.owned = owned;
    w.minimised = minimised;
    return w;
}
}

TEST(ShellUtilsTest, InDesignIsFoundByItsProcessAndRestoredOnlyWhenMinimised)
{
    struct Case
    {
        const char* what;
        std::vector<CTopWindow> windows;
        long activatedPid; // 0: none
        bool restored;
        bool noSnapshot = false;
    } const cases[] = {
        {"visible main window", {Window(5, "Untitled"), Window(7, "Adobe InDesign")}, 7, false},
        {"minimised main window", {Window(7, "Adobe InDesign", true, false, true)}, 7, true},
        {"owned and hidden windows are skipped",
         {Window(7, "Dialog", true, true), Window(7, "Hidden", false), Window(7, "Main")}, 7, false},
        {"no InDesign window", {Window(5, "Untitled"), Window(6, "indesign")}, 0, false},
        {"window of an unknown process", {Window(99, "Adobe InDesign")}, 0, false},
        {"no process snapshot", {Window(7, "Adobe InDesign")}, 0, false, true},
    };
    for (const Case& c : cases)
    {
        ScopedFakeProcesses processes;
        processes->AddProcess(5, "explorer.exe");
        processes->AddProcess(6, "indesign.exe");
        processes->AddProcess(7, "InDesign.exe");
        for (const CTopWindow& w : c.windows)
            processes->AddWindow(w);
        processes->FailSnapshots(c.noSnapshot);

        const bool ranThrough = EnumWindowsActivate();
        const auto activated = processes->Activations();
        EXPECT_EQ(ranThrough, c.activatedPid == 0) << c.what;
        ASSERT_EQ(activated.size(), c.activatedPid ? 1u : 0u) << c.what;
        if (c.activatedPid)
        {
            EXPECT_EQ(activated[0].window.pid, c.activatedPid) << c.what;
            EXPECT_EQ(activated[0].window.title, c.windows.back().title) << c.what;
            EXPECT_EQ(activated[0].restore, c.restored) << c.what;
        }
    }
}

TEST(ShellUtilsTest, QuarkXPressIsFoundByItsTitleInAnyLetterCase)
{
    struct Case
    {
        const char* title;
        bool matched;
    } const cases[] = {
        {"QuarkXPress", true},          // as the application titles its window
        {"QuarkXpress 6.5 - Ad.qxd", true},
        {"QUARKXPRESS", true},
        {"Quark Passport", false},
        {"Adobe InDesign", false},
    };
    for (const Case& c : cases)
    {
        ScopedFakeProcesses processes;
        processes->AddWindow(Window(3, c.title, true, true)); // owned: never matches
        processes->AddWindow(Window(4, c.title, true, false, true));
        EXPECT_EQ(EnumWindowsActivateQuark(), !c.matched) << c.title;
        const auto activated = processes->Activations();
        ASSERT_EQ(activated.size(), c.matched ? 1u : 0u) << c.title;
        if (c.matched)
        {
            EXPECT_EQ(activated[0].window.pid, 4) << c.title;
            EXPECT_TRUE(activated[0].restore) << c.title;
        }
    }
}

class ShellFileTest : public ::testing::Test
{
protected:
    void SetUp() override { CPathMap::SetTable({{"S:\\Comp", m_dir.Path()}}); }
    void TearDown() override { CPathMap::SetTable({}); }
    TempDir m_dir;
    ScopedFakeShellOpen m_opener;
};

TEST_F(ShellFileTest, FileExistsForUtf8AndCodePagePathsAndMappedWindowsPaths)
{
    WriteFileBytes(m_dir.File(wxString::FromUTF8("Grüße 東京.eps")), "x");
    WriteFileBytes(m_dir.File(wxString::FromUTF8("café.tif")), "x");
    WriteFileBytes(m_dir.File("logo.pdf"), "x");
    wxFileName::Mkdir(m_dir.File("folder"));
    const std::string dir = m_dir.Path().utf8_string();

    struct Case
    {
        std::string path;
        bool exists;
    } const cases[] = {
        {dir + "/Gr\xC3\xBC\xC3\x9F" "e \xE6\x9D\xB1\xE4\xBA\xAC.eps", true}, // UTF-8, beyond the code page
        {dir + "/caf\xE9.tif", true},                                   // Windows code page
        {"S:\\Comp\\logo.pdf", true},
        {"s:\\comp\\logo.pdf", true},
        {"S:\\Comp\\LOGO.PDF", false},
        {dir + "/folder", false},
        {dir + "/missing.pdf", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileExistsUtf8(c.path.c_str()), c.exists) << c.path;
    EXPECT_FALSE(FileExistsUtf8(nullptr));
}

TEST_F(ShellFileTest, OpenWithShellOpensTheLocalFileAndNothingForAnEmptyPath)
{
    EXPECT_TRUE(OpenWithShell(""));
    EXPECT_TRUE(OpenWithShell("S:\\Comp\\Ad 1\\it's \"new\".pdf"));
    const auto opened = m_opener->Opened();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].path, m_dir.Path() + "/Ad 1/it's \"new\".pdf");
    EXPECT_TRUE(opened[0].args.empty());
}

// The opener follows whatever it is handed: a file on the share that is a
// link, or lies behind one, never reaches it, and the caller hears why.
TEST_F(ShellFileTest, NothingBehindALinkOnTheShareGoesToTheOpener)
{
    TempDir mine;
    WriteFileBytes(mine.File("secret.txt"), "mine");
    ASSERT_EQ(::symlink(mine.File("secret.txt").fn_str(), m_dir.File("log.txt").fn_str()), 0);
    ASSERT_EQ(::symlink(mine.Path().fn_str(), m_dir.File("linked").fn_str()), 0);
    EXPECT_FALSE(OpenWithShell("S:\\Comp\\log.txt"));
    EXPECT_FALSE(OpenWithShell("S:\\Comp\\linked\\secret.txt"));
    EXPECT_FALSE(FileExistsUtf8("S:\\Comp\\linked\\secret.txt"));
    wxString why;
    EXPECT_FALSE(OpenFileWithShell("S:\\Comp\\log.txt", nullptr, [&](const wxString& text) { why = text; }));
    EXPECT_EQ(why, ShareHandOffRefusal("S:\\Comp\\log.txt"));
    EXPECT_TRUE(m_opener->Opened().empty());
}

TEST_F(ShellFileTest, OpenFileWithShellOpensOnlyExistingFilesAndSplitsTheParameters)
{
    WriteFileBytes(m_dir.File("run script.vbs"), "x");
    const std::string script = m_dir.File("run script.vbs").utf8_string();
    const std::string longDocument(20000, 'd');

    EXPECT_FALSE(OpenFileWithShell((m_dir.Path().utf8_string() + "/missing.vbs").c_str(), "\"a\""));
    EXPECT_FALSE(OpenFileWithShellW(nullptr));
    EXPECT_TRUE(OpenFileWithShellW("S:\\Comp\\run script.vbs"));
    EXPECT_TRUE(OpenFileWithShell(script.c_str(), ("\"S:\\Ads\\12 34.psd\" \"%3Cdoc a='1'%3E" + longDocument + "\"").c_str()));

    const auto opened = m_opener->Opened();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].path, m_dir.File("run script.vbs"));
    EXPECT_TRUE(opened[0].args.empty());
    EXPECT_EQ(opened[1].path, m_dir.File("run script.vbs"));
    EXPECT_EQ(opened[1].args, (std::vector<wxString>{"S:\\Ads\\12 34.psd", "%3Cdoc a='1'%3E" + longDocument}));
}
