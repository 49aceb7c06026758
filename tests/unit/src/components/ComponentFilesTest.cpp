/*
 * Checks how a component's row and its production group's settings become folder and file paths,
 * and which of those paths is handed back when files are present, absent or replaced by links. The
 * fixture maps drive S: to a temporary folder, so Windows-style paths in the expectations meet
 * real files on disk. Tests first call the fixture's group helper to install a folder template and
 * archive roots, then place files and compare the returned paths. Settings, tables and the path
 * map are process-wide state, set up before each test and cleared after it.
 */
#include "Common/Prefs/CCompGroupPrefs.h"
#include "Common/Prefs/CProdGroupPrefs.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/PrefsState.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/RefData/CPrefsReferenceTables.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "platform/PathMap.h"
#include "platform/SystemPaths.h"
#include "src/components/ComponentFiles.h"
#include "tests/support/FakeShellOpen.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestPrompt.h"
#include "tests/support/UsersOwnFiles.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <functional>
#include <unistd.h>

namespace
{
// These texts are compared literally: the cases further down show that a different letter case or
// one trailing blank makes a template count as none of the three.
const char* const kByGroup = "{Root path}\\{Production Group}\\{Id}";
const char* const kByGroupAndDigits = "{Root path}\\{Production Group}\\{Group by last two digit}\\{Id}";
const char* const kByDigits = "{Root path}\\{Group by last two digit}\\{Id}";

class ComponentFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CSystemPaths::ReplaceUserConfigFolder(m_config.Path());
        // Only S: leads to a real folder. Roots on A: or B: in the tests are compared as text,
        // with no file placed under them.
        CPathMap::SetTable({{"S:\\", m_share.Path()}});
        CProductionGroupTbl::Instance()->Insert(1, {"Ads", 1});
        CKvProdGroupUsersTbl::Instance()->AppendGroupId(1);
        CKvProdGroupUsersTbl::Instance()->BuildGroupList();
        CReadPrefs::SetReferenceData(std::make_shared<CPrefsReferenceTables>());
        // The file server's root is there; the folders below it are made as needed.
        wxMkdir(m_share.Path() + "/Comp");
    }
    // The lists, tables and path map outlive the fixture object, so anything left here would leak
    // into the next test run in the same process.
    void TearDown() override
    {
        CompGroupPrefsList.clear();
        ProdGroupSettingsList.clear();
        CReadPrefs::SetReferenceData(nullptr);
        CKvProdGroupUsersTbl::Reset();
        CProductionGroupTbl::Reset();
        CReadPrefs::Reset();
        CPathMap::SetTable({});
        CSystemPaths::ReplaceUserConfigFolder("");
    }
    /// Group 1 "Ads": its template, file-server root S:\Comp and archive roots.
    void Group(const wxString& folderTemplate, const wxString& archiveRoot)
    {
        CCompGroupPrefs record;
        record.m_groupName = "Ads";
        record.m_groupId = "1";
        record.m_compFileServPath = "S:\\Comp";
        record.m_compFolderStruct = folderTemplate;
        CompGroupPrefsList = {record};
        CProdGroupPrefs roots;
        roots.Set(CProdGroupPrefs::PrefsCompOrigFolderArchPath, archiveRoot);
        // The suffix is joined to the root without a separator: "A:\Arch" gives the sibling
        // "A:\ArchLow", while "A:\Arch\" gives the subfolder "A:\Arch\Low".
        roots.Set(CProdGroupPrefs::PrefsCompLowResArchPath, archiveRoot + "Low");
        roots.Set(CProdGroupPrefs::PrefsCompHighResFolderArchPath, archiveRoot + "High");
        ProdGroupSettingsList = {roots};
        // Resetting comes after both lists are replaced, so a preferences object obtained earlier
        // must not be used past this call.
        CReadPrefs::Reset();
    }
    // Takes a path relative to the share, so "Comp/Ads/7/7.jpg" appears to the code as
    // S:\Comp\Ads\7\7.jpg. Missing parent folders are made first, because opening a file for
    // writing doesn't create them.
    void Put(const wxString& relative)
    {
        const wxString path = m_share.Path() + "/" + relative;
        wxFileName::Mkdir(wxFileName(path).GetPath(), 0777, wxPATH_MKDIR_FULL);
        wxFFile(path, "wb").Write(wxString("x"));
    }

    TempDir m_config;
    TempDir m_share;
};
} // namespace

TEST_F(ComponentFilesTest, ArchiveFoldersFollowTheGroupsTemplate)
{
    struct Case
    {
        const char* folderTemplate;
        const char* root;
        const char* id;
        const char* originals;
    };
    const Case cases[] = {
        {kByGroupAndDigits, "A:\\Arch", "7", "A:\\Arch\\Ads\\07\\7\\"},
        // A root that ends in a separator gets a second one.
        {kByGroupAndDigits, "A:\\Arch\\", "7", "A:\\Arch\\\\Ads\\07\\7\\"},
        {kByDigits, "A:\\Arch", "12345", "A:\\Arch\\45\\12345\\"},
        {kByGroup, "A:\\Arch", "12345", "A:\\Arch\\Ads\\12345\\"},
        // Another letter case or other blanks: none of the three.
        {"{root path}\\{Production Group}\\{Id}", "A:\\Arch", "7", "A:\\Arch\\7\\"},
        {"{Root path}\\{Group by last two digit}\\{Id} ", "A:\\Arch", "7", "A:\\Arch\\7\\"},
        {"", "A:\\Arch", "abc", "A:\\Arch\\abc\\"},
        // An id that is no whole number has no two-digit folder: none at all.
        {kByDigits, "A:\\Arch", "abc", ""},
        {kByGroupAndDigits, "A:\\Arch", "7x", ""},
    };
    for (const Case& c : cases)
    {
        Group(c.folderTemplate, c.root);
        // The starting text proves that each output is really written: for an id without a
        // two-digit folder they must come back empty, not untouched.
        wxString originals = "kept", low = "kept", high = "kept";
        BuildComponentFolderPath("1", c.id, &originals, &low, &high);
        EXPECT_EQ(originals, c.originals) << c.folderTemplate << " " << c.root;
        if (originals.empty())
        {
            EXPECT_EQ(low + high, "") << c.id;
            continue;
        }
        // The expected low-res path is the originals path with "Low" inserted right after the
        // root. For "A:\Arch", 7 characters long, "A:\Arch\Ads\07\7\" becomes
        // "A:\ArchLow\Ads\07\7\".
        EXPECT_EQ(low, wxString(c.originals).Left(wxString(c.root).length()) + "Low" +
                           wxString(c.originals).Mid(wxString(c.root).length()));
        EXPECT_TRUE(high.StartsWith(wxString(c.root) + "High"));
    }
}

// A component's archive folders are its own group's; the group current
// before (the selected ad's, or a command's) stays current.
TEST_F(ComponentFilesTest, ArchiveFoldersLeaveTheCurrentGroupAsItWas)
{
    CProductionGroupTbl::Instance()->Insert(2, {"Classified", 2});
    CKvProdGroupUsersTbl::Instance()->AppendGroupId(2);
    CKvProdGroupUsersTbl::Instance()->BuildGroupList();
    Group(kByGroup, "A:\\Arch");
    CProdGroupPrefs other;
    other.Set(CProdGroupPrefs::PrefsCompOrigFolderArchPath, "B:\\Other");
    // Settings are matched to groups by position, so this record must be second, behind the one
    // the helper installed for group 1.
    ProdGroupSettingsList.push_back(other);
    CReadPrefs& prefs = *CReadPrefs::Instance();
    prefs.SelectProdGroup(2);
    // Indexes count from zero, so group 2 is index 1. If it weren't current here, the checks after
    // the call would prove nothing.
    ASSERT_EQ(prefs.GetCurrentGroupIndex(), 1);
    wxString originals;
    BuildComponentFolderPath("1", "7", &originals);
    EXPECT_EQ(originals, "A:\\Arch\\Ads\\7\\");
    EXPECT_EQ(prefs.GetCurrentGroupIndex(), 1);
    EXPECT_EQ(prefs.GetPrefsCompOrigFolderArchPath(), "B:\\Other");
}

TEST_F(ComponentFilesTest, FilePathsOfARow)
{
    Group(kByGroup, "S:\\Arch");
    CComponentRow row;
    row.id = "7";
    row.productionGroupId = "1";
    struct Case
    {
        const char* extension;
        bool highRes;
        const char* original;
        const char* preview;
    };
    // No preview file exists: the preview falls back to the archive's HighRes folder.
    Put("Comp/Ads/7/LowRes/7.jpg");
    // With both previews present, a jpg row follows the high-res flag, while the gif, UNKNOWN and
    // empty extensions get the HighRes file even when low resolution is asked for.
    Put("Comp/Ads/7/HighRes/7.jpg");
    const Case cases[] = {
        {"jpg", false, "S:\\Comp\\Ads\\7\\Original\\7.jpg", "S:\\Comp\\Ads\\7\\LowRes\\7.jpg"},
        {"jpg", true, "S:\\Comp\\Ads\\7\\Original\\7.jpg", "S:\\Comp\\Ads\\7\\HighRes\\7.jpg"},
        {"gif", false, "S:\\Comp\\Ads\\7\\Original\\7.gif", "S:\\Comp\\Ads\\7\\HighRes\\7.jpg"},
        {"UNKNOWN", false, "S:\\Comp\\Ads\\7\\Original\\7", "S:\\Comp\\Ads\\7\\HighRes\\7.jpg"},
        {"", false, "S:\\Comp\\Ads\\7\\Original\\7", "S:\\Comp\\Ads\\7\\HighRes\\7.jpg"},
    };
    for (const Case& c : cases)
    {
        row.extension = c.extension;
        wxString preview, archived;
        EXPECT_EQ(GetComponentFilePaths(row, preview, archived, c.highRes), c.original) << c.extension;
        EXPECT_EQ(preview, c.preview) << c.extension;
        EXPECT_EQ(archived, "S:\\Arch\\Ads\\7\\" + ComponentOriginalName(row)) << c.extension;
    }
    // LowRes/7.jpg still stands, yet the gif row doesn't fall back to it. The answer is the
    // archive path under S:\ArchHigh, given although no file was put there.
    wxRemoveFile(m_share.Path() + "/Comp/Ads/7/HighRes/7.jpg");
    row.extension = "gif";
    wxString preview, archived;
    GetComponentFilePaths(row, preview, archived, false);
    EXPECT_EQ(preview, "S:\\ArchHigh\\Ads\\7\\7.jpg");
}

TEST_F(ComponentFilesTest, LocateAndOpenFindTheLiveOrTheArchivedFile)
{
    Group(kByGroup, "S:\\Arch");
    CComponentRow row;
    row.id = "7";
    row.productionGroupId = "1";
    row.extension = "eps";
    row.fileStatus = "0";
    // The live folders are made while the paths are built.
    EXPECT_EQ(ComponentFolderToLocate(row), "S:\\Comp\\Ads\\7\\Original");
    // The folder now exists but holds no file, and an empty path is the answer for that.
    EXPECT_EQ(ComponentFileToOpen(row), "");

    row.fileStatus = "1";
    EXPECT_EQ(ComponentFolderToLocate(row), "") << "no archive folder yet";
    Put("Arch/Ads/7/7.eps");
    EXPECT_EQ(ComponentFolderToLocate(row), "S:\\Arch\\Ads\\7");
    EXPECT_EQ(ComponentFileToOpen(row), "S:\\Arch\\Ads\\7\\7.eps");
    // The status still says archived and the archived file is still there, so this shows that an
    // existing live original wins over it.
    Put("Comp/Ads/7/Original/7.eps");
    EXPECT_EQ(ComponentFileToOpen(row), "S:\\Comp\\Ads\\7\\Original\\7.eps");
}

// Locate Component shows the folder in the file manager, and says so when
// none could be started, naming the folder where this machine has it, as
// Locate Ad does.
TEST_F(ComponentFilesTest, LocateTellsWhenNoFileManagerShowsTheFolder)
{
    ScopedTestPrompt prompt;
    ScopedFakeShellOpen opener;
    wxMkdir(m_share.Path() + "/Comp/Ads");
    LocateComponentShareFolder("S:\\Comp\\Ads");
    ASSERT_EQ(opener->Opened().size(), 1u);
    // The opener receives the local path behind S:, not the drive-letter form that was passed in.
    EXPECT_EQ(opener->Opened()[0].path, m_share.Path() + "/Comp/Ads");
    EXPECT_TRUE(prompt->Shown().empty());

    opener->SetCanOpen(false);
    LocateComponentShareFolder("S:\\Comp\\Ads");
    const std::vector<RecordedPrompt> told = prompt->Shown();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].message,
              "No file manager could be started to show the component's folder:\n" + m_share.Path() + "/Comp/Ads");
    EXPECT_EQ(told[0].caption, "Locate Component");
}

TEST_F(ComponentFilesTest, ALinkWhereAComponentsFileOrFolderStandsIsNamedNotMissing)
{
    Group(kByGroup, "S:\\Arch");
    const UsersOwnFiles mine;
    CComponentRow row;
    row.id = "7";
    row.productionGroupId = "1";
    row.extension = "eps";
    const struct
    {
        const char* name;
        const char* fileStatus;
        const char* link;  // relative to the share
        const char* shown;
        // One signature for the different lookups: the result is the path found or empty, and the
        // second argument receives the text about a link that wasn't followed.
        std::function<wxString(const CComponentRow&, wxString*)> road;
    } cases[] = {
        {"locate, archived", "1", "Arch/Ads/7", "S:\\Arch\\Ads\\7", ComponentFolderToLocate},
        {"open, original", "0", "Comp/Ads/7/Original/7.eps", "S:\\Comp\\Ads\\7\\Original\\7.eps",
         ComponentFileToOpen},
        {"open, archived", "1", "Arch/Ads/7/7.eps", "S:\\Arch\\Ads\\7\\7.eps", ComponentFileToOpen},
        {"full view", "0", "Comp/Ads/7/Original/7.eps", "S:\\Comp\\Ads\\7\\Original\\7.eps",
         [](const CComponentRow& r, wxString* notFollowed) {
             wxString preview, archived;
             const wxString original = GetComponentFilePaths(r, preview, archived, true);
             return FirstComponentFile({preview, original, archived}, notFollowed);
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        row.fileStatus = c.fileStatus;
        // The lookup has to clear this itself, so an old message can't be mistaken for a new one.
        wxString notFollowed = "unset";
        // Nothing there: the road's own words stay.
        EXPECT_EQ(c.road(row, &notFollowed), "");
        EXPECT_EQ(notFollowed, "");
        const wxString local = m_share.Path() + "/" + c.link;
        // Each case removes its link at the end because a later one may need a real folder there:
        // "open, archived" builds Arch/Ads/7, which "locate, archived" had as a link. Left in
        // place, it would lead the new link into the user's own folder.
        ASSERT_TRUE(wxFileName::Mkdir(wxFileName(local).GetPath(), 0777, wxPATH_MKDIR_FULL));
        const wxString target = wxString(c.link).EndsWith(".eps") ? mine.File("secret.txt") : mine.Path();
        ASSERT_EQ(::symlink(target.fn_str(), local.fn_str()), 0);
        EXPECT_EQ(c.road(row, &notFollowed), "");
        EXPECT_TRUE(notFollowed.Contains(c.shown)) << notFollowed;
        EXPECT_TRUE(notFollowed.Contains("link")) << notFollowed;
        ::unlink(local.fn_str());
    }
    // Runs after the last case, so it covers what any of the lookups did through a link.
    mine.ExpectUntouched(m_share.Path());
}
