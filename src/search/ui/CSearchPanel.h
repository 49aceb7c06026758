#pragma once
/// The quick search panel, the "Search" page of the detail notebook: an ad
/// number or customer, the production group, filter lists and boxes and a
/// date range, with Search, Save and Clear. Its rules live in
/// CSearchPanelModel; the panel shows the model and hands it every change.
#include "Common/Base/CSingleton.h"
#include "Common/DialogCommon/ScrolledControls.h"
#include "src/search/SearchPanelModel.h"

#include <functional>
#include <memory>

class wxBitmapButton;
class wxCheckBox;
class wxChoice;
class wxDateEvent;
class wxDatePickerCtrl;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;

class CSearchPanel : public CScrolledControls, public CSingleton
{
public:
    /// The process's panel; the first call builds it on `parent` (later
    /// calls ignore the argument). Null until built.
    static CSearchPanel* Instance(wxWindow* parent = nullptr);
    ~CSearchPanel() override;

    bool HasCriteria() const { return m_model->HasCriteria(); }
    /// Enables or disables Search, Save and Clear together.
    void UpdateButtons(bool enable);
    /// While a search runs, Search, Save and Clear stay off: each would
    /// rewrite the criteria and flags the running search reads, and a second
    /// search is refused anyway.
    void SetSearchRunning(bool running);
    void LoadGroupLists();
    void ClearCriteria();
    /// Re-splits the search-pane and preview-pane splitters so that the
    /// filters show: the height of the "Filters:" box (0 when not found).
    int GetFiltersHeight() const;
    /// False, after telling the user, when From lies after To (From then
    /// takes the To date).
    bool ValidateDates();
    /// Empties the global criteria list and writes the panel's entries.
    void CollectCriteria();

    CSearchPanelModel& GetModel() { return *m_model; }

    /// What Save does with the panel (the saved-search area installs it);
    /// without one, Save says it is not available.
    static void SetSaveHandler(std::function<void(CSearchPanel&)> handler);

    // The loaded saved search (read and set by saving and the searches tree).
    wxString& LoadedSearchName() { return m_model->m_loadedSearchName; }
    bool& IsGeneralSearch() { return m_model->m_isGeneralSearch; }
    wxString& OwnerLabel() { return m_model->m_ownerLabel; }
    bool& IsRestored() { return m_model->m_restored; }
    wxStaticText* GetLoadedSearchLabel() const { return m_loadedLabel; }
    /// Shows what the model holds (after a saved search was put into it).
    void ShowModel();
    /// Puts the global criteria list (a saved search just read) into the
    /// panel and shows its page; `folder` is the search's folder in the tree.
    /// The caller has cleared the panel and set the loaded name and flag.
    void RestoreCriteria(const wxString& folder);

    // Handlers (public for the windowless parts of the tests).
    void OnSearch(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnClear(wxCommandEvent& event);

private:
    explicit CSearchPanel(wxWindow* parent);
    void CreateControls();

    void OnMyAds(wxCommandEvent& event);
    void OnCriterionChanged(wxCommandEvent& event);
    void OnSearchFrom(wxCommandEvent& event);
    void OnSearchTo(wxCommandEvent& event);
    void OnIgnoreProductionGroup(wxCommandEvent& event);
    void OnColorAds(wxCommandEvent& event);
    void OnJointAds(wxCommandEvent& event);
    void OnResizeAds(wxCommandEvent& event);
    void OnOnlyPrePrint(wxCommandEvent& event);
    void OnOnlyInternet(wxCommandEvent& event);
    void OnAllAds(wxCommandEvent& event);
    void OnProductionGroupChanged(wxCommandEvent& event);
    void OnSearchByChanged(wxCommandEvent& event);
    void OnDateChanged(wxDateEvent& event);
    void Checked(CSearchPanelModel::Check which);

    std::unique_ptr<CSearchPanelModel> m_model;
    wxTextCtrl* m_texts[CSearchPanelModel::TextCount] = {};
    wxChoice* m_filters[CSearchPanelModel::FilterCount] = {};
    wxCheckBox* m_checks[CSearchPanelModel::CheckCount] = {};
    wxChoice* m_prodGroup = nullptr;
    wxChoice* m_searchBy = nullptr;
    wxDatePickerCtrl* m_fromDate = nullptr;
    wxDatePickerCtrl* m_toDate = nullptr;
    wxBitmapButton* m_searchButton = nullptr;
    wxBitmapButton* m_saveButton = nullptr;
    wxBitmapButton* m_clearButton = nullptr;
    wxStaticText* m_loadedLabel = nullptr;
    wxStaticBox* m_filtersBox = nullptr;
    bool m_showing = false;
    bool m_searchRunning = false;

    wxDECLARE_EVENT_TABLE();
};
