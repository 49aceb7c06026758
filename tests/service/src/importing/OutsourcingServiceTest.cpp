// Outsourcing requests of internet ads against the local test service in
// both dialects: what the service is asked and what it records of them.
#include "src/importing/Outsourcing.h"

#include "Common/Db/LookupLoaders.h"
#include "Common/Prefs/CReadPrefs.h"
#include "platform/PathMap.h"
#include "tests/support/DbServiceFixture.h"

#include <wx/filename.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{
class OutsourcingService : public DbServiceFixture
{
protected:
    void SetUp() override
    {
        DbServiceFixture::SetUp();
        ASSERT_TRUE(LoadOrderStatuses());
        CPathMap::SetTable({{"S:\\", m_share.Path() + "/"}});
        ASSERT_TRUE(wxFileName::Mkdir(m_share.Path() + "/Ads", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        CReadPrefs::Instance()->SetText(CReadPrefs::RootPath, "S:\\Ads");
    }
    void TearDown() override
    {
        CPathMap::SetTable({});
        DbServiceFixture::TearDown();
    }
    TempDir m_share;
};
}  // namespace

// The killed mail of an internet ad goes to the outsourcer only when the
// ad's order stands in the status the database names "Killed" (its id read
// from the service, not assumed); another status is told, and nothing is
// mailed. What is stored decides: an order another workstation reinstated
// or killed since the row was read is told as changed, nothing is mailed,
// and the outcome carries the stored status for the row and a next Send.
TEST_P(OutsourcingService, AnInternetAdsKilledMailGoesOnlyForAKilledOrder)
{
    const char* const changed = "Another workstation changed the order status of this ad since it was shown, so "
                                "nothing was written; the list now shows what is stored.";
    const struct
    {
        const char* what;
        int32_t rowStatus;
        int32_t storedStatus;
        bool mailed;
        const char* box;
    } cases[] = {
        {"killed", 3, 3, true, nullptr},
        {"booked", 1, 1, false, "Ad must be Killed for this Operation."},
        {"reinstated meanwhile", 3, 1, false, changed},
        {"killed meanwhile", 1, 3, false, changed},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_prompt->Clear();
        m_service.RunSql("DELETE FROM KV_SERVICEMAILS");
        m_service.RunSql("UPDATE AOADORDER SET ORDERSTATUSID = " + std::to_string(c.storedStatus) +
                         " WHERE ID = (SELECT ADORDERID FROM AOINCAMPAIGN WHERE ID = 4000)");
        COutsourceAd ad;
        ad.internet = true;
        ad.groupId = "1";
        ad.adId = "4000";
        ad.adNumber = "W4000";
        ad.campaignUnitId = 4100;
        ad.customerName = "Harbour Bakery";
        ad.orderStatusId = c.rowStatus;
        const COutsourceOutcome outcome =
            SendOutsourceRequest(ad, "Killed Ad", "studio@example.invalid", "gone", nullptr);
        const bool told = c.rowStatus != c.storedStatus;
        EXPECT_EQ(outcome.disableInputs, !told);
        EXPECT_EQ(outcome.disableSend, c.mailed);
        EXPECT_EQ(outcome.storedBooking, told ? std::optional<int32_t>(c.storedStatus) : std::nullopt);
        const TestServiceProcess::Rows mails = m_service.Mails();
        if (c.mailed)
        {
            ASSERT_EQ(mails.size(), 1u);
            EXPECT_EQ(mails[0][1], "WS_SendMailToOutsourcer");
            EXPECT_EQ(mails[0][2], "W4000-4100");
            EXPECT_EQ(mails[0][3], "studio@example.invalid");
        }
        else
        {
            EXPECT_TRUE(mails.empty());
        }
        std::vector<wxString> boxes;
        for (const RecordedPrompt& shown : m_prompt->Shown())
            boxes.push_back(shown.message);
        EXPECT_EQ(boxes, c.box ? std::vector<wxString>{c.box} : std::vector<wxString>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Dialects, OutsourcingService, ::testing::Values("oracle", "sqlserver"));
