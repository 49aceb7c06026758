/*
 * Hands out the rows of the internet-ad list by index and fills, re-reads and patches them in the
 * model, which owns them. One controller serves the whole process: Instance makes it on first use,
 * and the session reset empties it without deleting it. Row accessors go through GetRow or
 * IsInside, so a stale index yields a neutral value instead of a bad access. Searches reach the
 * model either as ready vectors (CopyRows, TakeRows) or as a WHERE text (RerunSearch, RereadRow).
 * AdReferenceOf packs one row into a snapshot that no longer depends on the model.
 */
#include "src/internetads/CInternetAdController.h"

#include "Common/Base/SessionState.h"
#include "Common/RefData/CAoAdOrderStatusTbl.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CAoProductsTbl.h"
#include "Common/RefData/CFinPageTbl.h"
#include "Common/RefData/CFinSectionTbl.h"
#include "Common/RefData/CFinUnitTypeTbl.h"
#include "Common/RefData/CKVProductionComplexityTbl.h"
#include "Common/RefData/CProductionGroupTbl.h"
#include "Common/Text/CUtils.h"
#include "src/internetads/IInternetAdListView.h"
#include "src/printlist/PrintListTexts.h"
#include "src/dblayer/SearchFetches.h"
#include "src/search/CSearchAdsHelper.h"

namespace
{
CInternetAdController* g_controller = nullptr;

// A function-local static is built on first use, so the hook exists whenever it is first asked
// for, whatever the order in which the source files' globals are initialised.
std::function<void()>& RebuildAfterSort()
{
    static std::function<void()> rebuild;
    return rebuild;
}

// The constant exists only for its initialiser: the comma expression registers the reset during
// static initialisation and then yields true. The hook is dropped along with the rows, so no
// callback of the ended session is run later.
const bool g_internetControllerReset = (RegisterSessionReset([] {
                                    CInternetAdController::Reset();
                                    CInternetAdController::SetRebuildAfterSort(nullptr);
                                }),
                                true);

}  // namespace

CInternetAdController* CInternetAdController::Instance(IInternetAdListView* view)
{
    if (!g_controller)
        g_controller = new CInternetAdController(*CInternetAdModel::Instance());
    // A call without a view keeps the window already set; only SetView(nullptr), as in Reset,
    // removes it.
    if (view)
        g_controller->SetView(view);
    return g_controller;
}

void CInternetAdController::Reset()
{
    // Nothing is created just to be emptied. An existing controller stays allocated, so pointers
    // obtained from Instance remain valid after a reset.
    if (!g_controller)
        return;
    g_controller->Clear();
    g_controller->SetView(nullptr);
}

void CInternetAdController::SetRebuildAfterSort(std::function<void()> rebuild)
{
    RebuildAfterSort() = std::move(rebuild);
}

void CInternetAdController::RunRebuildAfterSort()
{
    // Calling an empty std::function throws std::bad_function_call, hence the test.
    if (RebuildAfterSort())
        RebuildAfterSort()();
}

// ---- Row fields -------------------------------------------------------------

#define KV_FIELD(type, name, expr, outside)                 \
    type CInternetAdController::name(int32_t i) const       \
    {                                                       \
        const CInternetAdSearch* row = GetRow(i);           \
        return row ? static_cast<type>(row->expr) : outside; \
    }

// Each line expands to one accessor that looks the row up once and returns the last argument when
// there is none. Some accessor names differ from the field they read: GetOrderKey returns
// m_nInternalNotesId, GetRowDate m_dtStart and GetCreateDate m_dtInternet2.
KV_FIELD(wxString, GetCampaignNumber, m_strAdNumber, wxString())
KV_FIELD(int32_t, GetCampaignUnitId, m_nCampaignUnitId, 0)
KV_FIELD(int32_t, GetCampaignId, m_nCampaignId, 0)
KV_FIELD(int32_t, GetProdGroupId, m_nProdGroupId, -1)
KV_FIELD(int32_t, GetStatusId, m_nStatusId, -1)
KV_FIELD(int32_t, GetCustomerAccountId, m_nAccountId, 0)
KV_FIELD(wxString, GetCustomerName, m_strCustomerName, wxString())
KV_FIELD(wxString, GetCustomerNumber, m_strCustomerNumber, wxString())
KV_FIELD(wxString, GetOrderNumber, m_strOrderNumber, wxString())
KV_FIELD(int32_t, GetSalesRepId, m_nSalesRepId, 0)
KV_FIELD(int32_t, GetOrderTakerId, m_nOrderTakerId, 0)
KV_FIELD(int32_t, GetOrderKey, m_nInternalNotesId, 0)
KV_FIELD(int32_t, GetCampaignTypeId, m_nCampaignTypeId, 0)
KV_FIELD(int32_t, GetInternetUnitId, m_nInternetUnitId, 0)
KV_FIELD(int32_t, GetProductId, m_nProductId, 0)
KV_FIELD(wxDateTime, GetRowDate, m_dtStart, wxDateTime())
KV_FIELD(wxDateTime, GetCreateDate, m_dtInternet2, wxDateTime())
KV_FIELD(wxString, GetFirstRun, m_strFirstRun, wxString())

#undef KV_FIELD

void CInternetAdController::SetStatusId(int32_t i, int32_t statusId)
{
    // Changes the row in memory only; nothing is written to the database or redrawn here.
    if (IsInside(i))
        m_model.GetRow(i).m_nStatusId = statusId;
}

wxString CInternetAdController::AdNumberOf(const CInternetAdSearch& row)
{
    return row.m_strAdNumber + "-" + DecimalText(row.m_nCampaignUnitId);
}

wxString CInternetAdController::GetAdNumber(int32_t i) const
{
    const CInternetAdSearch* row = GetRow(i);
    return row ? AdNumberOf(*row) : wxString();
}

// ---- Names --------------------------------------------------------------------

int32_t CInternetAdController::GetUnitWidth(int32_t i) const
{
    const CFinUnitTypeTbl* units = CFinUnitTypeTbl::Instance();
    // The index is tested first because GetInternetUnitId gives 0 outside the rows, and that 0
    // would otherwise be looked up as a unit id.
    return units && IsInside(i) ? units->GetWidth(GetInternetUnitId(i)) : 0;
}

int32_t CInternetAdController::GetUnitHeight(int32_t i) const
{
    const CFinUnitTypeTbl* units = CFinUnitTypeTbl::Instance();
    return units && IsInside(i) ? units->GetHeight(GetInternetUnitId(i)) : 0;
}

wxString CInternetAdController::GetComplexityName(int32_t i) const
{
    const CInternetAdSearch* row = GetRow(i);
    return row ? TableName(CKVProductionComplexityTbl::Instance(), row->m_nComplexityId) : wxString();
}

wxString CInternetAdController::GetAssignedToFullName(int32_t i) const
{
    const CInternetAdSearch* row = GetRow(i);
    return row ? UserFullName(row->m_nAssignedToId) : wxString();
}

wxString CInternetAdController::GetProductName(int32_t productId)
{
    return TableName(CAoProductsTbl::Instance(), productId);
}

wxString CInternetAdController::GetProdGroupName(int32_t groupId)
{
    return TableName(CProductionGroupTbl::Instance(), groupId);
}

wxString CInternetAdController::GetPageName(int32_t pageId)
{
    return TableName(CFinPageTbl::Instance(), pageId);
}

wxString CInternetAdController::GetSectionName(int32_t sectionId)
{
    return TableName(CFinSectionTbl::Instance(), sectionId);
}

wxString CInternetAdController::GetStatusName(int32_t statusId)
{
    return TableName(CAoAdProdStatusTbl::Instance(), statusId);
}

// Booking statuses come from the order status table, production statuses (GetStatusName) from
// another one, so an id is only meaningful to its own method.
wxString CInternetAdController::GetBookingStatusName(int32_t statusId)
{
    return TableName(CAoAdOrderStatusTbl::Instance(), statusId);
}

wxString CInternetAdController::GetUserLogin(int32_t userId)
{
    return UserLoginName(userId);
}

wxString CInternetAdController::GetUserFullName(int32_t userId)
{
    return UserFullName(userId);
}

void CInternetAdController::GetStatusColour(int32_t statusId, int32_t& red, int32_t& green, int32_t& blue)
{
    // Without the table the three outputs are not touched, so the caller sets its default colour
    // beforehand.
    if (const CAoAdProdStatusTbl* statuses = CAoAdProdStatusTbl::Instance())
        statuses->GetColour(statusId, red, green, blue);
}

int32_t CInternetAdController::GetSelectedCount()
{
    return m_view ? m_view->GetSelectedCount() : 0;
}

// ---- Filling --------------------------------------------------------------------

void CInternetAdController::CopyRows(const std::vector<CInternetAdSearch>& rows)
{
    m_model.Assign(rows);
}

void CInternetAdController::TakeRows(std::vector<CInternetAdSearch>&& rows)
{
    // The named parameter is an lvalue; without std::move the copying Assign would be chosen.
    m_model.Assign(std::move(rows));
}

bool CInternetAdController::RerunSearch(const wxString& where)
{
    // A failed fetch keeps the rows shown: a refresh skips an empty list,
    // so emptying it would leave it empty after the service returns.
    return m_model.FetchRows(where);
}

wxString CInternetAdController::UnitSearchWhere(const wxString& campaignNumber, int32_t unitId)
{
    CSearchAdsHelper search;
    search.AddCriterion(kCritAdNumber, campaignNumber, 2);
    // The helper's text selects by campaign number; the replacement then adds the unit to the join
    // condition. For unit 57 the join becomes "KV.CAMPAIGNID = A.ID AND KV.CAMPAIGNUNITID = 57".
    // The match is on the exact text, so the spelling here and in BuildInternetWhere must change
    // together.
    wxString where = search.BuildInternetWhere();
    where.Replace("KV.CAMPAIGNID = A.ID", " KV.CAMPAIGNID = A.ID AND KV.CAMPAIGNUNITID = " + DecimalText(unitId) + " ");
    return where;
}

// Result and `out` are read together: false means the service did not answer, true with an empty
// `out` means no such ad or no row i, and true with content means row i now holds the first entry.
bool CInternetAdController::RereadRow(int32_t i, std::vector<CInternetAdSearch>& out)
{
    out.clear();
    const CInternetAdSearch* row = GetRow(i);
    if (!row)
        return true;
    const bool read = FetchInternetData(UnitSearchWhere(row->m_strAdNumber, row->m_nCampaignUnitId), out);
    // Drops whatever a failed fetch left behind, so that the test below cannot put it into the
    // row.
    if (!read)
        out.clear();
    if (!out.empty())
        m_model.ReplaceRow(i, out.front());
    return read;
}

AdReference CInternetAdController::AdReferenceOf(int32_t i) const
{
    AdReference ad;
    const CInternetAdSearch* row = GetRow(i);
    if (!row)
        return ad;
    ad.kind = kAdRefInternet;
    ad.id = row->m_nCampaignId;
    ad.adNumber = AdNumberOf(*row);
    // The index is only right until the rows are sorted or refilled; the campaign unit id among
    // the facts still identifies the ad then, through FindRowByUnit.
    ad.row = i;
    CInternetRowFacts& facts = ad.internet;
    facts.orderNumber = GetOrderNumber(i);
    facts.firstRun = GetFirstRun(i);
    facts.customerName = GetCustomerName(i);
    facts.customerNumber = GetCustomerNumber(i);
    facts.campaignNumber = GetCampaignNumber(i);
    facts.campaignTypeId = GetCampaignTypeId(i);
    facts.internetUnitId = GetInternetUnitId(i);
    facts.unitWidth = GetUnitWidth(i);
    facts.unitHeight = GetUnitHeight(i);
    facts.statusId = GetStatusId(i);
    facts.productId = GetProductId(i);
    facts.salesRepId = GetSalesRepId(i);
    facts.orderTakerId = GetOrderTakerId(i);
    facts.customerAccountId = GetCustomerAccountId(i);
    facts.campaignId = GetCampaignId(i);
    facts.orderKey = GetOrderKey(i);
    facts.campaignUnitId = GetCampaignUnitId(i);
    facts.prodGroupId = GetProdGroupId(i);
    facts.rowDate = GetRowDate(i);
    facts.createDate = GetCreateDate(i);
    return ad;
}
