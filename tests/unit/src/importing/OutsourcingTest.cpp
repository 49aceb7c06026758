#include "src/importing/JobJacketImport.h"
#include "src/importing/OutsourceRequest.h"
#include "src/importing/Outsourcing.h"

#include "Common/Db/OutsourcingSettings.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CAoColorsTbl.h"
#include "Common/Session/LoginState.h"
#include "platform/PathMap.h"
#include "webservice/CWsCallContext.h"
#include "tests/support/DbTestFixture.h"
#include "tests/unit/src/importing/FolderSnapshot.h"

#include <gtest/gtest.h>

#include <optional>
#include <tinyxml2.h>
#include <wx/filename.h>

#include <cstring>
#include <functional>
#include <map>
#include <unistd.h>

namespace
{
class OutsourceMailBackend : public FakeWsBackend
{
public:
    int SendMailToOutsourcer(const char*, const COutsourceMailCall& call, int& historyId) override
    {
        mails.push_back(call);
        if (neverLeft)
            WsNoteRequestNotSent();
        if (transport == 0)
            historyId = answer;
        return transport;
    }
    int GetAdBlobData(const char*, const CBlobDataCall&, CBlobTexts& texts, const std::string&,
                      CWsErrorReport*) override
    {
        texts.adManusText = "Manus";
        return blobTransport;
    }
    int answer = 12;
    int transport = 0;
    bool neverLeft = false;  ///< the connection was refused: no byte of the mail left
    int blobTransport = 0;
    std::vector<COutsourceMailCall> mails;
};

class OutsourcingTest : public DbTestFixture
{
protected:
    OutsourcingTest() { m_service = m_mail; }
    void SetUp() override
    {
        DbTestFixture::SetUp();
        CPathMap::SetTable({{"C:\\dblogs", m_dir.Path()}, {"S:", m_files.Path()}});
        ASSERT_TRUE(wxFileName::Mkdir(m_files.File("ads/4711"), 0777, wxPATH_MKDIR_FULL));
        CReadPrefs::Instance()->SetText(CReadPrefs::RootPath, "S:\\ads");
        for (const auto& [name, id] : {std::make_pair("New Work Order", "20"), std::make_pair("Proof Requested", "21"),
                                       std::make_pair("Change Ad", "22"), std::make_pair("Killed Ad", "23")})
            ProdActionIds.Set(name, id);
        OutsourcingSettingsList = {{"3", "OSEmailAddress", "studio@example.org"},
                                   {"4", "OSEmailAddress", "a@x.org"},
                                   {"4", "OSEmailAddress", "b@x.org"},
                                   {"3", "OSJJProof", "31"},
                                   {"3", "OSJJProofDisApproved", "32"},
                                   {"3", "OSJJCreateOutput", "x"},
                                   {"3", "OSftpPassword", "secret"},
                                   {"3", "OSFtpInProof", "in/proof"}};
        ad.groupId = "3";
        ad.adId = "901";
        ad.adNumber = "4711";
        ad.customerName = "Bakery";
        ad.adFolder = "S:\\ads\\4711";
        ad.request.adNumber = "4711";
        ad.request.adId = "901";
        m_service->FailUnknown(0);  // the component select answers no row
        // The ad's booking changes as stored: what its row shows, unless a
        // test has another workstation change them.
        m_service->answerBy = [this](const std::string& sql, std::string& xml) {
            if (sql != "SELECT HASHADCHANGES AS COL1 FROM KV_ADCHANGES WHERE AOADINFOID = 901 AND ISDIGITALAD = 1")
                return false;
            xml = ResultXml({{{"COL1", std::to_string(storedAdChange.value_or(ad.adChange))}}});
            return true;
        };
    }

    COutsourceOutcome Send(const wxString& action, const wxString& outsourcer = "studio@example.org",
                           const wxString& manuscript = "Manus")
    {
        return SendOutsourceRequest(ad, action, outsourcer, "Please", nullptr,
                                    [manuscript](const wxString&, bool, wxString& text) {
                                        text = manuscript;
                                        return true;
                                    });
    }

    std::shared_ptr<OutsourceMailBackend> m_mail = std::make_shared<OutsourceMailBackend>();
    TempDir m_files;
    COutsourceAd ad;
    std::optional<int32_t> storedAdChange;
};
}  // namespace

TEST_F(OutsourcingTest, SettingsOfTheGroup)
{
    EXPECT_EQ(OutsourcerAddress("4"), "a@x.orgb@x.org");
    EXPECT_EQ(OutsourcerAddress(""), "");
    ProdActionIds.Set("Change Ad", "0");
    EXPECT_EQ(OutsourcingActionNames(), (std::vector<wxString>{"New Work Order", "Proof Requested", "Killed Ad"}));

    const CJobJacketSettings s = LoadJobJacketSettings("3");
    EXPECT_EQ(s.password, "secret");
    EXPECT_EQ(s.inProof, "in/proof");
    EXPECT_EQ(LoadJobJacketSettings("").password, "");

    const struct
    {
        const char* reason;
        bool eproof;
        int index;
        int32_t status;
    } cases[] = {{"Proof", false, 0, 31}, {"Proof", false, 1, 32}, {"Proof", true, 1, 31},
                 {"Output", false, 0, 0} /* not a number */, {"", false, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(JobJacketStatusId("3", {c.reason, c.eproof, c.index}), c.status) << c.reason << c.index;
    // No status is set by a setting that is no number, and the log says why;
    // a group without the setting sets none either.
    EXPECT_NE(LogText().find("The setting OSJJCreateOutput is no whole number"), std::string::npos) << LogText();
    EXPECT_EQ(JobJacketStatusId("4", {"Proof", false, 0}), 0);

    EXPECT_EQ(NormaliseInDirectory("in/proof"), "/in/proof/");
    EXPECT_EQ(NormaliseInDirectory("/in/out/"), "/in/out/");
}

TEST_F(OutsourcingTest, QueueEntryPerKind)
{
    using Texts = std::array<wxString, 8>;
    EXPECT_EQ(OutsourceQueueTexts(ad, "New Work Order", "o@x.org", "c"),
              (Texts{"901", "0", "0", "0", "0", "3", "o@x.org", "c"}));
    ad.preprintText = "1";
    EXPECT_EQ(OutsourceQueueTexts(ad, "Proof Requested", "o@x.org", "c"),
              (Texts{"901", "0", "1", "1", "0", "3", "o@x.org", "c"}));
    ad.internet = true;
    ad.campaignUnitId = 17;
    EXPECT_EQ(OutsourceQueueTexts(ad, "Proof Requested", "o@x.org", "c"),
              (Texts{"901", "17", "2", "1", "0", "3", "o@x.org", "c"}));
}

TEST_F(OutsourcingTest, QueueActionsNeedAnOutsourcerAndReportTheOutcome)
{
    COutsourceOutcome outcome = Send("New Work Order", "");
    EXPECT_EQ(Boxes(), std::vector<wxString>{"Ad is not queued.Please Provide Outsourcer Email ID"});
    EXPECT_TRUE(outcome.disableInputs && outcome.disableSend);
    EXPECT_TRUE(m_service->Procedures().empty());

    // Refused by the service: not queued, said so; Send stays for another try.
    m_prompt->Clear();
    m_service->AnswerProcedure("PI_KV_OUTSOURCEQUEUE", 0, 1, {});
    outcome = Send("Proof Requested");
    EXPECT_FALSE(outcome.disableInputs || outcome.disableSend);
    EXPECT_EQ(Boxes(), std::vector<wxString>{"Ad is not added in Outsource queued."});

    // No answer, and the queue read back without the entry: the request may
    // still arrive, so the user is told it is not known and Send goes.
    m_prompt->Clear();
    m_service->AnswerProcedure("PI_KV_OUTSOURCEQUEUE", 28, 0, {});
    outcome = Send("Proof Requested");
    EXPECT_TRUE(outcome.disableInputs && outcome.disableSend);
    EXPECT_EQ(Boxes(), std::vector<wxString>{"The service did not answer: whether the ad was added to the Outsource "
                                             "queue is not known. Look in the queue before doing it again."});

    m_prompt->Clear();
    m_service->AnswerProcedure("PI_KV_OUTSOURCEQUEUE", 0, 0, {"1"});
    outcome = Send("Proof Requested");
    EXPECT_TRUE(outcome.disableInputs && outcome.disableSend);
    EXPECT_EQ(Boxes(), std::vector<wxString>{"Ad  is Successfully Added to Outsource queued."});
    EXPECT_EQ(m_service->Procedures().back().values[3], "1");
}

TEST_F(OutsourcingTest, MailActionsFollowTheAdChange)
{
    const struct
    {
        int32_t adChange;
        const char* action;
        bool mailed;
    } cases[] = {{256, "Killed Ad", true}, {256, "Change Ad", false}, {0, "Killed Ad", false},
                 {0, "Change Ad", false},  {1, "Change Ad", true},    {1, "Killed Ad", false}};
    for (const auto& c : cases)
    {
        m_mail->mails.clear();
        ad.adChange = c.adChange;
        const COutsourceOutcome outcome = Send(c.action);
        EXPECT_EQ(m_mail->mails.size(), c.mailed ? 1u : 0u) << c.adChange << " " << c.action;
        EXPECT_TRUE(outcome.disableInputs);
        EXPECT_EQ(outcome.disableSend, c.mailed);
    }
    ad.adChange = 1;
    m_mail->mails.clear();
    Send("Change Ad", wxString::FromUTF8("stüdio@example.org"));
    ASSERT_EQ(m_mail->mails.size(), 1u);
    EXPECT_EQ(m_mail->mails[0].ToEmailId, "st_dio@example.org");
    EXPECT_EQ(m_mail->mails[0].outsourceaction, "Change Ad");
    EXPECT_EQ(m_mail->mails[0].appId, 2);

    // Without an address the mail is refused as the queue is.
    m_mail->mails.clear();
    m_prompt->Clear();
    Send("Killed Ad", "");
    EXPECT_TRUE(m_mail->mails.empty());
    EXPECT_EQ(Boxes(), std::vector<wxString>{"Ad is not queued.Please Provide Outsourcer Email ID"});
}

// The row showed the ad changed; another workstation's booking killed it
// since. Neither mail goes from the row: the user is told, and the outcome
// carries what is stored for the row and for a next Send, which then
// decides from it.
TEST_F(OutsourcingTest, TheMailDecidesFromTheBookingChangesStoredNow)
{
    ad.adChange = 1;
    storedAdChange = 256;
    for (const char* action : {"Change Ad", "Killed Ad"})
    {
        SCOPED_TRACE(action);
        m_prompt->Clear();
        m_mail->mails.clear();
        const COutsourceOutcome outcome = Send(action);
        EXPECT_TRUE(m_mail->mails.empty());
        EXPECT_FALSE(outcome.disableSend);
        EXPECT_EQ(outcome.storedBooking, 256);
        EXPECT_EQ(Boxes(), std::vector<wxString>{"Another workstation changed the booking changes of this ad since it "
                                                 "was shown, so nothing was written; the list now shows what is "
                                                 "stored."});
    }
    ad.adChange = 256;
    m_prompt->Clear();
    EXPECT_TRUE(Send("Killed Ad").disableSend);
    EXPECT_EQ(m_mail->mails.size(), 1u);
    EXPECT_TRUE(Boxes().empty());
}

// A refused mail is told as the other mails tell it and leaves Send for
// another try; one whose answer never came (cut, timed out, or without its
// result) may have gone: Send is done with and the user is told its fate is
// not known. Internet ads' killed mail goes through the same step.
TEST_F(OutsourcingTest, AMailWhoseAnswerNeverCameIsNotOfferedAgain)
{
    const char* const notKnown = "The service did not answer: whether the mail to the outsourcer was sent is not "
                                 "known. Look in the ad's history or ask the outsourcer before doing it again.";
    const char* const outage = "Problem with Webservice, Please contact your network administrator";
    const char* const failed = "Send mail operation failed.";
    const struct
    {
        int32_t adChange;
        int transport;
        int historyId;
        bool disableSend;
        const char* box;
        bool neverLeft = false;
    } cases[] = {
        {256, 0, 12, true, nullptr},
        {256, 0, -7, false, "Send mail operation failed.Recipient address not found"},
        {256, 0, 0, false, failed},
        {256, 28, 12, true, notKnown},
        {256, -2, 12, true, notKnown},
        {1, 28, -1, true, notKnown},
        {1, 0, -1, false, failed},
        // The service refused the call with a fault: it sent nothing, and
        // Send stays; the refusal is told, not kept quiet.
        {256, 12 /* SOAP_FAULT */, 12, false, failed},
        {1, 12 /* SOAP_FAULT */, 12, false, failed},
        // The connection refused: the mail never left, and Send stays.
        {256, 28, 12, false, outage, true},
        {1, 28, 12, false, outage, true},
    };
    for (const auto& c : cases)
    {
        ad.adChange = c.adChange;
        m_prompt->Clear();
        m_mail->mails.clear();
        m_mail->transport = c.transport;
        m_mail->neverLeft = c.neverLeft;
        m_mail->answer = c.historyId;
        const COutsourceOutcome outcome = Send(c.adChange == 256 ? "Killed Ad" : "Change Ad");
        const std::string name = std::to_string(c.adChange) + " " + std::to_string(c.transport) + " " +
                                 std::to_string(c.historyId);
        EXPECT_EQ(m_mail->mails.size(), 1u) << name;
        EXPECT_EQ(outcome.disableSend, c.disableSend) << name;
        EXPECT_EQ(Boxes(), c.box ? std::vector<wxString>{c.box} : std::vector<wxString>{}) << name;
    }
}

// The job jacket's mail to the outsourcer goes once: a refusal is told as not
// sent, an answer that never came as not known, never as sent.
TEST_F(OutsourcingTest, TheJobJacketMailTellsARefusalAndALostAnswer)
{
    const char* const notSent =
        "The mail to the outsourcer was not sent: the outsourcer is not told that the job jacket arrived.";
    const char* const notKnown = "The service did not answer: whether the mail to the outsourcer was sent is not "
                                 "known. Look in the ad's history or ask the outsourcer before doing it again.";
    const char* const outage = "Problem with Webservice, Please contact your network administrator";
    const struct
    {
        int transport;
        int historyId;
        Landed landed;
        const char* box;
        bool neverLeft = false;
    } cases[] = {
        {0, 12, Landed::Yes, nullptr},
        {0, -1, Landed::No, notSent},
        {0, 0, Landed::No, notSent},
        {28, 12, Landed::Unknown, notKnown},
        {-2, 12, Landed::Unknown, notKnown},
        // A mail that never left is the outage's, not one whose fate is not known.
        {28, 12, Landed::No, outage, true},
    };
    for (const auto& c : cases)
    {
        const std::string name = std::to_string(c.transport) + " " + std::to_string(c.historyId);
        m_prompt->Clear();
        m_mail->mails.clear();
        m_mail->transport = c.transport;
        m_mail->neverLeft = c.neverLeft;
        m_mail->answer = c.historyId;
        EXPECT_EQ(SendJobJacketMail("1", "4711", "JJ Proof", false).landed, c.landed) << name;
        ASSERT_EQ(m_mail->mails.size(), 1u) << "sent once: " << name;
        EXPECT_EQ(m_mail->mails[0].outsourceaction, "JJ Proof") << name;
        EXPECT_EQ(m_mail->mails[0].isPreprint, 1) << name;
        EXPECT_EQ(Boxes(), c.box ? std::vector<wxString>{c.box} : std::vector<wxString>{}) << name;
    }
}

// An internet ad's killed mail needs the killed status read: when that read
// fails its box tells why, and the ad is not said to be other than killed.
TEST_F(OutsourcingTest, AFailedKilledStatusReadIsNoStatus)
{
    ad.internet = true;
    ad.campaignUnitId = 5;
    m_service->FailUnknown(28);
    const COutsourceOutcome outcome = Send("Killed Ad");
    EXPECT_TRUE(m_mail->mails.empty());
    EXPECT_FALSE(outcome.disableSend);
    EXPECT_EQ(Boxes(), std::vector<wxString>{"Problem with Webservice, Please contact your network administrator"});
}

TEST_F(OutsourcingTest, ChangedAdLeavesManuscriptAndRequestBesideItsDocument)
{
    ad.adChange = 1;
    Send("Change Ad", "studio@example.org", wxString::FromUTF8("Text ä"));
    EXPECT_EQ(ReadFileBytes(m_files.File("ads/4711/4711_ManusText.txt")), "Text \xE4");
    EXPECT_NE(ReadFileBytes(m_files.File("ads/4711/4711.xml")).find("<Export_Reason>Change Ad</Export_Reason>"),
              std::string::npos);

    // No manuscript: no text file, the request all the same.
    ASSERT_TRUE(wxRemoveFile(m_files.File("ads/4711/4711_ManusText.txt")));
    Send("Change Ad", "studio@example.org", "");
    EXPECT_FALSE(wxFileName::FileExists(m_files.File("ads/4711/4711_ManusText.txt")));

    // Components that could not be read are no ad without components: no
    // file lists none, no mail goes, and the box tells why.
    m_mail->mails.clear();
    m_prompt->Clear();
    ASSERT_TRUE(wxRemoveFile(m_files.File("ads/4711/4711.xml")));
    m_service->FailUnknown(28);
    COutsourceOutcome unread = Send("Change Ad", "studio@example.org", "Manus");
    EXPECT_TRUE(m_mail->mails.empty());
    EXPECT_FALSE(unread.disableSend);
    EXPECT_FALSE(wxFileName::FileExists(m_files.File("ads/4711/4711.xml")));
    EXPECT_FALSE(wxFileName::FileExists(m_files.File("ads/4711/4711_ManusText.txt")));
    EXPECT_EQ(Boxes(), std::vector<wxString>{kWebserviceProblem});
    m_service->FailUnknown(0);

    // Nor is a manuscript that could not be read one the ad lacks: the
    // service's reader tells why, and nothing is written or mailed.
    for (const int blob : {0, 28})
    {
        m_mail->mails.clear();
        m_prompt->Clear();
        m_mail->blobTransport = blob;
        SendOutsourceRequest(ad, "Change Ad", "studio@example.org", "Please", nullptr);
        EXPECT_EQ(m_mail->mails.size(), blob == 0 ? 1u : 0u) << blob;
        EXPECT_EQ(wxFileName::FileExists(m_files.File("ads/4711/4711_ManusText.txt")), blob == 0) << blob;
        EXPECT_EQ(Boxes(), blob == 0 ? std::vector<wxString>{} : std::vector<wxString>{kWebserviceProblem}) << blob;
        if (blob == 0)
        {
            ASSERT_TRUE(wxRemoveFile(m_files.File("ads/4711/4711_ManusText.txt")));
            ASSERT_TRUE(wxRemoveFile(m_files.File("ads/4711/4711.xml")));
        }
    }

    // A folder that cannot take the files: the outsourcer is not told.
    m_mail->mails.clear();
    m_prompt->Clear();
    ad.adFolder = "S:\\ads\\missing";
    const COutsourceOutcome outcome = Send("Change Ad");
    EXPECT_TRUE(m_mail->mails.empty());
    EXPECT_FALSE(outcome.disableSend);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(Boxes()[0].StartsWith("Unable to write"));
}

TEST_F(OutsourcingTest, RequestFileMatchesItsGoldenBytes)
{
    CReadPrefs::Instance()->SetText(CReadPrefs::DepthUnits, "Millimeters");
    CReadPrefs::Instance()->SetText(CReadPrefs::DecimalPos, "1");
    CAoColorsTbl::Instance()->Insert(4, {wxString::FromUTF8("Grün"), 4});
    COutsourceRequestAd r;
    r.adNumber = "4711";
    r.adId = "901";
    r.order = "O-1";
    r.customerName = wxString::FromUTF8("Smith & Söhne <Bakery>");
    r.salesRep = "Ann";
    r.prodWidthTwips = 2880;
    r.prodDepthTwips = 1000;
    r.colourId = 4;
    r.bleed = true;
    r.startDate = "12/13/26";
    CComponentRow c;
    c.id = "55";
    c.name = "logo.eps";
    c.extension = "eps";
    c.typeName = "EPS";
    c.notes = "a\tb &#x41; \"q\"";
    c.xPixelCount = 144;
    c.yPixelCount = 72;
    const std::string xml = BuildOutsourceRequestXml(r, "Change Ad", {c});
    const std::string golden =
        ReadFileBytes(wxString(KV_SOURCE_DIR) + "/tests/unit/src/importing/golden/outsource_request.xml");
    EXPECT_EQ(xml, golden);
    CAoColorsTbl::Instance()->Clear();
    EXPECT_NE(BuildOutsourceRequestXml(r, "Change Ad", {}).find("<GraphicsAssociatedInformation />"),
              std::string::npos);
}

// The outsourcing roads write into the ad folder on the share and make the
// ad folders' root. Whoever can write the share may plant links there, and
// the folder and ad number come from stored data: a folder of the user's own
// stays as it was, and nothing of it is reached through the share.
TEST_F(OutsourcingTest, TheRequestFilesGoThroughNoLinkOnTheShare)
{
    const auto link = [](const wxString& target, const wxString& at) {
        ASSERT_EQ(::symlink(target.fn_str(), at.fn_str()), 0) << at;
    };
    const auto up = [](const TempDir& mine) {
        // From the ad folder three levels up is the folder holding both temporary folders.
        return "..\\..\\..\\" + wxFileName(mine.Path()).GetFullName();
    };
    struct Row
    {
        const char* what;
        std::function<void(const TempDir& share, const TempDir& mine)> plant;
        std::function<void(const TempDir& share)> expect;
        const char* box;  // the message shown, up to its end or a path; empty: none
    };
    const Row rows[] = {
        {"the manuscript file a link to the user's file",
         [&](const TempDir& share, const TempDir& mine) {
             link(mine.File("secret.txt"), share.File("ads/4711/4711_ManusText.txt"));
         },
         [](const TempDir& share) { EXPECT_EQ(ReadFileBytes(share.File("ads/4711/4711_ManusText.txt")), "Manus"); },
         ""},
        {"the manuscript file a link to where the user has no file yet",
         [&](const TempDir& share, const TempDir& mine) {
             link(mine.File("new.txt"), share.File("ads/4711/4711_ManusText.txt"));
         },
         [](const TempDir& share) { EXPECT_EQ(ReadFileBytes(share.File("ads/4711/4711_ManusText.txt")), "Manus"); },
         ""},
        {"the request file a link to the user's file",
         [&](const TempDir& share, const TempDir& mine) {
             link(mine.File("secret.txt"), share.File("ads/4711/4711.xml"));
         },
         [](const TempDir& share) {
             EXPECT_NE(ReadFileBytes(share.File("ads/4711/4711.xml")).find("<OutsourceRequest>"), std::string::npos);
         },
         ""},
        {"the ad folder a link to the user's folder",
         [&](const TempDir& share, const TempDir& mine) {
             ASSERT_TRUE(wxFileName::Rmdir(share.File("ads/4711")));
             link(mine.Path(), share.File("ads/4711"));
         },
         nullptr, "Unable to write "},
        {"an ad folder that steps out with \\..",
         [&](const TempDir&, const TempDir& mine) { ad.adFolder = "S:\\ads\\4711\\" + up(mine); }, nullptr,
         "Unable to write "},
        {"an ad number that steps out with \\..",
         [&](const TempDir&, const TempDir& mine) {
             ad.adNumber = ad.request.adNumber = up(mine) + "\\secret";
         },
         nullptr, "Unable to write "},
        {"the root folder of an internet ad below a link to the user's folder",
         [&](const TempDir& share, const TempDir& mine) {
             link(mine.Path(), share.File("lnk"));
             CReadPrefs::Instance()->SetText(CReadPrefs::RootPath, "S:\\lnk\\ads");
             ad.internet = true;
         },
         nullptr, "AdFolder RootPath not found."},
        {"the root folder of an internet ad stepping out with \\..",
         [&](const TempDir&, const TempDir& mine) {
             CReadPrefs::Instance()->SetText(CReadPrefs::RootPath, "S:\\ads\\4711\\" + up(mine) + "\\ads");
             ad.internet = true;
         },
         nullptr, "AdFolder RootPath not found."},
    };
    const COutsourceAd plain = ad;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        TempDir share, mine;
        CPathMap::SetTable({{"C:\\dblogs", m_dir.Path()}, {"S:", share.Path()}});
        ASSERT_TRUE(wxFileName::Mkdir(share.File("ads/4711"), 0777, wxPATH_MKDIR_FULL));
        ASSERT_TRUE(WriteFileBytes(mine.File("secret.txt"), "mine: secret"));
        ASSERT_TRUE(WriteFileBytes(mine.File("secret_ManusText.txt"), "mine: manuscript"));
        ASSERT_TRUE(WriteFileBytes(mine.File("secret.xml"), "mine: request"));
        CReadPrefs::Instance()->SetText(CReadPrefs::RootPath, "S:\\ads");
        ad = plain;
        ad.adChange = 1;
        m_prompt->Clear();
        row.plant(share, mine);
        const std::map<std::string, std::string> before = FolderSnapshot(mine);

        Send(ad.internet ? "Killed Ad" : "Change Ad");

        EXPECT_EQ(SnapshotChanges(before, FolderSnapshot(mine)), std::vector<std::string>{});
        for (const auto& [path, bytes] : FolderSnapshot(share))
            EXPECT_EQ(bytes.find("mine:"), std::string::npos) << path;
        if (row.expect)
            row.expect(share);
        const std::vector<wxString> boxes = Boxes();
        EXPECT_EQ(boxes.empty() ? wxString() : boxes[0].Left(strlen(row.box)), row.box);
    }
}

namespace
{
// Whether `xml` holds only what XML 1.0 allows: every character one a
// document may hold, every "&" the start of an entity or of a character
// reference to such a character. (tinyxml2 reads past both.)
::testing::AssertionResult IsXml10(const std::string& xml)
{
    const auto allowed = [](unsigned long c) {
        return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
               (c >= 0x10000 && c <= 0x10FFFF);
    };
    const wxString text = wxString::FromUTF8(xml.data(), xml.size());
    if (text.empty() && !xml.empty())
        return ::testing::AssertionFailure() << "not UTF-8";
    for (wxUniChar c : text)
        if (!allowed(c.GetValue()))
            return ::testing::AssertionFailure() << "character " << c.GetValue();
    for (size_t at = xml.find('&'); at != std::string::npos; at = xml.find('&', at + 1))
    {
        const size_t end = xml.find(';', at);
        if (end == std::string::npos)
            return ::testing::AssertionFailure() << "unended reference at " << at;
        const std::string name = xml.substr(at + 1, end - at - 1);
        if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos")
            continue;
        const bool hex = name.rfind("#x", 0) == 0;
        const std::string digits = name.substr(hex ? 2 : 1);
        if (name.empty() || name[0] != '#' || digits.empty() ||
            digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos)
            return ::testing::AssertionFailure() << "bad reference &" << name << ";";
        if (!allowed(std::stoul(digits.substr(0, 8), nullptr, hex ? 16 : 10)))
            return ::testing::AssertionFailure() << "reference to a character XML has no place for: &" << name << ";";
    }
    return ::testing::AssertionSuccess();
}
}  // namespace

// Texts pasted from anywhere: the outsourcer's reader takes the request
// whatever they hold. Tab, line feed and carriage return come back as they
// were; what XML 1.0 has no place for is left out.
TEST_F(OutsourcingTest, TheRequestFileIsXmlWhateverItsTextsHold)
{
    std::string controls;
    for (int c = 1; c < 32; ++c)
        controls += static_cast<char>(c);
    const struct
    {
        const char* what;
        wxString text;
        wxString readBack;
    } cases[] = {
        {"every control character", wxString::FromUTF8(("a" + controls + "b").c_str()), "a\t\n\rb"},
        {"a vertical tab from a word processor", wxString::FromUTF8("line\x0Bnext"), "linenext"},
        {"a bare reference start", "50% &#x off", "50% &#x off"},
        {"a reference to a control character", "a&#x0B;b", "a&#x0B;b"},
        {"an unended reference", "a&#x41 b", "a&#x41 b"},
        {"a reference past the last character", "a&#x110000;b", "a&#x110000;b"},
        {"a reference of no digits", "a&#x;b", "a&#x;b"},
        {"a whole reference", "a&#x41;b", "aAb"},
        {"the two non-characters", wxString::FromUTF8("a\xEF\xBF\xBE" "b\xEF\xBF\xBF" "c"), "abc"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        COutsourceRequestAd r;
        r.adNumber = "4711";
        r.customerName = c.text;
        CComponentRow component;
        component.id = "55";
        component.notes = c.text;
        const std::string xml = BuildOutsourceRequestXml(r, c.text, {component});
        EXPECT_TRUE(IsXml10(xml)) << xml;
        tinyxml2::XMLDocument document;
        ASSERT_EQ(document.Parse(xml.data(), xml.size()), tinyxml2::XML_SUCCESS) << xml;
        const tinyxml2::XMLElement* root = document.FirstChildElement("OutsourceRequest");
        ASSERT_NE(root, nullptr);
        const auto text = [](const tinyxml2::XMLElement* element) {
            return wxString::FromUTF8(element && element->GetText() ? element->GetText() : "");
        };
        EXPECT_EQ(text(root->FirstChildElement("Export_Reason")), c.readBack);
        EXPECT_EQ(text(root->FirstChildElement("Order_Information")->FirstChildElement("CustomerName")), c.readBack);
        EXPECT_EQ(text(root->FirstChildElement("GraphicsAssociatedInformation")
                           ->FirstChildElement("Component")
                           ->FirstChildElement("ComponentNotes")),
                  c.readBack);
    }
}

// The Components page reloads after a job jacket import only when it shows
// the ad the import was for.
TEST(JobJacketAdTest, APageShowsTheImportsAdByKindAndId)
{
    const auto shown = [](long kind, int32_t id, int32_t unit) {
        AdReference ad;
        ad.kind = kind;
        ad.row = 0;
        ad.id = id;
        ad.internet.campaignUnitId = unit;
        return ad;
    };
    CJobJacketAd print;
    print.Assign("1", "1000", "A1000", "Bakery", "0", 0, false);
    CJobJacketAd preprint;
    preprint.Assign("1", "1000", "PP1000", "Bakery", "1", 0, false);
    CJobJacketAd internet;
    internet.Assign("1", "4000", "W4000", "Bakery", "0", 0, true);
    internet.campaignUnitId = 4100;
    const struct
    {
        const CJobJacketAd* ad;
        AdReference page;
        bool same;
    } cases[] = {
        {&print, shown(kAdRefPrint, 1000, 0), true},
        {&print, shown(kAdRefPrint, 1001, 0), false},
        {&print, shown(kAdRefPreprint, 1000, 0), false},
        {&print, shown(kAdRefNone, 1000, 0), false},
        {&preprint, shown(kAdRefPreprint, 1000, 0), true},
        {&internet, shown(kAdRefInternet, 4000, 4100), true},
        {&internet, shown(kAdRefInternet, 4000, 4101), false},
        {&internet, shown(kAdRefPrint, 4000, 0), false},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(IsJobJacketAd(*cases[i].ad, cases[i].page), cases[i].same) << i;
}
