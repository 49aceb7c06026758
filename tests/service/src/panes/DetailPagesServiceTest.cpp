// The preview loader, the Schedule and Proofing pages and the proof
// addresses against the test service's demo department, in both dialects.
#include "tests/support/DbServiceFixture.h"
#include "tests/support/ListColumns.h"
#include "src/panes/EProofModel.h"
#include "src/panes/PreviewLoader.h"
#include "src/panes/ScheduleModel.h"

#include <wx/filename.h>

namespace
{
/// Says which file it was handed and how many bytes it held.
class RecordingDecoder : public IPreviewDecoder
{
public:
    bool LoadFile(const wxString& path, wxString&) override { return Note("file", path); }
    bool LoadEmbeddedPreview(const wxString& path, wxString&) override { return Note("eps", path); }
    void LoadNoPreview() override { log += "nopreview;"; }
    void Clear() override { log += "clear;"; }

    std::string log;

private:
    bool Note(const char* what, const wxString& path)
    {
        log += std::string(what) + " " + std::to_string(ReadFileBytes(path).size()) + ";";
        return true;
    }
};

class DetailPagesServiceTest : public DbServiceFixture
{
protected:
    std::string Sql(const std::string& sql) { return m_service.RunSql(sql).at(0).at(0); }
};
} // namespace

TEST_P(DetailPagesServiceTest, StoredPreviewsArriveWholeOrNotAtAll)
{
    const struct
    {
        const char* adNumber;
        std::string log;
    } cases[] = {
        {"A1000", "file " + Sql("SELECT BLOBBYTES FROM SHBLOBDATA WHERE ID = 1") + ";"},
        {"A1001", "eps " + Sql("SELECT BLOBBYTES FROM SHBLOBDATA WHERE ID = 2") + ";"},
        {"A1002", "nopreview;"},
    };
    for (const auto& c : cases)
    {
        RecordingDecoder decoder;
        CPreviewLoader loader(decoder);
        loader.LoadFromDatabase(c.adNumber);
        EXPECT_EQ(decoder.log, c.log) << c.adNumber;
    }
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(DetailPagesServiceTest, SchedulesOfPrintAdsStandbyRunsPreprintsAndFlights)
{
    CKvListData schedule, flights;
    CScheduleModel model(schedule, flights, "", "");
    CPrintRowFacts ad;
    ad.fields[30] = "1000";
    model.LoadPrintSchedule(ad);
    EXPECT_EQ(ColumnTexts(schedule, "Ad Number"), "A1000|A1000");
    EXPECT_EQ(ColumnTexts(schedule, "Product"), "Daily Courier|Sunday Courier");
    EXPECT_FALSE(ColumnTexts(schedule, "Start Date").StartsWith("|"));

    const std::string standbyAd = Sql("SELECT ADID FROM AOADRUNSCHEDULE WHERE ID = 2503");
    ad.fields[30] = standbyAd;
    ad.standby = true;
    model.LoadPrintSchedule(ad);
    EXPECT_EQ(schedule.GetItemCount(), 1) << standbyAd;

    CPrintRowFacts preprint;
    preprint.fields[30] = "3000";
    preprint.preprint = true;
    model.LoadPrintSchedule(preprint);
    EXPECT_EQ(ColumnTexts(schedule, "Ad Number"), "PP3000");
    EXPECT_EQ(ColumnTexts(schedule, "Sort Text"), "Insert in all copies");
    EXPECT_EQ(ColumnTexts(schedule, "Placement"), "");

    CInternetRowFacts unit;
    unit.campaignNumber = "W4000";
    unit.campaignUnitId = 4100;
    model.LoadFlights(unit);
    EXPECT_EQ(ColumnTexts(flights, "Quantity Requested"), "2500");
    // A unit without flights of its own lists its campaign's.
    m_service.RunSql("INSERT INTO AOINCAMPAIGNUNIT (ID, CAMPAIGNID, INTERNETUNITID) VALUES (4101, 4000, 2)");
    unit.campaignUnitId = 4101;
    model.LoadFlights(unit);
    EXPECT_EQ(ColumnTexts(flights, "Campaign Number"), "W4000");
    EXPECT_TRUE(m_prompt->Shown().empty());
}

TEST_P(DetailPagesServiceTest, DeliveriesByOrderIdAndNumberAndTheProofAddresses)
{
    CKvListData list;
    CEProofModel model(list, "");
    CPrintRowFacts ad;
    ad.fields[1] = "A1000";
    ad.fields[36] = "500";
    model.LoadPrintDeliveries(ad);
    EXPECT_EQ(ColumnTexts(list, "Delivery Media"), "PDF|JPEG|PDF");
    EXPECT_EQ(ColumnTexts(list, "Customer Email"), "proofs@bakery.example.invalid|bea@bakery.example.invalid|");
    const std::vector<std::string> lines = model.DeliveryLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(wxString(lines[0]).EndsWith("[#]PDF[#]E-mail[#]proofs@bakery.example.invalid[#]71")) << lines[0];

    CInternetRowFacts campaign;
    campaign.orderNumber = "O-500";
    campaign.campaignNumber = "W4000";
    campaign.campaignUnitId = 4100;
    model.LoadInternetDeliveries(campaign);
    EXPECT_EQ(ColumnTexts(list, "Ad Number"), "W4000-4100|W4000-4100|W4000-4100");

    std::vector<wxString> a, b;
    model.GetProofEmailAddresses(100, a, b, false);
    EXPECT_EQ(a, (std::vector<wxString>{"proofs@bakery.example.invalid", "artwork@bakery.example.invalid",
                                        "bea@bakery.example.invalid", "tom@bakery.example.invalid"}));
    EXPECT_EQ(b, (std::vector<wxString>{"bea@bakery.example.invalid", "tom@bakery.example.invalid"}));
    // Mail to the customer: every contact of the account, whatever its
    // roles (Ann has no address), and none of the proof addresses.
    a.clear();
    b.clear();
    EXPECT_TRUE(model.GetProofEmailAddresses(100, a, b, true));
    EXPECT_EQ(a, (std::vector<wxString>{"bea@bakery.example.invalid", "tom@bakery.example.invalid", ""}));
    EXPECT_EQ(b, a);
    std::vector<std::string> proofLines;
    model.GetProofEmailList(100, proofLines);
    EXPECT_EQ(proofLines.size(), 2u);
    EXPECT_TRUE(m_prompt->Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Dialects, DetailPagesServiceTest, ::testing::Values("oracle", "sqlserver"));
