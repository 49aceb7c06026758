#pragma once
/// What the schedule page shows and every rule behind it, without windows:
/// the run dates of a print ad or preprint (the schedule list) or the flights
/// of an internet ad (the flights list), their columns, layouts and sorting.
/// The page's window (src/panes/ui/CScheduleInfoPane) shows the list data
/// and routes events here.
#include "Common/Db/CFlightRow.h"
#include "Common/Db/CScheduleRow.h"
#include "src/lists/CKvListData.h"
#include "src/lists/DetailColumns.h"
#include "src/lists/AdReference.h"

#include <functional>
#include <vector>

/// The schedule page's lists.
enum KvScheduleList
{
    kScheduleList,
    kFlightsList
};

class CScheduleModel
{
public:
    /// False when the rows could not be read.
    using ScheduleFetch = std::function<bool(const wxString& sql, std::vector<CScheduleRow>& rows)>;
    using FlightFetch = std::function<bool(const wxString& sql, std::vector<CFlightRow>& rows)>;

    /// The two lists are the caller's; they get their columns from the two
    /// layout texts at once. Empty fetches use the service's.
    CScheduleModel(CKvListData& schedule, CKvListData& flights, const wxString& scheduleLayout,
                   const wxString& flightsLayout, ScheduleFetch scheduleFetch = {}, FlightFetch flightFetch = {});

    /// Loads the schedule of the ad (flights for an internet ad); no ad only
    /// empties. Returns the list to show.
    KvScheduleList LoadSchedule(const AdReference& ad);
    /// Loads from facts already read (the lists' rows).
    void LoadPrintSchedule(const CPrintRowFacts& facts);
    void LoadFlights(const CInternetRowFacts& facts);
    void ClearRows();
    /// Refills the list of `which` from its rows in their order.
    void FillList(KvScheduleList which);
    /// A header click on column `col`: sorts with the direction the last
    /// click left, then marks the new direction. "Quantity Requested" does
    /// not sort.
    void SortScheduleRows(int col);
    void SortFlightRows(int col);
    /// Moves a layout entry of `which`; false when nothing moves.
    bool MoveColumn(KvScheduleList which, int from, int to);
    void OnColumnEndDrag(KvScheduleList which, int col, int width);
    void BuildColumnSettings(KvScheduleList which, wxString& text) const;

    /// The statements, in the session's dialect.
    static wxString FlightsSql(const wxString& campaignNumber, int32_t unitId, bool anyUnit);
    static wxString RunDatesSql(const wxString& adId, bool preprint, bool standby);

    /// What the page says in place of its rows when the last load could not
    /// read them (an empty list would read as an ad without any); empty
    /// when they were read.
    wxString NotReadText() const;

    const std::vector<CScheduleRow>& ScheduleRows() const { return m_schedule; }
    const std::vector<CFlightRow>& FlightRows() const { return m_flights; }
    const CDetailColumns& Columns(KvScheduleList which) const;

private:
    /// The built-in titles of each list, 80 pixels wide, before the stored layout applies.
    void BuildDefaultScheduleColumns();
    void BuildDefaultFlightColumns();
    wxString ScheduleCell(const CScheduleRow& row, int id) const;
    wxString FlightCell(const CFlightRow& row, int id) const;

    CKvListData& m_scheduleList;
    CKvListData& m_flightsList;
    CDetailColumns m_scheduleColumns, m_flightColumns;
    std::vector<CScheduleRow> m_schedule;
    std::vector<CFlightRow> m_flights;
    ScheduleFetch m_scheduleFetch;
    FlightFetch m_flightFetch;
    bool m_read = true;             ///< the last load's rows were read (no load counts as read)
    KvScheduleList m_notReadList = kScheduleList;
};

/// A date as the detail lists show it; empty for an unset date.
wxString DetailDateText(const wxDateTime& date);
