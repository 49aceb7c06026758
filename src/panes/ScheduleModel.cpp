#include "src/panes/ScheduleModel.h"
#include <wx/intl.h>
#include "Common/Db/PrintAdFields.h"

#include "Common/Base/SessionState.h"
#include "Common/Db/SqlText.h"
#include "Common/RefData/CAoEditionsTbl.h"
#include "Common/RefData/CAoPositionsTbl.h"
#include "Common/RefData/CAoProductsTbl.h"
#include "Common/RefData/CAoZonesTbl.h"
#include "Common/RefData/CFinPageTbl.h"
#include "Common/RefData/CFinSectionTbl.h"
#include "Common/RefData/CFinUnitTypeTbl.h"
#include "src/dblayer/NamedSelects.h"
#include "src/panes/PanesState.h"
#include "src/search/SearchTemplates.h"
#include "platform/WallTime.h"

#include <algorithm>

namespace
{
const char* const kFlightsSql =
    "SELECT  A.CAMPAIGNNUMBER AS COL1, AU.INTERNETUNITID AS COL2, AG.STARTDATE AS COL3, AG.ENDDATE AS COL4, "
    "\t\t\t\t\t\t\t\t\t\t\t\tAF.SITEID AS COL5, AF.SECTIONID AS COL6, AF.PAGEID AS COL7,AF.QUANTITYREQUESTED AS "
    "COL8 FROM AOINCAMPAIGN A \t\t\t\t\t\t\t\t\t\t\t\tINNER JOIN AOINCAMPAIGNUNIT AU ON AU.CAMPAIGNID = A.ID AND "
    "A.CAMPAIGNNUMBER = '^1' AND AU.ID = ^2 INNER JOIN AOINFLIGHT AF ON AF.CAMPAIGNID = A.ID  AND "
    "AU.INTERNETUNITID = AF.INTERNETUNITID \t\t\t\t\t\t\t\t\t\t\t\tINNER JOIN AOINFLIGHTGROUP AG ON AG.ID = "
    "AF.FLIGHTGROUPID ";
const char* const kRunDatesSql =
    "SELECT  A.AdNumber as COL1, TO_CHAR(B.StartDate, 'yyyy-mm-dd hh24:mi:ss') as COL2, TO_CHAR(B.EndDate, "
    "'yyyy-mm-dd hh24:mi:ss') as COL3, G.Name as COL4, C.PositionId as COL5, C.SortText as COL6, C.ZoneId as "
    "COL7, C.EditionId as COL8, F.Name as COL9  FROM   AoAdInfo A  INNER JOIN AoAdRunSchedule C ON \t\tA.Id = "
    "C.AdId  AND A.ID = ^1 INNER JOIN AoAdRunDates B ON \t\t\tC.Id = B.AdRunScheduleId  INNER JOIN AoProducts F "
    "ON \t\t\tC.ProductId = F.Id  INNER JOIN AoPlacements G ON \t\t\tC.PlacementId = G.Id Order by B.StartDate ";
const char* const kStandbySql =
    "SELECT  A.AdNumber as COL1, TO_CHAR(SB.StartDate, 'yyyy-mm-dd hh24:mi:ss') as COL2, TO_CHAR(SB.EndDate, "
    "'yyyy-mm-dd hh24:mi:ss') as COL3, P.Name as COL4, G.PositionId as COL5, G.SortText as COL6, G.ZoneId as "
    "COL7, G.EditionId as COL8, F.Name as COL9  FROM   AoAdInfo A  INNER JOIN AoAdRunSchedule G ON \t\tA.Id = "
    "G.AdId  AND A.ID = ^1 INNER JOIN AOSTANDBYRUNDATES SB ON \t\t\tG.Id = SB.ADRUNSCHEDULEID  INNER JOIN "
    "AoProducts F ON \t\t\tG.ProductId = F.Id  INNER JOIN AoPlacements P ON \t\t\tG.PlacementId = P.Id Order by "
    "SB.StartDate ";
const char* const kPreprintOracleSql =
    "SELECT  A.PreprintNumber as COL1, TO_CHAR(B.StartDate, 'yyyy-mm-dd hh24:mi:ss') as COL2, "
    "\t\t\t\t\t\t\t\t\t\t\tTO_CHAR(B.EndDate, 'yyyy-mm-dd hh24:mi:ss') as COL3, '' as COL4, '' as COL5, C.Notes "
    "as COL6, \t\t\t\t\t\t\t\t\t\t\tC.ZoneId as COL7, C.EditionId as COL8, F.Name as COL9 "
    "\t\t\t\t\t\t\t\t\t\t\tFROM AOPREPRINTINFO A \t\t\t\t\t\t\t\t\t\t\tINNER JOIN AOPRPRUNSCHEDULE C ON A.Id = "
    "C.PreprintId AND A.ID = ^1 \t\t\t\t\t\t\t\t\t\t\tINNER JOIN AOPRPRUNDATES B ON \tC.Id = B.Prprunscheduleid "
    "\t\t\t\t\t\t\t\t\t\t\tINNER JOIN AoProducts F ON C.ProductId = F.Id ";
const char* const kPreprintSqlServerSql =
    "SELECT  A.PreprintNumber as COL1, Convert(varchar(20), B.StartDate, 120) as COL2, "
    "\t\t\t\t\t\t\t\t\t\t\tConvert(varchar(20), B.EndDate, 120) as COL3, '' as COL4, '' as COL5, C.Notes as "
    "COL6, \t\t\t\t\t\t\t\t\t\t\tC.ZoneId as COL7, C.EditionId as COL8, F.Name as COL9 "
    "\t\t\t\t\t\t\t\t\t\t\tFROM AOPREPRINTINFO A \t\t\t\t\t\t\t\t\t\t\tINNER JOIN AOPRPRUNSCHEDULE C ON A.Id = "
    "C.PreprintId AND A.ID = ^1 \t\t\t\t\t\t\t\t\t\t\tINNER JOIN AOPRPRUNDATES B ON \tC.Id = B.Prprunscheduleid "
    "\t\t\t\t\t\t\t\t\t\t\tINNER JOIN AoProducts F ON C.ProductId = F.Id ";

enum ScheduleColumn
{
    kSchAdNumber,
    kSchStart,
    kSchEnd,
    kSchPlacement,
    kSchPosition,
    kSchSortText,
    kSchZone,
    kSchEdition,
    kSchProduct
};
enum FlightColumn
{
    kFltCampaign,
    kFltStart,
    kFltEnd,
    kFltUnit,
    kFltSite,
    kFltSection,
    kFltPage,
    kFltQuantity
};

template <class Table>
wxString ScheduleNameOf(int32_t id)
{
    const wxString* name = Table::Instance()->GetName(id);
    return name ? *name : wxString();
}

/// Reads as many entries as the text holds, at most `count`: an older
/// text with fewer entries keeps the built-in columns in the slots it lacks.
void ApplyLayout(CDetailColumns& columns, const wxString& text, size_t count)
{
    columns.ApplyColumnSettings(text, std::min(count, CountLayoutEntries(text)));
}
} // namespace

wxString DetailDateText(const wxDateTime& date)
{
    return WallTime::Format(date, "%x");
}

CScheduleModel::CScheduleModel(CKvListData& schedule, CKvListData& flights, const wxString& scheduleLayout,
                               const wxString& flightsLayout, ScheduleFetch scheduleFetch, FlightFetch flightFetch)
    : m_scheduleList(schedule), m_flightsList(flights), m_scheduleFetch(std::move(scheduleFetch)),
      m_flightFetch(std::move(flightFetch))
{
    if (!m_scheduleFetch)
        m_scheduleFetch = [](const wxString& sql, std::vector<CScheduleRow>& rows) {
            return FetchScheduleInfo(sql, rows);
        };
    if (!m_flightFetch)
        m_flightFetch = [](const wxString& sql, std::vector<CFlightRow>& rows) {
            return FetchInternetSchInfo(sql, rows);
        };
    BuildDefaultScheduleColumns();
    ApplyLayout(m_scheduleColumns, scheduleLayout, 9);
    m_scheduleColumns.InsertColumns(m_scheduleList);
    BuildDefaultFlightColumns();
    ApplyLayout(m_flightColumns, flightsLayout, 8);
    m_flightColumns.InsertColumns(m_flightsList);
}

void CScheduleModel::BuildDefaultScheduleColumns()
{
    m_scheduleColumns.BuildDefaultColumns({_("Ad Number"), _("Start Date"), _("End Date"), _("Placement"),
                                           _("Position"), _("Sort Text"), _("Zone"), _("Edition"), _("Product")});
}

void CScheduleModel::BuildDefaultFlightColumns()
{
    m_flightColumns.BuildDefaultColumns({_("Campaign Number"), _("Start Date"), _("End Date"), _("Internet Unit"),
                                         _("Sites"), _("Section"), _("Page"), _("Quantity Requested")});
}

const CDetailColumns& CScheduleModel::Columns(KvScheduleList which) const
{
    return which == kFlightsList ? m_flightColumns : m_scheduleColumns;
}

wxString CScheduleModel::FlightsSql(const wxString& campaignNumber, int32_t unitId, bool anyUnit)
{
    wxString sql = FillSqlTemplate(kFlightsSql, {SqlEscape(campaignNumber), SqlInt(unitId)});
    if (anyUnit)
        sql.Replace("AND AU.INTERNETUNITID = AF.INTERNETUNITID", " ");
    return sql;
}

wxString CScheduleModel::RunDatesSql(const wxString& adId, bool preprint, bool standby)
{
    wxString sql;
    if (preprint)
        sql = IsOracleDialect ? kPreprintOracleSql : kPreprintSqlServerSql;
    else
    {
        sql = standby ? kStandbySql : kRunDatesSql;
        if (!IsOracleDialect)
            ConvertPaneQueryForSqlServer(sql);
    }
    return FillSqlTemplate(sql, {adId});
}

KvScheduleList CScheduleModel::LoadSchedule(const AdReference& ad)
{
    ClearRows();
    if (ad.IsInternet())
    {
        if (ad.IsAd())
            LoadFlights(ad.internet);
        return kFlightsList;
    }
    if (ad.IsAd())
        LoadPrintSchedule(ad.print);
    return kScheduleList;
}

void CScheduleModel::LoadPrintSchedule(const CPrintRowFacts& facts)
{
    ClearRows();
    wxString id;
    // The id goes into the SQL only as a checked integer.
    if (SqlCheckedInt(facts.Field(PrintAdField::AdId), id))
        m_read = m_scheduleFetch(RunDatesSql(id, facts.preprint, facts.standby), m_schedule);
    m_notReadList = kScheduleList;
    if (!m_read)
        m_schedule.clear();
    FillList(kScheduleList);
}

void CScheduleModel::LoadFlights(const CInternetRowFacts& facts)
{
    ClearRows();
    m_notReadList = kFlightsList;
    m_read = m_flightFetch(FlightsSql(facts.campaignNumber, facts.campaignUnitId, false), m_flights);
    // A unit without flights of its own shows the campaign's; one whose own
    // could not be read shows none.
    if (m_read && m_flights.empty())
        m_read = m_flightFetch(FlightsSql(facts.campaignNumber, facts.campaignUnitId, true), m_flights);
    if (!m_read)
        m_flights.clear();
    FillList(kFlightsList);
}

wxString CScheduleModel::NotReadText() const
{
    if (m_read)
        return wxString();
    return m_notReadList == kFlightsList ? _("The flights of this ad could not be read")
                                         : _("The schedule of this ad could not be read");
}

void CScheduleModel::ClearRows()
{
    m_read = true;
    m_scheduleList.DeleteAllItems();
    m_flightsList.DeleteAllItems();
    m_schedule.clear();
    m_flights.clear();
}

wxString CScheduleModel::ScheduleCell(const CScheduleRow& row, int id) const
{
    switch (id)
    {
    case kSchAdNumber: return row.adNumber;
    case kSchStart: return DetailDateText(row.startDate);
    case kSchEnd: return DetailDateText(row.endDate);
    case kSchPlacement: return row.placement;
    case kSchPosition: return ScheduleNameOf<CAoPositionsTbl>(row.positionId);
    case kSchSortText: return row.sortText;
    case kSchZone: return ScheduleNameOf<CAoZonesTbl>(row.zoneId);
    case kSchEdition: return ScheduleNameOf<CAoEditionsTbl>(row.editionId);
    case kSchProduct: return row.product;
    default: return wxString();
    }
}

wxString CScheduleModel::FlightCell(const CFlightRow& row, int id) const
{
    switch (id)
    {
    case kFltCampaign: return row.campaignNumber;
    case kFltStart: return DetailDateText(row.startDate);
    case kFltEnd: return DetailDateText(row.endDate);
    case kFltUnit: return ScheduleNameOf<CFinUnitTypeTbl>(row.internetUnitId);
    case kFltSite: return ScheduleNameOf<CAoProductsTbl>(row.siteId);
    case kFltSection: return ScheduleNameOf<CFinSectionTbl>(row.sectionId);
    case kFltPage: return ScheduleNameOf<CFinPageTbl>(row.pageId);
    case kFltQuantity: return wxString::Format("%ld", static_cast<long>(row.quantityRequested));
    default: return wxString();
    }
}

void CScheduleModel::FillList(KvScheduleList which)
{
    CKvListData& list = which == kFlightsList ? m_flightsList : m_scheduleList;
    const CDetailColumns& columns = Columns(which);
    list.DeleteAllItems();
    const int count = static_cast<int>(which == kFlightsList ? m_flights.size() : m_schedule.size());
    list.InsertItems(0, count);
    for (int col = 0; col < list.GetColumnCount(); ++col)
    {
        const int id = columns.ColumnId(list, col);
        if (id < 0)
            continue;
        for (int item = 0; item < count; ++item)
            list.SetItem(item, col,
                         which == kFlightsList ? FlightCell(m_flights[item], id) : ScheduleCell(m_schedule[item], id));
    }
}

void CScheduleModel::SortScheduleRows(int col)
{
    m_scheduleList.DeleteAllItems();
    const int id = m_scheduleColumns.ColumnId(m_scheduleList, col);
    if (id >= 0)
    {
        const bool up = ScheduleSortFlag() == 1;
        std::stable_sort(m_schedule.begin(), m_schedule.end(), [&](const CScheduleRow& a, const CScheduleRow& b) {
            switch (id)
            {
            case kSchAdNumber: return NumberBefore(NumberSortKey(a.adNumber), NumberSortKey(b.adNumber), up);
            case kSchStart: return DateBefore(a.startDate, b.startDate, up);
            case kSchEnd: return DateBefore(a.endDate, b.endDate, up);
            case kSchPlacement: return TextBefore(a.placement, b.placement, up, true);
            case kSchSortText: return TextBefore(a.sortText, b.sortText, up, true);
            case kSchProduct: return TextBefore(a.product, b.product, up, true);
            // Position, zone and edition sort by the names the cells show.
            default: return TextBefore(ScheduleCell(a, id), ScheduleCell(b, id), up, true);
            }
        });
        m_scheduleColumns.ClickHeader(m_scheduleList, col, ScheduleSortFlag());
    }
    FillList(kScheduleList);
}

void CScheduleModel::SortFlightRows(int col)
{
    m_flightsList.DeleteAllItems();
    const int id = m_flightColumns.ColumnId(m_flightsList, col);
    if (id >= 0 && id != kFltQuantity)
    {
        const bool up = ScheduleSortFlag() == 1;
        std::stable_sort(m_flights.begin(), m_flights.end(), [&](const CFlightRow& a, const CFlightRow& b) {
            switch (id)
            {
            case kFltCampaign:
                return NumberBefore(NumberSortKey(a.campaignNumber), NumberSortKey(b.campaignNumber), up);
            case kFltStart: return DateBefore(a.startDate, b.startDate, up);
            case kFltEnd: return DateBefore(a.endDate, b.endDate, up);
            default: return TextBefore(FlightCell(a, id), FlightCell(b, id), up, true);
            }
        });
        m_flightColumns.ClickHeader(m_flightsList, col, ScheduleSortFlag());
    }
    FillList(kFlightsList);
}

bool CScheduleModel::MoveColumn(KvScheduleList which, int from, int to)
{
    return (which == kFlightsList ? m_flightColumns : m_scheduleColumns).MoveColumn(from, to);
}

void CScheduleModel::OnColumnEndDrag(KvScheduleList which, int col, int width)
{
    (which == kFlightsList ? m_flightColumns : m_scheduleColumns).SetWidth(col, width);
}

void CScheduleModel::BuildColumnSettings(KvScheduleList which, wxString& text) const
{
    Columns(which).BuildColumnSettings(text);
}
