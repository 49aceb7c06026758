#pragma once
/// The "Preferences" dialog: the settings of the user's production groups,
/// shown and never changed, beside the user's own preferences, which OK
/// stores and applies; with right 9 also the e-proof administration page.
/// The rules live in src/prefs (loading table, working column copies,
/// default-search entries, apply step); the dialog shows and routes.
#include "src/prefs/ColumnWorkingCopy.h"
#include "src/prefs/PrefsApply.h"
#include "src/prefs/PrefsLoading.h"

#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>

#include <map>

class wxBoxSizer;
class wxCheckBox;
class wxChoice;
class wxPanel;
class wxStaticText;
class wxTextCtrl;

class CPrefsDlg : public wxDialog, private IPrefsControlSink
{
public:
    /// Builds and loads the whole dialog; the first of the user's groups
    /// becomes current.
    explicit CPrefsDlg(wxWindow* parent);
    ~CPrefsDlg() override;

    /// Selects a notebook page (the lists pass 5, "Columns").
    void SelectPage(int page) override;
    /// On "Columns", the inner page "Internet Ads" or "Print Ads".
    void SelectColumnListPage(bool internet);
    /// The list's working copy back to its built-in columns.
    void ResetColumnSettings(bool internet);
    /// Copies the user's values into the preferences, applies the column
    /// layouts and writes the plug-in preference file; returns 0.
    int ApplySettings();
    bool HaveColumnsChanged(bool internet) const;
    int GetCurrentPage() const;

    /// For tests and screenshots.
    wxNotebook* GetNotebook() const { return m_notebook; }
    wxWindow* Control(int id) const;
    /// The naming of stored settings no choice holds; hidden when none.
    wxStaticText* GetUnlistedNote() const { return m_unlistedNote; }
    const CColumnWorkingCopy& WorkingCopy(bool internet) const { return internet ? m_internetColumns : m_printColumns; }

private:
    // ---- Building -----------------------------------------------------------
    void BuildPages();
    wxPanel* BuildFilesPage();
    wxPanel* BuildSetupPage();
    wxPanel* BuildOutputPage();
    wxPanel* BuildConfigPage();
    wxPanel* BuildViewPage();
    wxPanel* BuildColumnsPage();
    wxPanel* BuildStatusesPage();
    wxPanel* BuildProofOutputPage();
    wxComboBox* AddList(wxWindow* parent, wxSizer* sizer, const wxString& label, int id, bool editable = false,
                        int width = 150);
    wxCheckBox* AddCheck(wxWindow* parent, wxSizer* sizer, const wxString& label, int id);
    wxTextCtrl* AddText(wxWindow* parent, wxSizer* sizer, const wxString& label, int id, bool readOnly);
    void FillChoiceLists();
    void FillStatusAndScenarioLists();
    void DisableGroupPages();

    // ---- Loading --------------------------------------------------------------
    void LoadGroupSettings();
    void UpdateGroupBySample() override;
    void FillDefaultSearchChoices();
    void FillColumnLists();
    void StoreColumnChecks();
    CPrefsUserValues ReadUserValues() const;
    /// The user's values with every text left as loaded taken as stored.
    CPrefsUserValues ChangedUserValues() const;

    // IPrefsControlSink
    bool SelectItem(int id, const wxString& text) override;
    void ShowText(int id, const wxString& text) override;
    void ShowUnlistedText(int id, const wxString& text) override;
    /// Takes out the entry a stored text that no entry was added as.
    void DropUnlistedEntry(wxComboBox* list);
    bool SelectIndex(int id, int index) override;
    void NameUnlistedSettings(const std::vector<CUnlistedSetting>& settings) override;
    void SetChecked(int id, bool checked) override;
    void EnableControl(int id, bool enabled) override;
    int PageCount() const override;

    // ---- Events -------------------------------------------------------------
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnProdGroupChoice(wxCommandEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnAutoRefreshClicked(wxCommandEvent& event);
    void OnOverrideClicked(wxCommandEvent& event);
    void OnTiffPreviewClicked(wxCommandEvent& event);
    void OnDigitText(wxCommandEvent& event);
    void OnToDoSearchChanged(wxCommandEvent& event);
    void OnColumnSelected(wxCommandEvent& event);
    void OnColumnChecked(wxCommandEvent& event);
    void OnMoveUp(wxCommandEvent& event);
    void OnMoveDown(wxCommandEvent& event);
    void OnResetColumns(wxCommandEvent& event);
    void MoveSelectedColumn(bool internet, bool up);
    void EnableGroupChoiceForPage(int page);

    bool IsInternetEvent(int id) const;
    wxCheckListBox* ColumnList(bool internet) const { return internet ? m_internetList : m_printList; }
    CColumnWorkingCopy& Copy(bool internet) { return internet ? m_internetColumns : m_printColumns; }
    void ShowButtons(bool internet, const CColumnWorkingCopy::Buttons& buttons);
    void SelectColumnByHeader(bool internet, const wxString& header);

    wxNotebook* m_notebook = nullptr;
    wxNotebook* m_columnsBook = nullptr;
    wxChoice* m_groupChoice = nullptr;
    wxStaticText* m_groupBySample = nullptr;
    wxCheckListBox* m_printList = nullptr;
    wxCheckListBox* m_internetList = nullptr;
    wxComboBox* m_defaultSearch = nullptr;
    wxComboBox* m_toDoSearch = nullptr;
    wxRadioBox* m_validateCalendar = nullptr;
    wxStaticText* m_unlistedNote = nullptr;
    /// The labels of the lists, by id, for the naming of unlisted settings.
    std::map<int, wxString> m_listLabels;
    /// The lists that show a stored text as an entry of their own.
    std::map<wxComboBox*, unsigned int> m_unlistedEntries;
    /// What the controls showed once the settings were loaded.
    CPrefsUserValues m_shownValues;
    /// The default-search entry selected as the dialog opened.
    int m_shownDefaultSearch = -1;
    /// The most characters a field takes when typing (a longer stored text
    /// is still shown whole).
    std::map<int, unsigned long> m_fieldLimits;
    wxPanel* m_eproofPage = nullptr;
    /// Every control that loading or OK reads or sets, by id.
    std::map<int, wxWindow*> m_controls;
    /// The narrowest each labelled list may be.
    std::map<wxComboBox*, int> m_listMinWidths;
    /// The production-group pages, whose controls stay disabled.
    std::vector<wxWindow*> m_groupPages;
    CColumnWorkingCopy m_printColumns{false};
    CColumnWorkingCopy m_internetColumns{true};

    wxDECLARE_EVENT_TABLE();
};

/// The main window's preferences command: the dialog, modal.
void ShowPreferencesDialog(wxWindow* parent);
