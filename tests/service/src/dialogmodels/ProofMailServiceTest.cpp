// The proof mails and outsourcing requests against the local test service in
// both dialects: what the service records of each.
#include "src/dialogmodels/EProofMail.h"
#include "src/importing/Outsourcing.h"

#include "Common/Session/LoginState.h"
#include "tests/support/DbServiceFixture.h"

#include <gtest/gtest.h>

namespace
{
class ProofMailService : public DbServiceFixture
{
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
    request.toSalesRep = true;
    EXPECT_EQ(SendProofMail(request, "rep & co", {"rep@example.org"}, {}, {"boss@example.org"}).result, 0);
    request.toSalesRep = false;
    request.toCustomer = true;
    EXPECT_EQ(SendProofMail(request, "customer", {"a@example.org", "b@example.org"}, {}, {}).result, 0);

    const TestServiceProcess::Rows mails = m_service.Mails();
    ASSERT_EQ(mails.size(), 3u);
    EXPECT_EQ(mails[0][1], "WS_SendMailForProofing");
    EXPECT_EQ(mails[0][3], "proof@example.org");
    EXPECT_EQ(mails[0][4], "cc@example.org");
    EXPECT_EQ(mails[1][1], "WS_SendMailToSalesRep");
    EXPECT_NE(mails[1][6].find("<TO>rep@example.org</TO><CC></CC><BCC>boss@example.org</BCC>"), std::string::npos);
    EXPECT_NE(mails[1][6].find("<![CDATA[rep & co]]>"), std::string::npos);
    EXPECT_EQ(mails[2][1], "WS_SendMailToCustomer");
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
    EXPECT_EQ(rows[0], (std::vector<std::string>{"1000", "x@example.org;,,z@example.org;", "camera ready"}));

    // An ad the database does not know is not queued.
    request.adNumber = "NO'SUCH";
    EXPECT_FALSE(SendProofMail(request, "", {"x@example.org"}, {}, {}).close);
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
    EXPECT_EQ(rows[0],
              (std::vector<std::string>{"1000", "0", "0", "1", "1", "studio@example.invalid", "please"}));
}

INSTANTIATE_TEST_SUITE_P(Dialects, ProofMailService, ::testing::Values("oracle", "sqlserver"));
