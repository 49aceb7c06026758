/*
 * Lays out the advanced search page and keeps its controls and m_model in step. User input reaches
 * the model through CopyToModel, the model applies its rules, and ShowModel writes the result
 * back, so a handler that shows without copying first would lose what the user has just entered.
 * m_showing marks the times when the pane itself changes controls, and the text and production
 * group handlers ignore events then. Search, Save and Clear also ask SearchRuns before they touch
 * the model. One pane at a time is registered for Instance.
 */
#include "src/search/ui/CAdvanceSearchPane.h"

#include "Common/Session/CUser.h"
#include "src/search/ui/CSaveSearchDlg.h"
#include "Common/DialogCommon/ControlNames.h"
#include "Common/DialogCommon/ImageLoading.h"
#include "Common/DialogCommon/StoredText.h"
#include "Common/DialogCommon/ToolkitSizes.h"
#include "platform/WallTime.h"

#include <wx/bmpbuttn.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace
{
// Set by the constructor and cleared by the destructor, so once the pane is destroyed Instance can
// make a new one.
CAdvanceSearchPane* g_advanceSearchPane = nullptr;

/// What may be typed into Ad Number, All Customers and Customer No.
constexpr unsigned long kAdvAdNumberLimit = 20, kAdvCustomerNameLimit = 255, kAdvCustomerNumberLimit = 25;

// These ids tie the controls to the event table below. The date pickers and the "Search by" box
// have no entry there: their values reach the model with the next CopyToModel that another control
// or command causes. All captions share ID_ADV_LABEL, which no handler listens to.
enum
{
    ID_ADV_PROD_GROUP = 10000,
    ID_ADV_IGNORE_PG = 10001,
    ID_ADV_LOADED_NAME = 10002,
    ID_ADV_AD_NUMBER = 10003,
    ID_ADV_CUSTOMER_NAME = 10004,
    ID_ADV_CUSTOMER_NUMBER = 10005,
    ID_ADV_CLEAR = 10006,
    ID_ADV_SEARCH = 10007,
    ID_ADV_SEARCH_TO = 10008,
    ID_ADV_SEARCH_FROM = 10009,
    ID_ADV_TO_DATE = 10010,
    ID_ADV_LIST = 10011,
    ID_ADV_SAVE = 10012,
    ID_ADV_TRASH = 10013,
    ID_ADV_FROM_DATE = 10014,
    ID_ADV_SEARCH_BY = 10015,
    ID_ADV_TREE = 10016,
    ID_ADV_ONLY_PREPRINT = 10017,
    ID_ADV_RECENT_ADS = 10018,
    ID_ADV_ONLY_INTERNET = 10019,
    ID_ADV_ALL_ADS = 10020,
    ID_ADV_STAND_BY = 10021,
    ID_ADV_DELETE_MENU = 0,
    ID_ADV_LABEL = 5105
};

wxBitmap LoadGif(const char* name)
{
    return LoadProgramBitmap(name, 24);
}

// With no current user the answer is false.
bool HasRight9()
{
    const CUser* user = CUser::Get();
    return user && user->HasRight9();
}
}  // namespace

// The trash button and the popup menu's Delete share one handler, as do the text and selection
// events of the production group box.
wxBEGIN_EVENT_TABLE(CAdvanceSearchPane, CScrolledControls)
    EVT_BUTTON(ID_ADV_SEARCH, CAdvanceSearchPane::OnSearch)
    EVT_BUTTON(ID_ADV_SAVE, CAdvanceSearchPane::OnSave)
    EVT_BUTTON(ID_ADV_CLEAR, CAdvanceSearchPane::OnClear)
    EVT_TREE_ITEM_EXPANDED(ID_ADV_TREE, CAdvanceSearchPane::OnTreeExpanded)
    EVT_TREE_ITEM_ACTIVATED(ID_ADV_TREE, CAdvanceSearchPane::AddCriterionFromTree)
    EVT_LIST_ITEM_SELECTED(ID_ADV_LIST, CAdvanceSearchPane::OnListSelected)
    EVT_LIST_ITEM_DESELECTED(ID_ADV_LIST, CAdvanceSearchPane::OnListDeselected)
    EVT_BUTTON(ID_ADV_TRASH, CAdvanceSearchPane::DeleteSelectedCriterion)
    EVT_CHECKBOX(ID_ADV_SEARCH_FROM, CAdvanceSearchPane::OnSearchFrom)
    EVT_CHECKBOX(ID_ADV_RECENT_ADS, CAdvanceSearchPane::OnRecentAds)
    EVT_CHECKBOX(ID_ADV_SEARCH_TO, CAdvanceSearchPane::OnSearchTo)
    EVT_LIST_ITEM_RIGHT_CLICK(ID_ADV_LIST, CAdvanceSearchPane::OnListRightClick)
    EVT_TEXT(ID_ADV_AD_NUMBER, CAdvanceSearchPane::OnTextUpdated)
    EVT_TEXT(ID_ADV_CUSTOMER_NAME, CAdvanceSearchPane::OnTextUpdated)
    EVT_TEXT(ID_ADV_CUSTOMER_NUMBER, CAdvanceSearchPane::OnTextUpdated)
    EVT_TEXT(ID_ADV_PROD_GROUP, CAdvanceSearchPane::OnProdGroup)
    EVT_COMBOBOX(ID_ADV_PROD_GROUP, CAdvanceSearchPane::OnProdGroup)
    EVT_CHECKBOX(ID_ADV_IGNORE_PG, CAdvanceSearchPane::OnIgnorePG)
    EVT_CHECKBOX(ID_ADV_STAND_BY, CAdvanceSearchPane::OnStandBy)
    EVT_MENU(ID_ADV_DELETE_MENU, CAdvanceSearchPane::DeleteSelectedCriterion)
    EVT_CHECKBOX(ID_ADV_ONLY_PREPRINT, CAdvanceSearchPane::OnOnlyPrePrint)
    EVT_CHECKBOX(ID_ADV_ONLY_INTERNET, CAdvanceSearchPane::OnOnlyInternet)
    EVT_CHECKBOX(ID_ADV_ALL_ADS, CAdvanceSearchPane::OnAllAds)
wxEND_EVENT_TABLE()

CAdvanceSearchPane* CAdvanceSearchPane::Instance(wxWindow* parent)
{
    // Without a parent this only looks the pane up and may return null. Once a pane exists, the
    // parent passed in is ignored.
    if (!g_advanceSearchPane && parent)
        g_advanceSearchPane = new CAdvanceSearchPane(parent);
    return g_advanceSearchPane;
}

CAdvanceSearchPane::CAdvanceSearchPane(wxWindow* parent)
    : CScrolledControls(parent)
{
    // Registered before the controls are built, so a call to Instance during construction finds
    // this pane instead of making a second one.
    g_advanceSearchPane = this;
    // Creating controls can raise text events while later control pointers are still null; the
    // flag keeps OnTextUpdated and OnProdGroup from reaching CopyToModel, which reads every
    // control.
    m_showing = true;
    BuildControls();
    SetWindowStyle(wxTAB_TRAVERSAL);
    m_popup = std::make_unique<wxMenu>();
    m_popup->Append(ID_ADV_DELETE_MENU, _("Delete"), _("Delete the Criteria"));
    SetScrollRate(20, 20);
    // 50 steps of 20 pixels, the scroll rate set above: 1000 by 1000 pixels.
    SetVirtualSize(50 * 20, 50 * 20);
    // The root can open only when it has children, so this comes after BuildControls has added the
    // categories.
    m_tree->Expand(m_root);
    m_showing = false;
    ShowModel();
}

CAdvanceSearchPane::~CAdvanceSearchPane()
{
    if (g_advanceSearchPane == this)
        g_advanceSearchPane = nullptr;
}

void CAdvanceSearchPane::SetHooks(const AdvancedSearchHooks& hooks,
                                  std::function<void(const wxString&, int)> addTreeItem)
{
    // m_hooks serves Search and the test for a running search; the tree callback is used only when
    // saving.
    m_hooks = hooks;
    m_addTreeItem = std::move(addTreeItem);
}

// Creates each control that CopyToModel and ShowModel use without a null test, so a control left
// out here would crash the first ShowModel. The columns are added to the row from left to right:
// criteria, tree, list, trash button, dates. Starting values come from m_model, which is already
// constructed as a member.
void CAdvanceSearchPane::BuildControls()
{
    wxWindow* const page = Controls();
    auto* row = new wxBoxSizer(wxHORIZONTAL);

    // 1. The criteria column.
    auto* criteria = new wxBoxSizer(wxVERTICAL);
    // Appends the finished line to the criteria column, so the order of the calls is the order on
    // the page.
    auto labelled = [&](int id, const wxString& label, unsigned long maxLength) {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        auto* caption = new CFieldLabel(page, ID_ADV_LABEL, label, wxDefaultPosition, wxSize(120, -1));
        line->Add(caption, 0, wxALIGN_CENTER_VERTICAL);
        auto* box = new wxTextCtrl(page, id, wxString(), wxDefaultPosition, wxSize(120, -1));
        caption->Names(box);
        box->SetMaxLength(maxLength);
        line->Add(box, 0, wxALIGN_CENTER_VERTICAL);
        criteria->Add(line, 0, wxALL, 2);
        return box;
    };
    m_adNumber = labelled(ID_ADV_AD_NUMBER, _("Ad Number"), kAdvAdNumberLimit);
    m_customerName = labelled(ID_ADV_CUSTOMER_NAME, _("All Customers"), kAdvCustomerNameLimit);
    m_customerNumber = labelled(ID_ADV_CUSTOMER_NUMBER, _("Customer No."), kAdvCustomerNumberLimit);

    auto* groupLine = new wxBoxSizer(wxHORIZONTAL);
    auto* groupLabel = new CFieldLabel(page, ID_ADV_LABEL, _("Prod Group"), wxDefaultPosition, wxSize(120, -1));
    groupLine->Add(groupLabel, 0, wxALIGN_CENTER_VERTICAL);
    // The entries keep the model's order, because the selection is exchanged with the model as a
    // plain index.
    wxArrayString groups;
    for (const wxString& item : m_model.m_groupItems)
        groups.Add(item);
    // An empty array has no groups[0], hence the empty starting text when the model offers no
    // groups.
    m_group = new wxComboBox(page, ID_ADV_PROD_GROUP, groups.IsEmpty() ? wxString() : groups[0], wxDefaultPosition,
                             wxSize(120, -1), groups, wxCB_READONLY);
    FitChoiceToEntries(m_group, 120);
    groupLabel->Names(m_group);
    groupLine->Add(m_group, 0, wxALIGN_CENTER_VERTICAL);
    criteria->Add(groupLine, 0, wxALL, 2);

    // Files each box under its model index, which lets the copying and showing loops run over
    // m_checks. Every index below kAdvCheckCount must be made through here. As an example of the
    // width rule, 110 asked and 131 needed gives 131.
    auto check = [&](int which, int id, const wxString& label, int width) {
        // The given width is the least: this toolkit's labels may need more.
        m_checks[which] = new wxCheckBox(page, id, label);
        m_checks[which]->SetMinSize(wxSize(std::max(width, m_checks[which]->GetBestSize().x), -1));
        return m_checks[which];
    };
    auto* flags = new wxFlexGridSizer(2, 2, 2, 2);
    flags->Add(check(kAdvOnlyPrePrint, ID_ADV_ONLY_PREPRINT, _("Only PrePrint"), 110));
    flags->Add(check(kAdvRecentAds, ID_ADV_RECENT_ADS, _("Recent Ads"), 85));
    flags->Add(check(kAdvOnlyInternet, ID_ADV_ONLY_INTERNET, _("Only Internet"), 110));
    flags->Add(check(kAdvAllAds, ID_ADV_ALL_ADS, _("All Ads"), 85));
    criteria->Add(flags, 0, wxALL, 2);
    criteria->Add(check(kAdvIgnorePG, ID_ADV_IGNORE_PG, _("Ignore Production Group"), 120), 0, wxALL, 2);
    criteria->Add(check(kAdvStandBy, ID_ADV_STAND_BY, _("Stand by Ads"), 120), 0, wxALL, 2);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto button = [&](int id, const char* image, const char* disabled, const wxString& caption,
                      const wxString& tip) {
        auto* column = new wxBoxSizer(wxVERTICAL);
        auto* b = new wxBitmapButton(page, id, LoadGif(image));
        b->SetBitmapDisabled(LoadGif(disabled));
        b->SetToolTip(tip);
        column->Add(b, 0, wxALIGN_CENTER_HORIZONTAL);
        // The caption under the picture names the button.
        column->Add(new CPlainText(page, ID_ADV_LABEL, caption), 0, wxALIGN_CENTER_HORIZONTAL);
        NameControl(b, caption);
        buttons->Add(column, 0, wxALL, 4);
        return b;
    };
    m_search = button(ID_ADV_SEARCH, "gosearch.gif", "gosearchDisabled.gif", _("Search"), _("Used for searching results"));
    m_save = button(ID_ADV_SAVE, "savesearch.gif", "savesearchDisabled.gif", _("Save"),
                    _("Used for saving a search in database"));
    m_clear = button(ID_ADV_CLEAR, "clearsearch.gif", "clearsearchDisabled.gif", _("Clear"),
                     _("Used for clearing the selected criteria"));
    // As the default button, Search is pressed by Enter when the focused control does not use that
    // key itself.
    m_search->SetDefault();
    criteria->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL);
    // Without auto-resize the label keeps the width the sizer gave it when its text changes, and
    // the centring works within that width.
    m_loadedLabel = new CPlainText(page, ID_ADV_LOADED_NAME, wxString(), wxDefaultPosition, wxDefaultSize,
                                     wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    criteria->Add(m_loadedLabel, 0, wxEXPAND | wxALL, 2);
    row->Add(criteria, 0, wxALL, 4);

    // 2. The criteria tree, 3. the list, 4. the trash can.
    m_tree = new wxTreeCtrl(page, ID_ADV_TREE, wxDefaultPosition, wxDefaultSize,
                            wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxSUNKEN_BORDER);
    m_root = m_tree->AddRoot(_("Search"));
    // A category that is not shown keeps an invalid item id at its index, so the other indices
    // still match the model; later loops test IsOk for this reason.
    for (int c = 0; c < kAdvCategoryCount; ++c)
        if (c != kAdvOrderTaker || m_model.m_orderTakerShown)
            m_categoryItems[c] = m_tree->AppendItem(m_root, wxGetTranslation(AdvancedCategoryLabel(c)));
    m_tree->SetMinSize(wxSize(180, 150));
    NameControl(m_tree, _("Criteria"));
    row->Add(m_tree, 1, wxEXPAND | wxALL, 4);
    m_list = new wxListCtrl(page, ID_ADV_LIST, wxDefaultPosition, wxDefaultSize,
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_NO_HEADER | wxSUNKEN_BORDER);
    m_list->InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT, 250);
    m_list->SetMinSize(wxSize(180, 150));
    NameControl(m_list, _("Chosen Criteria"));
    row->Add(m_list, 1, wxEXPAND | wxALL, 4);
    m_trash = new wxBitmapButton(page, ID_ADV_TRASH, LoadGif("TRASH_EN.gif"), wxDefaultPosition, wxSize(30, 30));
    m_trash->SetBitmapDisabled(LoadGif("TRASH_EN_DISABLED.gif"));
    NameControl(m_trash, _("Delete Criterion"));
    row->Add(m_trash, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);

    // 5. The date range.
    auto* dates = GroupSizer(wxVERTICAL, page, _("Date"));
    auto* byLine = new wxBoxSizer(wxHORIZONTAL);
    auto* byLabel = new CFieldLabel(page, ID_ADV_LABEL, _("Search by :"), wxDefaultPosition, wxSize(100, -1));
    byLine->Add(byLabel, 0, wxALIGN_CENTER_VERTICAL);
    wxArrayString kinds;
    // The position in this list is what the model stores as m_searchBy: Start Date is 0, Pub Date
    // is 3. Reordering the entries would change the meaning of that number.
    for (const char* kind : {"Start Date", "Deadline", "Proof Deadline", "Pub Date"})
        kinds.Add(wxGetTranslation(kind));
    m_searchBy = new wxComboBox(page, ID_ADV_SEARCH_BY, kinds[0], wxDefaultPosition, wxDefaultSize, kinds,
                                wxCB_READONLY);
    m_searchBy->SetMinSize(wxSize(std::max(110, m_searchBy->GetBestSize().x), -1));
    byLabel->Names(m_searchBy);
    byLine->Add(m_searchBy, 0, wxALIGN_CENTER_VERTICAL);
    dates->Add(byLine, 0, wxALL, 2);
    // wxDefaultCoord is -1, so the larger of it and the best width is always the label's own
    // width.
    dates->Add(check(kAdvSearchFrom, ID_ADV_SEARCH_FROM, _("Search From"), wxDefaultCoord), 0, wxALL, 2);
    m_from = new wxDatePickerCtrl(page, ID_ADV_FROM_DATE, WallTime::ToControlDay(m_model.m_fromDate),
                                  wxDefaultPosition, wxDefaultSize, wxDP_DROPDOWN);
    dates->Add(m_from, 0, wxALL, 2);
    dates->Add(check(kAdvSearchTo, ID_ADV_SEARCH_TO, _("Search To"), wxDefaultCoord), 0, wxALL, 2);
    m_to = new wxDatePickerCtrl(page, ID_ADV_TO_DATE, WallTime::ToControlDay(m_model.m_toDate), wxDefaultPosition,
                                wxDefaultSize, wxDP_DROPDOWN);
    dates->Add(m_to, 0, wxALL, 2);
    // Each date stands under the box that turns it on.
    NameControl(m_from, _("From Date"));
    NameControl(m_to, _("To Date"));
    row->Add(dates, 0, wxALL, 4);

    page->SetSizer(row);
    // The box is hidden rather than left out, so the loops over m_checks still find a control at
    // this index.
    m_checks[kAdvIgnorePG]->Show(m_model.m_ignorePGShown);
}

// ---- Between the controls and the model --------------------------------------

void CAdvanceSearchPane::CopyToModel()
{
    // Copies only what the user can change directly. Enabled states, the chosen criteria and the
    // loaded name belong to the model and travel only towards the controls.
    m_model.m_adNumber = m_adNumber->GetValue();
    m_model.m_customerName = m_customerName->GetValue();
    m_model.m_customerNumber = m_customerNumber->GetValue();
    for (int c = 0; c < kAdvCheckCount; ++c)
        m_model.m_checks[c].checked = m_checks[c]->GetValue();
    m_model.m_groupSelection = m_group->GetSelection();
    m_model.m_searchBy = m_searchBy->GetSelection();
    m_model.m_fromDate = WallTime::FromControlDay(m_from->GetValue());
    m_model.m_toDate = WallTime::FromControlDay(m_to->GetValue());
}

// Writes the whole model to the controls and may be called after any model change. The flag is a
// plain bool that is cleared at the end, so calls must not be nested.
void CAdvanceSearchPane::ShowModel()
{
    m_showing = true;
    // A saved search may hold more than may be typed: shown whole.
    ShowStoredText(m_adNumber, kAdvAdNumberLimit, m_model.m_adNumber);
    ShowStoredText(m_customerName, kAdvCustomerNameLimit, m_model.m_customerName);
    ShowStoredText(m_customerNumber, kAdvCustomerNumberLimit, m_model.m_customerNumber);
    for (int c = 0; c < kAdvCheckCount; ++c)
    {
        m_checks[c]->SetValue(m_model.m_checks[c].checked);
        m_checks[c]->Enable(m_model.m_checks[c].enabled);
    }
    if (m_group->GetSelection() != m_model.m_groupSelection)
        m_group->SetSelection(m_model.m_groupSelection);
    m_group->Enable(m_model.m_groupEnabled);
    m_searchBy->SetSelection(m_model.m_searchBy);
    m_from->SetValue(WallTime::ToControlDay(m_model.m_fromDate));
    m_to->SetValue(WallTime::ToControlDay(m_model.m_toDate));
    // A date can be edited only while its box is ticked; this is why OnSearchFrom and OnSearchTo
    // need no more than a copy and a show.
    m_from->Enable(m_model.m_checks[kAdvSearchFrom].checked);
    m_to->Enable(m_model.m_checks[kAdvSearchTo].checked);
    ShowTree();
    ShowList();
    if (m_loadedLabel->GetLabel() != m_model.m_loadedLabel)
        m_loadedLabel->SetLabel(m_model.m_loadedLabel);
    // Must follow ShowList, which may clear m_deleteEnabled, the flag that decides the trash
    // button here.
    UpdateButtons();
    m_showing = false;
}

void CAdvanceSearchPane::ShowTree()
{
    for (int c = 0; c < kAdvCategoryCount; ++c)
    {
        const wxTreeItemId item = m_categoryItems[c];
        // A category is refilled only when its version number has moved: with 1 shown and 2 in the
        // model it is rebuilt and 2 is noted, and the next call skips it. Unchanged categories
        // thus keep their open state and selection.
        if (!item.IsOk() || m_shownVersions[c] == m_model.m_valuesVersion[c])
            continue;
        // The tree owns the CTreeData of its items and deletes it with them, so no pointer to it
        // may be kept across a refill.
        m_tree->DeleteChildren(item);
        for (const AdvancedValue& value : m_model.m_values[c])
            m_tree->AppendItem(item, value.name, -1, -1, new CTreeData(value.id));
        m_shownVersions[c] = m_model.m_valuesVersion[c];
    }
    if (m_model.m_collapseTree)
    {
        for (const wxTreeItemId& item : m_categoryItems)
            if (item.IsOk())
                m_tree->Collapse(item);
        // A request to collapse is served once; left set, it would fold the tree again at every
        // later ShowModel.
        m_model.m_collapseTree = false;
    }
}

void CAdvanceSearchPane::ShowList()
{
    // Rows are compared by count and then by text, and an equal list is left alone, so its
    // selection and scroll position survive the many ShowModel calls. The count goes first because
    // it keeps the index into the model's list in range.
    bool same = m_list->GetItemCount() == static_cast<int>(m_model.m_list.size());
    for (int i = 0; same && i < m_list->GetItemCount(); ++i)
        same = m_list->GetItemText(i) == m_model.m_list[static_cast<size_t>(i)].text;
    if (same)
        return;
    m_list->DeleteAllItems();
    for (size_t i = 0; i < m_model.m_list.size(); ++i)
    {
        const long at = m_list->InsertItem(static_cast<long>(i), m_model.m_list[i].text);
        m_list->SetItemData(at, m_model.m_list[i].id);
    }
    // The selection went with the old entries.
    m_model.m_deleteEnabled = false;
}

void CAdvanceSearchPane::UpdateButtons()
{
    const bool enabled = m_model.ButtonsEnabled() && !m_searchRunning;
    m_search->Enable(enabled);
    m_save->Enable(enabled);
    m_clear->Enable(enabled);
    m_trash->Enable(m_model.m_deleteEnabled);
}

void CAdvanceSearchPane::SetSearchRunning(bool running)
{
    // The flag holds until a call with false, and the buttons follow at once.
    m_searchRunning = running;
    UpdateButtons();
}

bool CAdvanceSearchPane::SearchRuns() const
{
    // Either source is enough: the pane's own flag or the hook's answer. The hook is tested first
    // because calling an empty std::function throws.
    return m_searchRunning || (m_hooks.isSearchRunning && m_hooks.isSearchRunning());
}

// ---- Commands ------------------------------------------------------------------------

void CAdvanceSearchPane::ClearCriteria()
{
    // Whatever Clear leaves alone is then shown as the user last set it, not as an older copy in
    // the model.
    CopyToModel();
    m_model.Clear();
    ShowModel();
}

void CAdvanceSearchPane::SetLoadedSearch(const wxString& storedName, bool general)
{
    // Only records the values; the page does not change until the next ShowModel, for example the
    // one in RestoreSearch.
    m_model.m_loadedName = storedName;
    m_model.m_loadedGeneral = general;
}

void CAdvanceSearchPane::RestoreSearch(const wxString& folder)
{
    // Brings this page to the front when the parent is a notebook. The cast gives null for any
    // other parent, and FindPage gives wxNOT_FOUND when the pane is not one of its pages; that
    // negative value must not reach the size_t cast.
    if (auto* book = wxDynamicCast(GetParent(), wxBookCtrlBase))
    {
        const int page = book->FindPage(this);
        if (page != wxNOT_FOUND)
            book->SetSelection(static_cast<size_t>(page));
    }
    CopyToModel();
    m_model.RestoreSearch(folder);
    ShowModel();
}

void CAdvanceSearchPane::OnSearch(wxCommandEvent&)
{
    // A click queued before the buttons went off: the running search's
    // criteria stay as they are.
    if (SearchRuns())
        return;
    CopyToModel();
    m_model.Search(m_hooks);
    ShowModel();
}

void CAdvanceSearchPane::OnSave(wxCommandEvent&)
{
    // Asked before CopyToModel, since the copy alone would already change the criteria of a
    // running search.
    if (SearchRuns())
        return;
    CopyToModel();
    SaveSearchHooks hooks;
    // Handed to the model so that it can ask for a name without knowing the dialog. The folders
    // are filled in before the dialog asks, and the answers come back through the two references.
    // The captured pane outlives the hooks, which are local to this call.
    hooks.askName = [this](const wxString& proposed, wxString& folder, wxString& name) {
        CSaveSearchDlg dialog(this);
        dialog.FillFolders(proposed);
        dialog.AskName(folder, name);
    };
    hooks.addTreeItem = m_addTreeItem;
    const bool running = m_hooks.isSearchRunning && m_hooks.isSearchRunning();
    m_model.Save(running, HasRight9(), hooks);
    ShowModel();
}

void CAdvanceSearchPane::OnClear(wxCommandEvent&)
{
    // ClearCriteria itself does not ask whether a search runs, so the click has to.
    if (SearchRuns())
        return;
    ClearCriteria();
}

void CAdvanceSearchPane::OnTreeExpanded(wxTreeEvent&)
{
}

void CAdvanceSearchPane::AddCriterionFromTree(wxTreeEvent&)
{
    // Works on the selected item. The root and the categories carry no CTreeData, so activating
    // one of them adds nothing and only refreshes the buttons.
    const wxTreeItemId item = m_tree->GetSelection();
    const wxTreeItemId parent = item.IsOk() ? m_tree->GetItemParent(item) : wxTreeItemId();
    auto* data = item.IsOk() ? dynamic_cast<CTreeData*>(m_tree->GetItemData(item)) : nullptr;
    if (parent.IsOk() && data && m_tree->GetItemText(parent) != _("Search"))
    {
        int category = -1;
        // Turns the parent item back into the model's category index: a value under
        // m_categoryItems[2] gives 2. Hidden categories have invalid ids and are passed over.
        for (int c = 0; c < kAdvCategoryCount; ++c)
            if (m_categoryItems[c].IsOk() && m_categoryItems[c] == parent)
                category = c;
        CopyToModel();
        m_model.AddCriterion(category, data->GetId(), m_tree->GetItemText(item));
        ShowModel();
        return;
    }
    UpdateButtons();
}

void CAdvanceSearchPane::OnListSelected(wxListEvent&)
{
    // Kept in the model as well as on the button, because UpdateButtons sets the button from this
    // flag each time it runs.
    m_model.m_deleteEnabled = true;
    m_trash->Enable(true);
}

void CAdvanceSearchPane::OnListDeselected(wxListEvent&)
{
    m_model.m_deleteEnabled = false;
    m_trash->Enable(false);
}

// The menu can call this with nothing selected; GetNextItem then gives -1 and nothing happens.
// ShowList inserts rows in the model's order, so the row number is also the index into the model's
// list.
void CAdvanceSearchPane::DeleteSelectedCriterion(wxCommandEvent&)
{
    const long selected = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (selected < 0)
        return;
    CopyToModel();
    const int next = m_model.DeleteCriterion(static_cast<int>(selected));
    ShowModel();
    // A negative answer means there is no row to select next. The selection is made after
    // ShowModel, because rebuilding the list drops it and clears m_deleteEnabled; doing it earlier
    // would leave the trash button off. With the new row selected and focused, the user can delete
    // several criteria in succession.
    if (next >= 0)
    {
        m_list->SetItemState(next, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        m_model.m_deleteEnabled = true;
        m_list->SetFocus();
    }
    UpdateButtons();
}

void CAdvanceSearchPane::OnListRightClick(wxListEvent&)
{
    // The mouse position is in screen coordinates, while PopupMenu expects those of the pane. The
    // pane keeps ownership of the menu, which is reused for each click.
    PopupMenu(m_popup.get(), ScreenToClient(wxGetMousePosition()));
}

void CAdvanceSearchPane::OnSearchFrom(wxCommandEvent&)
{
    CopyToModel();
    ShowModel();
}

void CAdvanceSearchPane::OnSearchTo(wxCommandEvent&)
{
    CopyToModel();
    ShowModel();
}

void CAdvanceSearchPane::OnRecentAds(wxCommandEvent&)
{
    // Ticking this box changes no other control, so refreshing the buttons is enough.
    CopyToModel();
    UpdateButtons();
}

void CAdvanceSearchPane::OnTextUpdated(wxCommandEvent&)
{
    // ShowModel fills the text boxes one after another. Without this test, the event from Ad
    // Number would copy the old customer name back over the new one still waiting in the model.
    if (m_showing)
        return;
    CopyToModel();
    UpdateButtons();
}

void CAdvanceSearchPane::OnProdGroup(wxCommandEvent&)
{
    // The box raises a text and a selection event for one change.
    if (m_showing || m_group->GetSelection() == m_model.m_groupSelection)
        return;
    // The copy also ends the pair of events: going from 0 to 2, the first event stores 2, and the
    // second finds 2 on both sides and returns.
    CopyToModel();
    m_model.OnProdGroupChanged();
    ShowModel();
}

void CAdvanceSearchPane::OnIgnorePG(wxCommandEvent&)
{
    // The model's rule works on the copied state, so the copy comes first, and ShowModel then
    // carries its effects to the other controls. The check box handlers need no m_showing test,
    // because wxCheckBox::SetValue raises no event.
    CopyToModel();
    m_model.OnIgnorePGChanged();
    ShowModel();
}

void CAdvanceSearchPane::OnStandBy(wxCommandEvent&)
{
    CopyToModel();
    m_model.OnStandByChanged();
    ShowModel();
}

void CAdvanceSearchPane::OnOnlyPrePrint(wxCommandEvent&)
{
    CopyToModel();
    m_model.OnOnlyPrePrintChanged();
    ShowModel();
}

void CAdvanceSearchPane::OnOnlyInternet(wxCommandEvent&)
{
    CopyToModel();
    m_model.OnOnlyInternetChanged();
    ShowModel();
}

void CAdvanceSearchPane::OnAllAds(wxCommandEvent&)
{
    CopyToModel();
    m_model.OnAllAdsChanged();
    ShowModel();
}
