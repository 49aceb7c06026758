#pragma once
/// The quick search panel without its window: what each control holds,
/// which controls are enabled, the entries of its lists, and the criteria
/// the panel's Search writes. The window shows this state and hands every
/// user change to it; the rules that tie one control to another live here.
#include "Common/Db/CSearchCriterion.h"

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

class CSearchPanelModel
{
public:
    enum Text
    {
        AdNumber,
        CustomerName,
        CustomerNumber,
        TextCount
    };
    /// The seven filter lists; entry 0 of each is the blank " " (no filter).
    enum Filter
    {
        Status,
        Product,
        AdType,
        ProdMethod,
        BookingStatus,
        Zone,
        AssignedTo,
        FilterCount
    };
    enum Check
    {
        IgnorePG,
        AllAds,
        MyAds,
        ColorAds,
        JointAds,
        ResizeAds,
        OnlyPrePrint,
        OnlyInternet,
        RecentAds,
        SearchFrom,
        SearchTo,
        CheckCount
    };

    /// Untranslated entries of "Search by :", in index order.
    static const char* const kSearchByEntries[4];
    /// The blank first entry of every filter list.
    static const wxString kBlank;

    /// A panel as built: production groups, filter lists and group lists
    /// read from the lookup tables, nothing entered, the buttons disabled.
    /// `allLabel` is the translated first entry of Prod Group.
    CSearchPanelModel(bool canAccessInternetAds, const wxString& allLabel = "All");

    // ---- What the controls hold -----------------------------------------
    const wxString& GetText(Text which) const { return m_texts[which]; }
    const std::vector<wxString>& GetEntries(Filter which) const { return m_entries[which]; }
    int GetSelection(Filter which) const { return m_selection[which]; }
    wxString GetSelectedText(Filter which) const;
    bool IsEnabled(Filter which) const { return m_filterEnabled[which]; }
    bool IsChecked(Check which) const { return m_checked[which]; }
    bool IsEnabled(Check which) const { return m_checkEnabled[which]; }
    const std::vector<wxString>& GetProdGroupEntries() const { return m_prodGroups; }
    int GetProdGroupSelection() const { return m_prodGroup; }
    bool IsProdGroupEnabled() const { return m_prodGroupEnabled; }
    int GetSearchBy() const { return m_searchBy; }
    const wxDateTime& GetFromDate() const { return m_from; }
    const wxDateTime& GetToDate() const { return m_to; }
    bool IsFromPickerEnabled() const { return m_fromEnabled; }
    bool IsToPickerEnabled() const { return m_toEnabled; }
    /// Search, Save and Clear, which go together.
    bool AreButtonsEnabled() const { return m_buttonsEnabled; }

    // ---- Changes by the user --------------------------------------------
    void SetText(Text which, const wxString& text);
    void Select(Filter which, int index);
    /// Checks or unchecks a box and applies what depends on it.
    void SetChecked(Check which, bool checked);
    void SelectProdGroup(int index);
    void SetSearchBy(int index) { m_searchBy = index; }
    void SetFromDate(const wxDateTime& date) { m_from = date; }
    void SetToDate(const wxDateTime& date) { m_to = date; }

    // ---- The panel's operations -----------------------------------------
    /// Any criterion entered (production group, Ignore Production Group and
    /// "Search by :" do not count).
    bool HasCriteria() const;
    void UpdateButtons(bool enable) { m_buttonsEnabled = enable; }
    /// The ad types, production methods and products offered for the
    /// production-group choice; their lists go back to the blank entry.
    void LoadGroupLists();
    /// Everything back to empty except "Search by :".
    void ClearCriteria();
    /// False when the From date lies after the To date while both are used,
    /// no search runs and the user's ValidateCalender setting reads 0; then
    /// From takes the To date.
    bool ValidateDates(bool searchRunning);
    /// The criteria list the panel's Search writes, key and value per entry.
    std::vector<CSearchCriterion> CollectCriteria() const;

    // ---- A saved search being edited --------------------------------------
    wxString m_loadedSearchName;
    bool m_isGeneralSearch = false;
    wxString m_ownerLabel;
    bool m_restored = false;
    /// Restoring a saved search sets boxes without their handlers and locks
    /// the production group.
    void RestoreCheck(Check which, bool checked, bool enabled) { SetCheck(which, checked, enabled); }
    void SetProdGroupEnabled(bool enabled) { m_prodGroupEnabled = enabled; }

private:
    void AfterChange() { UpdateButtons(HasCriteria()); }
    void UpdateInternetOption();
    void ResetFilter(Filter which) { m_selection[which] = 0; }
    void SetCheck(Check which, bool checked, bool enabled)
    {
        m_checked[which] = checked;
        m_checkEnabled[which] = enabled;
    }
    void FillGroupList(Filter which, const std::vector<wxString>& names);
    /// Offers the group's ad types, production methods and products, each list
    /// on its blank entry.
    void FillGroupCombos(const std::vector<wxString>& adTypes, const std::vector<wxString>& methods,
                         const std::vector<wxString>& products);

    bool m_canAccessInternetAds;
    wxString m_texts[TextCount];
    std::vector<wxString> m_entries[FilterCount];
    int m_selection[FilterCount] = {};
    bool m_filterEnabled[FilterCount];
    bool m_checked[CheckCount] = {};
    bool m_checkEnabled[CheckCount];
    std::vector<wxString> m_prodGroups;
    int m_prodGroup = 0;
    bool m_prodGroupEnabled = true;
    int m_searchBy = 0;
    wxDateTime m_from;
    wxDateTime m_to;
    bool m_fromEnabled = false;
    bool m_toEnabled = false;
    bool m_buttonsEnabled = false;
};
