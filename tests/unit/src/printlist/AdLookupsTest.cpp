// Look-ups of the ad roads over a temporary file server: the version
// folders a restart deletes and the folder of an ad given by its number.
#include "tests/unit/src/printlist/PrintListFixture.h"
#include "Common/Db/SqlText.h"
#include "platform/PathMap.h"
#include "src/printlist/AdNumberLookups.h"
#include "src/printlist/VersionFolders.h"
#include "tests/support/LocalPaths.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>

namespace
{
// Checks two look-ups by ad number in a temporary share: which version folders a restart deletes,
// and which folder path is built and created for a number. The second needs the ad's group and
// customer from the database, so the test supplies a canned answer for this statement, with the
// number in place of ^1. COL1 carries the group and COL2 the customer name that can become a
// folder level.
const char* const kGroupAndCustomer =
    "SELECT DISTINCT AOADINFO.ASSIGNEDPRODUCTIONGROUP as COL1, CUSTOMER.Name1 as COL2 FROM CUSTOMER, AoAdInfo, "
    "AoOrderCustomers, AoAdRunSchedule WHERE Customer.AccountID = AoOrderCustomers.CustomerID AND "
    "AoOrderCustomers.AdOrderID = AoAdRunSchedule.AdOrderID AND AoOrderCustomers.orderedby = 1 and "
    "AoOrderCustomers.primaryordererflag = 1 AND AoAdRunSchedule.AdID = AoAdInfo.ID AND AoAdInfo.AdNumber IN ('^1')";

class AdLookupsTest : public PrintListTest
{
protected:
    void SetUp() override
    {
        PrintListTest::SetUp();
        CPathMap::SetTable({{"M:\\", m_share.Path() + "/"}});
    }
    void Touch(const wxString& windowsPath)
    {
        const wxString local = LocalPathOf(windowsPath);
        wxFileName::Mkdir(wxFileName(local).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxFFile(local, "w").Write("x");
    }
    // The two helpers are strict about the kind: a file does not pass as a folder, nor a folder as
    // a file.
    bool IsDir(const wxString& windowsPath) { return wxDirExists(LocalPathOf(windowsPath)); }
    bool IsFile(const wxString& windowsPath) { return wxFileExists(LocalPathOf(windowsPath)); }

    TempDir m_share;
};
}  // namespace

// A version folder is one whose name is the ad number followed by an underscore. The folder named
// exactly 123456789-01 and the one of 123456789-02 sit beside the version folders to show that
// they are left alone.
TEST_F(AdLookupsTest, VersionFoldersAreDeletedWithTheirFilesButNotTheirFolders)
{
    const wxString ad = "M:\\ads\\123456789-01\\";
    Touch(ad + "123456789-01.indd");
    Touch(ad + "123456789-01_1\\123456789-01.indd");
    // A folder can be removed only when it is empty, so the check that this one is gone also
    // proves that hidden files are deleted.
    Touch(ad + "123456789-01_1\\.hidden");
    Touch(ad + "123456789-01_old\\links\\logo.eps");
    Touch(ad + "123456789-01_old\\123456789-01.pdf");
    Touch(ad + "123456789-01\\keep.indd");
    Touch(ad + "123456789-02_1\\other.indd");
    DeleteAdVersionFolder(ad, "123456789-01");
    EXPECT_FALSE(IsDir(ad + "123456789-01_1"));
    // A version folder that holds a folder keeps it (emptied) and stays.
    EXPECT_TRUE(IsDir(ad + "123456789-01_old\\links"));
    EXPECT_FALSE(IsFile(ad + "123456789-01_old\\links\\logo.eps"));
    EXPECT_FALSE(IsFile(ad + "123456789-01_old\\123456789-01.pdf"));
    EXPECT_TRUE(IsFile(ad + "123456789-01\\keep.indd"));
    EXPECT_TRUE(IsFile(ad + "123456789-02_1\\other.indd"));
    EXPECT_TRUE(IsFile(ad + "123456789-01.indd"));
    DeleteAdVersionFolder("M:\\ads\\missing\\", "123456789-01");  // nothing there: nothing happens
    EXPECT_FALSE(IsDir("M:\\ads\\missing"));
}

// A remove-zero setting of "0" pads 12345-01 to 0000012345-01. Grouping "3" ignores the pattern
// and uses a level made of the number before the dash plus "xxx". Grouping by ad number drops
// "-01" from the {Order} level. The archive path has the same levels below M:\ads\archive.
TEST_F(AdLookupsTest, FolderOfAnAdNumberFollowsTheGroupsTemplate)
{
    const struct
    {
        const char* number;
        const char* removeLeadZero;
        const char* groupBy;
        const char* byAdNumber;
        const char* pattern;
        const char* folder;   // "" none
        const char* archive;  // "keep": untouched
    } cases[] = {
        {"123", "1", "0", "0", "{Root path}\\{Order}", "", "keep"},
        {"12345-01", "0", "0", "0", "{Root path}\\{Order}", "M:\\ads\\0000012345-01\\",
         "M:\\ads\\archive\\0000012345-01\\"},
        {"0000012345-01", "0", "0", "0", "{Root path}\\{Customer}\\{Order}", "M:\\ads\\Bakery\\0000012345-01\\",
         "M:\\ads\\archive\\Bakery\\0000012345-01\\"},
        {"0000012345-01", "1", "3", "0", "%Y\\%m", "M:\\ads\\0000012345xxx\\0000012345-01\\",
         "M:\\ads\\archive\\0000012345xxx\\0000012345-01\\"},
        {"0000012345-01", "1", "0", "1", "{Root path}\\{Order Group}\\{Order}\\{Customer}",
         "M:\\ads\\0000012345\\0000012345\\Bakery\\", "M:\\ads\\archive\\0000012345\\0000012345\\Bakery\\"},
        // With the grouping by ad number a number without "-" leaves an empty level.
        {"12345", "1", "0", "1", "{Root path}\\{Order}", "M:\\ads\\\\", "M:\\ads\\archive\\\\"},
    };
    // Settings outlast a case, so all four are written each time. The group is loaded after its
    // list entry is complete, because the look-up works with the loaded values.
    for (const auto& c : cases)
    {
        CReadPrefs::Instance()->SetText(CReadPrefs::PrefsAppIsRemoveLeadZero, c.removeLeadZero);
        ProdGroupSettingsList[0].Set(CProdGroupPrefs::GroupBy, c.groupBy);
        ProdGroupSettingsList[0].Set(CProdGroupPrefs::GroupByAdNumber, c.byAdNumber);
        ProdGroupSettingsList[0].Set(CProdGroupPrefs::AdFolderStruct, c.pattern);
        CReadPrefs::Instance()->LoadGroupSettings(0);
        // The answer is registered under the number as the case gives it, before any zeros are
        // added.
        m_service->Answer(std::string(FillSqlTemplate(kGroupAndCustomer, {c.number}).utf8_str()),
                          ResultXml({{{"COL1", "3"}, {"COL2", "Bakery"}}}));
        // The preset text shows whether the archive path was written: 123 yields no folder and
        // must leave it at "keep".
        wxString archive = "keep";
        EXPECT_EQ(MakeAdFolderForAdNumber(c.number, archive, false), c.folder) << c.number << " " << c.pattern;
        EXPECT_EQ(archive, c.archive) << c.number << " " << c.pattern;
        if (*c.folder)
        {
            // Nothing else in the test makes these folders, so the call must create missing levels
            // such as Bakery as well. The archive folder is only named, not created.
            EXPECT_TRUE(IsDir(c.folder)) << c.folder;
            EXPECT_FALSE(IsDir(c.archive)) << c.archive;
        }
    }
}
