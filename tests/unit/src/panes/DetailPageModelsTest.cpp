// The Schedule, Proofing and Order Info pages as models: what they ask the
// database (fakes here answer), what their lists and values then show.
#include "src/panes/EProofModel.h"
#include "src/panes/OrderInfoModel.h"
#include "src/panes/PanesState.h"
#include "src/dialogmodels/DialogsState.h"
#include "src/panes/ScheduleModel.h"
#include "Common/Base/SessionState.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CAoProductsTbl.h"
#include "Common/RefData/CAoZonesTbl.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "src/layoutapps/OpenAdRequest.h"

#include "tests/support/ListColumns.h"

#include <gtest/gtest.h>

#include <clocale>

namespace
{
wxDateTime Day(int day)
{
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), wxDateTime::Mar, 2009);
}

CScheduleRow RunDate(const char* number, int day, const char* placement, int zone = -1)
{
    CScheduleRow row;
    row.adNumber = number;
    if (day > 0)
        row.startDate = Day(day);
    row.placement = placement;
    row.zoneId = zone;
    return row;
}
} // namespace

TEST(ScheduleModelTest, PrintAdsAskByCheckedIdInTheDialectAndUnitsWithoutFlightsShowTheCampaigns)
{
    CKvListData schedule, flights;
    std::vector<wxString> sent;
    std::vector<CFlightRow> campaignFlights(1);
    campaignFlights[0].campaignNumber = "4600";
    campaignFlights[0].quantityRequested = 5000;
    CScheduleModel model(
        schedule, flights, "", "",
        [&](const wxString& sql, std::vector<CScheduleRow>& rows) {
            sent.push_back(sql);
            rows = {RunDate("A1000", 3, "Front")};
            return true;
        },
        [&](const wxString& sql, std::vector<CFlightRow>& rows) {
            sent.push_back(sql);
            // Only the campaign-wide query finds flights.
            if (!sql.Contains("AU.INTERNETUNITID = AF.INTERNETUNITID"))
                rows = campaignFlights;
            return true;
        });

    struct Case
    {
        bool oracle, preprint, standby;
        const char* expected;
    } cases[] = {
        {true, false, false, "TO_CHAR(B.StartDate, 'yyyy-mm-dd hh24:mi:ss') as COL2"},
        {false, false, false, "CONVERT(varchar(10), B.StartDate, 120) as COL2"},
        {true, false, true, "INNER JOIN AOSTANDBYRUNDATES SB"},
        {false, false, true, "CONVERT(varchar(10), SB.EndDate, 120) as COL3"},
        {true, true, false, "TO_CHAR(B.EndDate, 'yyyy-mm-dd hh24:mi:ss') as COL3, '' as COL4"},
        {false, true, false, "Convert(varchar(20), B.StartDate, 120) as COL2"},
    };
    for (const Case& c : cases)
    {
        IsOracleDialect = c.oracle;
        sent.clear();
        CPrintRowFacts facts;
        facts.fields[30] = "77";
        facts.preprint = c.preprint;
        facts.standby = c.standby;
        model.LoadPrintSchedule(facts);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_TRUE(sent[0].Contains(c.expected)) << sent[0];
        EXPECT_TRUE(sent[0].Contains(c.preprint ? "AND A.ID = 77 " : "AND A.ID = 77 INNER")) << sent[0];
        EXPECT_EQ(ColumnTexts(schedule, "Ad Number"), "A1000");
    }
    // An id that is no number sends nothing.
    sent.clear();
    CPrintRowFacts bad;
    bad.fields[30] = "1 OR 1=1";
    model.LoadPrintSchedule(bad);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(schedule.GetItemCount(), 0);

    sent.clear();
    CInternetRowFacts net;
    net.campaignNumber = "46'00";
    net.campaignUnitId = 3;
    model.LoadFlights(net);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].Contains("A.CAMPAIGNNUMBER = '46''00' AND AU.ID = 3 ")) << sent[0];
    EXPECT_FALSE(sent[1].Contains("AU.INTERNETUNITID = AF.INTERNETUNITID"));
    EXPECT_EQ(ColumnTexts(flights, "Quantity Requested"), "5000");
}

// Rows that could not be read (a failed or ended read) are shown as not
// read, never as an ad without any: no rows, not the last ad's, and the
// page's word; the next load or an emptied page drops the word.
TEST(ScheduleModelTest, RowsThatCouldNotBeReadShowNoneAndSaySo)
{
    const struct
    {
        const char* what;
        bool internet;
        int failingRead;  ///< which read of the load fails (1 the first)
        const char* word;
    } cases[] = {
        {"run dates", false, 1, "The schedule of this ad could not be read"},
        {"the unit's flights", true, 1, "The flights of this ad could not be read"},
        {"the campaign's flights", true, 2, "The flights of this ad could not be read"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CKvListData schedule, flights;
        int reads = 0;
        bool failing = false;
        std::vector<CFlightRow> someFlights(1);
        someFlights[0].campaignNumber = "4600";
        CScheduleModel model(
            schedule, flights, "", "",
            [&](const wxString&, std::vector<CScheduleRow>& rows) {
                rows = {RunDate("A1000", 3, "Front")};
                return !(failing && ++reads == c.failingRead);
            },
            [&](const wxString& sql, std::vector<CFlightRow>& rows) {
                const bool fails = failing && ++reads == c.failingRead;
                // The unit has none of its own: the campaign's are read next.
                rows = sql.Contains("AU.INTERNETUNITID = AF.INTERNETUNITID") ? std::vector<CFlightRow>() : someFlights;
                if (fails)
                    rows = someFlights;  // what a broken answer left behind
                return !fails;
            });
        CPrintRowFacts print;
        print.fields[30] = "77";
        CInternetRowFacts net;
        net.campaignNumber = "4600";
        net.campaignUnitId = 3;
        CKvListData& list = c.internet ? flights : schedule;
        const auto load = [&] {
            if (c.internet)
                model.LoadFlights(net);
            else
                model.LoadPrintSchedule(print);
        };
        load();
        ASSERT_EQ(list.GetItemCount(), 1);
        EXPECT_EQ(model.NotReadText(), "");
        failing = true;
        load();
        EXPECT_EQ(list.GetItemCount(), 0);
        EXPECT_TRUE(model.ScheduleRows().empty() && model.FlightRows().empty());
        EXPECT_EQ(model.NotReadText(), c.word);
        model.ClearRows();
        EXPECT_EQ(model.NotReadText(), "");
        failing = false;
        load();
        EXPECT_EQ(model.NotReadText(), "");
        EXPECT_EQ(list.GetItemCount(), 1);
    }
}

TEST(ScheduleModelTest, AClickSortsWithTheLastDirectionThenTurnsTheArrow)
{
    CAoZonesTbl::Instance()->Insert(1, "North", 0);
    CAoZonesTbl::Instance()->Insert(2, "east", 1);
    CKvListData schedule, flights;
    const std::vector<CScheduleRow> rows = {RunDate("100", 5, "abc", 1), RunDate("12", 0, "ABC", 2),
                                            RunDate("0000000982-01", 2, "ab", -1)};
    CScheduleModel model(schedule, flights, "", "",
                         [&](const wxString&, std::vector<CScheduleRow>& out) {
                             out = rows;
                             return true;
                         });
    CPrintRowFacts facts;
    facts.fields[30] = "1";
    model.LoadPrintSchedule(facts);

    struct Case
    {
        const char* header;
        const char* numbers;
        KvSortArrow arrow;
    } cases[] = {
        {"Ad Number", "12|100|0000000982-01", KvSortArrow::Down},      // ascending by leading number
        {"Ad Number", "12|100|0000000982-01", KvSortArrow::Up},        // again ascending: the flag the first click left
        {"Start Date", "100|0000000982-01|12", KvSortArrow::Down},     // flag 0 from before: descending, unset last
        {"Placement", "0000000982-01|100|12", KvSortArrow::Down},      // "ab" first; "abc" = "ABC" keep their order
        {"Zone", "0000000982-01|12|100", KvSortArrow::Down},           // by the names: "", east, North
    };
    for (const Case& c : cases)
    {
        const int col = ColumnIndex(schedule, c.header);
        model.SortScheduleRows(col);
        EXPECT_EQ(ColumnTexts(schedule, "Ad Number"), c.numbers) << c.header;
        EXPECT_EQ(schedule.GetColumn(col).arrow, c.arrow) << c.header;
    }
    // Unset dates show empty.
    EXPECT_EQ(ColumnTexts(schedule, "Start Date").Freq('|'), 2);
    EXPECT_TRUE(ColumnTexts(schedule, "Start Date").Contains("||") || ColumnTexts(schedule, "Start Date").EndsWith("|") ||
                ColumnTexts(schedule, "Start Date").StartsWith("|"));
}

TEST(ScheduleModelTest, FlightLayoutsOfSevenEntriesKeepTheLastColumnAndBadTextsNeverLoseOne)
{
    struct Case
    {
        const char* text;
        const char* last;
        const char* saved;
    } cases[] = {
        {"0,80#1,80#2,80#3,80#4,80#5,80#6,80#", "Quantity Requested", "0,80#1,80#2,80#3,80#4,80#5,80#6,80#7,80#"},
        {"1,90#0,70#2,80#3,80#4,80#5,80#6,80#7,60#", "Quantity Requested",
         "1,90#0,70#2,80#3,80#4,80#5,80#6,80#7,60#"},
        {"0,80#1,80#-1,80#3,80#4,80#5,80#6,80#7,80#", "Quantity Requested",
         "0,80#1,80#2,80#3,80#4,80#5,80#6,80#7,80#"},
    };
    for (const Case& c : cases)
    {
        CKvListData schedule, flights;
        CScheduleModel model(schedule, flights, "", c.text);
        EXPECT_EQ(flights.GetColumnCount(), 8) << c.text;
        EXPECT_EQ(flights.GetColumn(7).header, c.last) << c.text;
        wxString saved;
        model.BuildColumnSettings(kFlightsList, saved);
        EXPECT_EQ(saved, c.saved) << c.text;
    }
}

namespace
{
CEProofRow Delivery(int day, const char* media, const char* email, const char* addressId)
{
    CEProofRow row;
    if (day > 0)
        row.deliveryDate = Day(day);
    row.deliveryMedia = media;
    row.deliveryMethod = "Mail";
    row.customerEmail = email;
    row.customerAddressId = addressId;
    return row;
}

class EProofModelTest : public ::testing::Test
{
protected:
    CEProofModel Model()
    {
        return CEProofModel(
            m_list, "",
            [this](const wxString& sql, std::vector<CEProofRow>& rows) {
                m_sent.push_back(sql);
                if (m_fail == "AODOCUMENTS")
                    return false;
                rows.insert(rows.end(), m_rows.begin(), m_rows.end());
                return true;
            },
            [this](const wxString& sql, std::vector<wxString>& values) {
                m_sent.push_back(sql);
                values.clear();
                if (!m_fail.empty() && sql.Contains(m_fail))
                    return false;
                if (sql.Contains("KV_CUSTOMERPROOFEMAIL"))
                    values = {"p1@x", "p2@x"};
                else if (sql.Contains("KV_CONTACTPERSONIDASROLES"))
                    values = {"approve@x", "read@x"};
                else
                    values = {"c1@x", "approve@x", "read@x"};
                return true;
            });
    }

    CKvListData m_list;
    std::vector<CEProofRow> m_rows;
    std::vector<wxString> m_sent;
    wxString m_fail;  ///< the reads whose text holds this fail ("AODOCUMENTS": the deliveries')
};
} // namespace

TEST_F(EProofModelTest, DeliveriesLoadByOrderIdOrQuotedOrderNumberAndAnEmptyKeyClears)
{
    m_rows = {Delivery(5, "PDF", "Zed@x", "11"), Delivery(0, "", "anna@x", "")};
    CEProofModel model = Model();
    CPrintRowFacts print;
    print.fields[1] = "A1000";
    print.fields[36] = "42";
    IsOracleDialect = false;
    model.LoadPrintDeliveries(print);
    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_TRUE(m_sent[0].StartsWith("SELECT  CONVERT(varchar(10), Docs.DeliveryDate, 120)  as COL1")) << m_sent[0];
    EXPECT_TRUE(m_sent[0].EndsWith("AOADORDER.ID = 42")) << m_sent[0];
    EXPECT_EQ(ColumnTexts(m_list, "Ad Number"), "A1000|A1000");
    // Only deliveries to a customer address make lines.
    ASSERT_EQ(model.DeliveryLines().size(), 1u);
    // The plug-in reads the lines: the date in the fixed form.
    EXPECT_EQ(model.DeliveryLines()[0], "2009-03-05[#]PDF[#]Mail[#]Zed@x[#]11");

    CInternetRowFacts net;
    net.orderNumber = "O'1";
    net.campaignNumber = "1234";
    net.campaignUnitId = 7;
    model.LoadInternetDeliveries(net);
    EXPECT_TRUE(m_sent.back().EndsWith(" AND AOADORDER.ADORDERNUMBER = 'O''1'")) << m_sent.back();
    EXPECT_EQ(ColumnTexts(m_list, "Ad Number"), "1234-7|1234-7");

    // No order: another ad's deliveries must not stay to feed its mails.
    net.orderNumber.clear();
    const size_t sentBefore = m_sent.size();
    model.LoadInternetDeliveries(net);
    EXPECT_EQ(m_sent.size(), sentBefore);
    EXPECT_TRUE(model.Rows().empty());
    EXPECT_EQ(m_list.GetItemCount(), 0);
    std::vector<wxString> emails{"old"}, ids{"old"};
    model.GetProofAddressLists(emails, ids);
    EXPECT_TRUE(emails.empty() && ids.empty());
}

TEST_F(EProofModelTest, SortsAreCaseSensitiveAndPutMissingDatesFirst)
{
    m_rows = {Delivery(5, "b", "anna@x", "1"), Delivery(0, "a", "Zed@x", "2"), Delivery(3, "c", "anna@x", "3")};
    CEProofModel model = Model();
    CPrintRowFacts print;
    print.fields[36] = "1";
    model.LoadPrintDeliveries(print);
    const int email = ColumnIndex(m_list, "Customer Email");
    model.OnColumnClick(email);
    EXPECT_EQ(ColumnTexts(m_list, "Delivery Media"), "a|b|c");  // "Z" before "a"; equal e-mails keep their order
    model.OnColumnClick(email);
    EXPECT_EQ(ColumnTexts(m_list, "Delivery Media"), "b|c|a");
    model.OnColumnClick(ColumnIndex(m_list, "Delivery Date"));
    EXPECT_EQ(ColumnTexts(m_list, "Delivery Media"), "a|c|b");
}

TEST_F(EProofModelTest, DeliveryLinesAreInThePlugInsCodePageInTheCLocale)
{
    CEProofRow delivery = Delivery(5, "PDF", "x@y", "11");
    delivery.deliveryMethod = wxString::FromUTF8("Courrier \xc3\xa9xpress");
    m_rows = {delivery};
    CEProofModel model = Model();
    CPrintRowFacts print;
    print.fields[36] = "42";
    model.LoadPrintDeliveries(print);
    std::setlocale(LC_ALL, "C");
    ASSERT_EQ(model.DeliveryLines().size(), 1u);
    EXPECT_EQ(model.DeliveryLines()[0], "2009-03-05[#]PDF[#]Courrier \xe9xpress[#]x@y[#]11");
}

TEST_F(EProofModelTest, ProofAddressesGatherFromTheirSources)
{
    CEProofModel model = Model();
    std::vector<wxString> a, b;
    IsOracleDialect = true;
    model.GetProofEmailAddresses(9, a, b, false);
    EXPECT_EQ(a, (std::vector<wxString>{"p1@x", "p2@x", "approve@x", "read@x"}));
    EXPECT_EQ(b, (std::vector<wxString>{"approve@x", "read@x"}));
    EXPECT_TRUE(m_sent.back().StartsWith("select UNIQUE cp.EmailAddress")) << m_sent.back();
    EXPECT_TRUE(m_sent.back().Contains("Description in ('Approve Proof','Read Only')"));
    a.clear();
    b.clear();
    model.GetProofEmailAddresses(9, a, b, true);
    EXPECT_EQ(a, (std::vector<wxString>{"c1@x", "approve@x", "read@x"}));
    EXPECT_EQ(a, b);
    IsOracleDialect = false;
    EXPECT_TRUE(CEProofModel::ApprovingContactSql(9).StartsWith("select DISTINCT"));

    std::vector<std::string> lines{"first"};
    model.GetProofEmailList(9, lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "[#][#][#]p1@x[#]", "[#][#][#]p2@x[#]"}));
}

TEST_F(EProofModelTest, DeliveriesThatCouldNotBeReadAreShownAsNotRead)
{
    m_rows = {Delivery(5, "PDF", "Zed@x", "11")};
    CPrintRowFacts print;
    print.fields[36] = "42";
    CEProofModel model = Model();
    model.LoadPrintDeliveries(print);
    ASSERT_EQ(m_list.GetItemCount(), 1);
    EXPECT_EQ(model.NotReadText(), "");
    m_fail = "AODOCUMENTS";
    model.LoadPrintDeliveries(print);
    EXPECT_EQ(m_list.GetItemCount(), 0);
    EXPECT_EQ(model.NotReadText(), "The proofing information of this ad could not be read");
    model.ClearRows();
    EXPECT_EQ(model.NotReadText(), "");
}

TEST_F(EProofModelTest, AddressesThatCouldNotBeReadAreNotNoAddresses)
{
    m_rows = {Delivery(5, "PDF", "Zed@x", "11")};
    CPrintRowFacts print;
    print.fields[36] = "42";
    const struct
    {
        const char* fail;
        bool deliveries;
        bool customer;  ///< proof and approving contacts'
        bool contacts;  ///< all contacts'
    } cases[] = {
        {"", true, true, true},
        {"AODOCUMENTS", false, true, true},
        {"KV_CUSTOMERPROOFEMAIL", true, false, true},
        {"KV_CONTACTPERSONIDASROLES", true, false, true},
        {"cp.EmailAddress from CONTACTPERSON cp where", true, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fail);
        m_fail = c.fail;
        CEProofModel model = Model();
        model.LoadPrintDeliveries(print);
        std::vector<wxString> emails{"old"}, ids{"old"}, a, b;
        EXPECT_EQ(model.GetProofAddressLists(emails, ids), c.deliveries);
        EXPECT_EQ(emails.size(), c.deliveries ? 1u : 0u);
        EXPECT_EQ(model.GetProofEmailAddresses(9, a, b, false), c.customer);
        EXPECT_EQ(model.GetProofEmailAddresses(9, a, b, true), c.contacts);
        // The open-ad request's lines: the deliveries' load, then the proof addresses.
        EXPECT_EQ(model.RowsRead(), c.deliveries);
        std::vector<std::string> lines{"first"};
        const bool proofRead = wxString(c.fail) != "KV_CUSTOMERPROOFEMAIL";
        EXPECT_EQ(model.GetProofEmailList(9, lines), proofRead);
        EXPECT_EQ(lines.size(), proofRead ? 3u : 1u);
    }
    // Another ad's load that answers clears what the failed one left.
    m_fail = "AODOCUMENTS";
    CEProofModel model = Model();
    model.LoadPrintDeliveries(print);
    m_fail.clear();
    model.LoadPrintDeliveries(print);
    std::vector<wxString> emails, ids;
    EXPECT_TRUE(model.GetProofAddressLists(emails, ids));
}

namespace
{
class OrderInfoModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CProdStatusRow dark{"Proofed", 10, 20, 30, 0};
        CProdStatusRow light{"Ready", 200, 200, 200, 0};
        CAoAdProdStatusTbl::Instance()->Insert(5, dark, 0);
        CAoAdProdStatusTbl::Instance()->Insert(6, light, 1);
        CUsrUsersRow rep;
        rep.firstName = "Sam";
        rep.lastName = "Rep";
        rep.emailAddress = "sam@x";
        CUsrUsersTbl::Instance()->Insert(3, rep);
    }
    COrderInfoModel Model()
    {
        return COrderInfoModel(
            [this](int32_t adId, int32_t customer, const wxString& order, const wxString& campaign, int32_t key,
                   const wxString& kind, bool internet, CSevenColumnRow& row) {
                m_call = wxString::Format("%d %d ", adId, customer) + order + " " + campaign +
                         wxString::Format(" %d ", key) + kind + (internet ? " net" : " print");
                row.text[0] = "CMYK & spot";
                row.text[2] = "555-1";
                row.text[3] = "Jo & Co";
                return m_orderFactsRead;
            },
            [this](const wxString&, bool, bool, int32_t, COrderTexts& texts) {
                texts = m_texts;
                return m_textsRead;
            });
    }
    CPrintRowFacts Print(bool preprint)
    {
        CPrintRowFacts facts;
        facts.fields = {{1, "A1000"}, {2, "01.03.2024"}, {6, "Proofed"}, {12, "Smith & Sons Flowers"},
                        {17, "O&1"},   {25, "Sam & Rep"},  {26, "Email"},   {22, "PK1"},
                        {30, "77"},    {49, "2"},          {51, "900"}};
        facts.preprint = preprint;
        facts.pageCount = 8;
        facts.salesRepId = 3;
        facts.startDate = wxDateTime(1, wxDateTime::Mar, 2024);
        return facts;
    }

    COrderTexts m_texts;
    wxString m_call;
    bool m_orderFactsRead = true;
    bool m_textsRead = true;
};
} // namespace

TEST_F(OrderInfoModelTest, PrintAdsAndPreprintsFillTheirRowsAndButtons)
{
    COrderInfoModel model = Model();
    m_texts.invoiceText = "";
    m_texts.orderMessage = "msg";
    model.ShowPrintAd(Print(false));
    EXPECT_EQ(m_call, "77 900 O&1 0 0 1 print");
    EXPECT_EQ(model.Value(0), "O&&1");
    EXPECT_EQ(model.Value(7), "CMYK && spot");
    EXPECT_EQ(model.Value(9), "Email");
    EXPECT_EQ(model.Person(kPersonCustomer), "Smith && Sons F...");
    EXPECT_EQ(model.Person(kPersonContact), "Jo && Co");
    EXPECT_EQ(model.Person(kPersonEmail), "sam@x");
    EXPECT_EQ(CurrentCustomerAccountId.Get(), "900");
    // Print ad: manus, comments and invoice buttons stay enabled when empty.
    EXPECT_TRUE(model.NoteEnabled(kNoteAdManus));
    EXPECT_TRUE(model.NoteEnabled(kNoteProdComments));
    EXPECT_TRUE(model.NoteEnabled(kNoteInvoiceText));
    EXPECT_TRUE(model.NoteEnabled(kNoteOrderMessage));
    EXPECT_FALSE(model.NoteEnabled(kNoteOrderNotes));
    EXPECT_EQ(model.StatusBackground(), CKvColour(10, 20, 30));
    EXPECT_EQ(model.StatusText(), CKvColour(255, 255, 255));

    // The request gets the values, not the display's doubled ampersands.
    COpenAdRequest request;
    model.CopyTextsToRecord(&request);
    EXPECT_EQ(request.m_salesRep, "Sam & Rep");
    EXPECT_EQ(request.m_prodColor, "CMYK & spot");
    EXPECT_EQ(request.m_salesRepEmail, "sam@x");
    // The panel shows the first run in the user's form; the plug-in reads it.
    EXPECT_EQ(model.Value(2), "01.03.2024");
    EXPECT_EQ(request.m_firstRun, "2024-03-01");
    EXPECT_TRUE(model.CopyTextsToRecord(&request));
    // Order facts that could not be read are no blank ones for the request;
    // shown again with an answer, the ad's are taken.
    m_orderFactsRead = false;
    model.ShowPrintAd(Print(false));
    EXPECT_FALSE(model.CopyTextsToRecord(&request));
    // Nor are long texts that could not be read empty ones.
    m_orderFactsRead = true;
    m_textsRead = false;
    model.ShowPrintAd(Print(false));
    EXPECT_FALSE(model.CopyTextsToRecord(&request));
    m_textsRead = true;
    model.ShowPrintAd(Print(false));
    EXPECT_TRUE(model.CopyTextsToRecord(&request));
    model.Clear();
    EXPECT_FALSE(model.CopyTextsToRecord(&request)) << "no ad shown";
    model.CopyTextsToRecord(nullptr);

    model.ShowPrintAd(Print(true));
    EXPECT_EQ(model.Caption(7), "Paper Used:");
    EXPECT_EQ(model.Value(9), "2");
    EXPECT_EQ(model.Value(10), "8");
    EXPECT_TRUE(m_call.EndsWith(" 2 print"));
    EXPECT_FALSE(model.NoteEnabled(kNoteAdManus));
}

// A load whose order facts or texts did not come (failed, or the wait
// cancelled) shows nothing of the ad before it, nor half of this one, and
// says so.
TEST_F(OrderInfoModelTest, AnAdWhoseFactsCouldNotBeReadShowsAnEmptyPageThatSaysSo)
{
    for (const bool factsFail : {true, false})
    {
        SCOPED_TRACE(factsFail ? "order facts" : "long texts");
        COrderInfoModel model = Model();
        m_orderFactsRead = m_textsRead = true;
        m_texts.orderMessage = "msg";
        model.ShowPrintAd(Print(false));
        EXPECT_TRUE(model.NotReadText().empty());
        (factsFail ? m_orderFactsRead : m_textsRead) = false;
        CPrintRowFacts next = Print(true);
        next.fields[17] = "O2";
        model.ShowPrintAd(next);
        EXPECT_EQ(model.NotReadText(), "The order information of this ad could not be read");
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(model.Value(i), "") << i;
        for (int i = 0; i < kPersonCount; ++i)
            EXPECT_EQ(model.Person(i), "") << i;
        for (int i = 0; i < kNoteCount; ++i)
        {
            EXPECT_EQ(model.Note(i), "") << i;
            EXPECT_FALSE(model.NoteEnabled(i)) << i;
        }
        EXPECT_FALSE(model.StatusBackground().set);
        m_orderFactsRead = m_textsRead = true;
        model.ShowPrintAd(next);
        EXPECT_TRUE(model.NotReadText().empty());
        EXPECT_EQ(model.Value(0), "O2");
    }
}

// Every value that is a name or free text shows its "&": a label takes a
// single one as a mnemonic, which hides it.
TEST_F(OrderInfoModelTest, NamesShowTheirAmpersandOnEveryRow)
{
    COrderInfoModel model = Model();
    CPrintRowFacts print = Print(false);
    print.fields[26] = "Email & Fax";
    print.fields[22] = "P&1";
    model.ShowPrintAd(print);
    EXPECT_EQ(model.Value(9), "Email && Fax");
    EXPECT_EQ(model.Value(10), "P&&1");
    print.preprint = true;
    print.fields[49] = "Front & Back";
    model.ShowPrintAd(print);
    EXPECT_EQ(model.Value(9), "Front && Back");

    CAoProductsTbl::Instance()->Insert(70, "Home & Garden");
    CInternetRowFacts net;
    net.orderNumber = "N&1";
    net.firstRun = "Spring & Summer";
    net.productId = 70;
    net.customerName = "Jo & Co";
    model.ShowInternetAd(net);
    EXPECT_EQ(model.Value(0), "N&&1");
    EXPECT_EQ(model.Value(2), "Spring && Summer");
    EXPECT_EQ(model.Value(9), "Home && Garden");
    EXPECT_EQ(model.Person(kPersonCustomer), "Jo && Co");
    // The request still gets the campaign's name as it is.
    COpenAdRequest request;
    model.CopyTextsToRecord(&request);
    EXPECT_EQ(request.m_firstRun, "Spring & Summer");
}

TEST_F(OrderInfoModelTest, InternetAdsHideTwoRowsUntilTheNextPrintAd)
{
    COrderInfoModel model = Model();
    CInternetRowFacts net;
    net.orderNumber = "N1";
    net.statusId = 6;
    net.unitWidth = 300;
    net.unitHeight = 250;
    net.customerAccountId = 44;
    net.campaignId = 12;
    net.orderKey = 5;
    model.ShowInternetAd(net);
    EXPECT_EQ(m_call, "0 44 N1 12 5 3 net");
    EXPECT_EQ(model.Value(7), "300 x 250 px");
    EXPECT_EQ(model.Caption(1), "Campaign Type");
    EXPECT_FALSE(model.RowShown(10));
    EXPECT_FALSE(model.RowShown(11));
    EXPECT_EQ(model.StatusText(), CKvColour(0, 0, 0));
    EXPECT_FALSE(model.NoteEnabled(kNoteProdComments));
    net.unitHeight = 0;
    model.ShowInternetAd(net);
    EXPECT_EQ(model.Value(7), "");

    model.Clear();
    EXPECT_EQ(model.Caption(1), "Campaign Type");
    EXPECT_EQ(model.Value(0), "");
    EXPECT_FALSE(model.NoteEnabled(kNoteInvoiceText));
    EXPECT_EQ(CurrentCustomerAccountId.Get(), "44");

    model.ShowPrintAd(Print(false));
    EXPECT_TRUE(model.RowShown(10));
    EXPECT_EQ(model.Caption(10), "Pickup ID:");
    // A status the table doesn't hold leaves the colours.
    model.SetStatusColour("No such", 0);
    EXPECT_EQ(model.StatusBackground(), CKvColour(10, 20, 30));
}
