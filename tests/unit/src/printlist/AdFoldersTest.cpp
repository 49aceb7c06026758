// Ad folders, documents, final output files, the manuscript and Time Left,
// against folders made in a temporary share.
#include "tests/unit/src/printlist/PrintListFixture.h"
#include "Common/Prefs/PrefsState.h"
#include "platform/PathMap.h"
#include "src/printlist/AdFoldersAndTimeLeft.h"
#include "tests/support/FakeShellOpen.h"
#include "tests/support/LocalPaths.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

namespace
{
// Checks how ad folders, documents, final output and manuscripts are found in a temporary share
// mapped to M:, and how the time to a deadline is worked out and shown. The folder tests build
// files step by step and ask again after each step, so the order of their statements matters. The
// Time Left tests need no files: one feeds texts to the formatter, the other fixes the clock and
// compares deadlines with it.
class AdFoldersTest : public PrintListTest
{
protected:
    // The table has to be in place before Touch is used. The tests expect folders named after the
    // number as given, such as M:\ads\A1.
    void SetUp() override
    {
        PrintListTest::SetUp();
        CPathMap::SetTable({{"M:\\", m_share.Path() + "/"}, {"C:\\dblogs", m_dir.Path()}});
        CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppIsRemoveLeadZero, "1");
    }
    /// Makes the file (and its folders) at a Windows path of the share.
    void Touch(const wxString& windowsPath)
    {
        const wxString local = LocalPathOf(windowsPath);
        wxFileName::Mkdir(wxFileName(local).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxFFile(local, "w").Write("x");
    }
    TempDir m_share;
};
}  // namespace

TEST_F(AdFoldersTest, DocumentInTheAdFolderOrTheArchive)
{
    Touch("M:\\ads\\A1\\A1.qxd");
    Touch("M:\\ads\\archive\\A1\\A1.indd");
    Touch("M:\\ads\\archive\\B2\\B2.indd");
    wxString path;
    int32_t application = -1;
    // False does not mean that nothing was found. The result is true only for the archive, so A1,
    // which lies in both places, gives false along with its path from the ad folder. A caller has
    // to look at the path to tell this from a missing document.
    EXPECT_FALSE(FindAdDocumentFile("A1", "", 3, &path, &application));
    EXPECT_EQ(path, "M:\\ads\\A1\\A1.qxd");
    EXPECT_EQ(application, 0);

    EXPECT_TRUE(FindAdDocumentFile("B2", "", 3, &path, &application));
    EXPECT_EQ(application, 1);
    EXPECT_EQ(BuildAdFolderPath("B2", "", 3), "M:\\ads\\archive\\B2");

    // A preset text shows that a failed search leaves the path alone; the application pointer may
    // be null.
    path = "kept";
    EXPECT_FALSE(FindAdDocumentFile("C3", "", 3, &path, nullptr));
    EXPECT_EQ(path, "kept");
    EXPECT_EQ(GetAdDocumentPath("C3", "", 3), "");
    EXPECT_EQ(BuildAdFolderPath("C3", "", 3), "");
}

TEST_F(AdFoldersTest, FoldersOfRows)
{
    CPrintAdSearch ad = Ad("A1");
    ad.m_strCustomerName = " Smith ";
    Load({ad});
    EXPECT_EQ(GetOutputFolder(-1), "");
    EXPECT_EQ(GetArchivedAdFolder(0), "M:\\ads\\archive\\A1\\");
    // Only the last level is made; the group's root must be there.
    wxFileName::Mkdir(LocalPathOf("M:\\ads"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // GetAdFolder creates the folder as well as naming it, which the check on the disk confirms.
    EXPECT_EQ(GetAdFolder(0), "M:\\ads\\A1\\");
    EXPECT_TRUE(wxDirExists(LocalPathOf("M:\\ads\\A1")));
    // The number names the folder and the row supplies the rest, so a row index of -1 gives an
    // empty path.
    EXPECT_EQ(GetAdFolderForNumber("Z9", 0), "M:\\ads\\Z9\\");
    EXPECT_EQ(GetAdFolderForNumber("Z9", -1), "");
}

// Every selected row must have its output: one row without a file makes the whole answer false,
// and so does an empty selection.
TEST_F(AdFoldersTest, FinalOutputFilesOfTheSelection)
{
    Load({Ad("A1"), Preprint("P1"), Ad("B2")});
    Touch("M:\\ads\\A1\\A1_Final.eps");
    Touch("M:\\ads\\P1\\P1_Final.pdf");  // a preprint needs its page suffix
    EXPECT_FALSE(HasFinalOutputFiles({}));
    EXPECT_TRUE(HasFinalOutputFiles({0}));
    EXPECT_FALSE(HasFinalOutputFiles({0, 1}));
    Touch("M:\\ads\\P1\\P1_Final_P1.eps");
    EXPECT_TRUE(HasFinalOutputFiles({0, 1}));
    EXPECT_FALSE(HasFinalOutputFiles({0, 1, 2}));
}

TEST_F(AdFoldersTest, ManuscriptIsOpenedFromTheFirstCandidateFound)
{
    // The fake records what would be opened, so it must be in place before the first
    // OpenManuscript call.
    ScopedFakeShellOpen shell;
    ProdGroupSettingsList[0].Set(CProdGroupPrefs::PrefsManuscriptPath, "M:\\ms");
    CReadPrefs::Instance()->LoadGroupSettings(0);
    EXPECT_FALSE(OpenManuscript("0012345678-01"));
    Touch("M:\\ms\\12345678.pdf");
    EXPECT_TRUE(OpenManuscript("0012345678-01"));
    // Both files exist now and this one wins. Its folder, 78, is the last two digits of
    // 0012345678, the number without "-01"; the file found before has no leading zeros.
    Touch("M:\\ms\\78\\0012345678.pdf");
    EXPECT_TRUE(OpenManuscript("0012345678-01"));
    // The viewer is handed a private copy of the manuscript, never the share's file.
    const std::vector<RecordedOpen> opened = shell->Opened();
    // An assertion that stops the test, because the next lines index both entries. Two entries
    // also prove that the failed first call opened nothing.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_TRUE(opened[0].path.EndsWith("/12345678.pdf")) << opened[0].path;
    EXPECT_TRUE(opened[1].path.EndsWith("/0012345678.pdf")) << opened[1].path;
    for (const RecordedOpen& open : opened)
    {
        EXPECT_FALSE(open.path.StartsWith(m_share.Path())) << open.path;
        EXPECT_EQ(ReadFileBytes(open.path), "x");
        // The copies outlive the call, so the test removes them itself, after reading their
        // content.
        wxFileName::Rmdir(wxFileName(open.path).GetPath(), wxPATH_RMDIR_RECURSIVE);
    }
}

// Hours appear only above 60 minutes: "60" stays "60 min", while 125 is 2 * 60 + 5 and gives "2 h
// 05 min". 2880 is 2 * 1440 and gives days. Zero and text that is no number give an empty text and
// leave the image alone.
TEST(TimeLeftTest, TextsAndImages)
{
    struct Case
    {
        const char* value;
        const char* text;
        int image;  ///< -1: left as it was
    };
    const Case cases[] = {
        {"125", "2 h 05 min", 9}, {"61", "1 h 01 min", 5},   {"90", "1 h 30 min", 7},
        {"80", "1 h 20 min", 6},  {"100", "1 h 40 min", 8},  {"135", "2 h 15 min", 10},
        {"150", "2 h 30 min", 11}, {"170", "2 h 50 min", 12}, {"180", "3 h 0 min", 13},
        {"500", "8 h 20 min", 18}, {"1439", "23 h 59 min", 19}, {"2880", "2 day(s)", 19},
        {"45", "45 min", 5},      {"60", "60 min", 5},       {"-3", "Deadline has passed", 20},
        {"0", "", -1},            {"abc", "", -1},
    };
    for (const Case& c : cases)
    {
        int image = -1;
        EXPECT_EQ(FormatTimeLeft(c.value, image), wxString(c.text)) << c.value;
        EXPECT_EQ(image, c.image) << c.value;
    }
}

using TimeLeftValueTest = PrintListTest;

TEST_F(TimeLeftValueTest, MinutesToTheDeadlineOrTheStoredText)
{
    CClock::Replace([] { return At(2026, 6, 1, 12); });
    CPrintAdSearch row = Ad("A1");
    row.m_strTimeLeft = "77";
    EXPECT_EQ(GetTimeLeftValue(row), "77");
    // 14:05:59 is 125 minutes and 59 seconds after the fixed noon; the seconds are dropped.
    row.m_dtDeadline = At(2026, 6, 1, 14, 5) + wxTimeSpan::Seconds(59);
    EXPECT_EQ(GetTimeLeftValue(row), "125");
    // This is 90 seconds past the deadline. The result is cut towards zero, so it is -1 and not
    // -2.
    row.m_dtDeadline = At(2026, 6, 1, 11, 58) + wxTimeSpan::Seconds(30);
    EXPECT_EQ(GetTimeLeftValue(row), "-1");
    // With the setting off the stored text is returned even though the row has a deadline.
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppTimeLeftOn, "0");
    EXPECT_EQ(GetTimeLeftValue(row), "77");
}
