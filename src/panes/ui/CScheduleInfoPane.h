#pragma once
/// The schedule page of the detail notebook ("Schedule Explosion", or
/// "Flights" for an internet ad): the run dates or flights of the selected
/// ad. A thin window over CScheduleModel.
#include "src/lists/DetailColumns.h"
#include "src/lists/ui/DetailPage.h"
#include "src/panes/ScheduleModel.h"

#include <wx/panel.h>

#include <functional>
#include <memory>

class wxStaticText;
class CKvListCtrl;
class wxGridSizeEvent;

class CScheduleInfoPane : public wxPanel, public IDetailPage, public IDetailColumnMover
{
public:
    static CScheduleInfoPane* Instance(wxWindow* parent);
    static CScheduleInfoPane* Get();
    /// Stores both column layouts in the preferences.
    ~CScheduleInfoPane() override;

    // IDetailPage
    wxWindow* GetWindow() override { return this; }
    void LoadAd(const AdReference& ad) override;

    /// The catalog's kind of ad (kAdRefInternet on the internet list) picks
    /// the list shown while no ad is; unset: the schedule.
    static void SetCatalogKind(std::function<int()> kind);
    void ClearRows();
    void MoveColumn(int from, int to) override;

    CScheduleModel& Model() { return *m_model; }
    CKvListCtrl* List(KvScheduleList which) const { return which == kFlightsList ? m_flights : m_schedule; }

private:
    explicit CScheduleInfoPane(wxWindow* parent);
    void Show(KvScheduleList which);
    KvScheduleList ListOfKind() const;
    /// A header click sorts that list by the column.
    void OnScheduleColumnClick(int col);
    void OnFlightsColumnClick(int col);
    /// The user finished resizing a column of that list.
    void OnScheduleColumnEndDrag(wxGridSizeEvent& event);
    void OnFlightsColumnEndDrag(wxGridSizeEvent& event);
    void ColumnResized(KvScheduleList which, wxGridSizeEvent& event);
    void OnMoveColumnCommand(wxCommandEvent& event);

    CKvListCtrl* m_schedule = nullptr;
    CKvListCtrl* m_flights = nullptr;
    std::unique_ptr<CScheduleModel> m_model;
    wxStaticText* m_notRead = nullptr;
    // The layouts as made from the stored texts: each is written back only
    // when it differs, so a layout the user never changed keeps its text.
    wxString m_scheduleAsMade;
    wxString m_flightsAsMade;
};
