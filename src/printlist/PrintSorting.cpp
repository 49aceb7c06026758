// The column sort of the print-ad list. Each row's key is worked out once
// into a contiguous array, the sort runs over that array and the row
// pointers follow, so a sort costs little more than sorting the bare keys.
#include "Common/Text/FoldedText.h"
#include "src/printlist/CPrintAdController.h"

#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/CUtilsLists.h"
#include "Common/RefData/CAoAdOrderStatusTbl.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CAoEditionsTbl.h"
#include "Common/RefData/CAoPlacementsTbl.h"
#include "Common/RefData/CAoProdMethodTbl.h"
#include "Common/RefData/CAoProductsTbl.h"
#include "Common/RefData/CAoZonesTbl.h"
#include "Common/RefData/CKVProductionComplexityTbl.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/RefData/CUsrUsersTbl.h"
#include "Common/Text/NumberText.h"
#include "platform/Clock.h"
#include "src/lists/RadixOrder.h"
#include "src/printlist/PrintListState.h"
#include "src/printlist/PrintListTexts.h"

#include <wx/intl.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace
{
using Rows = std::vector<std::unique_ptr<CPrintAdSearch>>;

/// Puts the rows in the order of `order` (the old position of each new row).
void Reorder(Rows& rows, const std::vector<uint32_t>& order)
{
    Rows sorted;
    sorted.reserve(rows.size());
    for (uint32_t at : order)
        sorted.push_back(std::move(rows[at]));
    rows.swap(sorted);
}

std::vector<uint32_t> Positions(size_t n)
{
    std::vector<uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    return order;
}

template <class T>
struct IsNumberPair : std::false_type
{
};
template <class A, class B>
struct IsNumberPair<std::pair<A, B>> : std::bool_constant<std::is_arithmetic_v<A> && std::is_arithmetic_v<B>>
{
};

/// Sorts `rows` stably by `keys` (one per row), ascending or descending. The
/// keys are worked out once into one contiguous array and the sort runs over
/// it, never following a row pointer: numbers as their ordered bits with a
/// radix sort, other keys by their row positions.
template <class Key>
void SortByKeys(Rows& rows, std::vector<Key>& keys, bool descending)
{
    std::vector<uint32_t> order = Positions(keys.size());
    if constexpr (std::is_arithmetic_v<Key>)
    {
        std::vector<uint64_t> bits(keys.size());
        for (size_t k = 0; k < keys.size(); ++k)
            bits[k] = DirectedBits(keys[k], descending);
        RadixOrder(bits, order);
        Reorder(rows, order);
    }
    else if constexpr (IsNumberPair<Key>::value)
    {
        // A pair of numbers: by the second, then stably by the first.
        std::vector<uint64_t> bits(keys.size());
        for (size_t k = 0; k < keys.size(); ++k)
            bits[k] = DirectedBits(keys[k].second, descending);
        RadixOrder(bits, order);
        for (size_t k = 0; k < keys.size(); ++k)
            bits[k] = DirectedBits(keys[order[k]].first, descending);
        RadixOrder(bits, order);
        Reorder(rows, order);
    }
    else
    {
        if (descending)
            std::stable_sort(order.begin(), order.end(), [&keys](uint32_t a, uint32_t b) { return keys[b] < keys[a]; });
        else
            std::stable_sort(order.begin(), order.end(), [&keys](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
        Reorder(rows, order);
    }
}

template <class Key, class KeyOf>
void SortBy(Rows& rows, bool descending, KeyOf keyOf)
{
    std::vector<Key> keys;
    keys.reserve(rows.size());
    for (const auto& row : rows)
        keys.push_back(keyOf(*row));
    SortByKeys(rows, keys, descending);
}

/// By a key read from the row's `field` text (a number held as text).
/// Reading the texts is most of the work: each sits in its own block behind
/// its row, so the row and then the text are fetched into the cache some
/// rows ahead of their turn.
template <class Key, class Owner, class KeyOf>
void SortByReadingText(Rows& rows, bool descending, wxString Owner::*field, KeyOf keyOf)
{
    constexpr size_t kAhead = 8;
    const size_t n = rows.size();
    std::vector<Key> keys(n);
    for (size_t k = 0; k < n; ++k)
    {
        if (k + 2 * kAhead < n)
            __builtin_prefetch(&((*rows[k + 2 * kAhead]).*field));
        if (k + kAhead < n)
            __builtin_prefetch(((*rows[k + kAhead]).*field).wx_str());
        keys[k] = keyOf(*rows[k]);
    }
    SortByKeys(rows, keys, descending);
}

/// Texts compare letter by letter after lower-casing each letter.
using Folded = FoldedText;

/// A name by id, folded once per id.
template <class NameOf>
void SortByName(Rows& rows, bool descending, int32_t CPrintAdSearch::*idField, NameOf nameOf)
{
    std::unordered_map<int32_t, Folded> names;
    std::vector<Folded> keys;
    keys.reserve(rows.size());
    for (const auto& row : rows)
    {
        const int32_t id = (*row).*idField;
        auto it = names.find(id);
        if (it == names.end())
            it = names.emplace(id, FoldText(nameOf(id))).first;
        keys.push_back(it->second);
    }
    SortByKeys(rows, keys, descending);
}

template <class Table>
void SortByTable(Rows& rows, bool descending, int32_t CPrintAdSearch::*idField)
{
    const Table* table = Table::Instance();
    SortByName(rows, descending, idField, [table](int32_t id) { return TableName(table, id); });
}

void SortByText(Rows& rows, bool descending, wxString AKVSearchResult::*field)
{
    SortBy<Folded>(rows, descending, [field](const CPrintAdSearch& row) { return FoldText(row.*field); });
}

void SortByText(Rows& rows, bool descending, wxString CPrintAdSearch::*field)
{
    SortBy<Folded>(rows, descending, [field](const CPrintAdSearch& row) { return FoldText(row.*field); });
}

Folded YesNo(bool flag)
{
    return FoldText(flag ? _("Yes") : _("No"));
}

/// Run dates: without a date first, then the earliest (descending reverses both).
int64_t RunDateKey(const wxDateTime& date)
{
    return date.IsValid() ? date.GetValue().GetValue() : INT64_MIN;
}

/// Whole seconds since 1970; -1 outside what 32 bits of seconds hold.
int64_t WholeSeconds(const wxDateTime& date)
{
    const int64_t ms = date.GetValue().GetValue();
    const int64_t s = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    return s < 0 || s > INT32_MAX ? -1 : s;
}

/// Deadlines: with 1 the rows without a date first and then the latest; with
/// 0 the earliest first and the rows without a date last.
int64_t DeadlineKey(const wxDateTime& date, uint8_t d)
{
    if (!date.IsValid())
        return d == 1 ? INT64_MIN : INT64_MAX;
    const int64_t s = WholeSeconds(date);
    return d == 1 ? -s : s;
}

bool PrefOff(CReadPrefs::Key key)
{
    const CReadPrefs* prefs = CReadPrefs::Instance();
    return prefs && prefs->Text(key) == "0";
}

/// Minutes to the delivery date or the stored text; with 1 rows with a
/// value first and the largest first, with 0 rows without one first and
/// then the smallest.
int64_t TimeLeftKey(const CPrintAdSearch& row, uint8_t d, const wxDateTime& now, bool computed)
{
    int64_t minutes = 0;
    if (computed && row.m_dtDelivery.IsValid())
    {
        // The minutes' decimal text read back as a number: the number itself,
        // held to what 32 bits carry.
        const int64_t ms = CClock::MillisecondsBetween(now, row.m_dtDelivery);
        minutes = std::min<int64_t>(std::max<int64_t>(ms / 1000 / 60, INT32_MIN), INT32_MAX);
    }
    else if (row.m_strTimeLeft.empty())
        return d == 1 ? INT64_MAX : INT64_MIN;
    else
        minutes = SortKeyInt(row.m_strTimeLeft);
    return d == 1 ? -minutes : minutes;
}

enum class Column
{
    AdNumber, StartDate, EndDate, AdType, Status, AssignedTo, SortText, Product, ProdComments, Color,
    CustomerNumber, Revision, Customer, CustomerAlias, OrderTaker, Deadline, Edition, Zone, Order, TimeLeft,
    LockedBy, BookingStatus, ProductionSize, BookedSize, PickupNumber, JointAdNumber, Position, Placement,
    SalesRep, ProdMethod, ProdGroup, Complexity, DoubleTruck, SalesTeam, Bleed, ExternalAdNumber,
    StatusChange, Payor, ProofDeadline, Priority, None
};

const char* const kHeaders[] = {
    "Ad Number", "Start Date", "End Date", "Ad Type", "Status", "Assigned To", "Sort Text", "Product",
    "Production Comments", "Color", "Customer No.", "Revision", "Customer", "Customer Alias", "Order Taker",
    "Deadline", "Edition", "Zone", "Order", "Time Left", "Locked By", "Booking Status", "Production Size",
    "Booked Size", "PickUp Number", "Joint Ad Number", "Position", "Placement", "Sales Rep", "Prod Method",
    "Prod Group", "Complexity", "Double Truck", "Sales Team", "Bleed", "External Ad Number",
    "Timestamp Status Change", "Payor", "Proof Deadline", "Priority"};

Column ColumnOf(const wxString& header)
{
    for (size_t k = 0; k < sizeof kHeaders / sizeof kHeaders[0]; ++k)
        if (header == wxGetTranslation(kHeaders[k]))
            return static_cast<Column>(k);
    return Column::None;
}

void SortRows(Rows& rows, Column column, uint8_t d)
{
    const bool desc = d == 0;
    using R = CPrintAdSearch;
    switch (column)
    {
    case Column::AdNumber: return SortByText(rows, desc, &AKVSearchResult::m_strAdNumber);
    case Column::StartDate:
        return SortBy<int64_t>(rows, desc, [](const R& r) { return RunDateKey(r.m_dtStart); });
    case Column::EndDate: return SortBy<int64_t>(rows, desc, [](const R& r) { return RunDateKey(r.m_dtEnd); });
    case Column::AdType:
    {
        // Preprint types and ad types share one column: the key is the name.
        std::unordered_map<int64_t, Folded> names;
        return SortBy<Folded>(rows, desc, [&names](const R& r) {
            const int64_t id = (static_cast<int64_t>(r.m_bPreprint) << 32) | static_cast<uint32_t>(r.m_nAdTypeId);
            auto it = names.find(id);
            if (it == names.end())
                it = names.emplace(id, FoldText(AdTypeName(r))).first;
            return it->second;
        });
    }
    case Column::Status: return SortByTable<CAoAdProdStatusTbl>(rows, desc, &AKVSearchResult::m_nStatusId);
    case Column::AssignedTo: return SortByName(rows, desc, &AKVSearchResult::m_nAssignedToId, UserLoginName);
    case Column::SortText: return SortByText(rows, desc, &R::m_strSortText);
    case Column::Product: return SortByTable<CAoProductsTbl>(rows, desc, &AKVSearchResult::m_nProductId);
    case Column::ProdComments: return SortByText(rows, desc, &R::m_strProdComments);
    case Column::Color:
    {
        std::unordered_map<int64_t, Folded> names;
        return SortBy<Folded>(rows, desc, [&names](const R& r) {
            const int64_t id = (static_cast<int64_t>(r.m_bPreprint) << 32) | static_cast<uint32_t>(r.m_nColorId);
            auto it = names.find(id);
            if (it == names.end())
                it = names.emplace(id, FoldText(ColourName(r))).first;
            return it->second;
        });
    }
    case Column::CustomerNumber:
        return SortByReadingText<uint32_t>(rows, desc, &AKVSearchResult::m_strCustomerNumber,
                                           [](const R& r) { return ParseUnsigned(r.m_strCustomerNumber); });
    case Column::Revision:
        return SortByReadingText<int32_t>(rows, desc, &R::m_strRevision,
                                          [](const R& r) { return SortKeyInt(r.m_strRevision); });
    case Column::Customer: return SortByText(rows, desc, &AKVSearchResult::m_strCustomerName);
    case Column::CustomerAlias: return SortByText(rows, desc, &AKVSearchResult::m_strCustomerAlias);
    case Column::OrderTaker:
        if (PrefOff(CReadPrefs::PrefsAppShowOrderTaker))
            return;
        return SortByName(rows, desc, &AKVSearchResult::m_nOrderTakerId, UserFullName);
    case Column::Deadline:
        return SortBy<int64_t>(rows, false, [d](const R& r) { return DeadlineKey(r.m_dtDeadline, d); });
    case Column::Edition: return SortByTable<CAoEditionsTbl>(rows, desc, &R::m_nEditionId);
    case Column::Zone: return SortByTable<CAoZonesTbl>(rows, desc, &R::m_nZoneId);
    case Column::Order:
        return SortByReadingText<int32_t>(rows, desc, &AKVSearchResult::m_strOrderNumber,
                                          [](const R& r) { return SortKeyInt(r.m_strOrderNumber); });
    case Column::TimeLeft:
    {
        if (PrefOff(CReadPrefs::PrefsAppShowOrderTaker))
            return;
        const bool computed = !PrefOff(CReadPrefs::PrefsAppTimeLeftOn);
        const wxDateTime now = CClock::Now();
        return SortByReadingText<int64_t>(rows, false, &R::m_strTimeLeft,
                                          [&](const R& r) { return TimeLeftKey(r, d, now, computed); });
    }
    case Column::LockedBy: return SortByName(rows, desc, &R::m_nLockedById, UserFullName);
    case Column::BookingStatus:
        return SortByTable<CAoAdOrderStatusTbl>(rows, desc, &AKVSearchResult::m_nOrderStatusId);
    // A size that could not be read is no size of 0: those rows, shown
    // without a size, sort together before every size.
    case Column::ProductionSize:
        return SortBy<std::pair<int32_t, double>>(rows, desc, [](const R& r) {
            if (r.ProducedSizeUnread())
                return std::make_pair(INT32_MIN, std::numeric_limits<double>::lowest());
            return std::make_pair(static_cast<int32_t>(std::trunc(r.m_dColumns)), r.m_dProducedDepth);
        });
    case Column::BookedSize:
        return SortBy<double>(rows, desc, [](const R& r) {
            return r.m_bBookedSizeUnread ? std::numeric_limits<double>::lowest() : r.m_dBookedWidth * r.m_dBookedDepth;
        });
    case Column::PickupNumber: return SortByText(rows, desc, &R::m_strPickupNumber);
    case Column::JointAdNumber: return SortByText(rows, desc, &R::m_strJointAdNumber);
    case Column::Position: return SortByText(rows, desc, &R::m_strPosition);
    case Column::Placement: return SortByTable<CAoPlacementsTbl>(rows, desc, &R::m_nPlacementId);
    case Column::SalesRep: return SortByName(rows, desc, &AKVSearchResult::m_nSalesRepId, UserFullName);
    case Column::ProdMethod: return SortByTable<CAoProdMethodTbl>(rows, desc, &AKVSearchResult::m_nProdMethodId);
    case Column::ProdGroup: return SortByTable<CKvProdGroupUsersTbl>(rows, desc, &AKVSearchResult::m_nProdGroupId);
    case Column::Complexity:
        return SortByTable<CKVProductionComplexityTbl>(rows, desc, &AKVSearchResult::m_nComplexityId);
    case Column::DoubleTruck:
    {
        const Folded yes = YesNo(true);
        const Folded no = YesNo(false);
        return SortBy<Folded>(rows, desc, [&](const R& r) {
            return r.m_bPreprint ? Folded() : (r.m_bDoubleTruck ? yes : no);
        });
    }
    case Column::SalesTeam:
    {
        if (PrefOff(CReadPrefs::PrefsAppShowSalesTeam))
            return;
        const CUsrUsersTbl* users = CUsrUsersTbl::Instance();
        return SortByName(rows, desc, &AKVSearchResult::m_nSalesRepId, [users](int32_t userId) {
            return users ? users->GetSalesTeamName(userId) : wxString();
        });
    }
    case Column::Bleed:
    {
        const Folded yes = YesNo(true);
        const Folded no = YesNo(false);
        return SortBy<Folded>(rows, desc, [&](const R& r) { return r.m_bBleed ? yes : no; });
    }
    case Column::ExternalAdNumber: return SortByText(rows, desc, &R::m_strExternalAdNumber);
    case Column::StatusChange:
        return SortBy<int64_t>(rows, false, [d](const R& r) { return DeadlineKey(r.m_dtStatusChanged, d); });
    case Column::Payor: return SortByText(rows, desc, &R::m_strPayor);
    case Column::ProofDeadline:
        return SortBy<int64_t>(rows, false, [d](const R& r) {
            return DeadlineKey(r.m_dtDelivery.IsValid() ? r.m_dtDelivery : r.m_dtProofDeadline, d);
        });
    case Column::Priority: return SortBy<int32_t>(rows, desc, [](const R& r) { return r.m_nPriority; });
    case Column::None: return;
    }
}
}  // namespace

bool CPrintAdController::SortByColumn(const wxString& header, uint8_t direction)
{
    SetPrintSortDirection(direction);
    if (!m_rows.empty())
        SortRows(m_rows, ColumnOf(header), GetPrintSortDirection());
    RunRowsChanged();
    return true;
}
