#include "src/dblayer/SearchRowConversions.h"

#include "Common/Db/CUtilsSql.h"
#include "Common/Db/DbText.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CAoPositionsTbl.h"
#include "Common/RefData/CKvPreprintSizeTbl.h"
#include "Common/Text/CUtils.h"

#include <locale>
#include <sstream>
#include <unordered_map>

namespace
{
wxString Text(const std::string& bytes)
{
    return DecodeDbText(bytes.c_str(), bytes.size());
}

wxString Decimal(int32_t value)
{
    wxString out;
    return LongToString(out, value);
}

/// The minutes to the deadline; no text when there are none left or over.
wxString TimeLeft(int32_t minutes)
{
    return minutes != 0 ? Decimal(minutes) : wxString();
}

bool Shown(CReadPrefs::Key setting)
{
    CReadPrefs* prefs = CReadPrefs::Instance();
    return prefs && prefs->Text(setting) != "0";
}

wxString ShownText(CReadPrefs::Key setting, const std::string& bytes)
{
    return Shown(setting) ? Text(bytes) : wxString();
}
} // namespace

namespace
{
/// Parses a date text of the answer. The toolkit asks the system for the time
/// zone (a file look-up) several times per parse, and an answer repeats the
/// same few days in every row, so each thread keeps what it has parsed.
template <class Parse>
wxDateTime ParsedOnce(const std::string& text, int kind, Parse parse)
{
    thread_local std::unordered_map<std::string, wxDateTime> parsed[2];
    auto& known = parsed[kind];
    const auto found = known.find(text);
    if (found != known.end())
        return found->second;
    if (known.size() >= 4096)
        known.clear();
    const wxDateTime date = parse(text);
    known.emplace(text, date);
    return date;
}
} // namespace

wxDateTime ReadSearchDate(const std::string& text)
{
    if (text.empty())
        return wxDateTime();
    return ParsedOnce(text, 0, [](const std::string& t) {
        wxDateTime date;
        wxString::const_iterator end;
        const wxString wide = wxString::FromUTF8(t.c_str());
        if (!date.ParseFormat(wide, "%Y-%m-%d", &end))
            return wxDateTime();
        date.Add(wxTimeSpan::Milliseconds(7200000));
        return date;
    });
}

wxDateTime ReadSearchDateTime(const std::string& text)
{
    if (text.empty())
        return wxDateTime();
    return ParsedOnce(text, 1, [](const std::string& t) {
        wxDateTime date;
        wxString::const_iterator end;
        const wxString wide = wxString::FromUTF8(t.c_str());
        if (!date.ParseFormat(wide, "%Y-%m-%d %H:%M:%S", &end))
            return wxDateTime();
        return date;
    });
}

double ReadSearchNumber(const std::string& text)
{
    wxString local = Text(text);
    // The service writes a decimal point; the text is put into the user's
    // form and read back in that form, whatever the process locale is.
    LocalizeDecimalSeparator(local);
    local.Replace(",", ".");
    std::istringstream in(local.ToStdString());
    in.imbue(std::locale::classic());
    double value = 0;
    if (!(in >> value))
        return 0;
    return value;
}

CPrintAdSearch MakePrintAdRow(const CDigitalSearchRow& t, PrintRowSource source)
{
    CPrintAdSearch row(0);
    row.Reset();
    row.m_nKind = 0;
    row.m_strAdNumber = Text(t.ADNUMBER);
    row.m_strProdComments = Text(t.PRODCOMMENTS);
    row.m_nStatusId = t.PRODSTATUSID;
    row.m_nAssignedToId = t.ASSIGNEDTO;
    row.m_nProductId = t.PRODUCTID;
    row.m_dtStart = ReadSearchDate(t.RUNDATEFIRST);
    row.m_dtEnd = ReadSearchDate(t.RUNDATELAST);
    row.m_nAdId = t.ADID;
    row.m_nOrderId = t.ADORDERID;
    row.m_strRevision = Decimal(t.VERSION);
    row.m_dColumns = t.NUMCOLUMNS;
    row.m_dProducedDepth = ReadSearchNumber(t.PRODUCEDADDEPTH);
    row.m_nColorId = t.COLORTYPEID;
    row.m_strCustomerNumber = Text(t.ACCOUNTNUMBER);
    row.m_strCustomerName = Text(t.NAME);
    row.m_nAccountId = t.ACCOUNTID;
    row.m_nEditionId = t.EDITIONID;
    row.m_nZoneId = t.ZONEID;
    row.m_strOrderNumber = Text(t.ADORDERNUMBER);
    row.m_nOrderStatusId = t.ORDERSTATUSID;
    row.m_dProducedWidth = ReadSearchNumber(t.PRODADWIDTH);
    row.m_strDocumentType = Text(t.FILECREATORID);
    row.m_strPickupNumber = Text(t.PICKUPNUMBER);
    row.m_strJointAdNumber = Text(t.JOINTADNUMBER);
    row.m_nPlacementId = t.PLACEMENTID;
    row.m_nProdMethodId = t.PRODMETHODID;
    row.m_nSalesRepId = t.SELLERID;
    row.m_nLockedById = t.USERID;
    row.m_bHasJointAds = t.JOINTADCOUNT != 0;
    row.m_nProdGroupId = t.ASSIGNEDPRODUCTIONGROUP;
    row.m_dBookedWidth = ReadSearchNumber(t.AdWidth);
    row.m_dBookedDepth = ReadSearchNumber(t.AdDepth);
    row.m_bPublishable = t.ISPUBLISHABLE != 0;
    row.m_bQuote = t.QUOTEFLAG != 0;
    row.m_strTimeLeft = TimeLeft(t.DATEDIFFERENCE);
    row.m_nComplexityId = t.COMPLEXITYID;
    row.m_nAdTypeId = t.ADTYPEID;
    row.m_nAdChanges = t.HASHADCHANGES;
    const wxString* position = CAoPositionsTbl::Instance()->GetName(t.POSITIONID);
    row.m_strPosition = position ? *position : wxString();
    row.m_bDoubleTruck = t.DOUBLETRUCKFLAG != 0;
    row.m_nOrderTakerId = t.REPId;
    row.m_dtStatusChanged = ReadSearchDateTime(t.TIMESTAMPSTATUS);
    if (Shown(CReadPrefs::PrefsAppShowManuScript))
        row.m_strManuscript = Decimal(t.ISMANUSCRIPT);
    row.m_strSortText = ShownText(CReadPrefs::PrefsAppShowSortText, t.SORTTEXT);
    row.m_bBleed = Shown(CReadPrefs::PrefsAppShowBleed) && t.BLEEDFLAG != 0;
    row.m_strExternalAdNumber = ShownText(CReadPrefs::PrefsAppShowExternal, t.EXTERNALADNUMBER);
    row.m_strCustomerAlias = ShownText(CReadPrefs::PrefsAppShowCustomerAlias, t.ACCOUNTXREFNUMBER);
    row.m_nHistoryId = t.HISTORYID;
    row.m_dtDelivery = ReadSearchDateTime(t.DELIVERYDATE);
    row.m_strPayor = ShownText(CReadPrefs::PrefsAppShowPayor, t.CUSTOMERNAME);
    row.m_nRebillSourceOrderId = t.REBILLSOURCEORDERID;
    row.m_nPriority = t.PRIORITY;
    row.m_nRank = t.RANK;

    if (source == PrintRowSource::Joint)
    {
        row.m_dtDeadline = ReadSearchDateTime(t.PRODDEADLINE);
        row.m_dtProofDeadline = ReadSearchDateTime(t.PROOFDEADLINE);
        return row;
    }
    row.m_dtCreated = ReadSearchDateTime(t.CREATEDATE);
    // The stand-by flag decides which dates the row shows.
    row.m_bStandby = t.ISSTANDBY != 0;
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

CPrintAdSearch MakePrePrintRow(const CPrePrintSearchRow& t)
{
    CPrintAdSearch row(0);
    row.Reset();
    row.m_nKind = 1;
    row.m_bPreprint = true;
    row.m_strAdNumber = Text(t.PREPRINTNUMBER);
    row.m_dtDeadline = ReadSearchDateTime(t.DATEEXPECTED);
    row.m_strProdComments = Text(t.PRINTERNOTES);
    row.m_nAdTypeId = t.PREPRINTTYPEID;
    row.m_nSalesRepId = t.SELLERID;
    row.m_nAssignedToId = t.ASSIGNEDTO;
    row.m_nProductId = t.PRODUCTID;
    row.m_dtStart = ReadSearchDate(t.STARTDATE);
    row.m_dtEnd = ReadSearchDate(t.ENDDATE);
    row.m_dtCreated = ReadSearchDateTime(t.CREATEDATE);
    row.m_nColorId = t.PREPRINTCOLORID;
    row.m_strCustomerNumber = Text(t.ACCOUNTNUMBER);
    row.m_strCustomerName = Text(t.NAME);
    row.m_nEditionId = t.EDITIONID;
    row.m_nZoneId = t.ZONEID;
    row.m_strOrderNumber = Text(t.ADORDERNUMBER);
    row.m_bPublishable = t.ISPUBLISHABLE != 0;
    row.m_bQuote = t.QUOTEFLAG != 0;
    row.m_nOrderStatusId = t.ORDERSTATUSID;
    row.m_nLockedById = t.USERID;
    row.m_nComplexityId = t.COMPLEXITYID;
    row.m_nProdGroupId = t.ASSIGNEDPRODUCTIONGROUP;
    row.m_nAdId = t.PREPRINTID;
    row.m_strTimeLeft = TimeLeft(t.DATEDIFFERENCE);
    row.m_nSides = t.SIDES;
    row.m_nStatusId = t.PRODSTATUSID;
    row.m_nOrderId = t.ADORDERID;
    row.m_nAdChanges = t.HASHADCHANGES;
    row.m_nAccountId = t.ACCOUNTID;
    row.m_nPageCount = t.PAGECOUNT;
    row.m_nOrderTakerId = t.REPId;
    row.m_dtStatusChanged = ReadSearchDateTime(t.TIMESTAMPSTATUS);
    if (Shown(CReadPrefs::PrefsAppShowManuScript))
        row.m_strManuscript = Decimal(t.ISMANUSCRIPT);
    row.m_strDocumentType = Text(t.FILECREATORID);
    row.m_strSortText = ShownText(CReadPrefs::PrefsAppShowSortText, t.NOTES);
    row.m_strCustomerAlias = ShownText(CReadPrefs::PrefsAppShowCustomerAlias, t.ACCOUNTXREFNUMBER);
    row.m_nHistoryId = t.HISTORYID;
    row.m_strPayor = ShownText(CReadPrefs::PrefsAppShowPayor, t.CUSTOMERNAME);
    row.m_nRebillSourceOrderId = t.REBILLSOURCEORDERID;
    row.m_nPriority = t.PRIORITY;
    if (t.OVERRIDEDEPTH == 0 && t.OVERRIDEWIDTH == 0)
    {
        CKvPreprintSizeTbl::Instance()->GetSize(row.m_nAdTypeId, row.m_dProducedDepth, row.m_dProducedWidth);
    }
    else
    {
        row.m_dProducedDepth = t.OVERRIDEDEPTH;
        row.m_dProducedWidth = t.OVERRIDEWIDTH;
    }
    row.m_bBleed = t.BLEEDFLAG != 0;
    row.m_strPickupNumber = Text(t.PICKUPNUMBER);
    row.m_nProdMethodId = t.PRODMETHODID;
    row.m_nRank = t.RANK;
    return row;
}

CInternetAdSearch MakeInternetRow(const CInternetSearchRow& t)
{
    CInternetAdSearch row(2);
    row.Reset();
    row.m_nKind = 2;
    row.m_nCampaignTypeId = t.CAMPAIGNTYPEID;
    row.m_nCampaignCategoryId = t.CAMPAIGNCATID;
    row.m_nViewType = t.VIEWTYPE;
    row.m_nQuantityRequested = t.QUANTITYREQUESTED;
    row.m_dtStart = ReadSearchDate(t.STARTDATE);
    row.m_dtInternet1 = ReadSearchDateTime(t.STARTDATE);
    row.m_dtEnd = ReadSearchDate(t.ENDDATE);
    row.m_dtInternet2 = ReadSearchDateTime(t.CREATEDATE);
    row.m_strAdNumber = Text(t.CAMPAIGNNUMBER);
    row.m_strNotes = Text(t.NOTES);
    row.m_nInternalNotesId = t.INTERNALNOTESID;
    row.m_nCampaignUnitId = t.CAMPAIGNUNITID;
    row.m_strCreativeLocation = Text(t.CREATIVELOCATION);
    row.m_strClickThrough = Text(t.CLICKTHRU);
    row.m_strExtraHtml = Text(t.EXTRAHTML);
    row.m_strAltText = Text(t.ALTTEXT);
    row.m_nProductId = t.SITEID;
    row.m_nSectionId = t.SECTIONID;
    row.m_nPageId = t.PAGEID;
    row.m_strOrderNumber = Text(t.ADORDERNUMBER);
    row.m_nOrderStatusId = t.ORDERSTATUSID;
    row.m_nSalesRepId = t.SELLERID;
    row.m_bPublishable = t.ISPUBLISHABLE != 0;
    row.m_bQuote = t.QUOTEFLAG != 0;
    row.m_nOrderTakerId = t.REPId;
    row.m_strCustomerNumber = Text(t.ACCOUNTNUMBER);
    row.m_strCustomerName = Text(t.CUSTOMERNAME);
    row.m_nAccountId = t.ACCOUNTID;
    row.m_nProdGroupId = t.ASSIGNEDPRODUCTIONGROUPID;
    row.m_nStatusId = t.STATUSID;
    row.m_nAssignedToId = t.ASSIGNEDTO;
    row.m_strCustomerAlias = ShownText(CReadPrefs::PrefsAppShowCustomerAlias, t.ACCOUNTXREFNUMBER);
    row.m_nInternetUnitId = t.INTERNETUNITID;
    row.m_nCampaignId = t.CAMPAIGNID;
    row.m_nPriority = t.PRIORITY;
    row.m_nRank = t.RANK;
    row.m_strFileCreatorId = Text(t.FILECREATORID);
    row.m_nProdMethodId = t.PRODMETHODID;
    row.m_nComplexityId = t.COMPLEXITYID;
    row.m_nContentTypeId = t.CONTENTTYPEID;
    row.m_nInternetLockedById = t.LOCKEDBYUSERID;
    return row;
}
