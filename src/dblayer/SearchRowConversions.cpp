/*
 * Turns the records of the print, preprint and internet search selects into search-result rows.
 * Each of the three row makers starts from a Reset row and copies the record field by field,
 * sending texts through Put, dates through the two date readers and, for print ads, size texts
 * through ReadSearchNumber. A SearchRowSettings passed in by the caller decides which optional
 * fields are filled. Unreadable values don't stop a row: a bad date becomes an invalid date, and a
 * bad size becomes 0 with a flag beside it.
 */
#include "src/dblayer/SearchRowConversions.h"

#include "Common/Db/CUtilsSql.h"
#include "Common/Db/DbText.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CAoPositionsTbl.h"
#include "Common/RefData/CKvPreprintSizeTbl.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Log/LogOnce.h"
#include "Common/Text/CUtils.h"
#include "Common/Text/NumberText.h"
#include "platform/WallTime.h"

#include "soapH.h"

#include <algorithm>
#include <string>

namespace
{
/// A text of the record (null when absent) into a row field.
void Put(wxString& field, const char* text)
{
    DecodeReplyTextInto(text, field);
}

// The same decoding as Put, but as a value, so that ShownText can choose between it and an empty
// text in one expression.
wxString Text(const char* text)
{
    wxString out;
    Put(out, text);
    return out;
}

/// The low 32 bits of a 64-bit column, as the row keeps it.
int32_t Low32(LONG64 value)
{
    // Going through the unsigned types cuts the upper half off without a signed overflow:
    // 4294967297 gives 1, and a small negative number such as -5 stays -5.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

/// The minutes to the deadline; no text when there are none left or over.
wxString TimeLeft(int32_t minutes)
{
    // Only an exact 0 gives the empty text; a negative count goes to DecimalText just as a
    // positive one does.
    return minutes != 0 ? DecimalText(minutes) : wxString();
}

// Without a settings object the field counts as hidden. With one, any text other than "0" shows
// the field, an empty text included.
bool Shown(CReadPrefs::Key setting)
{
    CReadPrefs* prefs = CReadPrefs::Instance();
    return prefs && prefs->Text(setting) != "0";
}

// A hidden text is not even decoded, so a switched-off field costs nothing per row.
wxString ShownText(bool shown, const char* text)
{
    return shown ? Text(text) : wxString();
}
} // namespace

// The row makers use this as their default argument, so a call that leaves the settings out looks
// all six of them up again. Pass one set along when making many rows.
SearchRowSettings SearchRowSettings::Current()
{
    SearchRowSettings shown;
    shown.manuscript = Shown(CReadPrefs::PrefsAppShowManuScript);
    shown.sortText = Shown(CReadPrefs::PrefsAppShowSortText);
    shown.bleed = Shown(CReadPrefs::PrefsAppShowBleed);
    shown.external = Shown(CReadPrefs::PrefsAppShowExternal);
    shown.customerAlias = Shown(CReadPrefs::PrefsAppShowCustomerAlias);
    shown.payor = Shown(CReadPrefs::PrefsAppShowPayor);
    return shown;
}

wxDateTime ReadSearchDate(const char* text)
{
    // The day's midnight plus two hours, on the service's calendar.
    wxDateTime date;
    // The early return also keeps an invalid date away from the addition below, since wxDateTime
    // arithmetic needs a valid date.
    if (!text || !WallTime::Parse(text, false, date))
        return wxDateTime();
    // 7200000 ms are the two hours: "2024-03-05" becomes 5 March, 02:00. Code that compares these
    // dates with others must reckon with that hour.
    return date + wxTimeSpan::Milliseconds(7200000);
}

wxDateTime ReadSearchDateTime(const char* text)
{
    wxDateTime time;
    // Unlike ReadSearchDate, this keeps the time of day as sent and adds nothing to it.
    if (!text || !WallTime::Parse(text, true, time))
        return wxDateTime();
    return time;
}

std::optional<double> ReadSearchNumber(const char* text)
{
    // The service writes a decimal point; a comma is read as one too, in
    // whatever language the user runs, and the C locale's way. A text that
    // only begins with a number is none: no size is known, not a size of 0.
    if (!text || !*text)
        return 0.0;
    // Works on a copy because the comma is replaced in place: "7,25" is parsed as "7.25". The
    // record's own text stays as it was.
    std::string number(text);
    std::replace(number.begin(), number.end(), ',', '.');
    double value = 0;
    if (ParseDbDecimal(number.c_str(), value))
        return value;
    // The text itself is part of the key, so the same bad size in hundreds of rows is logged once,
    // while a different bad size gets its own entry.
    if (FirstTimeThisRun(wxString("search size\n") + number))
        KVLOG("A search row holds a size that is no number; the row shows no size and nothing acts on it", number);
    return std::nullopt;
}

// Serves both print searches. The fields up to the rank are filled alike for both; after that the
// source decides which dates are read.
CPrintAdSearch MakePrintAdRow(const Kestrovan__Digital_USCORETableRow& t, PrintRowSource source,
                              const SearchRowSettings& shown)
{
    CPrintAdSearch row(0);
    row.Reset();
    // Set after Reset, so the kind holds whatever Reset does to the field.
    row.m_nKind = 0;
    Put(row.m_strAdNumber, t.ADNUMBER);
    Put(row.m_strProdComments, t.PRODCOMMENTS);
    row.m_nStatusId = t.PRODSTATUSID;
    row.m_nAssignedToId = t.ASSIGNEDTO;
    row.m_nProductId = t.PRODUCTID;
    row.m_dtStart = ReadSearchDate(t.RUNDATEFIRST);
    row.m_dtEnd = ReadSearchDate(t.RUNDATELAST);
    row.m_nAdId = t.ADID;
    row.m_nOrderId = t.ADORDERID;
    row.m_strRevision = DecimalText(t.VERSION);
    row.m_dColumns = t.NUMCOLUMNS;
    const std::optional<double> producedDepth = ReadSearchNumber(t.PRODUCEDADDEPTH);
    row.m_nColorId = t.COLORTYPEID;
    Put(row.m_strCustomerNumber, t.ACCOUNTNUMBER);
    Put(row.m_strCustomerName, t.NAME);
    row.m_nAccountId = t.ACCOUNTID;
    row.m_nEditionId = t.EDITIONID;
    row.m_nZoneId = t.ZONEID;
    Put(row.m_strOrderNumber, t.ADORDERNUMBER);
    row.m_nOrderStatusId = t.ORDERSTATUSID;
    const std::optional<double> producedWidth = ReadSearchNumber(t.PRODADWIDTH);
    // An unread size is stored as 0 like a missing one, and only the flags below tell them apart:
    // an empty text gives 0 with the flag off, "7.25in" gives 0 with the flag on. Code that acts
    // on a size has to look at the flag first.
    row.m_dProducedDepth = producedDepth.value_or(0);
    row.m_dProducedWidth = producedWidth.value_or(0);
    row.m_bProducedDepthUnread = !producedDepth;
    row.m_bProducedWidthUnread = !producedWidth;
    Put(row.m_strDocumentType, t.FILECREATORID);
    Put(row.m_strPickupNumber, t.PICKUPNUMBER);
    Put(row.m_strJointAdNumber, t.JOINTADNUMBER);
    row.m_nPlacementId = t.PLACEMENTID;
    row.m_nProdMethodId = t.PRODMETHODID;
    row.m_nSalesRepId = t.SELLERID;
    row.m_nLockedById = t.USERID;
    row.m_bHasJointAds = t.JOINTADCOUNT != 0;
    row.m_nProdGroupId = t.ASSIGNEDPRODUCTIONGROUP;
    const std::optional<double> bookedWidth = ReadSearchNumber(t.AdWidth);
    const std::optional<double> bookedDepth = ReadSearchNumber(t.AdDepth);
    row.m_dBookedWidth = bookedWidth.value_or(0);
    row.m_dBookedDepth = bookedDepth.value_or(0);
    // Booked width and depth share one flag, so one unreadable text marks the whole booked size as
    // unread, though the readable side keeps its value.
    row.m_bBookedSizeUnread = !bookedWidth || !bookedDepth;
    row.m_bPublishable = t.ISPUBLISHABLE != 0;
    row.m_bQuote = t.QUOTEFLAG != 0;
    row.m_strTimeLeft = TimeLeft(Low32(t.DATEDIFFERENCE));
    row.m_nComplexityId = t.COMPLEXITYID;
    row.m_nAdTypeId = t.ADTYPEID;
    row.m_nAdChanges = Low32(t.HASHADCHANGES);
    // The lookup returns a null pointer for a position it doesn't know; the row then shows an
    // empty position.
    const wxString* position = CAoPositionsTbl::Instance()->GetName(t.POSITIONID);
    row.m_strPosition = position ? *position : wxString();
    row.m_bDoubleTruck = t.DOUBLETRUCKFLAG != 0;
    row.m_nOrderTakerId = t.REPId;
    row.m_dtStatusChanged = ReadSearchDateTime(t.TIMESTAMPSTATUS);
    if (shown.manuscript)
        row.m_strManuscript = DecimalText(t.ISMANUSCRIPT);
    row.m_strSortText = ShownText(shown.sortText, t.SORTTEXT);
    // With the setting off the row says "no bleed", which can't be told from an ad that really has
    // none.
    row.m_bBleed = shown.bleed && t.BLEEDFLAG != 0;
    row.m_strExternalAdNumber = ShownText(shown.external, t.EXTERNALADNUMBER);
    row.m_strCustomerAlias = ShownText(shown.customerAlias, t.ACCOUNTXREFNUMBER);
    row.m_nHistoryId = t.HISTORYID;
    row.m_dtDelivery = ReadSearchDateTime(t.DELIVERYDATE);
    row.m_strPayor = ShownText(shown.payor, t.CUSTOMERNAME);
    row.m_nRebillSourceOrderId = t.REBILLSOURCEORDERID;
    row.m_nPriority = t.PRIORITY;
    row.m_nRank = t.RANK;

    // Joint rows leave here with the ordinary deadlines. Their creation date and stand-by flag
    // keep what Reset gave them, so a field read below this block never reaches a joint row.
    if (source == PrintRowSource::Joint)
    {
        row.m_dtDeadline = ReadSearchDateTime(t.PRODDEADLINE);
        row.m_dtProofDeadline = ReadSearchDateTime(t.PROOFDEADLINE);
        return row;
    }
    row.m_dtCreated = ReadSearchDateTime(t.CREATEDATE);
    // The stand-by flag decides which dates the row shows.
    row.m_bStandby = t.ISSTANDBY != 0;
    // The stand-by dates overwrite the start and end taken from the run dates further up, so this
    // block must stay behind those lines. A stand-by row gets no proof deadline.
    if (row.m_bStandby)
    {
        row.m_dtStart = ReadSearchDate(t.STANDBYSTARTDATE);
        row.m_dtEnd = ReadSearchDate(t.STANDBYENDDATE);
        row.m_dtDeadline = ReadSearchDateTime(t.STANDBYPRODDEADLINE);
    }
    else
    {
        row.m_dtDeadline = ReadSearchDateTime(t.PRODDEADLINE);
        row.m_dtProofDeadline = ReadSearchDateTime(t.PROOFDEADLINE);
    }
    return row;
}

// Preprints share the print row type, so several columns land in fields of another name: the
// expected date becomes the deadline, the printer notes become the production comments and the
// notes become the sort text.
CPrintAdSearch MakePrePrintRow(const Kestrovan__PrePrint_USCORETableRow& t, const SearchRowSettings& shown)
{
    CPrintAdSearch row(0);
    row.Reset();
    row.m_nKind = 1;
    row.m_bPreprint = true;
    Put(row.m_strAdNumber, t.PREPRINTNUMBER);
    row.m_dtDeadline = ReadSearchDateTime(t.DATEEXPECTED);
    Put(row.m_strProdComments, t.PRINTERNOTES);
    row.m_nAdTypeId = t.PREPRINTTYPEID;
    row.m_nSalesRepId = t.SELLERID;
    row.m_nAssignedToId = t.ASSIGNEDTO;
    row.m_nProductId = t.PRODUCTID;
    row.m_dtStart = ReadSearchDate(t.STARTDATE);
    row.m_dtEnd = ReadSearchDate(t.ENDDATE);
    row.m_dtCreated = ReadSearchDateTime(t.CREATEDATE);
    row.m_nColorId = t.PREPRINTCOLORID;
    Put(row.m_strCustomerNumber, t.ACCOUNTNUMBER);
    Put(row.m_strCustomerName, t.NAME);
    row.m_nEditionId = t.EDITIONID;
    row.m_nZoneId = t.ZONEID;
    Put(row.m_strOrderNumber, t.ADORDERNUMBER);
    row.m_bPublishable = t.ISPUBLISHABLE != 0;
    row.m_bQuote = t.QUOTEFLAG != 0;
    row.m_nOrderStatusId = t.ORDERSTATUSID;
    row.m_nLockedById = t.USERID;
    row.m_nComplexityId = t.COMPLEXITYID;
    row.m_nProdGroupId = t.ASSIGNEDPRODUCTIONGROUP;
    row.m_nAdId = t.PREPRINTID;
    row.m_strTimeLeft = TimeLeft(Low32(t.DATEDIFFERENCE));
    row.m_nSides = t.SIDES;
    row.m_nStatusId = t.PRODSTATUSID;
    row.m_nOrderId = t.ADORDERID;
    row.m_nAdChanges = Low32(t.HASHADCHANGES);
    row.m_nAccountId = t.ACCOUNTID;
    row.m_nPageCount = t.PAGECOUNT;
    row.m_nOrderTakerId = t.REPId;
    row.m_dtStatusChanged = ReadSearchDateTime(t.TIMESTAMPSTATUS);
    if (shown.manuscript)
        row.m_strManuscript = DecimalText(t.ISMANUSCRIPT);
    Put(row.m_strDocumentType, t.FILECREATORID);
    row.m_strSortText = ShownText(shown.sortText, t.NOTES);
    row.m_strCustomerAlias = ShownText(shown.customerAlias, t.ACCOUNTXREFNUMBER);
    row.m_nHistoryId = t.HISTORYID;
    row.m_strPayor = ShownText(shown.payor, t.CUSTOMERNAME);
    row.m_nRebillSourceOrderId = t.REBILLSOURCEORDERID;
    row.m_nPriority = t.PRIORITY;
    // One override other than 0 is enough to take both from the record: depth 10 with width 0
    // gives 10 by 0, not a mix with the table's size.
    if (t.OVERRIDEDEPTH == 0 && t.OVERRIDEWIDTH == 0)
    {
        // Looks the size up by the type id stored in the row above, so that assignment has to come
        // before this call.
        CKvPreprintSizeTbl::Instance()->GetSize(row.m_nAdTypeId, row.m_dProducedDepth, row.m_dProducedWidth);
    }
    else
    {
        row.m_dProducedDepth = t.OVERRIDEDEPTH;
        row.m_dProducedWidth = t.OVERRIDEWIDTH;
    }
    row.m_bBleed = t.BLEEDFLAG != 0;
    Put(row.m_strPickupNumber, t.PICKUPNUMBER);
    row.m_nProdMethodId = t.PRODMETHODID;
    row.m_nRank = t.RANK;
    return row;
}

// The site id fills the product field, and the customer name comes from CUSTOMERNAME, the column
// the two print kinds use for the payor.
CInternetAdSearch MakeInternetRow(const Kestrovan__Internet_USCORETableRow& t, const SearchRowSettings& shown)
{
    CInternetAdSearch row(2);
    row.Reset();
    row.m_nKind = 2;
    row.m_nCampaignTypeId = t.CAMPAIGNTYPEID;
    row.m_nCampaignCategoryId = t.CAMPAIGNCATID;
    row.m_nViewType = t.VIEWTYPE;
    row.m_nQuantityRequested = t.QUANTITYREQUESTED;
    row.m_dtStart = ReadSearchDate(t.STARTDATE);
    // The start date is read twice on purpose: m_dtStart holds the day at 02:00, while this field
    // keeps the time of day sent by the service.
    row.m_dtInternet1 = ReadSearchDateTime(t.STARTDATE);
    row.m_dtEnd = ReadSearchDate(t.ENDDATE);
    // Holds the creation time, not an end date, although it stands beside the end of the run.
    row.m_dtInternet2 = ReadSearchDateTime(t.CREATEDATE);
    Put(row.m_strAdNumber, t.CAMPAIGNNUMBER);
    Put(row.m_strNotes, t.NOTES);
    row.m_nInternalNotesId = t.INTERNALNOTESID;
    row.m_nCampaignUnitId = t.CAMPAIGNUNITID;
    Put(row.m_strCreativeLocation, t.CREATIVELOCATION);
    Put(row.m_strClickThrough, t.CLICKTHRU);
    Put(row.m_strExtraHtml, t.EXTRAHTML);
    Put(row.m_strAltText, t.ALTTEXT);
    row.m_nProductId = t.SITEID;
    row.m_nSectionId = t.SECTIONID;
    row.m_nPageId = t.PAGEID;
    Put(row.m_strOrderNumber, t.ADORDERNUMBER);
    row.m_nOrderStatusId = t.ORDERSTATUSID;
    row.m_nSalesRepId = t.SELLERID;
    row.m_bPublishable = t.ISPUBLISHABLE != 0;
    row.m_bQuote = t.QUOTEFLAG != 0;
    row.m_nOrderTakerId = t.REPId;
    Put(row.m_strCustomerNumber, t.ACCOUNTNUMBER);
    Put(row.m_strCustomerName, t.CUSTOMERNAME);
    row.m_nAccountId = t.ACCOUNTID;
    row.m_nProdGroupId = t.ASSIGNEDPRODUCTIONGROUPID;
    row.m_nStatusId = t.STATUSID;
    row.m_nAssignedToId = t.ASSIGNEDTO;
    row.m_strCustomerAlias = ShownText(shown.customerAlias, t.ACCOUNTXREFNUMBER);
    row.m_nInternetUnitId = t.INTERNETUNITID;
    row.m_nCampaignId = t.CAMPAIGNID;
    row.m_nPriority = t.PRIORITY;
    row.m_nRank = t.RANK;
    Put(row.m_strFileCreatorId, t.FILECREATORID);
    row.m_nProdMethodId = t.PRODMETHODID;
    row.m_nComplexityId = t.COMPLEXITYID;
    row.m_nContentTypeId = t.CONTENTTYPEID;
    row.m_nInternetLockedById = t.LOCKEDBYUSERID;
    return row;
}
