#include "src/printlist/CPrintAdController.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/PrintAdFields.h"
#include "src/lists/HistoryPage.h"
#include "src/layoutapps/LayoutAppsState.h"

#include "Common/Base/SessionState.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/DbText.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CAoProdMethodTbl.h"
#include "Common/RefData/CKVProductionComplexityTbl.h"
#include "Common/Text/MachineForms.h"
#include "Common/Text/NumberText.h"
#include "src/dblayer/HistoryEntries.h"
#include "src/dblayer/NamedSelects.h"
#include "src/dblayer/SearchFetches.h"
#include "src/actions/OrderLockCheck.h"
#include "src/actions/ProdActionIds.h"
#include "src/printlist/IPrintAdListView.h"
#include "src/layoutapps/NetworkClient.h"
#include "src/layoutapps/OpenDocLists.h"
#include "src/search/CSearchAdsHelper.h"
#include "src/search/SearchRun.h"
#include "src/search/SearchState.h"
#include "platform/Clock.h"
#include "platform/WallTime.h"

#include <wx/datetime.h>
#include <wx/intl.h>
#include <wx/tokenzr.h>
#include <algorithm>
#include <iterator>
#include <vector>

namespace
{
CPrintAdController*& Pointer()
{
    static CPrintAdController* controller = nullptr;
    return controller;
}

std::function<void()>& RowsChanged()
{
    static std::function<void()> changed;
    return changed;
}

const bool g_rowsChangedReset = (RegisterSessionReset([] { RowsChanged() = nullptr; }), true);

std::unique_ptr<CPrintAdSearch> Copy(const CPrintAdSearch& row)
{
    return std::make_unique<CPrintAdSearch>(row);
}

/// "12,34," as "12,34,-1", every id checked; false for anything else.
bool CheckedIdList(const wxString& list, wxString& out)
{
    out.clear();
    wxStringTokenizer pieces(list, ",", wxTOKEN_RET_EMPTY_ALL);
    while (pieces.HasMoreTokens())
    {
        const wxString piece = pieces.GetNextToken();
        if (piece.empty() && !pieces.HasMoreTokens())
            break;  // the trailing comma
        wxString id;
        if (!SqlCheckedInt(piece, id))
            return false;
        out << id << ",";
    }
    out << "-1";
    return true;
}

/// What a read of one of the audit entry's values came to.
enum class AuditRead
{
    Read,      ///< `value` holds it
    NoOrder,   ///< answered: the ads have no order
    NotRead,   ///< the call failed or was cancelled
    Unusable   ///< answered with what the entry can't hold
};

/// The first column of the first row of `sql`; no row is no order.
AuditRead ReadAuditValue(const wxString& sql, wxString& value)
{
    std::vector<wxString> rows;
    if (!RunListQuery(sql, rows))
        return AuditRead::NotRead;
    if (rows.empty())
        return AuditRead::NoOrder;
    value = rows.front();
    return AuditRead::Read;
}

/// The order's last edit time, "yyyy-mm-dd hh:mm:ss"; empty
/// when the order holds none.
AuditRead LastEditTime(const wxString& sql, wxString& time)
{
    wxString value;
    const AuditRead read = ReadAuditValue(sql, value);
    if (read != AuditRead::Read)
        return read;
    time.clear();
    if (value.empty())
        return AuditRead::Read;
    wxDateTime when;
    if (!WallTime::Parse(value, true, when))
        return AuditRead::Unusable;
    // The audit's readers are other programs: the service's own form, not
    // the user's language's.
    time = MachineDateTime(when);
    return AuditRead::Read;
}

/// A number read for the audit entry, checked whole.
AuditRead AuditNumber(const wxString& sql, int32_t& number)
{
    wxString value;
    const AuditRead read = ReadAuditValue(sql, value);
    if (read != AuditRead::Read)
        return read;
    return ParseDbInteger(value, number) && number > 0 ? AuditRead::Read : AuditRead::Unusable;
}
}  // namespace

CPrintAdController* CPrintAdController::Instance()
{
    static const bool resetRegistered = (RegisterSessionReset(&CPrintAdController::Reset), true);
    (void)resetRegistered;
    if (!Pointer())
        Pointer() = new CPrintAdController();
    return Pointer();
}

void CPrintAdController::Reset()
{
    CPrintAdController* controller = Pointer();
    // A list window keeps a reference to its controller for its whole life:
    // while one is attached the controller is emptied, not deleted.
    if (controller && controller->m_view)
    {
        controller->m_rows.clear();
        controller->m_pageTypeIds.clear();
        return;
    }
    delete controller;
    Pointer() = nullptr;
}

CPrintAdController::~CPrintAdController() = default;

void CPrintAdController::SetRowsChanged(std::function<void()> changed)
{
    RowsChanged() = std::move(changed);
}

void CPrintAdController::RunRowsChanged()
{
    if (RowsChanged())
        RowsChanged()();
}

CPrintAdSearch& CPrintAdController::GetRow(int32_t i)
{
    return *m_rows[static_cast<size_t>(i)];
}

const CPrintAdSearch& CPrintAdController::GetRow(int32_t i) const
{
    return *m_rows[static_cast<size_t>(i)];
}

// ---- Row values ---------------------------------------------------------------

int32_t CPrintAdController::GetPriority(int32_t i) const { return IsInside(i) ? GetRow(i).m_nPriority : 0; }
void CPrintAdController::SetPriority(int32_t i, int32_t value)
{
    if (IsInside(i))
        GetRow(i).m_nPriority = value;
}
void CPrintAdController::SetStatusId(int32_t i, int32_t id)
{
    if (IsInside(i))
        GetRow(i).m_nStatusId = id;
}
int32_t CPrintAdController::GetStatusId(int32_t i) const { return IsInside(i) ? GetRow(i).m_nStatusId : -1; }
void CPrintAdController::SetAdChangesFlag(int32_t i, int32_t code)
{
    if (IsInside(i))
        GetRow(i).m_nAdChanges = code;
}
int32_t CPrintAdController::GetAdChanges(int32_t i) const { return IsInside(i) ? GetRow(i).m_nAdChanges : -1; }
int32_t CPrintAdController::GetProdGroupId(int32_t i) const { return IsInside(i) ? GetRow(i).m_nProdGroupId : -1; }
bool CPrintAdController::IsPreprint(int32_t i) const { return IsInside(i) && GetRow(i).m_bPreprint; }
wxString CPrintAdController::GetAdNumber(int32_t i) const
{
    return IsInside(i) ? GetRow(i).m_strAdNumber : wxString();
}
int32_t CPrintAdController::GetProdMethodId(int32_t i) const { return IsInside(i) ? GetRow(i).m_nProdMethodId : -1; }
int32_t CPrintAdController::GetPageCount(int32_t i) const { return IsInside(i) ? GetRow(i).m_nPageCount : -1; }
void CPrintAdController::SetDocumentType(int32_t i, const wxString& type)
{
    if (IsInside(i))
        GetRow(i).m_strDocumentType = type;
}
void CPrintAdController::SetAssignedTo(int32_t i, int32_t userId)
{
    if (IsInside(i))
        GetRow(i).m_nAssignedToId = userId;
}
void CPrintAdController::SetLockedBy(int32_t i, int32_t userId)
{
    if (IsInside(i))
        GetRow(i).m_nLockedById = userId;
}
void CPrintAdController::SetProdWidth(int32_t i, double twips)
{
    if (!IsInside(i))
        return;
    GetRow(i).m_dProducedWidth = twips;
    GetRow(i).m_bProducedWidthUnread = false;
}
void CPrintAdController::SetProdDepth(int32_t i, double twips)
{
    if (!IsInside(i))
        return;
    GetRow(i).m_dProducedDepth = twips;
    GetRow(i).m_bProducedDepthUnread = false;
}
void CPrintAdController::SetComplexityByName(int32_t i, const wxString& name)
{
    if (!IsInside(i))
        return;
    const CKVProductionComplexityTbl* table = CKVProductionComplexityTbl::Instance();
    GetRow(i).m_nComplexityId = table ? table->FindIdByName(name) : -1;
}
void CPrintAdController::SetPickupNumber(int32_t i, const wxString& number)
{
    if (IsInside(i))
        GetRow(i).m_strPickupNumber = number;
}
bool CPrintAdController::IsPublishable(int32_t i) const { return IsInside(i) && GetRow(i).m_bPublishable; }
bool CPrintAdController::IsQuote(int32_t i) const { return IsInside(i) && GetRow(i).m_bQuote; }
bool CPrintAdController::IsStandby(int32_t i) const { return IsInside(i) && GetRow(i).m_bStandby; }
bool CPrintAdController::IsJointChild(int32_t i) const { return IsInside(i) && GetRow(i).m_bJointChild; }
bool CPrintAdController::IsBleed(int32_t i) const { return IsInside(i) && GetRow(i).m_bBleed; }
bool CPrintAdController::HasJointAds(int32_t i) const { return IsInside(i) && GetRow(i).m_bHasJointAds; }
void CPrintAdController::SetArchived(int32_t i, bool archived)
{
    if (IsInside(i))
        GetRow(i).m_bArchived = archived;
}
void CPrintAdController::SetJointRowsShown(int32_t i, int32_t count)
{
    if (IsInside(i))
        GetRow(i).m_nJointRowsShown = count;
}

int32_t CPrintAdController::FindRowByAdNumber(const wxString& adNumber) const
{
    for (int32_t i = 0; i < GetRowCount(); ++i)
        if (GetRow(i).m_strAdNumber == adNumber)
            return i;
    return -1;
}

int32_t CPrintAdController::FindRowByAdNumberAndKind(const wxString& adNumber, bool preprint) const
{
    for (int32_t i = 0; i < GetRowCount(); ++i)
        if (GetRow(i).m_bPreprint == preprint && GetRow(i).m_strAdNumber == adNumber)
            return i;
    return -1;
}

wxString CPrintAdController::AdKeyOf(int32_t i) const
{
    if (!IsInside(i))
        return wxString();
    const CPrintAdSearch& row = GetRow(i);
    return wxString::Format("%ld:%d", static_cast<long>(row.m_bPreprint ? kAdRefPreprint : kAdRefPrint), static_cast<int>(row.m_nAdId));
}

int32_t CPrintAdController::FindRowByAdKey(const wxString& key) const
{
    if (key.empty())
        return -1;
    for (int32_t i = 0; i < GetRowCount(); ++i)
        if (AdKeyOf(i) == key)
            return i;
    return -1;
}

bool CPrintAdController::NoJointRowsExpanded() const
{
    for (const auto& row : m_rows)
        if (row->m_nJointRowsShown > 0)
            return false;
    return true;
}

// ---- Fetching and hand-over ---------------------------------------------------

void CPrintAdController::AdoptRows(std::vector<CPrintAdSearch>&& rows, bool append)
{
    if (!append)
    {
        m_rows.clear();
        m_pageTypeIds.clear();
    }
    m_rows.reserve(m_rows.size() + rows.size());
    for (CPrintAdSearch& row : rows)
        m_rows.push_back(std::make_unique<CPrintAdSearch>(std::move(row)));
}

bool CPrintAdController::FetchRowsInto(const wxString& query, std::vector<CPrintAdSearch>& target)
{
    CSearchState::Instance().ConsumeStandbyOnlySearch(query);
    return FetchCatalogData(query, target);
}

void CPrintAdController::TakeRows(const std::vector<CPrintAdSearch>& rows)
{
    std::vector<CPrintAdSearch> copy(rows);
    AdoptRows(std::move(copy), false);
    RunRowsChanged();
}

void CPrintAdController::TakeRows(std::vector<CPrintAdSearch>&& rows)
{
    AdoptRows(std::move(rows), false);
    rows.clear();
    RunRowsChanged();
}

// ---- Joint rows ---------------------------------------------------------------

void CPrintAdController::EraseRowsAfter(int32_t i, int32_t n)
{
    if (n <= 0 || i < -1 || i >= GetRowCount())
        return;
    const auto first = m_rows.begin() + (i + 1);
    const auto last = (i + 1 + n) >= GetRowCount() ? m_rows.end() : first + n;
    m_rows.erase(first, last);
}

void CPrintAdController::InsertJointRow(int32_t i, const CPrintAdSearch& row)
{
    if (i < -1 || i >= GetRowCount())
        return;
    auto child = Copy(row);
    child->m_bJointChild = true;
    m_rows.insert(m_rows.begin() + (i + 1), std::move(child));
}

void CPrintAdController::CopyRowsAfter(int32_t i, int32_t n, std::vector<CPrintAdSearch>& target) const
{
    for (int32_t k = i + 1; k <= i + n && k < GetRowCount(); ++k)
        if (k >= 0)
            target.push_back(GetRow(k));
}

void CPrintAdController::RemoveJointChildRows()
{
    for (size_t k = 0; k < m_rows.size();)
    {
        if (m_rows[k]->m_bJointChild)
        {
            m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(k));
            if (m_view)
                m_view->DeleteLastItem();
            continue;
        }
        ++k;
    }
    for (auto& row : m_rows)
        if (row->m_nJointRowsShown > 0)
            row->m_nJointRowsShown = 0;
    RunRowsChanged();
}

CPrintAdController::JointToggle CPrintAdController::ToggleJointRows(int32_t i)
{
    JointToggle change;
    if (!IsInside(i))
        return change;
    // A search that runs meanwhile (a quick search leaves the rows on show)
    // stays what it is: its worker reads the flag.
    if (!IsSearchRunning())
        CSearchState::Instance().SetAllAdsSearch(false);
    const int32_t shown = GetRow(i).m_nJointRowsShown;
    if (shown > 0)
    {
        EraseRowsAfter(i, shown);
        SetJointRowsShown(i, 0);
        change.removed = shown;
        RunRowsChanged();
        return change;
    }

    // Read again on every opening: a child changed here or on another
    // workstation since it was last shown shows as the database holds it.
    std::vector<CPrintAdSearch> children;
    if (!FetchJointChildren(GetRow(i).m_strAdNumber, children) || children.empty())
        return change;
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        InsertJointRow(i, *child);
    change.inserted = static_cast<int32_t>(children.size());
    SetJointRowsShown(i, change.inserted);
    RunRowsChanged();
    return change;
}

bool CPrintAdController::FetchJointChildren(const wxString& parentNumber, std::vector<CPrintAdSearch>& children)
{
    // Databases keep a child's joint ad number in more than one form (the
    // parent's whole number, or its number without "-01", with or without
    // the leading zeros): every spelling of a "-01" parent's number is asked
    // for, and of another version's with its suffix. A parent numbered
    // without any suffix is asked for exactly as it is: its spellings
    // without the leading zeros are those of another parent's children.
    const wxString spellings =
        parentNumber.Contains("-") ? AdNumberSpellings(parentNumber) : SqlQuote(parentNumber);
    // The children are looked up as the list's own search would find them
    // outside All Ads, whichever search the list shows now: the All-Ads
    // query drops the joint and the child conditions.
    CSearchAdsHelper search;
    search.m_outsideAllAds = true;
    const CReadPrefs* prefs = CReadPrefs::Instance();
    const wxString extra = prefs && prefs->Flag(CReadPrefs::PrefsShowExactChildAd) ? CSearchState::Instance().GetChildAdFilter() : wxString();
    search.AddCriterion(kCritJointAdNumber, "(" + spellings + ")", -1, extra);
    return FetchRowsInto(search.BuildSearchWhere(0), children);
}

std::vector<wxString> CPrintAdController::ExpandedParents() const
{
    std::vector<wxString> parents;
    for (const auto& row : m_rows)
        if (row->m_nJointRowsShown > 0)
            parents.push_back(row->m_strAdNumber);
    return parents;
}

bool CPrintAdController::RefetchRows()
{
    CSearchState& state = CSearchState::Instance();
    const bool ads = state.IsFetchNormalAds();
    const bool preprints = state.IsFetchPreprints();
    // Both fetches land in a scratch list first: a refresh that fails (the
    // service gone) keeps what the list shows, since a refresh skips an empty
    // list and so could never bring the rows back.
    std::vector<CPrintAdSearch> rows;
    if (ads)
    {
        state.ConsumeStandbyOnlySearch(state.GetKeptPrintWhere());
        if (!FetchCatalogData(state.GetKeptPrintWhere(), rows))
            return false;
    }
    if (preprints)
    {
        std::vector<CPrintAdSearch> preprintRows;
        if (!FetchPrePrintData(state.GetKeptPreprintWhere(), preprintRows))
            return false;
        rows.insert(rows.end(), std::make_move_iterator(preprintRows.begin()),
                    std::make_move_iterator(preprintRows.end()));
    }
    AdoptRows(std::move(rows), false);
    RunRowsChanged();
    return ads || preprints;
}

std::vector<int> PluginQuitTargets(bool quarkRunning, bool quarkDocuments, bool inDesignRunning,
                                   bool inDesignDocuments)
{
    std::vector<int> targets;
    if (quarkRunning && quarkDocuments)
        targets.push_back(0);
    if (inDesignRunning && inDesignDocuments)
        targets.push_back(1);
    return targets;
}

std::function<void(int target)>& PluginQuitSender()
{
    static std::function<void(int)> sender = [](int target) {
        const CKestrovanQuitRequest quit;
        NetworkClient(target).Send(&quit);
    };
    return sender;
}

void CPrintAdController::SendQuitToLayoutApps()
{
    if (!PluginQuitSender())
        return;
    for (int target : PluginQuitTargets(IsQuarkRunning(), !QuarkOpenDocs.IsEmpty(), IsInDesignRunning(),
                                        !InDesignOpenDocs.IsEmpty()))
        PluginQuitSender()(target);
}

bool CPrintAdController::RefreshRow(int32_t i, std::vector<CPrintAdSearch>& scratch)
{
    if (!IsInside(i))
        return true;
    const wxString adNumber = GetRow(i).m_strAdNumber;
    const bool preprint = GetRow(i).m_bPreprint;
    // The search builder doubles any quote in the number inside its literal.
    CSearchAdsHelper search;
    search.AddCriterion(3, adNumber, 2, wxString());
    const wxString where = search.BuildSearchWhere(preprint ? 1 : 0);
    bool read = false;
    if (preprint)
        read = FetchPrePrintData(where, scratch);
    else
    {
        CSearchState::Instance().ConsumeStandbyOnlySearch(where);
        read = FetchCatalogData(where, scratch);
    }
    if (!read)
        scratch.clear();
    if (scratch.empty())
        return read;
    auto fresh = Copy(scratch.front());
    const CPrintAdSearch& old = GetRow(i);
    m_pageTypeIds.erase(old.m_nAdId);
    m_pageTypeIds.erase(fresh->m_nAdId);
    if (old.m_bHasJointAds)
    {
        fresh->m_bHasJointAds = true;
        fresh->m_nJointRowsShown = old.m_nJointRowsShown;
    }
    if (old.m_bJointChild)
        fresh->m_bJointChild = true;
    m_rows[static_cast<size_t>(i)] = std::move(fresh);
    return true;
}

// ---- Questions passed to the list window --------------------------------------

bool CPrintAdController::IsReminderCandidate(int32_t i) { return m_view && m_view->IsReminderCandidate(i); }
bool CPrintAdController::GetReminderSettings(int32_t i, wxString& overrule, wxString& period)
{
    return m_view && m_view->GetReminderSettings(i, overrule, period);
}
bool CPrintAdController::IsStationActionAllowed() { return m_view && m_view->IsStationActionAllowed(); }
bool CPrintAdController::CreateFinalOutput() { return m_view && m_view->CreateFinalOutput(); }
bool CPrintAdController::CheckAdOutput(int32_t i) { return m_view && m_view->HasAdFiles(i); }
bool CPrintAdController::HasAdChangeCode(int32_t i) { return m_view && m_view->HasAdChangeCode(i); }
bool CPrintAdController::IsChangeIconActive(int32_t i) { return m_view && m_view->IsChangeIconActive(i); }
int32_t CPrintAdController::GetSelectedCount() { return m_view ? m_view->GetSelectedCount() : 0; }
int32_t CPrintAdController::GetFirstSelected() { return m_view ? m_view->GetFirstSelected() : -1; }
int32_t CPrintAdController::GetItemCount() { return m_view ? m_view->GetItemCount() : 0; }
bool CPrintAdController::AnySelectedPreprint() { return m_view && m_view->AnySelectedIsPreprint(); }
bool CPrintAdController::AnySelectedDoubleTruck()
{
    if (!m_view)
        return true;
    for (int row : m_view->GetSelectedItems())
        if (GetColumnText(row, PrintAdField::OutsideUserGroups) == "1")
            return false;
    return true;
}
bool CPrintAdController::NoSelectedOutsideUserGroups()
{
    return !m_view || m_view->NoSelectedOutsideUserGroups();
}
bool CPrintAdController::HasAdDocument(int32_t i) { return m_view && m_view->IsAdDocumentPresent(i); }
bool CPrintAdController::IsVersioningAvailable(int32_t i) { return m_view && m_view->HasVersionFolders(i); }
bool CPrintAdController::CanImportJobJacket(int32_t) { return true; }

bool CPrintAdController::GetRebillSourceOrderInfo(wxString& adNumber, wxString& customerName,
                                                  int32_t& productionGroupId, int32_t orderId,
                                                  const wxString& suffix, bool preprint, bool* answered)
{
    return ::GetRebillSourceOrderInfo(adNumber, customerName, productionGroupId, orderId, suffix, preprint, answered);
}

// ---- Production method ----------------------------------------------------------

bool CPrintAdController::UpdateProdMethod(bool preprint, const wxString& idList, int32_t methodId, int32_t actionId,
                                          const wxString& comment, ProdMethodRecords& recorded)
{
    recorded = ProdMethodRecords();
    wxString ids;
    if (!CheckedIdList(idList, ids))
        return false;
    // Preprints keep the same statements on their own tables.
    const auto forKind = [preprint](wxString sql) {
        if (preprint)
        {
            sql.Replace("AOADRUNSCHEDULE", " AOPRPRUNSCHEDULE ");
            sql.Replace("ADID", " PREPRINTID ");
        }
        return sql;
    };
    // Oracle takes at most 1000 ids in one IN: a larger selection goes in
    // pieces of one statement.
    const bool oracle = IsOracleDialect;
    const wxString adIds = SqlInList("ID", ids, oracle);
    const wxString scheduleIds = SqlInList(forKind("ADID"), ids, oracle);
    wxString update = " UPDATE AOADINFO SET PRODMETHODID = ^1 WHERE ^2";
    if (preprint)
        update.Replace("AOADINFO", " AOPREPRINTINFO ");
    // A lost answer is settled by the method the ads hold now: each of them
    // holding it is the write landed.
    const wxString table = preprint ? "AOPREPRINTINFO" : "AOADINFO";
    const WriteResult method =
        RunWrite(WriteCall::Statement(FillSqlTemplate(update, {SqlInt(methodId), adIds})),
                 Settle::ReadEndState([&] {
                     int32_t others = 0;
                     if (!RunNumberQuery(FillSqlTemplate("SELECT COUNT(*) FROM ^1 WHERE ^2 AND (PRODMETHODID IS "
                                                         "NULL OR PRODMETHODID <> ^3)",
                                                         {table, adIds, SqlInt(methodId)}),
                                         others))
                         return EndState::Unread;
                     return others == 0 ? EndState::There : EndState::NotThere;
                 }));
    WriteWords words;
    words.whether = wxGetTranslation("the production method was changed");
    words.lookIn = wxGetTranslation("the ads' production method");
    if (!TellWrite(method, words))
        return false;
    // The method is stored: what follows is its order's edit time and its
    // records, whose outcome the caller tells once. The reads around them
    // are the audit entry's values: the entry is written only from values
    // that came, so their failure is told by the caller, not shown here.
    const CQuietReads quiet;
    AuditRead worstRead = AuditRead::Read;
    const auto note = [&worstRead](AuditRead read) {
        // A failed read outweighs an answer the entry can't hold, and that
        // outweighs an order that is not there.
        const auto weight = [](AuditRead r) {
            return r == AuditRead::NotRead ? 3 : r == AuditRead::Unusable ? 2 : r == AuditRead::NoOrder ? 1 : 0;
        };
        if (weight(read) > weight(worstRead))
            worstRead = read;
    };

    const wxString editTime = forKind(
        oracle ? "Select TO_CHAR(Lasteditdate, 'yyyy-mm-dd hh24:mi:ss') as COL1 from aoadorder WHERE ID IN "
                 "(SELECT DISTINCT ADORDERID FROM AOADRUNSCHEDULE WHERE ^1)"
               : "Select Convert(varchar(20), Lasteditdate, 120) as COL1 from aoadorder WHERE ID IN "
                 "(SELECT DISTINCT ADORDERID FROM AOADRUNSCHEDULE WHERE ^1)");
    wxString oldTime;
    note(LastEditTime(FillSqlTemplate(editTime, {scheduleIds}), oldTime));

    wxString touch = " UPDATE AOADORDER SET LASTEDITDATE = GETDATE() WHERE ID IN (SELECT DISTINCT ADORDERID FROM "
                     "AOADRUNSCHEDULE WHERE ^1) ";
    if (IsOracleDialect)
        touch.Replace("GETDATE()", "SYSDATE");
    // Touching the time again does no harm; its outcome shows only in the
    // audit entry's new time, so it is not told.
    const WriteResult touched = RunWrite(WriteCall::Statement(FillSqlTemplate(forKind(touch), {scheduleIds})), Settle::SendAgain());
    if (!touched.IsLanded())
        KVLOG("P M Change: the order's edit time was not touched", ids);

    wxString newTime;
    note(LastEditTime(FillSqlTemplate(editTime, {scheduleIds}), newTime));

    int32_t orderId = 0;
    note(AuditNumber(FillSqlTemplate(forKind("Select ID from AOADORDER WHERE ID IN (SELECT DISTINCT ADORDERID FROM "
                                             "AOADRUNSCHEDULE WHERE ^1)"),
                                     {scheduleIds}),
                     orderId));
    int32_t columnId = 0;
    note(AuditNumber(
        FillSqlTemplate(IsOracleDialect ? "select COLUMN_ID from  USER_TAB_COLUMNS where table_name = '^1' and "
                                          "CoLumn_name = '^2'"
                                        : "SELECT COLUMNPROPERTY( OBJECT_ID('^1'),'^2','ColumnId')AS 'COL1'",
                        {"AOADORDER", "LASTEDITDATE"}),
        columnId));

    switch (worstRead)
    {
    case AuditRead::Read:
        // The audit entry can't be read back, so a lost answer of it is not
        // known; the ads' history entry is settled by the history. Neither
        // is sent again.
        recorded.audit = InsertAuditDetail(LoggedInUserId, 161, orderId, "P M Change", 2, oldTime, newTime, columnId,
                                           Settle::None());
        break;
    case AuditRead::NotRead:
        // Not sent: the service was not reached, or the work was ended.
        recorded.audit = WriteResult::NeverSent();
        break;
    case AuditRead::Unusable:
        recorded.audit = WriteResult::RefusedWith(std::string());
        break;
    case AuditRead::NoOrder:
        // No order: there is no edit of one to record.
        recorded.audit.reset();
        KVLOG("P M Change: the ads have no order, no audit entry is written", ids);
        break;
    }
    if (recorded.audit && !recorded.audit->IsLanded())
        KVLOG(recorded.audit->IsUnknown() ? "P M Change: whether the audit entry was written is not known"
              : worstRead == AuditRead::Read ? "P M Change: the audit entry was not written"
                                              : "P M Change: the audit entry's values could not be read, it was not written",
              ids);
    int32_t historyId = 0;
    recorded.history = ChangeAdStatusSettled(historyId, idList, -1, comment, actionId, preprint ? 1 : 0, 0);
    return true;
}

// ---- Priority and production method of the selected rows ------------------------

std::vector<int32_t> CPrintAdController::SelectedRows() const
{
    std::vector<int32_t> rows;
    if (m_view)
        for (int32_t i : m_view->GetSelectedItems())
            if (IsInside(i))
                rows.push_back(i);
    return rows;
}

void CPrintAdController::AddHistoryRow(int32_t /*row*/, const wxString& action, const wxString& workStation,
                                       const wxString& comment) const
{
    CHistoryRow entry;
    entry.time = CClock::Now();
    entry.userId = LoggedInUserId;
    entry.workStation = workStation;
    entry.action = action;
    entry.comments = comment;
    if (const auto history = HistoryPage())
        history->InsertLatestHistoryRow(entry);
}

void CPrintAdController::AssignPriority()
{
    const std::vector<int32_t> rows = SelectedRows();
    if (rows.empty())
        return;
    wxString ids;
    wxString flags;
    wxString adIds, preprintIds;  // what a lost answer is settled by
    bool readable = true;
    for (int32_t i : rows)
    {
        const wxString id = GetColumnText(i, static_cast<int32_t>(PrintAdField::AdId));
        ids << id << ",";
        flags << (IsPreprint(i) ? "1," : "0,");
        wxString checked;
        readable = readable && SqlCheckedInt(id, checked);
        (IsPreprint(i) ? preprintIds : adIds) << checked << ",";
    }
    int32_t priority = 0;
    wxString adNumber;
    if (rows.size() == 1)
    {
        adNumber = GetAdNumber(rows[0]);
        priority = GetPriority(rows[0]);
    }
    wxString comment;
    if (!m_view->RunAssignPriorityDlg(priority, adNumber, comment))
        return;
    // Only an answer lost on its way back may have left the priority
    // written: the ads' history tells (the priority itself another
    // workstation may have changed since), and the user hears only that.
    wxString adMark, preprintMark;
    const WriteResult r = UpdatePrintAdPriority(
        ids, flags, comment, priority,
        Settle::OwnEntryAfterMark(
            [&] {
                adMark = adIds.empty() ? wxString("0") : ReadHistoryMark(false);
                preprintMark = preprintIds.empty() ? wxString("0") : ReadHistoryMark(true);
                // No mark (or an id that is no number): nothing can be found.
                return readable && !adMark.empty() && !preprintMark.empty() ? adMark + "/" + preprintMark : wxString();
            },
            [&](const wxString&) {
                // The procedure's own entries: "Assign Priority", by name (a
                // print ad's) or by that action's id.
                HistoryWrite adEntry, preprintEntry;
                adEntry.actionName = preprintEntry.actionName = "Assign Priority";
                adEntry.workStationAsId = preprintEntry.workStationAsId = true;
                const int32_t ads = adIds.empty() ? 1 : HistoryEntryAfter(false, adIds, adMark, adEntry);
                const int32_t preprints =
                    preprintIds.empty() ? 1 : HistoryEntryAfter(true, preprintIds, preprintMark, preprintEntry);
                if (ads < 0 || preprints < 0)
                    return EndState::Unread;
                return ads > 0 && preprints > 0 ? EndState::There : EndState::NotThere;
            }));
    // Not known: assigning again would record it twice.
    if (!TellHistoryWrite(r, wxGetTranslation("Unable to Update Comments in Database"),
                          wxGetTranslation("the priority was assigned"), wxOK | wxCENTRE))
        return;
    const wxString header = wxGetTranslation("Priority");
    for (int32_t i : rows)
    {
        SetPriority(i, priority);
        m_view->SetCellText(i, header, priority == 0 ? wxString() : wxString::Format("%d", priority));
    }
    if (rows.size() == 1)
        // The procedure got the workstation and the text in seven bits.
        AddHistoryRow(rows[0], "Assign Priority", wxString(SevenBitText(WorkStationName())),
                      wxString(SevenBitText(comment)));
}

void CPrintAdController::ChangeProdMethod()
{
    const std::vector<int32_t> rows = SelectedRows();
    if (rows.empty())
        return;
    std::vector<wxString> orders;
    for (int32_t i : rows)
        orders.push_back(GetColumnText(i, static_cast<int32_t>(PrintAdField::Order)));
    if (!OrderLockCheck(orders))
        return;

    wxString adIds;
    wxString preprintIds;
    std::vector<int32_t> adRows;
    std::vector<int32_t> preprintRows;
    for (int32_t i : rows)
    {
        const bool preprint = IsPreprint(i);
        (preprint ? preprintIds : adIds) << GetColumnText(i, static_cast<int32_t>(PrintAdField::AdId)) << ",";
        (preprint ? preprintRows : adRows).push_back(i);
    }
    wxString adNumber;
    wxString methodName;
    if (rows.size() == 1)
    {
        adNumber = GetAdNumber(rows[0]);
        if (const wxString* name = CAoProdMethodTbl::Instance()->GetName(GetProdMethodId(rows[0])))
            methodName = *name;
    }
    const int32_t actionId = ProdActionIdOrNone("Production Method Change");
    wxString comment;
    if (!m_view->RunChangeProdMethodDlg(methodName, adNumber, comment))
        return;

    const int32_t methodId = CAoProdMethodTbl::Instance()->FindIdByName(methodName);
    ProdMethodRecords adsRecorded, preprintsRecorded;
    const bool adsChanged = !adIds.empty() && UpdateProdMethod(false, adIds, methodId, actionId, comment, adsRecorded);
    const bool preprintsChanged =
        !preprintIds.empty() && UpdateProdMethod(true, preprintIds, methodId, actionId, comment, preprintsRecorded);
    // The change stands; what became of its records is told once, the worst.
    std::vector<const WriteResult*> outcomes;
    bool historyLanded = true;
    for (const auto& [changed, kind] : {std::make_pair(adsChanged, &adsRecorded),
                                        std::make_pair(preprintsChanged, &preprintsRecorded)})
        if (changed)
        {
            if (kind->audit)
                outcomes.push_back(&*kind->audit);
            outcomes.push_back(&kind->history);
            historyLanded = historyLanded && kind->history.IsLanded();
        }
    // The worst: refused, then never sent (the outage), then not known.
    const WriteResult* worst = nullptr;
    for (const auto is : {&WriteResult::IsRefused, &WriteResult::IsNotSent, &WriteResult::IsNotLanded,
                          &WriteResult::IsUnknown})
        for (const WriteResult* outcome : outcomes)
            if (!worst && (outcome->*is)())
                worst = outcome;
    if (worst)
        (void)TellHistoryWrite(*worst,
                               wxGetTranslation("The production method was changed, but the change could not be recorded."),
                               wxGetTranslation("the production method change was recorded"), wxOK | wxCENTRE);
    const wxString header = wxGetTranslation("Prod Method");
    for (const auto& [changed, kindRows] : {std::make_pair(adsChanged, &adRows),
                                           std::make_pair(preprintsChanged, &preprintRows)})
    {
        if (!changed)
            continue;
        for (int32_t i : *kindRows)
        {
            GetRow(i).m_nProdMethodId = methodId;
            m_view->SetCellText(i, header, methodName);
        }
    }
    // The History page shows the entry only when the history has it.
    if (rows.size() == 1 && (adsChanged || preprintsChanged) && historyLanded)
        AddHistoryRow(rows[0], "Production Method Change", WorkStationName(), comment);
}

AdReference CPrintAdController::AdReferenceOf(int32_t i) const
{
    AdReference ad;
    if (!IsInside(i))
        return ad;
    static const int32_t kSnapshotFields[] = {
        PrintAdField::AdChanges,     PrintAdField::AdNumber,       PrintAdField::StartDate,
        PrintAdField::EndDate,       PrintAdField::AdType,         PrintAdField::AssignedTo,
        PrintAdField::Status,        PrintAdField::Product,        PrintAdField::ProdComments,
        PrintAdField::Colour,        PrintAdField::CustomerNumber, PrintAdField::Revision,
        PrintAdField::Customer,      PrintAdField::Deadline,       PrintAdField::Edition,
        PrintAdField::Zone,          PrintAdField::Order,          PrintAdField::LockedBy,
        PrintAdField::BookingStatus, PrintAdField::ProductionSize, PrintAdField::BookedSize,
        PrintAdField::PickupNumber,  PrintAdField::JointAdNumber,  PrintAdField::Placement,
        PrintAdField::SalesRep,      PrintAdField::ProdMethod,     PrintAdField::ProdGroupId,
        PrintAdField::AdId,          PrintAdField::OrderId,        PrintAdField::OutsideUserGroups,
        PrintAdField::Complexity,    PrintAdField::Sides,          PrintAdField::CustomerAlias,
        PrintAdField::AccountId,     PrintAdField::Created};
    const CPrintAdSearch& row = GetRow(i);
    ad.kind = row.m_bPreprint ? kAdRefPreprint : kAdRefPrint;
    ad.id = row.m_nAdId;
    ad.adNumber = row.m_strAdNumber;
    ad.row = i;
    CPrintRowFacts& facts = ad.print;
    for (int32_t field : kSnapshotFields)
        facts.fields[field] = GetColumnText(i, field);
    facts.preprint = IsPreprint(i);
    facts.standby = row.m_bStandby;
    facts.startDate = row.m_dtStart;
    facts.salesRepId = row.m_nSalesRepId;
    facts.orderTakerId = row.m_nOrderTakerId;
    facts.prodGroupId = row.m_nProdGroupId;
    facts.statusId = GetStatusId(i);
    facts.pageCount = facts.preprint ? (row.m_nPageCount == 0 ? 1 : row.m_nPageCount) * (row.m_nSides == 0 ? 1 : row.m_nSides) : 1;
    return ad;
}
