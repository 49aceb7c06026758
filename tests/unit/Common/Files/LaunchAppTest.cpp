// Finding and starting the layout applications from registry fixtures.
#include "Common/Files/CLaunchApp.h"
#include "platform/FileRegistry.h"
#include "platform/MemoryRegistry.h"
#include "platform/PathMap.h"
#include "platform/PluginConnector.h"
#include "tests/support/FakePluginPeer.h"
#include "tests/support/FakeProcesses.h"
#include "tests/support/LocalPaths.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPrompt.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <map>

namespace
{
const wxString kHklm = "HKEY_LOCAL_MACHINE\\";
const wxString kQuark = "SOFTWARE\\QUARK";
const wxString kAppPaths = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
const wxString kCS4Class = "{4D8E7D87-0103-42f6-BE82-598C7E90A42C}";
const wxString kCCClass = "{FB6F0F4B-0467-4F63-88EC-3960B8E1B3EE}";

/// (key below HKEY_LOCAL_MACHINE, value name) -> text
using Values = std::map<std::pair<wxString, wxString>, wxString>;

wxString ProgIdKey(const wxString& progId)
{
    return "SOFTWARE\\Classes\\" + progId + "\\CLSID";
}

/// A registry, the code asked for, and what the finder answers.
struct FinderCase
{
    const char* what;
    Values registry;
    int32_t wanted;
    bool found;
    int32_t code;
};

class LaunchAppTest : public ::testing::Test
{
protected:
    void SetUp() override { m_previous = IRegistry::Replace(m_registry); }
    void TearDown() override
    {
        SetProgramChooser(nullptr);
        CPathMap::SetTable({});
        IRegistry::Replace(m_previous);
    }
    void Load(const Values& values)
    {
        m_registry = std::make_shared<CMemoryRegistry>();
        IRegistry::Replace(m_registry);
        for (const auto& [where, text] : values)
            m_registry->WriteValue(kHklm + where.first, where.second, text);
    }

    void Check(const std::vector<FinderCase>& cases, bool (*finder)(int32_t, int32_t*))
    {
        for (const FinderCase& c : cases)
        {
            Load(c.registry);
            int32_t found = -1;
            EXPECT_EQ(finder(c.wanted, &found), c.found) << c.what;
            EXPECT_EQ(found, c.code) << c.what;
        }
    }

    std::shared_ptr<CMemoryRegistry> m_registry = std::make_shared<CMemoryRegistry>();
    std::shared_ptr<IRegistry> m_previous;
};
}  // namespace

TEST_F(LaunchAppTest, SizesAreUtf16BytesWithTheTerminator)
{
    EXPECT_EQ(RegistryValueSize(""), 2u);
    EXPECT_EQ(RegistryValueSize("C:\\q"), 10u);
    EXPECT_EQ(RegistryValueSize(wxString::FromUTF8("\xF0\x9F\x98\x80")), 6u);  // a surrogate pair
}

TEST_F(LaunchAppTest, QuarkXPressFinder)
{
    Check({
        {"empty QXPPath is not version 6", {{{kQuark, "QXPPath"}, ""}}, 6, false, -1},
        {"any version goes on to 8", {{{kQuark, "QXPPath"}, ""}, {{kQuark, "QuarkXPress 8"}, "C:\\Q8\\"}}, 0, true, 8},
        {"version 6", {{{kQuark, "QXPPath"}, "C:\\Q\\"}}, 6, true, 6},
        {"version 9 only when asked or any", {{{kQuark, "QuarkXPress 9"}, "C:\\Q9\\"}}, 8, false, -1},
        {"no QUARK key", {}, 9, false, -1},
        {"App Paths gives 7", {{{kAppPaths + "Quark.EXE", ""}, "C:\\Quark7\\Quark.exe"}}, 0, true, 7},
        {"second App Paths entry", {{{kAppPaths + "QuarkXPress.EXE", ""}, "C:\\Q7\\Q.exe"}}, 7, true, 7},
        {"App Paths shorter than 12 bytes", {{{kAppPaths + "Quark.EXE", ""}, "C:\\q"}}, 7, false, -1},
        {"unknown code", {{{kQuark, "QXPPath"}, "C:\\Q\\"}}, 5, false, -1},
    },
          FindQuarkXPress);
}

TEST_F(LaunchAppTest, InDesignFinder)
{
    const wxString server = "C:\\Adobe\\InDesign.exe";
    Check({
        {"CS4 through the native class key",
         {{{"SOFTWARE\\Classes\\CLSID\\" + kCS4Class + "\\LocalServer32", ""}, server},
          {{ProgIdKey("InDesign.Application.CS4"), ""}, kCS4Class}},
         4, true, 4},
        {"CC through the 32-bit view",
         {{{"SOFTWARE\\Wow6432Node\\Classes\\CLSID\\" + kCCClass + "\\LocalServer32", ""}, server},
          {{ProgIdKey("InDesign.Application.CC"), ""}, kCCClass}},
         8, true, 8},
        {"server path under 14 bytes", {{{"SOFTWARE\\Classes\\CLSID\\" + kCCClass + "\\LocalServer32", ""}, "a.exe"},
                                        {{ProgIdKey("InDesign.Application.CC"), ""}, kCCClass}},
         8, false, -1},
        {"own ProgID not registered", {{{"SOFTWARE\\Classes\\CLSID\\" + kCCClass + "\\LocalServer32", ""}, server},
                                       {{ProgIdKey("InDesign.Application.CS6"), ""}, kCCClass}},
         8, false, -1},
        {"any version: first ProgID that resolves, no keys needed",
         {{{ProgIdKey("InDesign.Application.CC"), ""}, kCCClass},
          {{ProgIdKey("InDesign.Application.CC.2014"), ""}, "{F568BB1D-B37F-4E06-8F24-D9DF91D22DC1}"}},
         0, true, 8},
        {"null class id does not resolve",
         {{{ProgIdKey("InDesign.Application.CS2"), ""}, "{00000000-0000-0000-0000-000000000000}"}}, 2, false, -1},
        {"code 1", {{{ProgIdKey("InDesign.Application.CC"), ""}, kCCClass}}, 1, false, -1},
        {"code 10", {{{ProgIdKey("InDesign.Application.CC"), ""}, kCCClass}}, 10, false, -1},
    },
          FindInDesign);
}

TEST_F(LaunchAppTest, PhotoshopFinder)
{
    int32_t found = -1;
    EXPECT_TRUE(FindPhotoshop(3, &found));  // not looked for
    EXPECT_EQ(found, -1);
    EXPECT_FALSE(FindPhotoshop(0, &found));
    Load({{{"SOFTWARE\\Classes\\CLSID\\{702fe898-3f8a-483f-8ca6-3bad95fa2489}\\LocalServer32", ""},
           "C:\\Adobe\\Photoshop.exe"},
          {{ProgIdKey("Photoshop.Application.80"), ""}, "{702fe898-3f8a-483f-8ca6-3bad95fa2489}"}});
    EXPECT_TRUE(FindPhotoshop(0, &found));
    EXPECT_EQ(found, 0);
    // The first registration that opens decides, even when it fails.
    m_registry->WriteValue(kHklm + "SOFTWARE\\Classes\\CLSID\\{6DECC242-87EF-11CF-86B4-444553540000}\\LocalServer32",
                           "", "short");
    EXPECT_FALSE(FindPhotoshop(0, &found));
}

TEST_F(LaunchAppTest, QuarkXPressIsStartedAsAProgramWithoutArguments)
{
    TempDir share;
    CPathMap::SetTable({{"C:\\", share.Path() + "/"}});
    ScopedFakeProcesses processes;
    Load({{{kQuark, "QXPPath"}, "C:\\Program Files\\Quark 6\\"}, {{kQuark, "QuarkXPress 8"}, ""}});
    ASSERT_TRUE(LaunchQuarkXPress(6));
    EXPECT_FALSE(LaunchQuarkXPress(8));  // an empty folder value
    EXPECT_FALSE(LaunchQuarkXPress(5));
    const wxString folder = LocalPathOf("C:\\Program Files\\Quark 6\\");
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    WriteFileBytes(folder + "QuarkXPress.exe", "x");
    ASSERT_TRUE(LaunchQuarkXPress(6));
    const std::vector<RecordedLaunch> launches = processes->Launches();
    ASSERT_EQ(launches.size(), 2u);
    EXPECT_EQ(launches[0].program, folder + "QuarkXPress Passport.exe");
    EXPECT_EQ(launches[1].program, folder + "QuarkXPress.exe");
    EXPECT_TRUE(launches[1].args.empty());
}

TEST_F(LaunchAppTest, QuarkXPress7PathIsAskedOnceAndKept)
{
    ScopedFakeProcesses processes;
    int asked = 0;
    wxString answer = "/opt/quark 7/QuarkXPress.exe";
    SetProgramChooser([&](const wxString& title, const wxString& filter, wxString& path) {
        ++asked;
        EXPECT_EQ(title, "Choose Path to QuarkXPress 7");
        EXPECT_EQ(filter, "Exe files (*.exe)|*.exe");
        path = answer;
        return !answer.empty();
    });
    EXPECT_TRUE(LaunchQuarkXPress(7));
    EXPECT_TRUE(LaunchQuarkXPress(7));
    EXPECT_EQ(asked, 1);
    wxString stored;
    EXPECT_TRUE(m_registry->ReadValue(kHklm + kQuark, "QXPPATH7", stored));
    EXPECT_EQ(stored, answer);
    ASSERT_EQ(processes->Launches().size(), 2u);
    EXPECT_EQ(processes->Launches()[1].program, answer);

    Load({});
    answer.clear();  // Cancel
    EXPECT_FALSE(LaunchQuarkXPress(7));
    EXPECT_TRUE(m_registry->KeyExists(kHklm + kQuark));
    EXPECT_FALSE(m_registry->ReadValue(kHklm + kQuark, "QXPPATH7", stored) && stored.empty());
}

// The registry stand-in's folder is gone: the chosen path is used but not
// kept, which the user hears of once, by the file and the cause, and again
// only after a write of it landed.
TEST_F(LaunchAppTest, QuarkXPress7PathNotKeptIsToldOnce)
{
    TempDir dir;
    const wxString file = dir.File("gone/Registry.xml");
    IRegistry::Replace(std::make_shared<CFileRegistry>(file));
    ScopedFakeProcesses processes;
    ScopedTestPrompt prompt;
    int asked = 0;
    SetProgramChooser([&](const wxString&, const wxString&, wxString& path) {
        ++asked;
        path = "/opt/quark 7/QuarkXPress.exe";
        return true;
    });
    EXPECT_TRUE(LaunchQuarkXPress(7));
    EXPECT_TRUE(LaunchQuarkXPress(7));
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(prompt->Shown().size(), 1u);
    EXPECT_TRUE(prompt->Shown()[0].message.Contains(file)) << prompt->Shown()[0].message;
    EXPECT_TRUE(prompt->Shown()[0].message.Contains("No such file or directory")) << prompt->Shown()[0].message;

    ASSERT_TRUE(wxFileName::Mkdir(dir.File("gone")));
    EXPECT_TRUE(LaunchQuarkXPress(7));
    ASSERT_TRUE(wxFileName::Rmdir(dir.File("gone"), wxPATH_RMDIR_RECURSIVE));
    prompt->Clear();
    EXPECT_TRUE(LaunchQuarkXPress(7));
    EXPECT_EQ(prompt->Shown().size(), 1u);
}

TEST_F(LaunchAppTest, InDesignIsStartedThroughItsProgId)
{
    TempDir sockets;
    CFakePluginPeer peer(sockets.Path());
    Load({{{ProgIdKey("InDesign.Application.CC"), ""}, kCCClass}});
    EXPECT_FALSE(StartInDesignByProgID(1));
    EXPECT_FALSE(StartInDesignByProgID(8));  // registered but not running, no program to start
    ASSERT_TRUE(peer.Serve(kCCClass));
    EXPECT_TRUE(StartInDesignByProgID(8));
    EXPECT_FALSE(StartInDesignByProgID(9));
    EXPECT_FALSE(CreateLocalServerObject("No.Such.ProgId"));
    peer.Stop();
    CPluginEndpoints::SetFolder(wxString());
}
