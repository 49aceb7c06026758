/*
 * Shows a CSearchPanelModel in a scrolled page of controls and starts searches from it. Control
 * events write the user's change to the model; where other controls may be affected, ShowModel
 * then copies the model back over the controls. m_showing is set during that copy, so that the
 * change handlers ignore events raised by it. Search stores the criteria and flags in CSearchState
 * before it starts the run. CreateControls must have finished before the first ShowModel, which
 * dereferences the control pointers.
 */
#include "src/search/ui/CSearchPanel.h"

#include "Common/DialogCommon/ControlNames.h"
#include "Common/DialogCommon/ImageLoading.h"
#include "Common/DialogCommon/StoredText.h"
#include "Common/DialogCommon/ToolkitSizes.h"
#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Session/CUser.h"
#include "src/search/AllAdsSearch.h"
#include "src/search/QuickPanelSearches.h"
#include "src/search/SearchRun.h"
#include "src/search/SearchState.h"
#include "platform/WallTime.h"

#include <wx/bmpbuttn.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
using M = CSearchPanelModel;

/// What may be typed into Ad Number, All Customers and Customer No.
constexpr unsigned long kSearchPanelTextLimits[M::TextCount] = {20, 255, 25};

// Does not own the panel: the constructor sets it as its last step and the destructor clears it,
// while the parent window deletes the panel as its child.
CSearchPanel* g_searchPanel = nullptr;

// The handler is a local static, so it is constructed on first use and can be reached from another
// static initializer without depending on their order.
std::function<void(CSearchPanel&)>& SaveHandler()
{
    static std::function<void(CSearchPanel&)> handler;
    return handler;
}

// The comma expression exists for its side effect: initializing this constant registers the reset,
// and a session reset then empties the handler, so Save falls back to its message until a new one
// is installed.
const bool g_saveHandlerReset = (RegisterSessionReset([] { SaveHandler() = nullptr; }), true);

// The ids tie the controls made in CreateControls to the event table. A control whose id has no
// row there, such as ID_LOADED_SEARCH or ID_FILTERS, is only shown. The values need to be
// distinct, not in order.
enum
{
    ID_AD_NUMBER = 10001,
    ID_CUSTOMER_NAME = 10002,
    ID_CUSTOMER_NUMBER = 10003,
    ID_PROD_GROUP = 10004,
    ID_IGNORE_PG = 10005,
    ID_SEARCH = 10006,
    ID_SAVE = 10007,
    ID_CLEAR = 10008,
    ID_LOADED_SEARCH = 10009,
    ID_FILTERS = 10010,
    ID_STATUS = 10011,
    ID_MY_ADS = 10012,
    ID_PRODUCT = 10013,
    ID_COLOR_ADS = 10014,
    ID_AD_TYPE = 10015,
    ID_JOINT_ADS = 10016,
    ID_PROD_METHOD = 10017,
    ID_RESIZE_ADS = 10018,
    ID_BOOKING_STATUS = 10019,
    ID_ZONE = 10020,
    ID_ASSIGNED_TO = 10021,
    ID_SEARCH_BY = 10022,
    ID_SEARCH_FROM = 10025,
    ID_SEARCH_TO = 10026,
    ID_FROM_DATE = 10027,
    ID_TO_DATE = 10028,
    ID_ONLY_PREPRINT = 10030,
    ID_RECENT_ADS = 10031,
    ID_ONLY_INTERNET = 10032,
    ID_ALL_ADS = 10033
};

wxBitmap PanelBitmap(const char* file)
{
    // A missing picture leaves an empty button of the same size.
    return LoadProgramBitmap(file, 32);
}

// The stated width of the filter lists; wider where an entry needs it.
constexpr int kFilterListWidth = 90;

/// Shows `entries` and `selection`; true when the entries were new to it.
bool ShowEntries(wxChoice* choice, const std::vector<wxString>& entries, int selection)
{
    // The counts are compared first, so the loop never asks the control for an entry it does not
    // have. One differing text is enough to stop the loop and have the whole list replaced.
    bool same = choice->GetCount() == entries.size();
    for (size_t i = 0; same && i < entries.size(); ++i)
        same = choice->GetString(static_cast<unsigned>(i)) == entries[i];
    if (!same)
    {
        wxArrayString items;
        for (const wxString& e : entries)
            items.Add(e);
        // Set drops the current selection along with the old entries, so the selection is compared
        // and restored after this, not before.
        choice->Set(items);
    }
    if (choice->GetSelection() != selection)
        choice->SetSelection(selection);
    return !same;
}
}  // namespace

// Recent Ads shares OnCriterionChanged with the texts and filter lists, while the other boxes have
// handlers of their own that go through Checked. A new control needs its row here as well as its
// id and its place in ShowModel.
wxBEGIN_EVENT_TABLE(CSearchPanel, CScrolledControls)
    EVT_BUTTON(ID_SAVE, CSearchPanel::OnSave)
    EVT_BUTTON(ID_SEARCH, CSearchPanel::OnSearch)
    EVT_BUTTON(ID_CLEAR, CSearchPanel::OnClear)
    EVT_CHECKBOX(ID_MY_ADS, CSearchPanel::OnMyAds)
    EVT_CHECKBOX(ID_RECENT_ADS, CSearchPanel::OnCriterionChanged)
    EVT_CHECKBOX(ID_SEARCH_FROM, CSearchPanel::OnSearchFrom)
    EVT_CHECKBOX(ID_SEARCH_TO, CSearchPanel::OnSearchTo)
    EVT_CHECKBOX(ID_IGNORE_PG, CSearchPanel::OnIgnoreProductionGroup)
    EVT_CHECKBOX(ID_COLOR_ADS, CSearchPanel::OnColorAds)
    EVT_CHECKBOX(ID_JOINT_ADS, CSearchPanel::OnJointAds)
    EVT_CHECKBOX(ID_RESIZE_ADS, CSearchPanel::OnResizeAds)
    EVT_CHECKBOX(ID_ONLY_PREPRINT, CSearchPanel::OnOnlyPrePrint)
    EVT_CHECKBOX(ID_ONLY_INTERNET, CSearchPanel::OnOnlyInternet)
    EVT_CHECKBOX(ID_ALL_ADS, CSearchPanel::OnAllAds)
    EVT_TEXT(ID_AD_NUMBER, CSearchPanel::OnCriterionChanged)
    EVT_TEXT(ID_CUSTOMER_NAME, CSearchPanel::OnCriterionChanged)
    EVT_TEXT(ID_CUSTOMER_NUMBER, CSearchPanel::OnCriterionChanged)
    // The drop-down lists of this toolkit report a new selection as a choice event.
    EVT_CHOICE(ID_STATUS, CSearchPanel::OnCriterionChanged)
    EVT_CHOICE(ID_PRODUCT, CSearchPanel::OnCriterionChanged)
    EVT_CHOICE(ID_AD_TYPE, CSearchPanel::OnCriterionChanged)
    EVT_CHOICE(ID_PROD_METHOD, CSearchPanel::OnCriterionChanged)
    EVT_CHOICE(ID_BOOKING_STATUS, CSearchPanel::OnCriterionChanged)
    EVT_CHOICE(ID_ZONE, CSearchPanel::OnCriterionChanged)
    EVT_CHOICE(ID_ASSIGNED_TO, CSearchPanel::OnCriterionChanged)
    EVT_CHOICE(ID_PROD_GROUP, CSearchPanel::OnProductionGroupChanged)
    EVT_CHOICE(ID_SEARCH_BY, CSearchPanel::OnSearchByChanged)
    EVT_DATE_CHANGED(ID_FROM_DATE, CSearchPanel::OnDateChanged)
    EVT_DATE_CHANGED(ID_TO_DATE, CSearchPanel::OnDateChanged)
wxEND_EVENT_TABLE()

CSearchPanel* CSearchPanel::Instance(wxWindow* parent)
{
    // The result of new is not kept here because the constructor stores the panel in g_searchPanel
    // itself. Until that last step of the constructor, a nested call without a parent still gets
    // null.
    if (!g_searchPanel && parent)
        new CSearchPanel(parent);
    return g_searchPanel;
}

// Replaces the handler installed before; an empty function brings back the "not available"
// message.
void CSearchPanel::SetSaveHandler(std::function<void(CSearchPanel&)> handler)
{
    SaveHandler() = std::move(handler);
}

CSearchPanel::CSearchPanel(wxWindow* parent)
    : CScrolledControls(parent)
{
    // Without a logged-in user the model is built as for one who may not see Internet ads.
    const CUser* user = CUser::Get();
    m_model = std::make_unique<CSearchPanelModel>(user && user->CanAccessInternetAds(), _("All"));
    CreateControls();
    SetScrollbars(20, 20, 50, 50);
    m_searchButton->SetDefault();
    // The box stays visible only when the preferences exist and the value is exactly "0". Missing
    // preferences, an empty value or "1" all hide it. Hiding changes the control alone; the model
    // still holds a value for it.
    const CReadPrefs* prefs = CReadPrefs::Instance();
    if (!prefs || prefs->Text(CReadPrefs::PrefsAppIsDisableIgnorePG) != "0")
        m_checks[M::IgnorePG]->Hide();
    ShowModel();
    g_searchPanel = this;
}

CSearchPanel::~CSearchPanel()
{
    // The test keeps the destruction of one panel from clearing the pointer to another.
    if (g_searchPanel == this)
        g_searchPanel = nullptr;
}

// Lays out three columns and fills every slot of m_texts, m_filters and m_checks. The boxes are
// spread over the columns: two under the group list, one beside each filter and two with the
// dates. ShowModel loops over the full arrays, so a newly added enum value needs a control here or
// its slot stays null.
void CSearchPanel::CreateControls()
{
    wxWindow* const page = Controls();
    auto* row = new wxBoxSizer(wxHORIZONTAL);

    // Column 1: ad number, customer, group, the two boxes, the buttons.
    auto* column1 = new wxBoxSizer(wxVERTICAL);
    auto labelled = [page, column1](const char* label, wxWindow* control) {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        auto* text = new CFieldLabel(page, wxID_STATIC, wxGetTranslation(label), wxDefaultPosition, wxSize(110, -1));
        text->Names(control);
        // 110 is a floor, not a fixed width: a label needing 90 gets 110, and a longer translation
        // needing 140 gets 140 instead of being cut off.
        text->SetMinSize(wxSize(std::max(110, text->GetBestSize().x), -1));
        line->Add(text, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
        line->Add(control, 1, wxALIGN_CENTER_VERTICAL | wxALL, 2);
        column1->Add(line, 0, wxEXPAND);
    };
    // These two arrays and kSearchPanelTextLimits are read with the same index as m_texts, so
    // their order has to follow the M::Text values.
    const int textIds[] = {ID_AD_NUMBER, ID_CUSTOMER_NAME, ID_CUSTOMER_NUMBER};
    const char* textLabels[] = {"Ad Number", "All Customers", "Customer No."};
    for (int i = 0; i < M::TextCount; ++i)
    {
        m_texts[i] = new wxTextCtrl(page, textIds[i], wxString(), wxDefaultPosition, wxSize(90, -1));
        m_texts[i]->SetMaxLength(kSearchPanelTextLimits[i]);
        labelled(textLabels[i], m_texts[i]);
    }
    m_prodGroup = new wxChoice(page, ID_PROD_GROUP);
    labelled("Prod Group", m_prodGroup);

    auto* boxes = new wxBoxSizer(wxHORIZONTAL);
    m_checks[M::IgnorePG] = new wxCheckBox(page, ID_IGNORE_PG, _("Ignore Production Group"));
    m_checks[M::AllAds] = new wxCheckBox(page, ID_ALL_ADS, _("All Ads"));
    boxes->Add(m_checks[M::IgnorePG], 0, wxALL, 2);
    boxes->Add(m_checks[M::AllAds], 0, wxALL, 2);
    column1->Add(boxes, 0);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // Makes one picture button with its caption below and returns it, so the caller can keep the
    // pointer that ShowModel enables and disables. The tip and caption are translated here, so
    // callers pass the untranslated text.
    auto button = [page, buttons](int id, const char* image, const char* disabled, const char* caption,
                                  const char* tip) {
        auto* b = new wxBitmapButton(page, id, PanelBitmap(image));
        b->SetBitmapDisabled(PanelBitmap(disabled));
        b->SetToolTip(wxGetTranslation(tip));
        auto* stack = new wxBoxSizer(wxVERTICAL);
        stack->Add(b, 0, wxALIGN_CENTER_HORIZONTAL);
        // The caption under the picture names the button.
        stack->Add(new CPlainText(page, wxID_STATIC, wxGetTranslation(caption)), 0, wxALIGN_CENTER_HORIZONTAL);
        NameControl(b, wxGetTranslation(caption));
        buttons->Add(stack, 0, wxALL, 4);
        return b;
    };
    m_searchButton = button(ID_SEARCH, "gosearch.gif", "gosearchDisabled.gif", "Search", "Used for searching results");
    m_saveButton = button(ID_SAVE, "savesearch.gif", "savesearchDisabled.gif", "Save",
                          "Used for saving a search in database");
    m_clearButton = button(ID_CLEAR, "clearsearch.gif", "clearsearchDisabled.gif", "Clear",
                           "Used for clearing the selected criteria");
    column1->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL);
    // With automatic resizing off, a new search name does not change the label's own size; the
    // sizer stretches it over the column and the text is centred in it.
    m_loadedLabel = new CPlainText(page, ID_LOADED_SEARCH, wxString(), wxDefaultPosition, wxDefaultSize,
                                     wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    column1->Add(m_loadedLabel, 0, wxEXPAND | wxALL, 2);
    row->Add(column1, 0, wxALL, 5);

    // Column 2: the filters, a list and a box per row.
    m_filtersBox = new CGroupBox(page, ID_FILTERS, _("Filters:"));
    auto* filters = new wxStaticBoxSizer(m_filtersBox, wxVERTICAL);
    // One row of the grid: a filter list and the box that happens to stand beside it. The pairing
    // is only layout; the two are stored, shown and handled separately. A checkWidth of -1 leaves
    // the box at its natural size.
    struct FilterRow
    {
        M::Filter filter;
        int listId;
        const char* label;
        M::Check check;
        int checkId;
        const char* checkLabel;
        int checkWidth;
    };
    // The rows may be reordered freely, since each one names the slots it fills. The trailing
    // blanks in some labels belong to the translation keys, so removing them would also change
    // what is looked up.
    const FilterRow rows[] = {
        {M::Status, ID_STATUS, "Status              ", M::MyAds, ID_MY_ADS, "My Ads      ", 80},
        {M::Product, ID_PRODUCT, "Product            ", M::ColorAds, ID_COLOR_ADS, "Color Ads   ", 80},
        {M::AdType, ID_AD_TYPE, "Ad Type", M::JointAds, ID_JOINT_ADS, "Joint Ads", -1},
        {M::ProdMethod, ID_PROD_METHOD, "Prod Method", M::ResizeAds, ID_RESIZE_ADS, "Resize Ads", 85},
        {M::BookingStatus, ID_BOOKING_STATUS, "Booking Status", M::OnlyPrePrint, ID_ONLY_PREPRINT, "Only PrePrint",
         85},
        {M::Zone, ID_ZONE, "Zone", M::OnlyInternet, ID_ONLY_INTERNET, "Only Internet", 85},
        {M::AssignedTo, ID_ASSIGNED_TO, "Assigned To", M::RecentAds, ID_RECENT_ADS, "Recent Ads", 85},
    };
    // One grid for the rows, so that the lists and the boxes stand in columns
    // whatever width this toolkit's font gives each label.
    auto* grid = new wxFlexGridSizer(3, 0, 0);
    // Column indexes start at 0, so this is the column of lists: it takes the spare width while
    // labels and boxes keep theirs.
    grid->AddGrowableCol(1);
    for (const FilterRow& r : rows)
    {
        auto* label = new CFieldLabel(page, wxID_STATIC, wxGetTranslation(r.label), wxDefaultPosition, wxSize(92, -1));
        label->SetMinSize(wxSize(std::max(92, label->GetBestSize().x), -1));
        grid->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
        m_filters[r.filter] = new wxChoice(page, r.listId, wxDefaultPosition, wxSize(kFilterListWidth, -1));
        // The list is still empty here. ShowModel fits it again whenever it receives new entries.
        FitChoiceToEntries(m_filters[r.filter], kFilterListWidth);
        label->Names(m_filters[r.filter]);
        grid->Add(m_filters[r.filter], 1, wxEXPAND | wxALL, 2);
        m_checks[r.check] = new wxCheckBox(page, r.checkId, wxGetTranslation(r.checkLabel));
        // The stated width, or more where this toolkit's box and label need it.
        if (r.checkWidth > 0)
            m_checks[r.check]->SetMinSize(wxSize(std::max(r.checkWidth, m_checks[r.check]->GetBestSize().x), -1));
        grid->Add(m_checks[r.check], 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    }
    filters->Add(grid, 1, wxEXPAND);
    // As tall as its rows, not the pane: the sashes are measured from its height.
    row->Add(filters, 1, wxALL, 5);

    // Column 3: the date range.
    auto* dates = GroupSizer(wxVERTICAL, page, _("Date"));
    auto* byLine = new wxBoxSizer(wxHORIZONTAL);
    auto* byLabel = new CFieldLabel(page, wxID_STATIC, _("Search by :"), wxDefaultPosition, wxSize(100, -1));
    byLine->Add(byLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    // The entries keep the order of kSearchByEntries because the model stores the choice as an
    // index: ShowModel and OnSearchByChanged pass that number across unchanged.
    wxArrayString by;
    for (const char* e : M::kSearchByEntries)
        by.Add(wxGetTranslation(e));
    m_searchBy = new wxChoice(page, ID_SEARCH_BY, wxDefaultPosition, wxSize(110, -1), by);
    byLabel->Names(m_searchBy);
    byLine->Add(m_searchBy, 0, wxALL, 2);
    dates->Add(byLine, 0);
    m_checks[M::SearchFrom] = new wxCheckBox(page, ID_SEARCH_FROM, _("Search From"));
    // Without wxDP_ALLOWNONE a picker always holds a date, so "no date" cannot be expressed in it.
    // Whether a date counts is left to the box above it.
    m_fromDate = new wxDatePickerCtrl(page, ID_FROM_DATE, wxDefaultDateTime, wxDefaultPosition, wxDefaultSize,
                                      wxDP_DROPDOWN | wxDP_SHOWCENTURY);
    m_checks[M::SearchTo] = new wxCheckBox(page, ID_SEARCH_TO, _("Search To"));
    m_toDate = new wxDatePickerCtrl(page, ID_TO_DATE, wxDefaultDateTime, wxDefaultPosition, wxDefaultSize,
                                    wxDP_DROPDOWN | wxDP_SHOWCENTURY);
    // Each date stands under the box that turns it on.
    NameControl(m_fromDate, _("From Date"));
    NameControl(m_toDate, _("To Date"));
    for (wxWindow* w : {static_cast<wxWindow*>(m_checks[M::SearchFrom]), static_cast<wxWindow*>(m_fromDate),
                        static_cast<wxWindow*>(m_checks[M::SearchTo]), static_cast<wxWindow*>(m_toDate)})
        dates->Add(w, 0, wxALL, 2);
    row->Add(dates, 0, wxALL, 5);

    page->SetSizer(row);
}

// Copies the whole model to the controls and can be called at any time after construction. Values
// that are already right are left alone in the lists, which keeps repeated calls cheap. The loaded
// search's label is not part of it; ClearCriteria and RestoreCriteria set that themselves.
void CSearchPanel::ShowModel()
{
    // Setting a control's value here raises no change of the model.
    m_showing = true;
    const M& m = *m_model;
    for (int i = 0; i < M::TextCount; ++i)
        // A saved search may hold more than may be typed: shown whole.
        ShowStoredText(m_texts[i], kSearchPanelTextLimits[i], m.GetText(static_cast<M::Text>(i)));
    bool resized = false;
    for (int i = 0; i < M::FilterCount; ++i)
    {
        const auto f = static_cast<M::Filter>(i);
        const bool newEntries = ShowEntries(m_filters[i], m.GetEntries(f), m.GetSelection(f));
        m_filters[i]->Enable(m.IsEnabled(f));
        // Every entry reads whole; the page scrolls where that makes it wider
        // than its room. Only new entries can change the width, and
        // measuring them all on every change of the panel costs.
        if (newEntries)
        {
            // The width is compared before and after fitting: a list going from 90 to 140 marks
            // the page for a new layout, one staying at 90 does not.
            const int before = m_filters[i]->GetMinSize().x;
            FitChoiceToEntries(m_filters[i], kFilterListWidth);
            resized = resized || m_filters[i]->GetMinSize().x != before;
        }
    }
    for (int i = 0; i < M::CheckCount; ++i)
    {
        const auto c = static_cast<M::Check>(i);
        m_checks[i]->SetValue(m.IsChecked(c));
        m_checks[i]->Enable(m.IsEnabled(c));
    }
    // Only the entries and selection are updated; the group list is not fitted to its texts as the
    // filter lists are.
    ShowEntries(m_prodGroup, m.GetProdGroupEntries(), m.GetProdGroupSelection());
    m_prodGroup->Enable(m.IsProdGroupEnabled());
    if (m_searchBy->GetSelection() != m.GetSearchBy())
        m_searchBy->SetSelection(m.GetSearchBy());
    m_fromDate->SetValue(WallTime::ToControlDay(m.GetFromDate()));
    m_toDate->SetValue(WallTime::ToControlDay(m.GetToDate()));
    m_fromDate->Enable(m.IsFromPickerEnabled());
    m_toDate->Enable(m.IsToPickerEnabled());
    // Both conditions must hold. UpdateButtons(true) during a search therefore lights nothing, but
    // the model remembers it, and the buttons come on when SetSearchRunning(false) shows the model
    // again.
    for (wxWindow* b : {m_searchButton, m_saveButton, m_clearButton})
        b->Enable(m.AreButtonsEnabled() && !m_searchRunning);
    // Done once after the loops, however many lists changed width, so the page is laid out a
    // single time.
    if (resized)
        FitControls();
    m_showing = false;
}

void CSearchPanel::UpdateButtons(bool enable)
{
    m_model->UpdateButtons(enable);
    ShowModel();
}

// The flag is kept apart from the model's button state, so the end of a search restores whatever
// UpdateButtons last asked for.
void CSearchPanel::SetSearchRunning(bool running)
{
    m_searchRunning = running;
    ShowModel();
}

void CSearchPanel::LoadGroupLists()
{
    m_model->LoadGroupLists();
    ShowModel();
}

void CSearchPanel::ClearCriteria()
{
    m_model->ClearCriteria();
    // ShowModel does not touch this label, so the name of the search loaded before would otherwise
    // remain above empty criteria.
    m_loadedLabel->SetLabel(wxString());
    ShowModel();
}

void CSearchPanel::RestoreCriteria(const wxString& folder)
{
    // Outside a notebook the cast gives null and the page switch is skipped; the criteria are
    // restored either way.
    if (auto* book = wxDynamicCast(GetParent(), wxBookCtrlBase))
    {
        const int index = book->FindPage(this);
        if (index != wxNOT_FOUND)
            book->SetSelection(static_cast<size_t>(index));
    }
    const wxString label = RestoreQuickSearch(*m_model, folder);
    ShowModel();
    m_loadedLabel->SetLabel(label);
}

// Finds the box by its translated label, so this text has to stay the same as the one given to
// m_filtersBox in CreateControls; otherwise the result is 0.
int CSearchPanel::GetFiltersHeight() const
{
    wxWindow* box = FindWindowByLabel(_("Filters:"), const_cast<CSearchPanel*>(this));
    return box ? box->GetSize().y : 0;
}

bool CSearchPanel::ValidateDates()
{
    // The pickers are read again here instead of relying on OnDateChanged having run, so the check
    // is made on the dates the user sees.
    m_model->SetFromDate(WallTime::FromControlDay(m_fromDate->GetValue()));
    m_model->SetToDate(WallTime::FromControlDay(m_toDate->GetValue()));
    if (m_model->ValidateDates(IsSearchRunning()))
        return true;
    ShowMessage(_("Search From should be less than or equal to Search To"), _("Message"), wxOK | wxCENTRE);
    // The failed check may have altered the model's From date, so the pickers are refreshed before
    // the user tries again.
    ShowModel();
    return false;
}

// Takes the dates from the pickers without checking their order; OnSearch calls ValidateDates
// first for that.
void CSearchPanel::CollectCriteria()
{
    m_model->SetFromDate(WallTime::FromControlDay(m_fromDate->GetValue()));
    m_model->SetToDate(WallTime::FromControlDay(m_toDate->GetValue()));
    CSearchState::Instance().SetSearchCriteria(m_model->CollectCriteria());
}

void CSearchPanel::OnSearch(wxCommandEvent&)
{
    // A click queued before the buttons went off: the running search's
    // criteria stay as they are.
    if (m_searchRunning || IsSearchRunning())
        return;
    if (!ValidateDates())
        return;
    // Criteria, origin and the All Ads flag must all be stored before either start call, since the
    // run works from CSearchState and not from this panel.
    CollectCriteria();
    CSearchState::Instance().SetSearchOrigin(2);
    CSearchState::Instance().SetAllAdsSearch(m_model->IsChecked(M::AllAds));
    if (CSearchState::Instance().IsAllAdsSearch())
        StartAllAdsSearch(nullptr);
    else
        StartSearch(nullptr);
}

void CSearchPanel::OnSave(wxCommandEvent&)
{
    if (m_searchRunning || IsSearchRunning())
        return;
    // The handler gets the panel itself and reaches the criteria through its public methods.
    if (SaveHandler())
        SaveHandler()(*this);
    else
        ShowMessage(_("Saving a search is not available in this version."), _("Kestrovan"),
                    wxOK | wxICON_INFORMATION);
}

void CSearchPanel::OnClear(wxCommandEvent&)
{
    // Same guard as in OnSearch: a click still queued must not wipe the panel while its search
    // runs.
    if (m_searchRunning || IsSearchRunning())
        return;
    ClearCriteria();
}

// Shared path of the box handlers. The new value goes to the model first, and ShowModel then
// displays its answer, including other boxes or lists the model has switched on or off.
void CSearchPanel::Checked(M::Check which)
{
    if (m_showing)
        return;
    m_model->SetChecked(which, m_checks[which]->GetValue());
    ShowModel();
}

// The model index is fixed here per handler, so the event itself is not examined.
void CSearchPanel::OnMyAds(wxCommandEvent&) { Checked(M::MyAds); }
void CSearchPanel::OnSearchFrom(wxCommandEvent&) { Checked(M::SearchFrom); }
void CSearchPanel::OnSearchTo(wxCommandEvent&) { Checked(M::SearchTo); }
void CSearchPanel::OnIgnoreProductionGroup(wxCommandEvent&) { Checked(M::IgnorePG); }
void CSearchPanel::OnColorAds(wxCommandEvent&) { Checked(M::ColorAds); }
void CSearchPanel::OnJointAds(wxCommandEvent&) { Checked(M::JointAds); }
void CSearchPanel::OnResizeAds(wxCommandEvent&) { Checked(M::ResizeAds); }
void CSearchPanel::OnOnlyPrePrint(wxCommandEvent&) { Checked(M::OnlyPrePrint); }
void CSearchPanel::OnOnlyInternet(wxCommandEvent&) { Checked(M::OnlyInternet); }
void CSearchPanel::OnAllAds(wxCommandEvent&) { Checked(M::AllAds); }

// Serves several controls and finds the sender by comparing pointers. Only the matching slot is
// written, so a change in Zone, for example, leaves the texts and the other filters in the model
// untouched.
void CSearchPanel::OnCriterionChanged(wxCommandEvent& event)
{
    if (m_showing)
        return;
    for (int i = 0; i < M::TextCount; ++i)
        if (event.GetEventObject() == m_texts[i])
            m_model->SetText(static_cast<M::Text>(i), m_texts[i]->GetValue());
    for (int i = 0; i < M::FilterCount; ++i)
        if (event.GetEventObject() == m_filters[i])
            m_model->Select(static_cast<M::Filter>(i), m_filters[i]->GetSelection());
    if (event.GetEventObject() == m_checks[M::RecentAds])
        m_model->SetChecked(M::RecentAds, m_checks[M::RecentAds]->GetValue());
    ShowModel();
}

// The group list stands outside the m_filters array, so OnCriterionChanged would not recognise it
// as a sender.
void CSearchPanel::OnProductionGroupChanged(wxCommandEvent&)
{
    if (m_showing)
        return;
    m_model->SelectProdGroup(m_prodGroup->GetSelection());
    ShowModel();
}

// The index is only stored; no other control is refreshed after it.
void CSearchPanel::OnSearchByChanged(wxCommandEvent&)
{
    if (!m_showing)
        m_model->SetSearchBy(m_searchBy->GetSelection());
}

// Both dates are stored whichever picker changed. Their order is not checked here, so the user can
// pass through a From later than To while changing both; ValidateDates looks at the pair when
// Search is pressed.
void CSearchPanel::OnDateChanged(wxDateEvent&)
{
    if (m_showing)
        return;
    m_model->SetFromDate(WallTime::FromControlDay(m_fromDate->GetValue()));
    m_model->SetToDate(WallTime::FromControlDay(m_toDate->GetValue()));
}
