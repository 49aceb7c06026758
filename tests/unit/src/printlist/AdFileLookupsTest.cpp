// What the print list asks the file server about a row, against folders
// made in a temporary share.
#include "tests/unit/src/printlist/PrintListFixture.h"
#include "Common/Prefs/PrefsState.h"
#include "platform/PathMap.h"
#include "src/printlist/AdFileLookups.h"
#include "tests/support/LocalPaths.h"

#include <wx/ffile.h>
#include <wx/filename.h>

namespace
{
// Checks the print list's file look-ups against real files in a temporary share. Drive M: is
// mapped onto that share, so the tests write Windows paths and the helpers turn them into local
// ones before touching the disk. The look-ups take a row index or an output name and read the
// group settings, which are kept both in a list and as the current group. A test therefore changes
// a setting, makes the files and only then asks.
class AdFileLookupsTest : public PrintListTest
{
protected:
    // The base set-up comes first and the path table second, because Mkdir needs M: to lead into
    // the share. SetGroup runs last and leaves group 3 current.
    void SetUp() override
    {
        PrintListTest::SetUp();
        CPathMap::SetTable({{"M:\\", m_share.Path() + "/"}, {"C:\\dblogs", m_dir.Path()}});
        Mkdir("M:\\ads");
        SetGroup(CProdGroupPrefs::Specified, "M:\\spec");
        SetGroup(CProdGroupPrefs::PrefsFinalBWPath, "M:\\bw");
        SetGroup(CProdGroupPrefs::PrefsFinalColorPath, "M:\\col");
    }
    /// Changes a setting of group 3 and makes it current again.
    void SetGroup(CProdGroupPrefs::Entry entry, const wxString& value)
    {
        ProdGroupSettingsList[0].Set(entry, value);
        CReadPrefs::Instance()->LoadGroupSettings(0);
    }
    // Makes the parent folders first, since opening a file for writing does not create them. The
    // temporary wxFFile closes at the end of its statement, so the one-byte file is complete
    // before a look-up runs.
    void Touch(const wxString& windowsPath)
    {
        const wxString local = LocalPathOf(windowsPath);
        wxFileName::Mkdir(wxFileName(local).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxFFile(local, "w").Write("x");
    }
    void Mkdir(const wxString& windowsPath)
    {
        wxFileName::Mkdir(LocalPathOf(windowsPath), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
    TempDir m_share;
};
}  // namespace

// The files stay the same for all three roots, so only the root setting can change the answers.
TEST_F(AdFileLookupsTest, RootOfTwoCharactersOrMissingAnswersFalse)
{
    Load({Ad("A1")});
    Touch("M:\\ads\\A1\\A1.indd");
    Mkdir("M:\\ads\\A1\\A1_1");
    const struct
    {
        const char* root;
        bool answer;
    } roots[] = {{"M:\\ads", true}, {"M:", false}, {"M:\\gone", false}};
    for (const auto& c : roots)
    {
        SetGroup(CProdGroupPrefs::RootPath, c.root);
        EXPECT_EQ(IsAdDocumentPresent(0), c.answer) << c.root;
        EXPECT_EQ(HasVersionFolders(0), c.answer) << c.root;
        EXPECT_EQ(HasAdFiles(0), c.answer) << c.root;
        // The -1 shows whether FindAdDocument wrote to its output: a found .indd gives 1, a failed
        // search leaves -1.
        int32_t application = -1;
        EXPECT_EQ(FindAdDocument(0, application), c.answer) << c.root;
        EXPECT_EQ(application, c.answer ? 1 : -1) << c.root;
    }
}

TEST_F(AdFileLookupsTest, VersionFoldersAreFoldersNamedAfterTheAd)
{
    Load({Ad("A1"), Ad("B2"), Ad("C3")});
    Touch("M:\\ads\\A1\\A1.qxp");
    Mkdir("M:\\ads\\A1\\A1_2024");
    Touch("M:\\ads\\B2\\B2_old");  // a file, not a folder
    // C30_x starts with C3 too, so matching on the bare number would wrongly count it as a version
    // folder of C3.
    Mkdir("M:\\ads\\C3\\C30_x");   // another ad's number
    EXPECT_TRUE(HasVersionFolders(0));
    EXPECT_FALSE(HasVersionFolders(1));
    EXPECT_FALSE(HasVersionFolders(2));
}

// Each case is loaded alone as row 0. A page count of 0 still looks for page 1 (P7_P1.pdf), while
// a count of 2 is satisfied by P8_P2.eps although P8_P1 does not exist.
TEST_F(AdFileLookupsTest, AnyFileOfTheAd)
{
    const struct
    {
        const char* what;
        CPrintAdSearch row;
        int32_t pages;
        const char* naming;
        const char* file;
        bool found;
    } cases[] = {
        {"document first", Ad("A5"), 0, "", "M:\\ads\\A5\\A5.indd", true},
        {"first page output", Ad("A6"), 0, "", "M:\\ads\\A6\\A6_P1.eps", true},
        {"OrderNumber: part before the dash", Ad("0012-01"), 0, "OrderNumber", "M:\\spec\\0012.pdf", true},
        {"BaseNumber: no zeros, no extension", Ad("0034-01"), 0, "BaseNumber", "M:\\spec\\34-01", true},
        {"BaseNumber ignores extensions", Ad("0035-01"), 0, "BaseNumber", "M:\\spec\\35-01.pdf", false},
        {"preprint of no pages is one page", Preprint("P7"), 0, "", "M:\\col\\P7_P1.pdf", true},
        {"preprint's later page", Preprint("P8"), 2, "", "M:\\spec\\P8_P2.eps", true},
        {"preprint not in the black-and-white folder", Preprint("P9"), 0, "", "M:\\bw\\P9.pdf", false},
        {"ad in the black-and-white folder", Ad("B1"), 0, "", "M:\\bw\\B1.eps", true},
        {"nothing", Ad("B2"), 0, "", "M:\\elsewhere\\B2.eps", false},
    };
    // Files of earlier cases stay in the share, so each case needs an ad number of its own. The
    // naming is written every time, which keeps one case's convention out of the next.
    for (const auto& c : cases)
    {
        CPrintAdSearch row = c.row;
        row.m_nPageCount = c.pages;
        Load({row});
        SetGroup(CProdGroupPrefs::PrefsFinalNamingConvn, c.naming);
        Touch(c.file);
        EXPECT_EQ(HasAdFiles(0), c.found) << c.what;
    }
}

// No row is involved here: the name is passed in directly. With OrderNumber, 0123456789-01 loses
// its "-01" and gains "_P1" for the first page; with BaseNumber, 0044 becomes the bare file name
// 44.
TEST_F(AdFileLookupsTest, FinalOutputByName)
{
    const struct
    {
        const char* naming;
        const char* name;
        bool firstPage;
        const char* file;
        bool found;
    } cases[] = {
        {"OrderNumber", "0123456789-01", true, "M:\\spec\\0123456789_P1.pdf", true},
        {"", "X1", true, "M:\\bw\\X1_P1.pdf", false},  // never "_P1" in black and white
        {"", "X2", true, "M:\\bw\\X2.pdf", true},
        {"", "X3", false, "M:\\col\\X3.eps", true},
        {"BaseNumber", "0044", false, "M:\\col\\44", true},
    };
    for (const auto& c : cases)
    {
        SetGroup(CProdGroupPrefs::PrefsFinalNamingConvn, c.naming);
        Touch(c.file);
        EXPECT_EQ(FindOutputFile(c.name, c.firstPage), c.found) << c.name;
    }
    SetGroup(CProdGroupPrefs::Specified, "");
    SetGroup(CProdGroupPrefs::PrefsFinalBWPath, "");
    SetGroup(CProdGroupPrefs::PrefsFinalColorPath, "");
    EXPECT_FALSE(FindOutputFile("X3", false));
}

TEST_F(AdFileLookupsTest, DocumentOfAnotherGroupIsCheckedAgainstTheCurrentRoot)
{
    // The row belongs to group 4 while SetUp left group 3 current. FindAdDocument succeeds because
    // it searches the current root, M:\ads.
    Load({Ad("D1", 4)});
    Touch("M:\\ads\\D1\\D1.indd");
    int32_t application = -1;
    EXPECT_TRUE(FindAdDocument(0, application));
    EXPECT_EQ(application, 1);
    // Group 4's own root (N:\ads) is not there.
    EXPECT_FALSE(IsAdDocumentPresent(0));
}

TEST_F(AdFileLookupsTest, ReminderSettingsOfTheRowsGroup)
{
    // Group 4 is changed in the list only, so its values can be seen only once the look-up itself
    // loads that group.
    ProdGroupSettingsList[1].Set(CProdGroupPrefs::PrefsSorwickReminderOverrule, "0");
    ProdGroupSettingsList[1].Set(CProdGroupPrefs::PrefsSorwickReminderPeriod, "14");
    SetGroup(CProdGroupPrefs::PrefsSorwickReminderOverrule, "1");
    Load({Ad("A1", 3), Ad("A2", 4)});
    wxString overrule, period;
    // An overrule of "1" answers false and "0" answers true; the overrule text is filled in even
    // when the answer is false.
    EXPECT_FALSE(GetReminderSettings(0, overrule, period));
    EXPECT_EQ(overrule, "1");
    EXPECT_TRUE(GetReminderSettings(1, overrule, period));
    EXPECT_EQ(period, "14");
    // The look-up for row 1 leaves group 4 (index 1) current, so a caller that relies on the
    // earlier group has to load it again.
    EXPECT_EQ(CReadPrefs::Instance()->GetCurrentGroupIndex(), 1);
}
