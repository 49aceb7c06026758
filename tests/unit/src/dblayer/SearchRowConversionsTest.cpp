// Typed search rows into result rows: dates, sizes, settings and the
// stand-by and preprint choices.
#include "tests/support/DbTestFixture.h"
#include "Common/Base/SessionState.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CAoPositionsTbl.h"
#include "Common/RefData/CKvPreprintSizeTbl.h"
#include "src/dblayer/SearchRowConversions.h"

#include <wx/language.h>

#include <optional>
#include <utility>

namespace
{
using P = CReadPrefs;

// A moment in March 2007, the month most rows here use. Hour 2 is the time that texts read as a
// plain date come back with.
wxDateTime At(int day, int hour, int minute = 0)
{
    return wxDateTime(day, wxDateTime::Mar, 2007, hour, minute, 0);
}

class SearchRowConversionsTest : public DbTestFixture
{
protected:
    // These settings are stored as text, "1" to show a field and "0" to leave it out of the row.
    // Setting them together lets a test compare one typed row under both choices.
    void ShowAll(const wxString& value)
    {
        for (P::Key key : {P::PrefsAppShowManuScript, P::PrefsAppShowSortText, P::PrefsAppShowBleed,
                           P::PrefsAppShowExternal, P::PrefsAppShowCustomerAlias, P::PrefsAppShowPayor})
            CReadPrefs::Instance()->SetText(key, value);
    }
};
}

// The constructor argument becomes the kind of the row. Reset is partial: deadlines, ad id, payor
// and the joint row counter are cleared, while creation date, start date and ad number survive, so
// a reset row is not the same as a new one.
TEST_F(SearchRowConversionsTest, NewPrintRowIsEmptyAndResetKeepsCreationAndCommonFields)
{
    CPrintAdSearch row(1);
    EXPECT_EQ(row.m_nKind, 1);
    EXPECT_FALSE(row.m_dtStart.IsValid());
    EXPECT_FALSE(row.m_dtCreated.IsValid());
    EXPECT_EQ(row.m_nAdId, 0);
    EXPECT_FALSE(row.m_bPreprint);

    row.m_dtCreated = At(1, 9);
    row.m_dtDeadline = At(2, 9);
    row.m_dtProofDeadline = At(3, 9);
    row.m_dtStart = At(4, 9);
    row.m_nAdId = 5;
    row.m_strPayor = "payor";
    row.m_nJointRowsShown = 2;
    row.m_strAdNumber = "A1";
    CPrintAdSearch copy(row);
    copy.Reset();
    EXPECT_EQ(copy.m_dtCreated, At(1, 9));
    EXPECT_FALSE(copy.m_dtDeadline.IsValid());
    EXPECT_FALSE(copy.m_dtProofDeadline.IsValid());
    EXPECT_EQ(copy.m_dtStart, At(4, 9));
    EXPECT_EQ(copy.m_strAdNumber, "A1");
    EXPECT_EQ(copy.m_nAdId, 0);
    EXPECT_EQ(copy.m_strPayor, "");
    EXPECT_EQ(copy.m_nJointRowsShown, 0);
    // Resetting the copy must not reach back into the row it was made from.
    EXPECT_EQ(row.m_strPayor, "payor");
}

TEST_F(SearchRowConversionsTest, DateAndNumberTexts)
{
    EXPECT_EQ(ReadSearchDate("2007-03-05"), At(5, 2));
    // A time in the text is dropped, so this gives 02:00 and not 14:30.
    EXPECT_EQ(ReadSearchDate("2007-03-05 14:30:00"), At(5, 2));
    EXPECT_FALSE(ReadSearchDate("").IsValid());
    EXPECT_FALSE(ReadSearchDate("soon").IsValid());
    EXPECT_EQ(ReadSearchDateTime("2007-03-05 14:30:00"), At(5, 14, 30));
    // The reader for date and time insists on the time part; a bare date gives an invalid value
    // instead of midnight.
    EXPECT_FALSE(ReadSearchDateTime("2007-03-05").IsValid());

    // Point and comma must both work as the decimal sign under either language, because the texts
    // come from the data and not from the user's locale.
    for (int language : {int(wxLANGUAGE_ENGLISH_US), int(wxLANGUAGE_GERMAN)})
    {
        AppLocaleLanguage = language;
        // Read whole: what only begins with a number is none, not 0; an
        // empty text is no size (0).
        const std::pair<const char*, std::optional<double>> cases[] = {
            {"12.5", 12.5},        {"12,5", 12.5},         {" 3 ", 3.0},          {"+4", 4.0},
            {"7.25in", std::nullopt}, {"", 0.0},           {"n/a", std::nullopt}, {"12 34", std::nullopt},
            {"1e999", std::nullopt}, {"1,2,3", std::nullopt}, {"0x10", std::nullopt}};
        for (const auto& [text, value] : cases)
            EXPECT_EQ(ReadSearchNumber(text), value) << language << " " << text;
    }
    // A null text counts as no size, the same as an empty one.
    EXPECT_EQ(ReadSearchNumber(nullptr), 0.0);
}

// A size of the row that could not be read is carried as such, each size on
// its own; a NULL one is no size, as ever.
TEST_F(SearchRowConversionsTest, ASizeThatCannotBeReadIsCarriedNotZero)
{
    // One unreadable value marks its pair, either produced or booked, and leaves the other pair
    // alone. "1440,5" is a valid number, and "1e999" is too large to be held, so it counts as
    // unread.
    const struct
    {
        const char *width, *depth, *bookedWidth, *bookedDepth;
        bool producedUnread, bookedUnread;
    } cases[] = {
        {"2880", "1440,5", "2880", "1440", false, false},
        {nullptr, nullptr, nullptr, nullptr, false, false},
        {"7.25in", "1440", "2880", "1440", true, false},
        {"2880", "12 34", nullptr, nullptr, true, false},
        {"2880", "1440", "2880", "1e999", false, true},
    };
    for (const auto& c : cases)
    {
        // The distance from the start of the array is the index of the case, which a failure
        // message then shows.
        SCOPED_TRACE(static_cast<int>(&c - cases));
        Kestrovan__Digital_USCORETableRow t;
        // A null pointer stands for a NULL column, which is different from a text that cannot be
        // read.
        t.PRODADWIDTH = c.width ? RecordText(c.width) : nullptr;
        t.PRODUCEDADDEPTH = c.depth ? RecordText(c.depth) : nullptr;
        t.AdWidth = c.bookedWidth ? RecordText(c.bookedWidth) : nullptr;
        t.AdDepth = c.bookedDepth ? RecordText(c.bookedDepth) : nullptr;
        for (const PrintRowSource source : {PrintRowSource::Catalog, PrintRowSource::Joint})
        {
            const CPrintAdSearch row = MakePrintAdRow(t, source);
            EXPECT_EQ(row.ProducedSizeUnread(), c.producedUnread);
            EXPECT_EQ(row.m_bBookedSizeUnread, c.bookedUnread);
        }
    }
}

TEST_F(SearchRowConversionsTest, StandbyRowShowsStandbyDatesOnlyFromTheNormalAdsSearch)
{
    Kestrovan__Digital_USCORETableRow t;
    t.ADNUMBER = RecordText("A100");
    t.RUNDATEFIRST = RecordText("2007-03-01");
    t.RUNDATELAST = RecordText("2007-03-09");
    t.PRODDEADLINE = RecordText("2007-03-01 10:00:00");
    t.PROOFDEADLINE = RecordText("2007-02-28 10:00:00");
    t.STANDBYSTARTDATE = RecordText("2007-03-02");
    t.STANDBYENDDATE = RecordText("2007-03-03");
    t.STANDBYPRODDEADLINE = RecordText("2007-03-02 08:00:00");
    t.CREATEDATE = RecordText("2007-02-01 12:00:00");
    t.ISSTANDBY = 1;

    // For a stand-by ad from the catalog, the stand-by start, end and deadline replace the normal
    // ones: 2 March 08:00 instead of 1 March 10:00. The proof deadline is cleared although the
    // typed row has one.
    const CPrintAdSearch standby = MakePrintAdRow(t, PrintRowSource::Catalog);
    EXPECT_TRUE(standby.m_bStandby);
    EXPECT_EQ(standby.m_dtStart, At(2, 2));
    EXPECT_EQ(standby.m_dtEnd, At(3, 2));
    EXPECT_EQ(standby.m_dtDeadline, At(2, 8));
    EXPECT_FALSE(standby.m_dtProofDeadline.IsValid());
    EXPECT_TRUE(standby.m_dtCreated.IsValid());

    // The same typed row from the joint search ignores the stand-by flag and shows the normal
    // dates. The creation date is not filled for this source either.
    const CPrintAdSearch joint = MakePrintAdRow(t, PrintRowSource::Joint);
    EXPECT_FALSE(joint.m_bStandby);
    EXPECT_EQ(joint.m_dtStart, At(1, 2));
    EXPECT_EQ(joint.m_dtEnd, At(9, 2));
    EXPECT_EQ(joint.m_dtDeadline, At(1, 10));
    EXPECT_TRUE(joint.m_dtProofDeadline.IsValid());
    EXPECT_FALSE(joint.m_dtCreated.IsValid());

    t.ISSTANDBY = 0;
    const CPrintAdSearch normal = MakePrintAdRow(t, PrintRowSource::Catalog);
    EXPECT_EQ(normal.m_dtStart, At(1, 2));
    EXPECT_EQ(normal.m_dtDeadline, At(1, 10));
    EXPECT_TRUE(normal.m_dtProofDeadline.IsValid());
    EXPECT_EQ(normal.m_nKind, 0);
    EXPECT_EQ(normal.m_strAdNumber, "A100");
}

TEST_F(SearchRowConversionsTest, PrintFieldsFollowTheSettingsAndTables)
{
    CAoPositionsTbl::Instance()->Insert(4, "Front page");
    Kestrovan__Digital_USCORETableRow t;
    t.VERSION = 1;
    // The value is 4294967266; its low 32 bits read as a signed number give -30, the text expected
    // below.
    t.DATEDIFFERENCE = (1LL << 32) - 30;  // the row keeps the low 32 bits
    t.POSITIONID = 4;
    // Easy to mix up: this column fills the payor of the row, while its customer name comes from
    // NAME.
    t.CUSTOMERNAME = RecordText("Payor Ltd");
    t.ACCOUNTXREFNUMBER = RecordText("X-9");
    t.SORTTEXT = RecordText("sort");
    t.EXTERNALADNUMBER = RecordText("EXT1");
    t.ISMANUSCRIPT = 1;
    t.BLEEDFLAG = 1;
    t.JOINTADCOUNT = 3;
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // escape before it. The two bytes are one UTF-8 letter.
    t.NAME = RecordText("K\xc3\xb8" "benhavn");

    ShowAll("1");
    CPrintAdSearch row = MakePrintAdRow(t, PrintRowSource::Catalog);
    EXPECT_EQ(row.m_strRevision, "1");
    EXPECT_EQ(row.m_strTimeLeft, "-30");
    EXPECT_EQ(row.m_strPosition, "Front page");
    EXPECT_EQ(row.m_strPayor, "Payor Ltd");
    EXPECT_EQ(row.m_strCustomerAlias, "X-9");
    EXPECT_EQ(row.m_strSortText, "sort");
    EXPECT_EQ(row.m_strExternalAdNumber, "EXT1");
    EXPECT_EQ(row.m_strManuscript, "1");
    EXPECT_TRUE(row.m_bBleed);
    EXPECT_TRUE(row.m_bHasJointAds);
    EXPECT_EQ(row.m_strCustomerName, wxString::FromUTF8("K\xc3\xb8" "benhavn"));

    ShowAll("0");
    // A difference of zero gives an empty text, not "0".
    t.DATEDIFFERENCE = 0;
    // Position 5 is not in the table, so the text stays empty without an error.
    t.POSITIONID = 5;
    row = MakePrintAdRow(t, PrintRowSource::Catalog);
    EXPECT_EQ(row.m_strTimeLeft, "");
    EXPECT_EQ(row.m_strPosition, "");
    EXPECT_EQ(row.m_strPayor, "");
    EXPECT_EQ(row.m_strCustomerAlias, "");
    EXPECT_EQ(row.m_strSortText, "");
    EXPECT_EQ(row.m_strExternalAdNumber, "");
    EXPECT_EQ(row.m_strManuscript, "");
    // The typed row still has its bleed flag set; the setting alone turns it off here.
    EXPECT_FALSE(row.m_bBleed);
}

TEST_F(SearchRowConversionsTest, PreprintSizesComeFromOverridesOrTheTypeTable)
{
    ShowAll("0");
    // The table entry holds the depth first and the width second: 297 deep, 210 wide.
    CKvPreprintSizeTbl::Instance()->Insert(8, {297.0, 210.0});
    Kestrovan__PrePrint_USCORETableRow t;
    t.PREPRINTNUMBER = RecordText("P-1");
    t.PREPRINTTYPEID = 8;
    t.OVERRIDEWIDTH = 10;
    t.BLEEDFLAG = 1;
    t.DATEDIFFERENCE = 0;

    CPrintAdSearch row = MakePrePrintRow(t);
    EXPECT_EQ(row.m_nKind, 1);
    EXPECT_TRUE(row.m_bPreprint);
    EXPECT_EQ(row.m_strAdNumber, "P-1");
    EXPECT_EQ(row.m_nAdTypeId, 8);
    EXPECT_DOUBLE_EQ(row.m_dProducedWidth, 10);
    // One override is enough to set the type table aside. With width 10 and no depth override, the
    // depth is 0 and not 297.
    EXPECT_DOUBLE_EQ(row.m_dProducedDepth, 0);
    // Bleed shows although the settings are off, so preprint rows do not follow the bleed setting
    // as print rows do.
    EXPECT_TRUE(row.m_bBleed);
    EXPECT_EQ(row.m_strRevision, "");
    EXPECT_EQ(row.m_strTimeLeft, "");
    EXPECT_FALSE(row.m_dtDeadline.IsValid());

    // With no override left, both sizes come from the table entry of type 8. The booked width is
    // not filled from it.
    t.OVERRIDEWIDTH = 0;
    row = MakePrePrintRow(t);
    EXPECT_DOUBLE_EQ(row.m_dProducedDepth, 297);
    EXPECT_DOUBLE_EQ(row.m_dProducedWidth, 210);
    EXPECT_DOUBLE_EQ(row.m_dBookedWidth, 0);

    // A type without a table entry gives sizes of 0.
    t.PREPRINTTYPEID = 9;
    row = MakePrePrintRow(t);
    EXPECT_DOUBLE_EQ(row.m_dProducedDepth, 0);
    EXPECT_DOUBLE_EQ(row.m_dProducedWidth, 0);
}

TEST_F(SearchRowConversionsTest, InternetRowKeepsStartDateAndTime)
{
    CReadPrefs::Instance()->SetText(P::PrefsAppShowCustomerAlias, "0");
    Kestrovan__Internet_USCORETableRow t;
    t.STARTDATE = RecordText("2007-03-05 14:30:00");
    t.ENDDATE = RecordText("2007-03-09");
    t.CAMPAIGNNUMBER = RecordText("C-7");
    t.CAMPAIGNID = 70;
    t.CAMPAIGNUNITID = 71;
    t.ACCOUNTXREFNUMBER = RecordText("X");
    t.LOCKEDBYUSERID = 12;

    const CInternetAdSearch row = MakeInternetRow(t);
    EXPECT_EQ(row.m_nKind, 2);
    // One start text fills two fields: this one with the date at 02:00, and m_dtInternet1 with the
    // real time of 14:30.
    EXPECT_EQ(row.m_dtStart, At(5, 2));
    EXPECT_EQ(row.m_dtInternet1, At(5, 14, 30));
    EXPECT_EQ(row.m_dtEnd, At(9, 2));
    EXPECT_EQ(row.m_strAdNumber, "C-7");
    EXPECT_EQ(row.m_nCampaignId, 70);
    EXPECT_EQ(row.m_nCampaignUnitId, 71);
    // The typed row has a reference number, but the alias setting is off, so it is left out.
    EXPECT_EQ(row.m_strCustomerAlias, "");
    EXPECT_EQ(row.m_nInternetLockedById, 12);
    EXPECT_FALSE(row.m_dtDeadline.IsValid());
}
