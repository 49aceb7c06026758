/*
 * Checks who receives a proof mail and whether the proof document for an ad is found, using real
 * files in a temporary folder. The preferences hold drive-style paths, which the path map turns
 * into that folder, so the look-up runs as it would with configured shares. CheckProofDocument
 * answers twice, by its return value and by the message boxes it raises, and the tests compare
 * both. Boxes pile up until m_prompt is cleared, so each step clears them before the next
 * expectation.
 */
#include "src/internetads/InternetProofMail.h"

#include "Common/Prefs/CReadPrefs.h"
#include "platform/PathMap.h"
#include "tests/support/DbTestFixture.h"
#include "tests/support/UsersOwnFiles.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <unistd.h>

namespace
{
class InternetProofMailTest : public DbTestFixture
{
protected:
    void SetUp() override
    {
        DbTestFixture::SetUp();
        // A path such as S:\eproof now leads to the eproof folder inside m_files, which is why the
        // tests write there and the preferences name S:.
        CPathMap::SetTable({{"C:\\dblogs", m_dir.Path()}, {"S:", m_files.Path()}});
        for (const char* folder : {"eproof", "archive", "proof"})
            ASSERT_TRUE(wxFileName::Mkdir(m_files.File(folder)));
        CReadPrefs& prefs = *CReadPrefs::Instance();
        prefs.SetText(CReadPrefs::PrefsEProofPath, "S:\\eproof");
        prefs.SetText(CReadPrefs::PrefsEproofArchivePath, "S:\\archive");
        prefs.SetText(CReadPrefs::PrefsProofColorPath, "S:\\proof");
        prefs.SetText(CReadPrefs::PrefsProofFormat, "PDF");
        prefs.SetText(CReadPrefs::PrefsProofNamingConvn, "AdNumber_CustomerName");
    }
    // GoogleTest builds a new fixture object for each test, so files written by one test are not
    // seen by the next.
    TempDir m_files;
};
}  // namespace

TEST(InternetProofMailRules, SalesRepRecipientsFollowTheGroupsFlag)
{
    // Flag 0 picks the sales rep and 1 the order taker, even when that is empty. Flag 2 picks
    // both, but leaves out an empty order taker and lists an address shared by both once.
    const struct
    {
        const char* flag;
        const char* orderTaker;
        std::vector<wxString> recipients;
    } cases[] = {
        {"0", "taker@x.org", {"rep@x.org"}},
        {"1", "taker@x.org", {"taker@x.org"}},
        {"1", "", {""}},
        {"2", "taker@x.org", {"rep@x.org", "taker@x.org"}},
        {"2", "rep@x.org", {"rep@x.org"}},
        {"2", "", {"rep@x.org"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SalesRepRecipients(c.flag, "rep@x.org", c.orderTaker), c.recipients) << c.flag << c.orderTaker;
    EXPECT_EQ(ValidRecipients({"a@b.cde", "ab@b.cde", "", "nobody.example.org"}), std::vector<wxString>{"ab@b.cde"});
}

TEST_F(InternetProofMailTest, ProofDocumentIsLookedForInBothCustomerForms)
{
    // Only in the archive: archived, whatever the e-proof folder lacks.
    ASSERT_TRUE(WriteFileBytes(m_files.File("archive/4600-7_Smith Ltd.jpg"), "x"));
    // The customer name ends in a dot and a blank, yet the file is found under "Smith Ltd", the
    // plain form.
    EXPECT_FALSE(CheckProofDocument("4600", "7", "Smith Ltd. ", true));
    EXPECT_EQ(Boxes(), std::vector<wxString>{"Proof Document has been archived"});

    // The dotted form is tried after the plain one.
    m_prompt->Clear();
    // Here the name keeps its dot and blank before the extension, so only the second form can
    // match.
    ASSERT_TRUE(WriteFileBytes(m_files.File("proof/4600-7_Smith Ltd. .PDF"), "x"));
    EXPECT_TRUE(CheckProofDocument("4600", "7", "Smith Ltd. ", false));
    EXPECT_FALSE(CheckProofDocument("4600", "8", "Smith Ltd. ", false));
    EXPECT_EQ(Boxes(), std::vector<wxString>{"Proof Document missing"});

    // Named by the ad number alone.
    m_prompt->Clear();
    // The archived file from the first step still exists, but its name carries the customer and
    // does not fit this convention.
    CReadPrefs::Instance()->SetText(CReadPrefs::PrefsProofNamingConvn, "AdNumber");
    ASSERT_TRUE(WriteFileBytes(m_files.File("eproof/4600-7.jpg"), "x"));
    EXPECT_TRUE(CheckProofDocument("4600", "7", "Smith Ltd. ", true));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(InternetProofMailTest, AProofThatIsALinkIsNamedNotMissing)
{
    const UsersOwnFiles mine;
    const struct
    {
        const char* link;
        // The second link ends in small "pdf" although the format preference is "PDF", so the
        // look-up has to accept that spelling too.
        bool eproof;
    } cases[] = {{"eproof/4600-7_Smith Ltd.jpg", true}, {"proof/4600-7_Smith Ltd.pdf", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.link);
        ASSERT_EQ(::symlink(mine.File("secret.txt").fn_str(), m_files.File(c.link).fn_str()), 0);
        m_prompt->Clear();
        EXPECT_FALSE(CheckProofDocument("4600", "7", "Smith Ltd.", c.eproof));
        const std::vector<wxString> shown = Boxes();
        // This must stop the test on failure, because the lines below read shown[0].
        ASSERT_EQ(shown.size(), 1u);
        // BeforeFirst cuts the link to its folder, so the first case expects S:\eproof: the
        // message shows the configured path, not the mapped one.
        EXPECT_TRUE(shown[0].Contains(wxString("S:\\") + wxString(c.link).BeforeFirst('/'))) << shown[0];
        EXPECT_TRUE(shown[0].Contains("is a link")) << shown[0];
        EXPECT_FALSE(shown[0].Contains("missing")) << shown[0];
    }
    mine.ExpectUntouched(m_files.Path());
}
