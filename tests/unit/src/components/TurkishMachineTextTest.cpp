// A Turkish user's locale lowers "I" to a dotless "ı" and raises "i" to a
// dotted "İ". What a machine wrote (a file's extension, the search's SQL, an
// encoding's name) is read by the ASCII case rules
// whatever the user's language.
#include "Common/RefData/LookupTables.h"
#include "Common/Text/CodePage.h"
#include "src/actions/AssignedTo.h"
#include "src/components/AdvAssocModel.h"
#include "src/components/ImportIntake.h"
#include "tests/support/DecimalCommaLocale.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <clocale>

namespace
{
class TurkishUserTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_locales = new TempDir; }
    static void TearDownTestSuite()
    {
        delete s_locales;
        s_locales = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(UseTurkishLocale(s_locales->Path())) << "no Turkish locale could be set up";
        // The locale's own rules, which machine text must not follow.
        ASSERT_EQ(wxString("I").Lower(), wxString(wxUniChar(0x131)));
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }

private:
    static TempDir* s_locales;
};
TempDir* TurkishUserTest::s_locales = nullptr;

TEST_F(TurkishUserTest, AnImportedFilesKindIsReadFromItsUpperCaseExtension)
{
    const struct
    {
        const char* path;
        const char* kind;
    } cases[] = {{"/share/LOGO.TIF", "tif"}, {"/share/LOGO.TIFF", "tif"}, {"/share/Map.GIF", "gif"},
                 {"/share/Art.AI", "ai"},    {"/share/Page.PDF", "pdf"},  {"/share/logo.tif", "tif"}};
    for (const auto& c : cases)
        EXPECT_EQ(NormaliseImportExtension(c.path), c.kind) << c.path;
}

TEST_F(TurkishUserTest, TheSearchsOwnSqlIsRecognisedInAnyCase)
{
    EXPECT_TRUE(IsSearchFilteredByUser(" AND A.AssignedTo IN (5)"));
    EXPECT_TRUE(IsSearchFilteredByUser(" and a.assignedto in (5)"));
    EXPECT_TRUE(IsSearchFilteredByUser(" AND C.UserId = 5"));
    EXPECT_FALSE(IsSearchFilteredByUser(" AND A.ProdStatusId IN (2)"));
}

TEST_F(TurkishUserTest, AFileDeclaredInLatinOneIsReadAsSuch)
{
    EXPECT_EQ(XmlFileEncoding("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>"),
              FileTextEncoding::WindowsCodePage);
    EXPECT_EQ(XmlFileEncoding("<?xml version=\"1.0\" encoding=\"WINDOWS-1252\"?><a/>"),
              FileTextEncoding::WindowsCodePage);
}

// Status names come from plug-ins and preferences, login names from the
// login box: in the database's case or another, they find their rows.
TEST_F(TurkishUserTest, TableNamesWithAnIAreFoundInAnyCase)
{
    ResetSessionState();
    CProdStatusRow finished;
    finished.name = "FINISHED";
    CAoAdProdStatusTbl::Instance()->Insert(7, finished, 0);
    CProdStatusRow inProgress;
    inProgress.name = "in progress";
    CAoAdProdStatusTbl::Instance()->Insert(8, inProgress, 1);
    CUsrUsersRow kim;
    kim.loginName = "KIMBERLY";
    CUsrUsersTbl::Instance()->Insert(4, kim);
    const struct
    {
        const char* name;
        int32_t status;
    } statuses[] = {{"Finished", 7}, {"finished", 7}, {"FINISHED", 7}, {"IN PROGRESS", 8}, {"In Progress", 8}};
    for (const auto& c : statuses)
        EXPECT_EQ(CAoAdProdStatusTbl::Instance()->GetIndexedId(c.name), c.status) << c.name;
    for (const char* login : {"kimberly", "Kimberly", "KIMBERLY"})
    {
        EXPECT_EQ(CUsrUsersTbl::Instance()->FindIdByLoginName(login), 4) << login;
        EXPECT_EQ(CUsrUsersTbl::Instance()->FindIdByName(login), 4) << login;
    }
    ResetSessionState();

    // An ad chosen twice for an import, its number typed in another case.
    CAdvAssocModel associations(CCameraReadyLookups{});
    CAssocAdEntry unit;
    unit.label = "CI7-01-5";
    unit.internet = 1;
    associations.ads.push_back(unit);
    EXPECT_TRUE(associations.IsAdEntryPresent("ci7-01-5", 0, 1));
}

}  // namespace
