// Component checks, shared look-ups and proof header lines over a fake
// service, fake result lists and a prompt that answers.
#include "Common/Base/SessionState.h"
#include "Common/Prefs/PrefsState.h"
#include "Common/Prefs/CCompGroupPrefs.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Session/ComponentChecks.h"
#include "Common/Session/ProofHeaderLabels.h"
#include "Common/Session/SharedLookups.h"
#include "Common/Session/LoginState.h"
#include "tests/support/CancellingWait.h"
#include "tests/support/DbTestFixture.h"
#include "tests/support/FakeAdLists.h"
#include "platform/PathMap.h"

#include <wx/ffile.h>
#include <wx/filename.h>

#include <optional>

// Adds a session reset and fake ad lists to the database fixture, from which the tests also take
// the fake service, the prompt and the temporary folder.
class ComponentChecksTest : public DbTestFixture
{
protected:
    void SetUp() override
    {
        // The base is set up first and torn down last, so the reset on either side runs while the
        // base fixture is still in place.
        DbTestFixture::SetUp();
        ResetSessionState();
    }
    void TearDown() override
    {
        ResetSessionState();
        // Tests push records onto this global list. Records left behind would be found by later
        // tests that look up the same group id.
        CompGroupPrefsList.clear();
        DbTestFixture::TearDown();
    }
    ScopedFakeAdLists m_lists;
};

TEST_F(ComponentChecksTest, ColourSpaceAsksOnlyOnAMismatch)
{
    // Each row gives the ad's colour, the flag that can override it and the component's colour
    // code; the last field says whether the user must be asked.
    struct Case
    {
        const char* adColour;
        bool colourFlag;
        int code;
        bool asks;
    } cases[] = {
        {"0", false, 4, true},   // black-and-white ad, CMYK component
        {"0", false, 2, false},  // black-and-white ad, greyscale component
        {"0", false, -2, true},  // unreadable file counts as colour
        {"", false, 5, false},   // a text file is monochrome
        {"2", false, 2, true},   // colour ad, greyscale component
        {"2", false, 3, false},
        {"0", true, 0, true},    // the colour flag makes the ad a colour one
    };
    for (const Case& c : cases)
    {
        m_prompt->Clear();
        // The user says No, so the result must be the opposite of "asks": a mismatch is refused,
        // and a match passes without a prompt.
        m_prompt->Answer(wxNO);
        // The check takes the code by reference and may write to it, so it works on a copy of the
        // constant table entry.
        int code = c.code;
        EXPECT_EQ(CheckComponentColorSpace(c.adColour, c.colourFlag, "77", "Black", 1, "eps", code), !c.asks)
            << c.adColour << " " << c.code;
        // Has to be an ASSERT: the first shown prompt is read just below and would not exist if
        // the count were 0.
        ASSERT_EQ(m_prompt->Shown().size(), c.asks ? 1u : 0u);
        if (c.asks)
        {
            EXPECT_EQ(m_prompt->Shown()[0].message,
                      "Color space of component (ID : 77) does not match with Ads color (Black).\n Do you want to "
                      "continue?");
            EXPECT_EQ(m_prompt->Shown()[0].caption, "Warning");
        }
    }
    // The same kind of mismatch passes once the user agrees, so the answer and not the mismatch
    // alone decides.
    m_prompt->Answer(wxYES);
    int code = 4;
    EXPECT_TRUE(CheckComponentColorSpace("0", false, "77", "Black", 1, "eps", code));
}

TEST_F(ComponentChecksTest, UndeterminedColourIsMeasuredAndStoredFirst)
{
    TempDir share;
    // Sends the drive paths to temporary folders, so the component's share and the log folder
    // resolve to local places.
    CPathMap::SetTable({{"S:\\", share.Path()}, {"C:\\dblogs", m_dir.Path()}});
    // Group 1 has its root at S:\Comp, so the eps file of component 77 would be S:\Comp\77\77.eps.
    // It is deliberately not created here.
    CompGroupPrefsList.push_back({"Display Ads", "1", "S:\\Comp", "", "eps", "", ""});
    int code = 1;  // the file is missing, so it reads as unreadable (colour)
    m_prompt->Answer(wxYES);
    EXPECT_TRUE(CheckComponentColorSpace("0", false, "77", "Black", 1, "eps", code));
    // The measured value is handed back through the reference, so the caller holds the same code
    // as the one stored.
    EXPECT_EQ(code, -2);
    const auto sent = m_service->Sent();
    ASSERT_FALSE(sent.empty());
    // The update is the last statement sent. The mismatch question is then based on the measured
    // -2 and no longer on the undetermined 1.
    EXPECT_EQ(sent.back(), "Update KV_GRAPHICADLOGO set COLORCONTENTTYPE = -2 where GRAPHICADLOGOID = 77 ");
    EXPECT_EQ(m_prompt->Shown().size(), 1u);
}

// A colour measured from a file whose read the user ended is no colour: no
// question of a mismatch and none of a check not made, nothing stored, and
// the check does not go on as if it matched.
TEST_F(ComponentChecksTest, AColourWhoseReadTheUserEndedIsNoColour)
{
    TempDir share;
    CPathMap::SetTable({{"S:\\", share.Path()}, {"C:\\dblogs", m_dir.Path()}});
    CompGroupPrefsList.push_back({"Display Ads", "1", "S:\\Comp", "", "eps", "", ""});
    // Here the file does exist, unlike in the test before, so a measurement can start and it is
    // the ended wait that stops it.
    ASSERT_TRUE(wxFileName::Mkdir(share.Path() + "/Comp/77", 0777, wxPATH_MKDIR_FULL));
    wxFFile(share.Path() + "/Comp/77/77.eps", "wb").Write(wxString("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n"));
    // Ended in the copy from the share, or in the colour scan of the copy;
    // for an ad in black and white and for one in colour.
    for (const char* where : {"Copying S:", "Checking "})
    for (const char* adColour : {"0", "1"})
    {
        SCOPED_TRACE(std::string(where) + " " + adColour);
        m_prompt->Clear();
        // With Yes prepared, a question asked by mistake would let the check go on, so the false
        // result below cannot come from a refusal.
        m_prompt->Answer(wxYES);
        m_service->ClearSent();
        CancelAtWaitSaying wait(where);
        // Declared after the wait it points to, so it is destroyed first and the installed pointer
        // does not outlive its object.
        const ScopedCallWait installed(&wait);
        int code = 1;
        EXPECT_FALSE(CheckComponentColorSpace(adColour, false, "77", "Black", 1, "eps", code));
        // The code stays undetermined, which lets a later check measure the file again.
        EXPECT_EQ(code, 1);
        // The message after the arrows is evaluated only when the expectation fails, that is when
        // the list has an entry, so front() is valid there.
        EXPECT_TRUE(m_prompt->Shown().empty()) << m_prompt->Shown().front().message;
        for (const std::string& sql : m_service->Sent())
            EXPECT_EQ(sql.find("COLORCONTENTTYPE"), std::string::npos) << sql;
    }
}

TEST_F(ComponentChecksTest, CameraReadyAndLinks)
{
    // The first selected ad is preprint 3000.
    const std::string count = "select count(*) AS COL from KV_GRAPHICASADINFO where AdinfoId = 3000 and "
                              "ISCAMERAREADY = 1 and ISPREPRINT = 1and GraphicAdLogoId = 9";
    // The fake is given the whole statement as its key, so a change to the wording or spacing of
    // the query has to be made here too.
    m_service->Answer(count, ResultXml({{{"COL", "1"}}}));
    EXPECT_EQ(HasCameraReadyComponent("9", 1, "3000", true), std::optional<bool>(true));
    // An id that is more than a number gives a definite false, not the empty optional kept for a
    // failed read.
    EXPECT_EQ(HasCameraReadyComponent("9 or 1=1", 1, "3000", true), std::optional<bool>(false));
    EXPECT_EQ(HasCameraReadyComponent("9", 0, wxString(), false), std::optional<bool>(false));
    // A count not read is no "none there".
    m_service->Fail(count.substr(0, count.size() - 1) + "8");
    EXPECT_EQ(HasCameraReadyComponent("8", 1, "3000", true), std::nullopt);
    m_service->ClearSent();
    // An empty component id gives true with no query at all. The sent list was cleared just
    // before, so the check below covers this call alone.
    EXPECT_EQ(HasCameraReadyComponent("", 2, "3000", true), std::optional<bool>(true));
    EXPECT_TRUE(m_service->Sent().empty());

    m_service->Answer("SELECT ADNUMBER as COL FROM AOADINFO WHERE ID IN \t\t\t\t\t\t\t\t\t\t(SELECT ADINFOID FROM "
                      "KV_GRAPHICASADINFO WHERE GRAPHICADLOGOID = 9 and ispreprint = 0 )",
                      ResultXml({{{"COL", "A1000"}}, {{"COL", "A1001"}}}));
    // Any of the returned numbers will do: A1001 is the second row. The comparison respects case,
    // so "a1001" is not linked.
    EXPECT_EQ(IsAdLinkedToComponent(false, "9", "A1001"), std::optional<bool>(true));
    EXPECT_EQ(IsAdLinkedToComponent(false, "9", "a1001"), std::optional<bool>(false));
    // Links not read are no "not linked".
    m_service->Fail("SELECT Preprintnumber as COL FROM AOPREPRINTINFO WHERE ID IN \t\t\t\t\t\t\t\t\t\t(SELECT "
                    "ADINFOID FROM KV_GRAPHICASADINFO WHERE GRAPHICADLOGOID = 9 and ispreprint = 1)");
    // The first argument picks preprints: the query then reads the preprint table and asks for
    // ispreprint = 1 instead of 0.
    EXPECT_EQ(IsAdLinkedToComponent(true, "9", "P1001"), std::nullopt);
}

TEST_F(ComponentChecksTest, FormatsAndFileCreator)
{
    CReadPrefs::Instance()->SetText(CReadPrefs::CRPrefsIsSupportEpsFormatCheck, "1");
    CReadPrefs::Instance()->SetText(CReadPrefs::CRPrefsIsSupportPdfFormatCheck, "0");
    EXPECT_TRUE(IsCameraReadyCheckFormat("S:\\Comp\\logo.eps"));
    // The extension is compared in its exact case, so "EPS" is not accepted even with the eps
    // check switched on.
    EXPECT_FALSE(IsCameraReadyCheckFormat("logo.EPS"));
    EXPECT_FALSE(IsCameraReadyCheckFormat("logo.pdf"));

    m_service->AnswerWrite("UPDATE KV_PREPRINTINFO SET FILECREATORID = 'InDn' where Preprintinfoid =3000", 0, true);
    EXPECT_TRUE(SetFileCreator("3000", "InDn", true).IsLanded());
    // An id with anything after the digits is refused before a statement is built; the count of
    // one sent statement below proves that nothing went out.
    EXPECT_TRUE(SetFileCreator("3000; DELETE FROM AOADINFO", "InDn", false).IsRefused());
    EXPECT_EQ(m_service->Sent().size(), 1u);
}

TEST_F(ComponentChecksTest, SharedLookups)
{
    // The apostrophe in the name is doubled inside the SQL literal, as the expected statement
    // shows.
    m_service->Answer("SELECT ACCOUNTID as COL FROM CUSTOMER where NAME1  = 'O''Brien'", ResultXml({{{"COL", "42"}}}));
    EXPECT_EQ(GetCustomerAccountIdByName("O'Brien"), "42");
    EXPECT_EQ(GetCustomerNameByAccountId("42 OR 1=1"), "");
    // Only the look-up by name reached the service. The account id that was no plain number gave
    // an empty name without a query.
    EXPECT_EQ(m_service->Sent().size(), 1u);

    // Ids and names are two lists matched by position, so both must be set together and in the
    // same order: "2" is second and gives "Purge".
    MaintenanceScenarioIds.Set({"1", "2"});
    MaintenanceScenarioNames.Set({"Archive", "Purge"});
    EXPECT_EQ(GetMaintenanceScenarioName("2"), "Purge");
    EXPECT_EQ(GetMaintenanceScenarioName("3"), "None");
    EXPECT_EQ(GetOutputKindNameOrNone("1"), "None");

    CompGroupPrefsList.push_back({"Display", "1", "", "", "", "", ""});
    // Two records share the id 1, and the later one supplies the name.
    CompGroupPrefsList.push_back({"Display Ads", "1", "", "", "", "", ""});
    EXPECT_EQ(GetCompGroupNameById("1"), "Display Ads");
    // Ids are compared as text, so "01" does not find "1".
    EXPECT_EQ(GetCompGroupNameById("01"), "");

    CComponentImportSettings settings;
    settings.name = "Logo";
    settings.adNumbers.Add("A1000");
    settings.isPreprintFlags = {0};
    settings.neverDeleteFlag = 1;
    // The shared record carries the settings from one caller to another; a text, a list and a flag
    // are read back into a fresh object.
    SetSharedImportRecord(settings);
    CComponentImportSettings copy;
    GetSharedImportRecord(copy);
    EXPECT_EQ(copy.name, "Logo");
    EXPECT_EQ(copy.adNumbers.size(), 1u);
    EXPECT_EQ(copy.neverDeleteFlag, 1);
}

TEST_F(ComponentChecksTest, ProofHeaderLines)
{
    // The row is keyed by column number, while the preferences below use a numbering of their own:
    // preference 0 prints column 1 and preference 3 prints column 12.
    const ProofHeaderFields row{{1, "A1000"}, {12, "Harbour Bakery"}, {20, "2 x 3"}, {21, ""}, {7, "Daily Courier"}};
    CReadPrefs* prefs = CReadPrefs::Instance();
    prefs->SetText(CReadPrefs::PrefsProofHeader1, "0,3");
    prefs->SetText(CReadPrefs::PrefsProofHeader2, "3,3,13,8");
    prefs->SetText(CReadPrefs::PrefsProofHeader3, "");
    prefs->SetText(CReadPrefs::PrefsEnableCustApproval, "1");
    prefs->SetText(CReadPrefs::PrefsEnableScheduleExplosion, "0");
    std::vector<std::string> line1, line2, line3;
    // Both flags start at the opposite of the expected value, so a call that failed to write them
    // would show.
    bool approval = false, explosion = true;
    GetProofHeaderColumns(row, line1, line2, line3, approval, explosion);
    EXPECT_EQ(line1, (std::vector<std::string>{"Ad#: A1000", "Cust: Harbour Bakery"}));
    // The repeated 3 is printed twice, since duplicates are kept. The numbers 13 and 8 together
    // give only the Size line.
    EXPECT_EQ(line2, (std::vector<std::string>{"Cust: Harbour Bakery", "Cust: Harbour Bakery", "Size: 2 x 3"}));
    EXPECT_TRUE(line3.empty());
    EXPECT_TRUE(approval);
    EXPECT_FALSE(explosion);

    std::vector<std::string> unlisted;
    BuildProofHeaderLabels(ProofHeaderFields(), {0, 5}, unlisted);
    // With no values in the row the labels are still produced, each ending after its colon and
    // space.
    EXPECT_EQ(unlisted, (std::vector<std::string>{"Ad#: ", "Prod: "}));
}
