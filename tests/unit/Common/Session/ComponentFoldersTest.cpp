/*
 * Checks how a component's folders follow from its group's preferences: a pattern is filled with
 * root, group and id, the live folders are created, and the archive folders are only worked out.
 * The fixture fills the global lists and tables that the look-ups read, and maps S:\Comp to a
 * temporary folder so the results can be found on the local disk. The production settings are
 * matched to a group by its place in the built group list, so that list has to be ready before an
 * archive path is asked for. The last test looks for the files themselves and does not count
 * symbolic links.
 */
#include "Common/Prefs/CCompGroupPrefs.h"
#include "Common/Prefs/PrefsState.h"
#include "Common/Prefs/CProdGroupPrefs.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Session/ComponentFolders.h"
#include "Common/Session/CUtilsDb.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "platform/PathMap.h"
#include "platform/SystemPaths.h"
#include "tests/support/LocalPaths.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <unistd.h>

namespace
{
const wxString kGroup = "{Root path}\\{Production Group}\\{Id}";
// For id 1234 of group Display under S:\Comp this gives S:\Comp\Display\34\1234\. The pattern
// below leaves out the group level and gives S:\Comp\34\1234\.
const wxString kGroupTwoDigit = "{Root path}\\{Production Group}\\{Group by last two digit}\\{Id}";
const wxString kTwoDigit = "{Root path}\\{Group by last two digit}\\{Id}";

// All the parameters have the same type, so swapped arguments would still compile. The last three
// are comma-separated lists, empty when not given.
CCompGroupPrefs Record(const wxString& name, const wxString& id, const wxString& root, const wxString& pattern,
                       const wxString& fileTypes = "", const wxString& assets = "", const wxString& templates = "")
{
    CCompGroupPrefs r;
    r.m_groupName = name;
    r.m_groupId = id;
    r.m_compFileServPath = root;
    r.m_compFolderStruct = pattern;
    r.m_fileTypesName = fileTypes;
    r.m_assetType = assets;
    r.m_templateType = templates;
    return r;
}

// The prefix is joined without a separator, so "A:\Two" becomes the root "A:\TwoOrig".
CProdGroupPrefs ArchiveRoots(const wxString& prefix)
{
    CProdGroupPrefs p;
    p.Set(CProdGroupPrefs::PrefsCompOrigFolderArchPath, prefix + "Orig");
    p.Set(CProdGroupPrefs::PrefsCompLowResArchPath, prefix + "Low");
    p.Set(CProdGroupPrefs::PrefsCompHighResFolderArchPath, prefix + "High");
    return p;
}

class ComponentFoldersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CSystemPaths::ReplaceUserConfigFolder(m_config.Path());
        // Only paths below S:\Comp lead to the temporary share; the tests therefore keep whatever
        // has to exist on disk under that root.
        CPathMap::SetTable({{"S:\\Comp", m_share.Path()}});
        CProductionGroupTbl::Instance()->Insert(1, {"Display", 1});
        CProductionGroupTbl::Instance()->Insert(2, {"Classified", 2});
        CKvProdGroupUsersTbl::Instance()->AppendGroupId(1);
        CKvProdGroupUsersTbl::Instance()->AppendGroupId(2);
        // Must follow the group rows and the appended ids. Display has priority 1 and Classified
        // 2, so they take positions 0 and 1.
        CKvProdGroupUsersTbl::Instance()->BuildGroupList();
    }
    // Everything cleared here is global and would otherwise carry over into the next test.
    void TearDown() override
    {
        CompGroupPrefsList.clear();
        ProdGroupSettingsList.clear();
        CKvProdGroupUsersTbl::Reset();
        CProductionGroupTbl::Reset();
        CReadPrefs::Reset();
        CPathMap::SetTable({});
        CSystemPaths::ReplaceUserConfigFolder("");
    }
    bool Exists(const wxString& relative) const { return wxDirExists(m_share.Path() + "/" + relative); }

    // As members, the folders exist before SetUp and until after TearDown, so the paths given to
    // the global maps stay valid while they are in use.
    TempDir m_config;
    TempDir m_share;
};
}

TEST_F(ComponentFoldersTest, QuestionsAboutAGroupsComponentPreferences)
{
    // Two records are named Display but have different ids, so a question by name can meet both
    // while a question by id meets one.
    CompGroupPrefsList = {Record("Display", "1", "S:\\Comp\\D", kGroup, "eps,pdf", "1,3,5", "4"),
                          Record("Display", "9", "S:\\Second", kGroup, "jpg", "13,30", ""),
                          Record("Classified", "2", "S:\\Comp\\C", kTwoDigit, "", "13,30", "")};

    // With two records of that name the first one's root is returned.
    EXPECT_EQ(GetGroupFileServerPath("Display"), "S:\\Comp\\D");
    EXPECT_EQ(GetGroupFileServerPath("display"), "");
    EXPECT_TRUE(GroupHasFileType("Display", "ps"));    // a substring test
    EXPECT_TRUE(GroupHasFileType("Display", "jpg"));   // any record of that name
    EXPECT_FALSE(GroupHasFileType("Classified", "eps"));
    // An empty text is contained in every text, so the false here shows that the group itself has
    // to exist.
    EXPECT_FALSE(GroupHasFileType("Unknown", ""));

    EXPECT_TRUE(IsAssetTypeForGroup("1", 3));
    // Asset types are compared as whole entries: 3 is not found in "13,30", although both entries
    // contain that digit.
    EXPECT_FALSE(IsAssetTypeForGroup("2", 3));
    EXPECT_TRUE(IsAssetTypeForGroup("2", 13));
    EXPECT_TRUE(IsTemplateTypeForGroup("1", 4));
    EXPECT_FALSE(IsTemplateTypeForGroup("2", 4));
    EXPECT_FALSE(IsTemplateTypeForGroup("7", 0));
}

TEST_F(ComponentFoldersTest, ComponentFolderFollowsThePatternAndIsCreated)
{
    struct Case { const char* pattern; const char* id; const char* path; };
    // The ids that are not plain numbers expect an empty path. 99999999999 has only digits but
    // exceeds 2147483647, the largest signed 32-bit value, and is expected to be turned down in
    // the same way.
    const Case cases[] = {
        {"{Root path}\\{Production Group}\\{Id}", "1234", "S:\\Comp\\Display\\1234\\"},
        {"{Root path}\\{Production Group}\\{Group by last two digit}\\{Id}", "1234", "S:\\Comp\\Display\\34\\1234\\"},
        {"{Root path}\\{Group by last two digit}\\{Id}", "1207", "S:\\Comp\\07\\1207\\"},
        {"{Root path}\\{Id}", "55", "S:\\Comp\\55\\"},
        // An id that is no whole number has no two-digit folder: no path,
        // and nothing made (its files would land among other components').
        {"{Root path}\\{Group by last two digit}\\{Id}", "X9", ""},
        {"{Root path}\\{Production Group}\\{Group by last two digit}\\{Id}", "1207x", ""},
        {"{Root path}\\{Group by last two digit}\\{Id}", "99999999999", ""},
    };
    for (const Case& c : cases)
    {
        CompGroupPrefsList = {Record("Display", "1", "S:\\Comp", c.pattern)};
        // The filler shows that the outputs are written in each case: with folders on success and
        // with empty texts when there is no path.
        wxString original = "kept", lowRes = "kept", highRes = "kept";
        const wxString path = BuildComponentFilePath("Display", c.id, &original, &lowRes, &highRes);
        EXPECT_EQ(path, c.path) << c.pattern << " " << c.id;
        if (path.empty())
        {
            EXPECT_EQ(original + lowRes + highRes, "") << c.id;
            // Without a path there are no folders to look for.
            continue;
        }
        EXPECT_EQ(original, path + "Original\\");
        EXPECT_EQ(lowRes, path + "LowRes\\");
        EXPECT_EQ(highRes, path + "HighRes\\");
        for (const wxString& folder : {original, lowRes, highRes})
            EXPECT_TRUE(wxDirExists(LocalPathOf(folder))) << folder;
    }
    EXPECT_TRUE(Exists("Display/1234/HighRes"));
    EXPECT_TRUE(Exists("07/1207/Original"));
    // "00" is the folder for an empty id, so an id such as "X9" must not fall back to it.
    EXPECT_FALSE(Exists("00"));
    // "1207x" must not be read as 1207, which would have made this folder.
    EXPECT_FALSE(Exists("Display/07"));
    EXPECT_EQ(ComponentDigitsFolder(""), "00");  // the group's own level, asked without an id
    EXPECT_TRUE(ComponentOriginalStored("Display", "X9"));  // nothing is known of it
}

TEST_F(ComponentFoldersTest, ArchiveFoldersComeFromTheGroupsProductionSettings)
{
    // The settings stand in the same order as the groups. Classified is second, so its roots come
    // from the "Two" entry.
    ProdGroupSettingsList = {ArchiveRoots("A:\\One"), ArchiveRoots("A:\\Two")};
    CompGroupPrefsList = {Record("Classified", "2", "S:\\Comp", kGroupTwoDigit)};

    wxString full, low, high;
    CReadPrefs::Instance()->GetGroupFolderPath("Classified", "1207", &full, &low, &high);
    EXPECT_EQ(full, "A:\\TwoOrig\\Classified\\07\\1207\\");
    EXPECT_EQ(low, "A:\\TwoLow\\Classified\\07\\1207\\");
    EXPECT_EQ(high, "A:\\TwoHigh\\Classified\\07\\1207\\");
    // Asking for an archive path must not create it, in contrast to the live component folders.
    EXPECT_FALSE(wxDirExists(LocalPathOf(full)));

    full = low = high = "kept";
    // An id that is no whole number empties all three outputs, so no part of an earlier path is
    // left in them.
    CReadPrefs::Instance()->GetGroupFolderPath("Classified", "12a", &full, &low, &high);
    EXPECT_EQ(full + low + high, "");

    // A group without component preferences: the first group's roots, no pattern.
    CReadPrefs::Instance()->GetGroupFolderPath("Display", "1207", &full);
    EXPECT_EQ(full, "A:\\OneOrig\\1207\\");
}

TEST_F(ComponentFoldersTest, SelectedComponentsHaveTheirFilesInTheArchive)
{
    // The archive roots lie below S:\Comp on purpose: "S:\Comp\Arch" plus "Orig" then maps to
    // ArchOrig in the temporary share, where the files are placed.
    ProdGroupSettingsList = {ArchiveRoots("S:\\Comp\\Arch"), ArchiveRoots("S:\\Comp\\Other")};
    CompGroupPrefsList = {Record("Display", "1", "S:\\Comp", kGroup)};
    for (const char* folder : {"ArchOrig/Display/1234", "ArchOrig/Display/1235", "ArchOrig/Display/1236/1236"})
        ASSERT_TRUE(wxFileName::Mkdir(m_share.Path() + "/" + folder, 0777, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(WriteFileBytes(m_share.Path() + "/ArchOrig/Display/1234/1234.eps", "x"));
    ASSERT_TRUE(WriteFileBytes(m_share.Path() + "/ArchOrig/Display/1235/12350.eps", "x"));
    // Links in the archive, to a folder of the user's holding a file of the component's name.
    TempDir mine;
    ASSERT_TRUE(WriteFileBytes(mine.File("1238.eps"), "x"));
    ASSERT_TRUE(WriteFileBytes(mine.File("1239.eps"), "x"));
    ASSERT_EQ(::symlink(mine.Path().fn_str(), (m_share.Path() + "/ArchOrig/Display/1238").fn_str()), 0);
    // This component's folder is real and only the file in it is a link, so the two kinds of link
    // are tested apart.
    ASSERT_TRUE(wxFileName::Mkdir(m_share.Path() + "/ArchOrig/Display/1239", 0777, wxPATH_MKDIR_FULL));
    ASSERT_EQ(::symlink(mine.File("1239.eps").fn_str(), (m_share.Path() + "/ArchOrig/Display/1239/1239.eps").fn_str()),
              0);

    // Sets only the id and the group; the other fields of the row keep their defaults.
    const auto row = [](const char* id, const char* group) {
        CComponentRow r;
        r.id = id;
        r.productionGroupId = group;
        return r;
    };
    // An empty selection counts as present, and one component without its file makes the whole
    // selection fail.
    struct Case { std::vector<CComponentRow> selection; bool present; };
    const Case cases[] = {
        {{}, true},
        {{row("1234", "1")}, true},
        {{row("1234", "1"), row("1236", "1")}, true},  // a folder of that name counts too
        {{row("1234", "1"), row("1235", "1")}, false},  // "12350" is another component
        {{row("1237", "1")}, false},                    // no folder at all
        {{row("1238", "1")}, false},                    // the folder a link
        {{row("1239", "1")}, false},                    // the file a link
    };
    for (const Case& c : cases)
        EXPECT_EQ(AllComponentFilesPresent(c.selection), c.present) << c.selection.size();
}
