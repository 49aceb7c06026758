#include "src/printlist/OpenAdSend.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/PrintAdFields.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/NumberTexts.h"
#include "Common/RefData/CAoAdOrderStatusTbl.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CAoAdTypeTbl.h"
#include "Common/RefData/CAoColorsTbl.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "Common/Session/CUser.h"
#include "src/lists/HistoryPage.h"
#include "Common/Session/ProofHeaderLabels.h"
#include "Common/Text/CUtils.h"
#include "Common/Text/CodePage.h"
#include "Common/Text/LengthUnits.h"
#include "Common/Text/MachineForms.h"
#include "Common/Text/NumberText.h"
#include "src/actions/ResizeCalc.h"
#include "src/dblayer/AdLocks.h"
#include "src/dblayer/NamedSelects.h"
#include "src/layoutapps/LayoutAppsState.h"
#include "src/layoutapps/NetworkClient.h"
#include "src/layoutapps/OpenDocLists.h"
#include "src/panes/ScheduleModel.h"
#include "src/printlist/AdFoldersAndTimeLeft.h"
#include "src/printlist/CPrintAdController.h"
#include "src/printlist/OpenAdPanes.h"
#include "src/printlist/PrintListTexts.h"
#include "src/printlist/UnitsAndAdSize.h"
#include "webservice/WsSettlingCalls.h"

#include <wx/intl.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>

namespace
{
const char* const kAdProofsSinceRestart =
    " SELECT COUNT(*) FROM AOADHISTORY WHERE (ACTION in ('Proof Output','Proof Sent','EProof Sent','EProof "
    "Approved')) AND ADINFOID = ^1 AND ID > (SELECT COALESCE(MAX(ID), -1) FROM AOADHISTORY WHERE ACTION = "
    "'Restart an Ad' AND ADINFOID = ^1 )";
const char* const kPreprintProofsSinceRestart =
    "SELECT COUNT(*) FROM KV_AOPREPRINTHISTORY WHERE ACTIONID IN (SELECT ID FROM AOPRODACTION WHERE NAME in "
    "('Proof Output','Proof Sent','EProof Sent','EProof Approved')) AND PREPRINTINFOID = ^1 AND ID > (SELECT "
    "COALESCE(MAX( ID), -1) FROM KV_AOPREPRINTHISTORY WHERE ACTIONID = (SELECT ID FROM AOPRODACTION WHERE NAME = "
    "'Restart an Ad' ) AND PREPRINTINFOID = ^1 )";
const char* const kAdDisapprovalsSinceProof =
    " SELECT COUNT(*) FROM AOADHISTORY WHERE (ACTION in ('EProof Disapproved','EProof Approved with Change')) AND "
    "ADINFOID = ^1 AND ID > (SELECT COALESCE(MAX(ID), -1) FROM AOADHISTORY WHERE ACTION = 'Proof Output' AND "
    "ADINFOID = ^1 )";
const char* const kPreprintDisapprovalsSinceProof =
    "SELECT COUNT(*) FROM KV_AOPREPRINTHISTORY WHERE ACTIONID IN (SELECT ID FROM AOPRODACTION WHERE NAME in "
    "('EProof Disapproved','EProof Approved with Change')) AND PREPRINTINFOID = ^1 AND ID > (SELECT COALESCE(MAX( "
    "ID), -1) FROM KV_AOPREPRINTHISTORY WHERE ACTIONID = (SELECT ID FROM AOPRODACTION WHERE NAME = 'Proof Output' "
    ") AND PREPRINTINFOID = ^1 )";

const char* const kPickupSource =
    "SELECT DISTINCT AOADINFO.ASSIGNEDPRODUCTIONGROUP as COL1, CUSTOMER.Name1 as COL2 FROM CUSTOMER, AoAdInfo, "
    "AoOrderCustomers, AoAdRunSchedule WHERE Customer.AccountID = AoOrderCustomers.CustomerID AND "
    "AoOrderCustomers.AdOrderID = AoAdRunSchedule.AdOrderID AND AoOrderCustomers.orderedby = 1 and "
    "AoOrderCustomers.primaryordererflag = 1 AND AoAdRunSchedule.AdID = AoAdInfo.ID AND AoAdInfo.AdNumber IN ('^1')";

const char* const kOracleAdInsertions = "SELECT CEIL(SUM((ENDDATE - STARTDATE)+1)) FROM AOADRUNDATES WHERE ADID = ^1";
const char* const kOraclePreprintInsertions =
    "SELECT CEIL(SUM((ENDDATE - STARTDATE)+1)) FROM AOPRPRUNDATES WHERE PREPRINTID = ^1";
const char* const kSqlServerAdInsertions =
    "SELECT SUM(DATEDIFF(DAY,STARTDATE,ENDDATE)+1) FROM AOADRUNDATES WHERE ADID = ^1";
const char* const kSqlServerPreprintInsertions =
    "SELECT SUM(DATEDIFF(DAY,STARTDATE,ENDDATE)+1) FROM AOPRPRUNDATES WHERE PREPRINTID = ^1";

const char* const kOrderInfoJoins =
    " FROM AOADINFO INNER JOIN AOADRUNSCHEDULE ON AOADINFO.Id = AOADRUNSCHEDULE.AdId AND AOADINFO.id = ^1 INNER "
    "JOIN AoAdOrder ON AoAdOrder.Id = AOADRUNSCHEDULE.AdOrderId INNER JOIN AOORDERCUSTOMERS ON "
    "AOADRUNSCHEDULE.AdOrderId = AOORDERCUSTOMERS.AdOrderId INNER JOIN CUSTOMER ON AOORDERCUSTOMERS.CustomerId = "
    "CUSTOMER.AccountId LEFT OUTER JOIN CONTACTPERSON CP ON CP.AccountId = CUSTOMER.AccountId";
const char* const kOracleOrderInfoColumns =
    "SELECT AOADINFO.ProductionColors as COL8, CUSTOMER.PrimaryTelephone as COL11,CP.FirstName ||' '|| "
    "CP.MiddleInitial ||' '|| CP.LastName as COL12, CP.PrimaryContactFlag as COL13, AOADORDER.Notes as COL14,  "
    "AOADORDER.InvoiceText as COL15";
const char* const kSqlServerOrderInfoColumns =
    "SELECT TOP 1  AOADINFO.ProductionColors as COL8, CUSTOMER.PrimaryTelephone as COL11, COALESCE(CP.FirstName, '') +' '+ "
    "COALESCE(CP.MiddleInitial, '') +' '+ COALESCE(CP.LastName, '') as COL12,CP.PrimaryContactFlag as COL13, AOADORDER.Notes as COL14,  "
    "AOADORDER.InvoiceText as COL15";

/// The proof and order queries are written once, for SQL Server's COALESCE.
wxString OpenAdForDialect(wxString sql)
{
    if (IsOracleDialect)
        sql.Replace("COALESCE", "NVL");
    return sql;
}

std::string OpenAdNarrow(const wxString& text)
{
    return ToSystemCodePage(text);
}

std::string OpenAdFloatText(double value)
{
    return MachineFloat8(value);
}

const char* OpenAdFlag(bool value)
{
    return value ? "1" : "0";
}

std::mutex s_openAdSenderLock;
OpenAdSender s_openAdSender;

bool SendToPlugin(int target, const COpenAdRequest& request)
{
    OpenAdSender sender;
    {
        std::lock_guard<std::mutex> guard(s_openAdSenderLock);
        sender = s_openAdSender;
    }
    if (sender)
        return sender(target, request);
    NetworkClient client(target);
    return client.Send(&request);
}

/// Width and depth of a joint child in twips as the plug-in expects them:
/// with millimetres as the unit, each is first rounded as the user sees it.
void JointChildSizeTwips(const CPrintAdSearch& child, float& width, float& depth)
{
    width = static_cast<float>(child.m_dProducedWidth);
    depth = static_cast<float>(child.m_dProducedDepth);
    const CReadPrefs* prefs = CReadPrefs::Instance();
    if (!prefs || prefs->GetDepthUnits() != "Millimeters")
        return;
    const int decimals = prefs->Int(CReadPrefs::PrefsRoundMM);
    for (float* value : {&width, &depth})
    {
        const float millimetres = ConvertTwipsToUnit(*value, "Millimeters");
        const float rounded = static_cast<float>(RoundToDecimals(millimetres, decimals));
        *value = static_cast<float>(ConvertUnitToTwips(rounded, "Millimeters"));
    }
}

/// The joint children of a parent row: those shown below it, else those
/// the database has, found as the list's [+] finds them; cancelled bookings
/// are left out. False when the database's could not be read (the box shown).
bool JointChildrenOf(int32_t row, std::vector<CPrintAdSearch>& children)
{
    CPrintAdController& rows = *CPrintAdController::Instance();
    const CPrintAdSearch& parent = rows.GetRow(row);
    children.clear();
    if (!parent.m_bHasJointAds)
        return true;
    if (parent.m_nJointRowsShown > 0)
        rows.CopyRowsAfter(row, parent.m_nJointRowsShown, children);
    else if (!rows.FetchJointChildren(parent.m_strAdNumber, children))
        return false;
    const CAoAdOrderStatusTbl* bookings = CAoAdOrderStatusTbl::Instance();
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [&](const CPrintAdSearch& child) {
                                      return bookings && bookings->GetMeaning(child.m_nOrderStatusId) == 2;
                                  }),
                   children.end());
    return true;
}

/// The ad's run dates and their total; false when they could not be read
/// (the box shown): no insertions is not what a failed read says.
bool FillInsertions(const CPrintAdSearch& row, const wxString& adId, const wxString& productName,
                    COpenAdRequest& request)
{
    std::vector<CScheduleRow> schedule;
    if (!FetchScheduleInfo(CScheduleModel::RunDatesSql(adId, row.m_bPreprint, false), schedule))
        return false;
    request.m_insertions.clear();
    for (const CScheduleRow& run : schedule)
    {
        CInsertionEntry entry;
        entry.m_number = OpenAdNarrow(run.adNumber);
        entry.m_publication = OpenAdNarrow(run.product);
        entry.m_startDate = OpenAdNarrow(MachineDate(run.startDate));
        entry.m_endDate = OpenAdNarrow(MachineDate(run.endDate));
        entry.m_placement = OpenAdNarrow(run.placement);
        entry.m_sixth = OpenAdNarrow(run.sortText);
        request.m_insertions.push_back(entry);
    }
    const char* total = IsOracleDialect ? (row.m_bPreprint ? kOraclePreprintInsertions : kOracleAdInsertions)
                                        : (row.m_bPreprint ? kSqlServerPreprintInsertions : kSqlServerAdInsertions);
    std::vector<wxString> totals;
    if (!RunListQuery(FillSqlTemplate(total, {adId}), totals))
        return false;
    request.m_totalInsertions = OpenAdNarrow(totals.empty() ? wxString() : totals.front());
    request.m_firstPublication =
        request.m_insertions.empty() ? OpenAdNarrow(productName) : request.m_insertions.front().m_publication;
    return true;
}
}  // namespace

std::optional<wxString> ProofDoneFor(const wxString& adId, bool preprint)
{
    wxString id;
    if (!SqlCheckedInt(adId, id))
        return wxString("1");
    // The first value of a count; none when the count could not be read.
    const auto count = [](const wxString& sql) -> std::optional<wxString> {
        std::vector<wxString> values;
        if (!RunListQuery(sql, values))
            return std::nullopt;
        return values.empty() ? wxString() : values.front();
    };
    const std::optional<wxString> proofs =
        count(OpenAdForDialect(FillSqlTemplate(preprint ? kPreprintProofsSinceRestart : kAdProofsSinceRestart, {id})));
    if (!proofs)
        return std::nullopt;
    if (*proofs == "0")
        return wxString("1");
    const std::optional<wxString> disapprovals = count(
        OpenAdForDialect(FillSqlTemplate(preprint ? kPreprintDisapprovalsSinceProof : kAdDisapprovalsSinceProof, {id})));
    if (!disapprovals)
        return std::nullopt;
    return wxString(*disapprovals != "0" ? "1" : "0");
}

bool FillPickupValues(const wxString& pickupNumber, COpenAdRequest& request)
{
    wxString p = pickupNumber;
    if (!p.Contains("-"))
        p += "-01";
    wxString q = p;
    wxString searched = SqlEscape(p);
    const CReadPrefs* prefs = CReadPrefs::Instance();
    if (prefs && prefs->GetPrefsAppIsRemoveLeadZero() == "0" && p.length() < 13)
    {
        q = wxString('0', 13 - p.length()) + p;
        searched += "','" + SqlEscape(q);
    }
    std::vector<wxString> groups;
    std::vector<wxString> customers;
    if (!RunTwoColumnQuery(FillSqlTemplate(kPickupSource, {searched}), groups, customers))
        return false;
    request.m_pickupNo = OpenAdNarrow(q);
    request.m_pickUpCustomer = customers.empty() ? std::string() : OpenAdNarrow(customers.front());
    request.m_pickupProdGrp = groups.empty() ? std::string() : OpenAdNarrow(groups.front());
    return true;
}

std::optional<std::string> JointChildEntry(const CPrintAdSearch& child)
{
    const CPrintAdController& rows = *CPrintAdController::Instance();
    const CUsrUsersTbl* users = CUsrUsersTbl::Instance();
    const auto user = [&](int32_t id) -> const CUsrUsersRow* { return users ? users->Find(id) : nullptr; };
    const CUsrUsersRow* salesRep = user(child.m_nSalesRepId);
    const CUsrUsersRow* orderTaker = user(child.m_nOrderTakerId);
    const auto field = [&](const CUsrUsersRow* person, wxString CUsrUsersRow::*member) {
        return person ? person->*member : wxString();
    };

    // A child whose size could not be read is not sent with a size of 0.
    if (!ProducedSizeKnownOrSay(child, _("Start Ad")))
        return std::nullopt;
    float width = 0;
    float depth = 0;
    JointChildSizeTwips(child, width, depth);
    const unsigned long hundredths = static_cast<unsigned long>(depth / 1440.0f * 100.0f);
    const int32_t colours = CAoColorsTbl::Instance() ? CAoColorsTbl::Instance()->LookupValue(child.m_nColorId) : 0;

    CSevenColumnRow order;
    const wxString orderSql = IsOracleDialect ? wxString(kOracleOrderInfoColumns) + kOrderInfoJoins + " WHERE ROWNUM = 1"
                                              : wxString(kSqlServerOrderInfoColumns) + kOrderInfoJoins;
    if (!FetchOrderInfo(FillSqlTemplate(orderSql, {SqlInt(child.m_nAdId)}), order, false))
        return std::nullopt;
    const std::optional<wxString> size = rows.SizeTextAskingAgain(child);
    if (!size)
        return std::nullopt;

    const wxString startDate = MachineDate(child.m_dtStart);
    std::vector<std::string> items = {
        OpenAdNarrow(child.m_strAdNumber),
        OpenAdNarrow(TableName(CAoAdProdStatusTbl::Instance(), child.m_nStatusId)),
        OpenAdFloatText(width),
        wxString::Format("%lu", hundredths).ToStdString(),
        OpenAdNarrow(*size),
        OpenAdNarrow(startDate),
        OpenAdNarrow(child.m_strProdComments),
        OpenAdNarrow(ColourName(child)),
        OpenAdNarrow(child.m_strCustomerName),
        OpenAdNarrow(UserLoginName(child.m_nAssignedToId) + " - " + UserFullName(child.m_nAssignedToId)),
        OpenAdNarrow(child.m_strPickupNumber),
        wxString::Format("%d", child.m_nProdGroupId).ToStdString(),
        // The plug-in reads the colour count as one character code, not as digits.
        std::string(1, static_cast<char>(colours)),
        OpenAdNarrow(UserFullName(child.m_nSalesRepId)),
        OpenAdNarrow(startDate),
        OpenAdNarrow(field(salesRep, &CUsrUsersRow::businessExtension)),
        OpenAdNarrow(field(salesRep, &CUsrUsersRow::businessTelephone)),
        OpenAdNarrow(field(salesRep, &CUsrUsersRow::emailAddress)),
        OpenAdNarrow(UserFullName(child.m_nOrderTakerId)),
        OpenAdNarrow(field(orderTaker, &CUsrUsersRow::businessExtension)),
        OpenAdNarrow(field(orderTaker, &CUsrUsersRow::businessTelephone)),
        OpenAdNarrow(order.text[0]),
    };
    std::string entry;
    for (size_t i = 0; i < items.size(); ++i)
        entry += (i ? "[#]" : "") + items[i];
    return entry;
}

bool ReadOpenAdRequest(int32_t row, bool archived, COpenAdRequest& request)
{
    CPrintAdController& rows = *CPrintAdController::Instance();
    if (!rows.IsInside(row))
        return false;
    // The ad as it is now: each read below waits on the service, and a
    // search that ends meanwhile may refill the rows.
    const CPrintAdSearch ad = rows.GetRow(row);
    if (!ProducedSizeKnownOrSay(ad, _("Start Ad")))
        return false;
    const AdReference reference = rows.AdReferenceOf(row);
    // A size left blank by a page type the list could not read is asked
    // again, once, before the row's facts take it; still unread, it is not
    // sent blank.
    const std::optional<wxString> size = rows.SizeTextAskingAgain(ad);
    if (!size)
        return false;
    const auto text = [&](int32_t field) { return reference.print.Field(field); };
    const auto narrow = [&](int32_t field) { return OpenAdNarrow(text(field)); };
    const wxString adId = text(PrintAdField::AdId);
    const CUser* user = CUser::Get();
    CReadPrefs* prefs = CReadPrefs::Instance();

    double width = 0;
    double depth = 0;
    GetAdSizePoints(ad, width, depth);

    request.m_isAllowCreateOutput = user && user->CanCreateFinalOutput();
    request.m_isUsrOvrrideManualSettings = user && user->CanSetAnyStatus();
    request.m_isPreprint = ad.m_bPreprint;
    const std::shared_ptr<IOpenAdPanes> detailPanes = IOpenAdPanes::Instance();
    // Order facts that could not be read are not blank ones for the plug-in.
    const unsigned failuresBefore = WebserviceFailuresTold();
    if (detailPanes && !detailPanes->CopyOrderTexts(reference, request))
    {
        // An answer carrying the service's error report showed no box.
        if (WebserviceFailuresTold() == failuresBefore)
            ShowDatabaseFailure(_("The ad's order information could not be read."), _("Error"), wxOK | wxCENTRE);
        return false;
    }
    GetProofHeaderColumns(reference.print.fields, request.m_printHeader1, request.m_printHeader2,
                          request.m_printHeader3, request.m_customerApproval, request.m_scheduleExplosion);
    request.m_isFractionalAd = CAoAdTypeTbl::Instance() && CAoAdTypeTbl::Instance()->HasAdWidthUnitType(ad.m_nAdTypeId);
    request.m_useColumnDef = prefs && prefs->Text(CReadPrefs::PrefsIsUseColDef) != "0";
    request.m_prodDepth = static_cast<float>(depth) == 0.0f ? "7200" : OpenAdFloatText(depth);
    request.m_prodWidth = static_cast<float>(width) == 0.0f ? "36000" : OpenAdFloatText(width);

    request.m_userId = wxString::Format("%d", LoggedInUserId.load()).ToStdString();
    request.m_startDate = OpenAdNarrow(MachineDate(ad.m_dtStart));
    request.m_prodComments = narrow(PrintAdField::ProdComments);
    request.m_color = narrow(PrintAdField::Colour);
    wxString customer = text(PrintAdField::Customer);
    SanitizeFileName(customer);
    request.m_customerName = OpenAdNarrow(customer);
    request.m_order = OpenAdNarrow(ad.m_strAdNumber);
    request.m_size = OpenAdNarrow(*size);
    request.m_jointAdNumber = narrow(PrintAdField::JointAdNumber);
    request.m_placement = narrow(PrintAdField::Placement);
    request.m_custAccount = OpenAdNarrow(ad.m_strCustomerNumber);
    request.m_isBleedFlag = OpenAdFlag(ad.m_bBleed);

    // Whether a proof is still needed, not read, is not "needed" for the plug-in.
    const std::optional<wxString> proofDone = ProofDoneFor(adId, ad.m_bPreprint);
    if (!proofDone)
        return false;
    request.m_proofDone = OpenAdNarrow(*proofDone);

    float columnWidth = 0;
    float columnGutter = 0;
    int32_t unit = 0;
    if (CAoAdTypeTbl::Instance())
        CAoAdTypeTbl::Instance()->GetAdSize(ad.m_nAdTypeId, columnWidth, columnGutter, unit);
    request.m_columnGutterSize = OpenAdFloatText(UnitCodeToTwips(columnGutter, unit));
    request.m_columnWidth = OpenAdFloatText(UnitCodeToTwips(columnWidth, unit));
    request.m_depthUnits = prefs ? OpenAdNarrow(prefs->GetDepthUnits()) : std::string();
    request.m_prodGroup = narrow(PrintAdField::ProdGroupId);
    request.m_isAdArchived = archived;
    request.m_adFilePath =
        archived ? OpenAdNarrow(GetAdDocumentPath(ad.m_strAdNumber, ad.m_strCustomerName, ad.m_nProdGroupId)) : std::string();
    request.m_colorCount =
        ad.m_bPreprint
            ? "1"
            : wxString::Format("%ld", static_cast<long>(CAoColorsTbl::Instance()
                                                            ? CAoColorsTbl::Instance()->LookupValue(ad.m_nColorId)
                                                            : 0))
                  .ToStdString();
    request.m_prePrintSides =
        ad.m_bPreprint ? wxString::Format("%lu", static_cast<unsigned long>((ad.m_nSides ? ad.m_nSides : 1) *
                                                                             (ad.m_nPageCount ? ad.m_nPageCount : 1)))
                             .ToStdString()
                       : "-1";
    request.m_changeStatusAcces = OpenAdFlag(user && user->CanModifyStatus());
    request.m_eproofInfoList.clear();
    // Delivery lines that could not be read are not "no deliveries": the
    // plug-in would offer the proof to nobody.
    if (detailPanes && !detailPanes->GetEProofLines(reference, request.m_eproofInfoList))
        return false;
    // Entries that could not be read are not "no history" for the plug-in.
    if (const auto history = HistoryPage();
        history && !history->GetHistoryLines(reference, request.m_userList, request.m_actionsList,
                                             request.m_commentsList, request.m_dateList, request.m_statusList))
        return false;
    if (!ad.m_strPickupNumber.empty() && !FillPickupValues(ad.m_strPickupNumber, request))
        return false;
    request.m_doubleTruckFlag = OpenAdFlag(ad.m_bDoubleTruck);
    request.m_addGutterToDblTruckAd = OpenAdFlag(prefs && prefs->IsAddDblTruckGutterOn());
    request.m_endDate = OpenAdNarrow(MachineDate(ad.m_dtEnd));

    if (!FillInsertions(ad, adId, text(PrintAdField::Product), request))
        return false;

    request.m_jointAdsChildList.clear();
    // A joint ad's children that could not be read are not "none".
    std::vector<CPrintAdSearch> children;
    const int32_t shownAt = rows.FindRowByAdNumberAndKind(ad.m_strAdNumber, ad.m_bPreprint);
    if (shownAt < 0 || !JointChildrenOf(shownAt, children))
        return false;
    for (const CPrintAdSearch& child : children)
    {
        const std::optional<std::string> entry = JointChildEntry(child);
        if (!entry)
            return false;
        request.m_jointAdsChildList.push_back(*entry);
    }
    return true;
}

void FinishOpenAdRequest(int32_t row, const wxString& gutterText, COpenAdRequest& request)
{
    CPrintAdController& rows = *CPrintAdController::Instance();
    if (!rows.IsInside(row))
        return;
    request.m_assignedTo = OpenAdNarrow(rows.GetColumnText(row, PrintAdField::AssignedTo));
    request.m_status = OpenAdNarrow(rows.GetColumnText(row, PrintAdField::Status));
    request.m_gutterWidth = OpenAdNarrow(gutterText);
    // The history again, with what the start recorded. Not read now, the
    // request keeps the history read before the start wrote anything: the
    // ad is assigned and its status set, and the plug-in's list lacks only
    // the start's own entries, which the History page shows.
    const auto history = HistoryPage();
    if (!history)
        return;
    std::vector<std::string> users, actions, comments, dates, statuses;
    bool read = false;
    {
        // Only logged: the rest of the start tells its own failures, a
        // refusal among them, so this read must not count as its box.
        const CQuietReads logged;
        read = history->GetHistoryLines(rows.AdReferenceOf(row), users, actions, comments, dates, statuses);
    }
    if (!read)
    {
        KVLOG("Open-ad request", "the history could not be read again after the start; the request carries the "
                                 "history from before it");
        return;
    }
    request.m_userList = std::move(users);
    request.m_actionsList = std::move(actions);
    request.m_commentsList = std::move(comments);
    request.m_dateList = std::move(dates);
    request.m_statusList = std::move(statuses);
}

bool BuildOpenAdRequest(int32_t row, bool archived, const wxString& gutterText, COpenAdRequest& request)
{
    if (!ReadOpenAdRequest(row, archived, request))
        return false;
    FinishOpenAdRequest(row, gutterText, request);
    return true;
}

namespace
{
std::mutex s_openAdPanesLock;
std::shared_ptr<IOpenAdPanes> s_openAdPanes;
}  // namespace

std::shared_ptr<IOpenAdPanes> IOpenAdPanes::Instance()
{
    std::lock_guard<std::mutex> guard(s_openAdPanesLock);
    return s_openAdPanes;
}

std::shared_ptr<IOpenAdPanes> IOpenAdPanes::Replace(std::shared_ptr<IOpenAdPanes> panes)
{
    std::lock_guard<std::mutex> guard(s_openAdPanesLock);
    std::swap(s_openAdPanes, panes);
    return panes;
}

OpenAdSender ReplaceOpenAdSender(OpenAdSender sender)
{
    std::lock_guard<std::mutex> guard(s_openAdSenderLock);
    std::swap(s_openAdSender, sender);
    return sender;
}

void SendOpenAdRequest(int32_t row, COpenAdRequest request, const wxString& previousStatus,
                       const wxString& gutterText, int target, const CAdLockKey& key, const CAdLock& lock)
{
    CPrintAdController& rows = *CPrintAdController::Instance();
    if (!rows.IsInside(row))
        return;
    const wxString adNumber = rows.GetAdNumber(row);
    const bool preprint = rows.IsPreprint(row);
    bool sent = false;
    try
    {
        FinishOpenAdRequest(row, gutterText, request);
        sent = SendToPlugin(target, request);
    }
    catch (...)
    {
        sent = false;
    }
    if (sent)
    {
        (target == kInDesignApplication ? InDesignOpenDocs : QuarkOpenDocs).Add({adNumber, previousStatus, key, lock});
        return;
    }
    {
        // Also when the user ended the wait on the plug-in: the lock taken
        // for the document would otherwise stay in the user's name.
        const CWsSettlingCalls settling;
        UnlockAdRow(adNumber, preprint, key, lock);
    }
    ShowMessage(_("Kestrovan failed to Open Ad Document."), _("Error"), wxOK | wxCENTRE);
}
