// The proof mails and outsourcing requests against the local test service in
// both dialects: what the service records of each.
#include "src/dialogmodels/EProofMail.h"
#include "src/importing/Outsourcing.h"

#include "Common/Prefs/CReadPrefs.h"
#include "Common/Session/LoginState.h"
#include "src/dblayer/OutgoingMail.h"
#include "tests/support/DbServiceFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

namespace
{
// Drives the client's sending functions and then reads the test service's tables to see what
// arrived, while m_prompt holds what the user was told. Both sides are needed: a rep or customer
// mail returns 0 whether it was sent, refused or left without an answer, so the boxes tell these
// apart. Recorded rows and boxes pile up across sends within a test, so the looping tests clear
// the boxes and either delete the mail rows or compare counts before and after. A fault has to be
// injected before the send it is meant to hit.
class ProofMailService : public DbServiceFixture
{
protected:
    // Messages in the order they were shown. Comparing the whole vector checks number, wording and
    // order at once, so an unexpected extra box fails the test too.
    std::vector<wxString> ShownBoxes()
    {
        std::vector<wxString> boxes;
        for (const RecordedPrompt& shown : m_prompt->Shown())
            boxes.push_back(shown.message);
        return boxes;
    }
};
}  // namespace

TEST_P(ProofMailService, MailsAreRecordedWithTheirRecipients)
{
    CEProofMailRequest request;
    request.adNumber = "A1000";
    request.contactAddresses = {"contact@example.org"};
    // A sent e-proof ends with the history id the service gave it.
    EXPECT_GT(SendProofMail(request, "e-proof", {"contact@example.org", "proof@example.org"}, {"cc@example.org"}, {})
                  .result,
              0);
    // The same request object is used for all three mails, so the flags pick the operation:
    // neither set gave the e-proof above, toSalesRep gives the rep's mail. The flag is taken back
    // before toCustomer is set, so the two are not on together.
    request.toSalesRep = true;
    EXPECT_EQ(SendProofMail(request, "rep & co", {"rep@example.org"}, {}, {"boss@example.org"}).result, 0);
    request.toSalesRep = false;
    request.toCustomer = true;
    EXPECT_EQ(SendProofMail(request, "customer", {"a@example.org", "b@example.org"}, {}, {}).result, 0);

    // Rows come in sending order. The columns read here are 1 for the operation, 3 for the To
    // list, 4 for Cc and 6 for the request body.
    const TestServiceProcess::Rows mails = m_service.Mails();
    ASSERT_EQ(mails.size(), 3u);
    EXPECT_EQ(mails[0][1], "WS_SendMailForProofing");
    // The contact is the service's to reach, through the customer.
    EXPECT_EQ(mails[0][3], "proof@example.org");
    EXPECT_EQ(mails[0][4], "cc@example.org");
    EXPECT_EQ(mails[1][1], "WS_SendMailToSalesRep");
    // The rep's addresses are checked in the body. An empty Cc list still sends its empty element
    // between To and Bcc.
    EXPECT_NE(mails[1][6].find("<TO>rep@example.org</TO><CC></CC><BCC>boss@example.org</BCC>"), std::string::npos);
    // The ampersand in the note travels unescaped inside CDATA; outside it, a bare ampersand would
    // make the XML malformed.
    EXPECT_NE(mails[1][6].find("<![CDATA[rep & co]]>"), std::string::npos);
    EXPECT_EQ(mails[2][1], "WS_SendMailToCustomer");
    // Several recipients are joined by a semicolon with none at the end, unlike the queue's format
    // in the camera-ready test.
    EXPECT_EQ(mails[2][3], "a@example.org;b@example.org");
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(ProofMailService, CameraReadyAndOutsourcingRequestsAreQueued)
{
    CEProofMailRequest request;
    request.adNumber = "A1000";
    request.cameraReady = true;
    EXPECT_TRUE(SendProofMail(request, "camera ready", {"x@example.org"}, {}, {"z@example.org"}).close);
    TestServiceProcess::Rows rows = m_service.RunSql("SELECT ADID, RECIPIENTS, COMMENTS FROM KV_CAMERAREADYQUEUE");
    ASSERT_EQ(rows.size(), 1u);
    // RECIPIENTS holds To, Cc and Bcc separated by commas, with a semicolon after each address.
    // With x in To, no Cc and z in Bcc, the empty middle list leaves two commas side by side. ADID
    // is the database id 1000, not the ad number A1000 that the request carried.
    EXPECT_EQ(rows[0], (std::vector<std::string>{"1000", "x@example.org;,,z@example.org;", "camera ready"}));

    // An ad the database does not know is not queued.
    request.adNumber = "NO'SUCH";
    EXPECT_FALSE(SendProofMail(request, "", {"x@example.org"}, {}, {}).close);
    // Still the one row queued by the first request. The quote in the ad number also shows that
    // such a number ends in a plain refusal and adds nothing.
    EXPECT_EQ(m_service.RunSql("SELECT COUNT(*) FROM KV_CAMERAREADYQUEUE")[0][0], "1");

    COutsourceAd ad;
    ad.groupId = "1";
    ad.adId = "1000";
    ad.adNumber = "A1000";
    ad.adFolder = "S:\\Ads";
    CReadPrefs::Instance()->SetText(CReadPrefs::RootPath, "/tmp");
    const COutsourceOutcome outcome =
        SendOutsourceRequest(ad, "Proof Requested", "studio@example.invalid", "please", nullptr);
    EXPECT_TRUE(outcome.disableSend);
    rows = m_service.RunSql("SELECT OBJECTID, CAMPAIGNUNITID, ADKIND, PROOFREQUESTED, PRODUCTIONGROUPID, OUTSOURCER, "
                            "COMMENTS FROM KV_OUTSOURCEQUEUE");
    ASSERT_EQ(rows.size(), 1u);
    // The campaign unit and ad kind were not set on the ad and are stored as 0; the action "Proof
    // Requested" is stored as the 1 in PROOFREQUESTED.
    EXPECT_EQ(rows[0],
              (std::vector<std::string>{"1000", "0", "0", "1", "1", "studio@example.invalid", "please"}));
}

// A mail the service sent whose answer is cut on its way back, and one it
// refused: the first is told as not known (sending again would mail the
// recipient twice), the second as the failure it is.
TEST_P(ProofMailService, ACutAnswerIsToldNotKnownAndARefusalAFailure)
{
    const wxString notKnown = "The service did not answer: whether the mail was sent is not known. Look in the ad's "
                              "history or ask the recipient before doing it again.";
    const struct
    {
        const char* operation;
        bool toSalesRep;
        const char* to;
        // The box expected when the answer arrives whole; null means the send stays silent. A cut
        // answer overrides it.
        const char* box;
    } cases[] = {
        {"WS_SendMailToSalesRep", true, "rep@example.org", nullptr},
        {"WS_SendMailToCustomer", false, "customer@example.org", nullptr},
        {"WS_SendMailToCustomer", false, "no-address", "Send mail operation failed.Recipient address not found"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.operation) + " " + c.to);
        for (bool cut : {false, true})
        {
            m_prompt->Clear();
            // Leaves the count below to this pass alone.
            m_service.RunSql("DELETE FROM KV_SERVICEMAILS");
            if (cut)
            {
                ASSERT_TRUE(m_service.InjectFault(c.operation, TestServiceProcess::FaultMode::Truncate, 1));
            }
            CEProofMailRequest request;
            request.adNumber = "A1000";
            request.toSalesRep = c.toSalesRep;
            request.toCustomer = !c.toSalesRep;
            // The result is 0 in all six passes, so it cannot tell success from failure here.
            EXPECT_EQ(SendProofMail(request, "note", {c.to}, {}, {}).result, 0);
            // The service records the mail before its answer is cut, so a client that sent again
            // on a lost answer would leave two rows. A refused address leaves a row as well: a row
            // means the request ran, not that the mail was delivered.
            EXPECT_EQ(m_service.Mails().size(), 1u) << "the service ran the request once";
            // The cut is looked at first, because the client cannot know of a refusal it never
            // received: "no-address" expects the refusal text when answered, but the not-known
            // text when cut. The null test keeps a wxString from being built from a null pointer.
            const wxString box = cut ? notKnown : c.box ? wxString(c.box) : wxString();
            EXPECT_EQ(ShownBoxes(), box.empty() ? std::vector<wxString>{} : std::vector<wxString>{box}) << cut;
        }
    }

    // The outsourcer's mail about a killed ad: Send is done with when the
    // answer is cut, and left for another try when the mail was refused,
    // which is told as the other mails' refusals are.
    COutsourceAd ad;
    ad.groupId = "1";
    ad.adId = "1000";
    ad.adNumber = "A1000";
    // The same value as HASHADCHANGES in the row inserted for ad 1000 below; keep the two equal.
    ad.adChange = 256;
    // Killed as the row shows it.
    m_service.RunSql("INSERT INTO KV_ADCHANGES (AOADINFOID, ISDIGITALAD, HASHADCHANGES) VALUES (1000, 1, 256)");
    // Each tuple is the cut flag, the address and the expected disableSend. The cut case uses a
    // well-formed address and the refused case is answered normally, so each has a single cause.
    for (const auto& [cut, to, disableSend] :
         {std::make_tuple(true, "studio@example.invalid", true), std::make_tuple(false, "studio", false)})
    {
        m_prompt->Clear();
        m_service.RunSql("DELETE FROM KV_SERVICEMAILS");
        if (cut)
        {
            ASSERT_TRUE(m_service.InjectFault("WS_SendMailToOutsourcer", TestServiceProcess::FaultMode::Truncate, 1));
        }
        EXPECT_EQ(SendOutsourceRequest(ad, "Killed Ad", to, "gone", nullptr).disableSend, disableSend) << to;
        EXPECT_EQ(m_service.Mails().size(), 1u) << to;
        const std::vector<wxString> shown = ShownBoxes();
        ASSERT_EQ(shown.size(), 1u) << to;
        // For the cut case only the number of boxes is checked, not the wording.
        if (!cut)
        {
            EXPECT_EQ(shown.front(), "Send mail operation failed.Recipient address not found");
        }
    }
}

// GoogleTest applies this to every TEST_P of the suite, including the one defined after it.
INSTANTIATE_TEST_SUITE_P(Dialects, ProofMailService, ::testing::Values("oracle", "sqlserver"));

// Whoever stored an address (another client, an import, a hand edit), one
// holding a line break or another control character never reaches the mail
// service on any road: it is left out and named; with no recipient left the
// road sends nothing and says so.
TEST_P(ProofMailService, AddressesWithControlCharactersNeverLeave)
{
    CReadPrefs::Instance()->SetText(CReadPrefs::RootPath, "/tmp");
    using Send = std::function<void(const std::vector<wxString>& to)>;
    // Builds the sender for one kind of proof mail; all three flags false means the e-proof. The
    // flags are captured by copy because the returned function runs after this call has ended.
    const auto proofMail = [](bool toSalesRep, bool toCustomer, bool cameraReady) -> Send {
        return [=](const std::vector<wxString>& to) {
            CEProofMailRequest request;
            request.adNumber = "A1000";
            request.toSalesRep = toSalesRep;
            request.toCustomer = toCustomer;
            request.cameraReady = cameraReady;
            // Cc always holds a good address, so the sends with only a bad To address also show
            // that a valid Cc does not keep a mail going. The return value is dropped, as the
            // table and the boxes are what the test reads.
            SendProofMail(request, "note", to, {"cc@example.org"}, {});
        };
    };
    struct Road
    {
        const char* what;
        Send send;
        const char* sent;     ///< what reached the service
        // Such a road takes the last address of the list, so the list must not be empty, and the
        // mixed send of a good and a bad address is skipped for it.
        bool oneAddress;      ///< the road takes a single address
    };
    const Road roads[] = {
        {"e-proof", proofMail(false, false, false),
         "SELECT TOLIST FROM KV_SERVICEMAILS WHERE OPERATION = 'WS_SendMailForProofing'", false},
        {"sales rep", proofMail(true, false, false),
         "SELECT BODY FROM KV_SERVICEMAILS WHERE OPERATION = 'WS_SendMailToSalesRep'", false},
        {"customer", proofMail(false, true, false),
         "SELECT TOLIST FROM KV_SERVICEMAILS WHERE OPERATION = 'WS_SendMailToCustomer'", false},
        {"camera ready", proofMail(false, false, true), "SELECT RECIPIENTS FROM KV_CAMERAREADYQUEUE", false},
        {"outsourcer", [](const std::vector<wxString>& to) {
             COutsourceMailInfo info;
             info.adNumber = "A1000";
             info.outsourceAction = "Killed Ad";
             info.toEmailId = to.back();
             (void)SendOutsourceMail(info);
         },
         "SELECT TOLIST FROM KV_SERVICEMAILS WHERE OPERATION = 'WS_SendMailToOutsourcer'", true},
        {"outsource queue", [](const std::vector<wxString>& to) {
             COutsourceAd ad;
             ad.groupId = "1";
             ad.adId = "1000";
             ad.adNumber = "A1000";
             ad.adFolder = "S:\\Ads";
             SendOutsourceRequest(ad, "Proof Requested", to.back(), "please", nullptr);
         },
         "SELECT OUTSOURCER FROM KV_OUTSOURCEQUEUE", true},
    };
    const wxString bad[] = {"bea@example.org\r\nBcc: spy@example.org", "bea@example.org\nBcc: spy@example.org",
                            "bea@example.org\rBcc: spy@example.org", "bea@exam\tple.org", "bea\x1b@example.org",
                            "bea@example.org\x7f",
                            // Line and paragraph separators some mail libraries split header lines at
                            wxString::FromUTF8("bea@example.org\u0085Bcc: spy@example.org"),
                            wxString::FromUTF8("bea@example.org\u2028Bcc: spy@example.org"),
                            wxString::FromUTF8("bea@example.org\u2029Bcc: spy@example.org"),
                            wxString::FromUTF8("bea@exam\u009bple.org")};
    for (const Road& road : roads)
        for (const wxString& address : bad)
        {
            // The control characters are made visible, in the trace as in the boxes the user gets.
            SCOPED_TRACE(std::string(road.what) + ": " + ShownWithControlCharacters(address).utf8_string());
            // Rows of earlier addresses stay in the table, so the checks go by the difference from
            // this count.
            const size_t before = m_service.RunSql(road.sent).size();
            if (!road.oneAddress)
            {
                m_prompt->Clear();
                road.send({"good@example.org", address});
                const TestServiceProcess::Rows sent = m_service.RunSql(road.sent);
                ASSERT_EQ(sent.size(), before + 1);
                EXPECT_NE(sent.back()[0].find("good@example.org"), std::string::npos) << sent.back()[0];
                // The mail must go to the good address without any piece of the bad one, not even
                // the harmless-looking part before the line break.
                EXPECT_EQ(sent.back()[0].find("bea"), std::string::npos) << sent.back()[0];
                ASSERT_FALSE(m_prompt->Shown().empty());
                EXPECT_TRUE(m_prompt->Shown()[0].message.Contains("To: " + ShownWithControlCharacters(address)))
                    << m_prompt->Shown()[0].message;
            }
            m_prompt->Clear();
            road.send({address});
            // Nothing may be added by this send; the extra one is the mixed send's row. With 5
            // rows before, a list road has 6 after the mixed send and must still have 6 here,
            // while a single-address road must still have 5.
            EXPECT_EQ(m_service.RunSql(road.sent).size(), road.oneAddress ? before : before + 1);
            ASSERT_EQ(m_prompt->Shown().size(), 1u);
            EXPECT_TRUE(m_prompt->Shown()[0].message.StartsWith("The mail was not sent"))
                << m_prompt->Shown()[0].message;
            EXPECT_TRUE(m_prompt->Shown()[0].message.Contains(ShownWithControlCharacters(address)));
        }
}
