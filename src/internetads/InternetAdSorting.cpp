// The column sort of the internet-ad list. Each row's key is worked out once,
// paired with the row's position; a stable sort runs over the pairs (a radix
// sort for number keys), never following a row pointer, and the row pointers
// then take the new order.
#include "src/internetads/CInternetAdController.h"

#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/CUtilsLists.h"
#include "Common/RefData/CAoAdOrderStatusTbl.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CAoProdMethodTbl.h"
#include "Common/RefData/CAoProductsTbl.h"
#include "Common/RefData/CFinCampaignCategoryTbl.h"
#include "Common/RefData/CFinCampaignTypeTbl.h"
#include "Common/RefData/CFinPageTbl.h"
#include "Common/RefData/CFinSectionTbl.h"
#include "Common/RefData/CFinUnitTypeTbl.h"
#include "Common/RefData/CKVProductionComplexityTbl.h"
#include "Common/RefData/CKV_CfIncontentTypeTbl.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/Text/NumberText.h"
#include "src/internetads/InternetListState.h"
#include "src/internetads/InternetSortKeys.h"
#include "src/lists/RadixOrder.h"
#include "src/printlist/PrintListTexts.h"

#include <wx/intl.h>

#include <algorithm>
#include <climits>
#include <type_traits>
#include <unordered_map>

namespace
{
using Rows = CInternetAdModel::RowSlots;
using R = CInternetAdSearch;

/// `text`: a text field the key is read from, or null. Reading the rows is
/// most of the work for small keys: each row, and each text behind it, sits
/// in its own block, so both are fetched into the cache some rows ahead.
template <class Key, class KeyOf>
void SortBy(Rows& rows, bool ascending, KeyOf keyOf, wxString AKVSearchResult::*text = nullptr)
{
    constexpr size_t kAhead = 8;
    const size_t n = rows.size();
    const auto keyAt = [&](size_t k) {
        if (k + 2 * kAhead < n)
            __builtin_prefetch(rows[k + 2 * kAhead].get());
        if (text && k + kAhead < n)
            __builtin_prefetch(((*rows[k + kAhead]).*text).wx_str());
        return keyOf(*rows[k]);
    };
    std::vector<uint32_t> order;
    if constexpr (std::is_arithmetic_v<Key>)
    {
        std::vector<uint64_t> bits(n);
        for (size_t k = 0; k < n; ++k)
            bits[k] = DirectedBits(static_cast<Key>(keyAt(k)), !ascending);
        order.resize(n);
        for (size_t k = 0; k < n; ++k)
            order[k] = static_cast<uint32_t>(k);
        RadixOrder(bits, order);
    }
    else
    {
        using Entry = std::pair<Key, uint32_t>;
        std::vector<Entry> keyed;
        keyed.reserve(n);
        for (size_t k = 0; k < n; ++k)
            keyed.emplace_back(keyAt(k), static_cast<uint32_t>(k));
        if (ascending)
            std::stable_sort(keyed.begin(), keyed.end(), [](const Entry& a, const Entry& b) { return a.first < b.first; });
        else
            std::stable_sort(keyed.begin(), keyed.end(), [](const Entry& a, const Entry& b) { return b.first < a.first; });
        order.reserve(n);
        for (const Entry& entry : keyed)
            order.push_back(entry.second);
    }
    Rows sorted;
    sorted.reserve(n);
    for (uint32_t at : order)
        sorted.push_back(std::move(rows[at]));
    rows.swap(sorted);
}

void SortByText(Rows& rows, bool ascending, wxString AKVSearchResult::*field)
{
    SortBy<FoldedText>(rows, ascending, [field](const R& r) { return FoldText(r.*field); }, field);
}

void SortByText(Rows& rows, bool ascending, wxString R::*field)
{
    SortBy<FoldedText>(rows, ascending, [field](const R& r) { return FoldText(r.*field); });
}

/// A name by id (empty for an unknown id), folded once per id. The few
/// names are put in order once, and the rows sort by each name's rank: equal
/// names share a rank, so their rows keep their order.
template <class Field, class NameOf>
void SortByName(Rows& rows, bool ascending, Field field, NameOf nameOf)
{
    std::unordered_map<int32_t, uint32_t> ranks;
    for (const auto& row : rows)
        ranks.emplace((*row).*field, 0);
    std::vector<std::pair<FoldedText, int32_t>> names;
    names.reserve(ranks.size());
    for (const auto& idRank : ranks)
        names.emplace_back(FoldText(nameOf(idRank.first)), idRank.first);
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    uint32_t rank = 0;
    for (size_t k = 0; k < names.size(); ++k)
    {
        if (k > 0 && names[k - 1].first < names[k].first)
            ++rank;
        ranks[names[k].second] = rank;
    }
    SortBy<uint32_t>(rows, ascending, [&](const R& r) { return ranks.find(r.*field)->second; });
}

template <class Table, class Field>
void SortByTable(Rows& rows, bool ascending, Field field)
{
    const Table* table = Table::Instance();
    SortByName(rows, ascending, field, [table](int32_t id) { return TableName(table, id); });
}

template <class Field>
void SortByInteger(Rows& rows, bool ascending, Field field)
{
    SortBy<int64_t>(rows, ascending, [field](const R& r) { return static_cast<int64_t>(r.*field); });
}

enum class Column
{
    CampaignNumber, CampaignUnit, CampaignType, Category, StartDate, EndDate, ViewType, Status, AssignedTo,
    Product, CustomerNumber, Customer, CustomerAlias, OrderTaker, Deadline, Order, BookingStatus, SalesRep,
    ProdGroup, LockedBy, QuantityRequested, CreativeLocation, ClickThrough, Page, Section, InternetUnit,
    Priority, ProdMethod, Complexity, ContentType, None
};

const char* const kHeaders[] = {
    "Campaign Number", "Campaign Unit", "Campaign Type", "Category", "Start Date", "End Date", "View Type",
    "Status", "Assigned To", "Product", "Customer No.", "Customer", "Customer Alias", "Order Taker", "Deadline",
    "Order", "Booking Status", "Sales Rep", "Prod Group", "Locked By", "Quantity Requested", "Creative Location",
    "Click Through", "Page", "Section", "Internet Unit", "Priority", "Prod Method", "Complexity", "Content Type"};

Column ColumnOf(const wxString& header)
{
    for (size_t k = 0; k < sizeof kHeaders / sizeof kHeaders[0]; ++k)
        if (header == wxGetTranslation(kHeaders[k]))
            return static_cast<Column>(k);
    return Column::None;
}

void SortRows(Rows& rows, Column column, bool asc)
{
    switch (column)
    {
    case Column::CampaignNumber: return SortByText(rows, asc, &AKVSearchResult::m_strAdNumber);
    case Column::CampaignUnit: return SortByInteger(rows, asc, &R::m_nCampaignUnitId);
    case Column::CampaignType: return SortByTable<CFinCampaignTypeTbl>(rows, asc, &R::m_nCampaignTypeId);
    case Column::Category: return SortByTable<CFinCampaignCategoryTbl>(rows, asc, &R::m_nCampaignCategoryId);
    case Column::StartDate: return SortBy<int64_t>(rows, asc, [](const R& r) { return DateSortKey(r.m_dtStart); });
    case Column::EndDate: return SortBy<int64_t>(rows, asc, [](const R& r) { return DateSortKey(r.m_dtEnd); });
    case Column::ViewType: return SortByInteger(rows, asc, &R::m_nViewType);
    case Column::Status: return SortByTable<CAoAdProdStatusTbl>(rows, asc, &AKVSearchResult::m_nStatusId);
    case Column::AssignedTo: return SortByName(rows, asc, &AKVSearchResult::m_nAssignedToId, UserLoginName);
    case Column::Product: return SortByTable<CAoProductsTbl>(rows, asc, &AKVSearchResult::m_nProductId);
    case Column::CustomerNumber:
        return SortBy<uint32_t>(rows, asc, [](const R& r) { return ParseUnsigned(r.m_strCustomerNumber); },
                                &AKVSearchResult::m_strCustomerNumber);
    case Column::Customer: return SortByText(rows, asc, &AKVSearchResult::m_strCustomerName);
    case Column::CustomerAlias: return SortByText(rows, asc, &AKVSearchResult::m_strCustomerAlias);
    case Column::OrderTaker:
    {
        // Without the column every key is the same: the order stays.
        const CReadPrefs* prefs = CReadPrefs::Instance();
        if (prefs && !prefs->IsShowOrderTakerOn())
            return;
        return SortByName(rows, asc, &AKVSearchResult::m_nOrderTakerId, UserFullName);
    }
    case Column::Deadline:
        return SortBy<int64_t>(rows, true, [asc](const R& r) { return ReversedDeadlineKey(r.m_dtStart, asc); });
    case Column::Order:
        return SortBy<int32_t>(rows, asc, [](const R& r) { return SortKeyInt(r.m_strOrderNumber); },
                               &AKVSearchResult::m_strOrderNumber);
    case Column::BookingStatus:
        return SortByTable<CAoAdOrderStatusTbl>(rows, asc, &AKVSearchResult::m_nOrderStatusId);
    case Column::SalesRep: return SortByName(rows, asc, &AKVSearchResult::m_nSalesRepId, UserFullName);
    case Column::ProdGroup: return SortByTable<CKvProdGroupUsersTbl>(rows, asc, &AKVSearchResult::m_nProdGroupId);
    case Column::LockedBy: return SortByName(rows, asc, &AKVSearchResult::m_nInternetLockedById, UserFullName);
    case Column::QuantityRequested: return SortByInteger(rows, asc, &R::m_nQuantityRequested);
    case Column::CreativeLocation: return SortByText(rows, asc, &R::m_strCreativeLocation);
    case Column::ClickThrough: return SortByText(rows, asc, &R::m_strClickThrough);
    case Column::Page: return SortByTable<CFinPageTbl>(rows, asc, &R::m_nPageId);
    case Column::Section: return SortByTable<CFinSectionTbl>(rows, asc, &R::m_nSectionId);
    case Column::InternetUnit: return SortByTable<CFinUnitTypeTbl>(rows, asc, &R::m_nInternetUnitId);
    case Column::Priority: return SortByInteger(rows, asc, &AKVSearchResult::m_nPriority);
    case Column::ProdMethod: return SortByTable<CAoProdMethodTbl>(rows, asc, &AKVSearchResult::m_nProdMethodId);
    case Column::Complexity:
        return SortByTable<CKVProductionComplexityTbl>(rows, asc, &AKVSearchResult::m_nComplexityId);
    case Column::ContentType:
        return SortByTable<CKV_CfIncontentTypeTbl>(rows, asc, &AKVSearchResult::m_nContentTypeId);
    case Column::None: return;
    }
}
}  // namespace

int64_t DateSortKey(const wxDateTime& date)
{
    return date.IsValid() ? date.GetValue().GetValue() : INT64_MIN;
}

int64_t ReversedDeadlineKey(const wxDateTime& start, bool ascending)
{
    if (!start.IsValid())
        return ascending ? INT64_MIN : INT64_MAX;
    const int64_t ms = start.GetValue().GetValue();
    const int64_t seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    const int64_t key = seconds < 0 || seconds > INT32_MAX ? -1 : seconds;
    return ascending ? -key : key;
}

void CInternetAdController::SortByColumn(const wxString& header, bool ascending)
{
    SetInternetSortDirection(ascending ? 1 : 0);
    if (GetRowCount() > 0)
        SortRows(m_model.Slots(), ColumnOf(header), ascending);
    RunRebuildAfterSort();
}
