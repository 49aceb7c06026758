#pragma once
/// The "History" page of the detail notebook: an inner notebook with the
/// Comments, Sessions and Kestrovan History lists of the selected ad. A thin
/// window over CHistoryModel, which holds the rows and every rule.
///
/// Other commands reach it through Get() after they changed an ad; the entry
/// points that plug-ins call on their own thread post themselves to the UI
/// thread first.
#include "src/lists/DetailColumns.h"
#include "src/lists/ui/DetailPage.h"
#include "src/panes/HistoryModel.h"

#include <wx/panel.h>

#include <functional>
#include <memory>
#include <optional>

class CKvListCtrl;
class wxNotebook;
class wxBookCtrlEvent;
class wxGridEvent;
class wxGridSizeEvent;
class wxStaticText;

class CHistoryPane : public wxPanel, public IDetailPage, public IDetailColumnMover
{
public:
    /// The page, created on the first call as a child of `parent`.
    static CHistoryPane* Instance(wxWindow* parent);
    /// The page; null before it is made and after it is gone.
    static CHistoryPane* Get();

    /// Stores the column layouts and the selected inner page in the preferences.
    ~CHistoryPane() override;

    /// How the page finds the ad selected alone in the catalog, when the
    /// user turns its inner notebook (false: none, or several selected).
    static void SetSelectedAdSource(std::function<bool(AdReference&)> source);

    // IDetailPage
    wxWindow* GetWindow() override { return this; }
    void LoadAd(const AdReference& ad) override { LoadHistory(ad); }

    void LoadHistory(const AdReference& ad);
    void UpdateUI();
    void Clear();
    /// Shows inner page 0, 1 or 2; any other value page 0.
    void SelectTab(int page);
    int GetSelectedTab() const;
    void MoveColumn(int from, int to) override;

    void LoadSessions(long sessionId, bool isPreprint);
    void InsertLatestHistoryRow(const wxDateTime& time, const wxString& userName, const wxString& workStation,
                                const wxString& action, wxString comments, const wxString& previousStatusName,
                                const wxString& newStatusName);
    void AppendLatestHistory(unsigned long historyId, bool isPreprint, const wxString& infoId);
    void AppendLatestInternetHistory(unsigned long historyId, const wxString& campaignUnitId,
                                     const wxString& campaignId);
    /// The ad's history lines for the open-ad request; loads the ad first
    /// unless the History page shows it already, read. No value when the
    /// entries could not be read (the box shown).
    std::optional<CHistoryLines> GetHistoryLines(const AdReference& ad, bool historyPageShown);

    CHistoryModel& Model() { return *m_model; }
    CKvListCtrl* List(int page) const;
    wxNotebook* Notebook() const { return m_notebook; }

private:
    explicit CHistoryPane(wxWindow* parent);
    void CreateControls();
    void RefreshLabels();

    void OnColumnClick(int col);
    void OnColumnEndDrag(wxGridSizeEvent& event);
    void OnItemActivated(wxGridEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnMoveColumnCommand(wxCommandEvent& event);

    wxNotebook* m_notebook = nullptr;
    wxStaticText* m_notRead = nullptr;
    CKvListCtrl* m_lists[3] = {nullptr, nullptr, nullptr};
    wxStaticText* m_commentCount = nullptr;
    wxStaticText* m_historyCount = nullptr;
    wxStaticText* m_sessionCount = nullptr;
    wxStaticText* m_effectiveTime = nullptr;
    std::unique_ptr<CHistoryModel> m_model;
    // The layout as made from the stored text: written back only when it
    // differs, so a layout the user never changed keeps its stored text.
    wxString m_layoutAsMade;
    AdReference m_ad;
};
