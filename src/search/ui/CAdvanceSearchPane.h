#pragma once
/// The "Advanced Search" page of the detail notebook: text boxes, a
/// production group, check boxes, a date range and a tree of categories whose
/// values the user collects into a list. A thin window over
/// CAdvancedSearchModel: each handler copies the controls in, calls the
/// model, and shows the model again.
#include "Common/Base/CSingleton.h"
#include "Common/DialogCommon/ScrolledControls.h"
#include "src/search/AdvancedSearchModel.h"

#include <wx/treectrl.h>

#include <array>
#include <memory>

class wxBitmapButton;
class wxCheckBox;
class wxComboBox;
class wxDatePickerCtrl;
class wxDateEvent;
class wxListCtrl;
class wxListEvent;
class wxMenu;
class wxStaticText;
class wxTextCtrl;

/// The id of a value in its reference table, carried by each value item.
class CTreeData : public wxTreeItemData
{
public:
    explicit CTreeData(int32_t id) : m_id(id) {}
    ~CTreeData() override = default;
    int32_t GetId() const { return m_id; }

private:
    int32_t m_id;
};

class CAdvanceSearchPane : public CScrolledControls, public CSingleton
{
public:
    /// The one pane, made as a child of `parent` on the first call.
    static CAdvanceSearchPane* Instance(wxWindow* parent = nullptr);
    ~CAdvanceSearchPane() override;

    /// What Search and Save need of the rest of the program.
    void SetHooks(const AdvancedSearchHooks& hooks,
                  std::function<void(const wxString& storedName, int position)> addTreeItem);

    void ClearCriteria();
    wxString GetLoadedSearchName() const { return m_model.m_loadedName; }
    /// Set by the searches tree before RestoreSearch.
    void SetLoadedSearch(const wxString& storedName, bool general);
    bool HasCriteria() const { return m_model.HasCriteria(); }
    void UpdateButtons();
    /// While a search runs, Search, Save and Clear stay off: each would
    /// rewrite the criteria and flags the running search reads.
    void SetSearchRunning(bool running);
    /// Shows the global criteria list read from a saved search.
    void RestoreSearch(const wxString& folder);

    void OnSearch(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);

    const CAdvancedSearchModel& GetModel() const { return m_model; }
    wxTreeItemId GetCategoryItem(int category) const { return m_categoryItems[category]; }

private:
    explicit CAdvanceSearchPane(wxWindow* parent);
    void BuildControls();
    /// Copies the controls the user changes into the model.
    void CopyToModel();
    /// Shows the model.
    void ShowModel();
    /// Whether a search runs (its buttons are off meanwhile).
    bool SearchRuns() const;
    void ShowTree();
    void ShowList();

    void OnClear(wxCommandEvent& event);
    void OnTreeExpanded(wxTreeEvent& event);
    void AddCriterionFromTree(wxTreeEvent& event);
    void OnListSelected(wxListEvent& event);
    void OnListDeselected(wxListEvent& event);
    void DeleteSelectedCriterion(wxCommandEvent& event);
    void OnListRightClick(wxListEvent& event);
    void OnSearchFrom(wxCommandEvent& event);
    void OnSearchTo(wxCommandEvent& event);
    void OnRecentAds(wxCommandEvent& event);
    void OnTextUpdated(wxCommandEvent& event);
    void OnProdGroup(wxCommandEvent& event);
    void OnIgnorePG(wxCommandEvent& event);
    void OnStandBy(wxCommandEvent& event);
    void OnOnlyPrePrint(wxCommandEvent& event);
    void OnOnlyInternet(wxCommandEvent& event);
    void OnAllAds(wxCommandEvent& event);

    CAdvancedSearchModel m_model;
    AdvancedSearchHooks m_hooks;
    std::function<void(const wxString&, int)> m_addTreeItem;
    /// Set while the pane shows the model, so its own changes raise nothing.
    bool m_showing = false;
    bool m_searchRunning = false;

    wxTextCtrl* m_adNumber = nullptr;
    wxTextCtrl* m_customerName = nullptr;
    wxTextCtrl* m_customerNumber = nullptr;
    wxComboBox* m_group = nullptr;
    std::array<wxCheckBox*, kAdvCheckCount> m_checks{};
    wxBitmapButton* m_search = nullptr;
    wxBitmapButton* m_save = nullptr;
    wxBitmapButton* m_clear = nullptr;
    wxStaticText* m_loadedLabel = nullptr;
    wxTreeCtrl* m_tree = nullptr;
    wxTreeItemId m_root;
    std::array<wxTreeItemId, kAdvCategoryCount> m_categoryItems;
    std::array<unsigned, kAdvCategoryCount> m_shownVersions{};
    wxListCtrl* m_list = nullptr;
    wxBitmapButton* m_trash = nullptr;
    wxComboBox* m_searchBy = nullptr;
    wxDatePickerCtrl* m_from = nullptr;
    wxDatePickerCtrl* m_to = nullptr;
    std::unique_ptr<wxMenu> m_popup;

    wxDECLARE_EVENT_TABLE();
};
