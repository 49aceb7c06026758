/*
 * Lets the user view a production group's settings and edit their own preferences on a tabbed
 * notebook. The constructor builds the pages, registers controls by id in m_controls, fills the
 * lists, loads the settings and then takes a snapshot of the user's values. Group settings are
 * shown disabled; search, view and column settings can be edited. Column edits go to two working
 * copies, so the shared column sets stay as they are until OK. OnOK corrects numbers, notes what
 * changed, stores the values and then tells the host and the lists; Cancel stores none of the
 * edits.
 */
#include "src/prefs/ui/CPrefsDlg.h"
#include "Common/DialogCommon/ControlNames.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/DialogCommon/StoredText.h"
#include "Common/DialogCommon/ToolkitSizes.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/PrefsState.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/Session/CUser.h"
#include "Common/Session/LoginState.h"
#include "Common/Session/SharedLookups.h"
#include "platform/Clock.h"
#include "src/prefs/DefaultSearchChoices.h"
#include "src/prefs/PrefsControlIds.h"
#include "src/prefs/PrefsHost.h"
#include "src/prefs/PrefsRules.h"
#include "src/prefs/ui/CEproofAdminPanel.h"
#include "src/search/SavedSearch.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/gbsizer.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

namespace
{
// Goes to the log writer as the source of an entry, together with the line number; OnResetColumns
// uses it.
const char* const kDialogSource = "src/Dialogs/CPrefsDlg";
/// Wide enough for every tab.
const int kPrefsBookWidth = 900;

/// The number fields' key filter: digits, "e" and "E" (removed again by the
/// change handler); control keys and wide characters pass.
class CDigitKeyFilter : public wxTextValidator
{
public:
    // With wxFILTER_NONE the base class rejects no characters, which leaves the choice of keys to
    // OnChar. The validator is bound to no string, so the check and transfer overrides just report
    // success; values move through the load code and ReadUserValues instead.
    CDigitKeyFilter() : wxTextValidator(wxFILTER_NONE) {}
    // SetValidator keeps a clone rather than the object it is given, which is why the constructor
    // can pass a temporary filter.
    wxObject* Clone() const override { return new CDigitKeyFilter(*this); }
    bool Validate(wxWindow*) override { return true; }
    bool TransferToWindow() override { return true; }
    bool TransferFromWindow() override { return true; }

private:
    // Skipping the event passes the key on to the text control, which inserts it. A refused key is
    // not skipped, so it never reaches the control and the user hears a bell.
    void OnChar(wxKeyEvent& event)
    {
        // GetUnicodeKey gives WXK_NONE for keys that produce no character, such as the arrows. The
        // plain key code is used then, so the rule can still recognise them and let them through.
        const int code = static_cast<int>(event.GetUnicodeKey() != WXK_NONE ? event.GetUnicodeKey() : event.GetKeyCode());
        if (PrefsRules::DigitKeyAllowed(code))
            event.Skip();
        else
            wxBell();
    }
    wxDECLARE_EVENT_TABLE();
};

// This table is searched before the one of wxTextValidator, so OnChar sees each key first. Without
// it the base handler would let letters in.
wxBEGIN_EVENT_TABLE(CDigitKeyFilter, wxTextValidator)
    EVT_CHAR(CDigitKeyFilter::OnChar)
wxEND_EVENT_TABLE()

wxStaticBoxSizer* Box(wxWindow* parent, const wxString& title, int orient = wxVERTICAL)
{
    return GroupSizer(orient, parent, title);
}

// Turns literals into list entries without translating them, unlike the captions. Code depends on
// the exact text: FillDefaultSearchChoices compares the To-Do entry with "Pub Date", and
// ReadUserValues reads several of these lists as text.
std::vector<wxString> Items(std::initializer_list<const char*> items)
{
    return std::vector<wxString>(items.begin(), items.end());
}
}  // namespace

// Command events rise from the pages to the dialog, so one table serves the controls of the whole
// notebook. Print and internet controls share their handlers, which tell the two apart through
// IsInternetEvent.
wxBEGIN_EVENT_TABLE(CPrefsDlg, wxDialog)
    EVT_BUTTON(PREFS_ID_OK, CPrefsDlg::OnOK)
    EVT_BUTTON(PREFS_ID_CANCEL, CPrefsDlg::OnCancel)
    EVT_BUTTON(PREFS_ID_PRINT_MOVE_UP, CPrefsDlg::OnMoveUp)
    EVT_BUTTON(PREFS_ID_INTERNET_MOVE_UP, CPrefsDlg::OnMoveUp)
    EVT_BUTTON(PREFS_ID_PRINT_MOVE_DOWN, CPrefsDlg::OnMoveDown)
    EVT_BUTTON(PREFS_ID_INTERNET_MOVE_DOWN, CPrefsDlg::OnMoveDown)
    EVT_BUTTON(PREFS_ID_PRINT_RESET, CPrefsDlg::OnResetColumns)
    EVT_BUTTON(PREFS_ID_INTERNET_RESET, CPrefsDlg::OnResetColumns)
    EVT_LISTBOX(PREFS_ID_PRINT_COLUMNS, CPrefsDlg::OnColumnSelected)
    EVT_LISTBOX(PREFS_ID_INTERNET_COLUMNS, CPrefsDlg::OnColumnSelected)
    EVT_CHECKLISTBOX(PREFS_ID_PRINT_COLUMNS, CPrefsDlg::OnColumnChecked)
    EVT_CHECKLISTBOX(PREFS_ID_INTERNET_COLUMNS, CPrefsDlg::OnColumnChecked)
    EVT_CHECKBOX(PREFS_ID_TIFF_PREVIEW, CPrefsDlg::OnTiffPreviewClicked)
    EVT_CHECKBOX(PREFS_ID_AUTO_REFRESH, CPrefsDlg::OnAutoRefreshClicked)
    EVT_CHECKBOX(PREFS_ID_OVERRIDE_MAX_RESULTS, CPrefsDlg::OnOverrideClicked)
    EVT_TEXT(PREFS_ID_MAX_RESULTS, CPrefsDlg::OnDigitText)
    EVT_TEXT(PREFS_ID_REFRESH_INTERVAL, CPrefsDlg::OnDigitText)
    EVT_COMBOBOX(PREFS_ID_TODO_SEARCH, CPrefsDlg::OnToDoSearchChanged)
    EVT_CHOICE(PREFS_ID_GROUP_CHOICE, CPrefsDlg::OnProdGroupChoice)
    EVT_NOTEBOOK_PAGE_CHANGED(PREFS_ID_NOTEBOOK, CPrefsDlg::OnPageChanged)
wxEND_EVENT_TABLE()

CPrefsDlg::CPrefsDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Preferences"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)
{
    // Has to come first: the steps below look controls up by id and use the result without a null
    // test.
    BuildPages();

    // No column is selected yet, so there is nothing to move. OnColumnSelected enables the buttons
    // that suit the chosen row.
    for (int id : {PREFS_ID_PRINT_MOVE_UP, PREFS_ID_PRINT_MOVE_DOWN, PREFS_ID_INTERNET_MOVE_UP,
                   PREFS_ID_INTERNET_MOVE_DOWN})
        Control(id)->Disable();
    // Starts on "Yes", the first of the two choices, until the load sets the stored answer.
    m_validateCalendar->SetSelection(0);
    FillChoiceLists();
    // Kept as a member because ShowText needs the same limits when it puts a stored value into one
    // of these fields.
    m_fieldLimits = {{PREFS_ID_MAX_RESULTS, PrefsRules::kMaxResultsLength},
                     {PREFS_ID_REFRESH_INTERVAL, PrefsRules::kRefreshIntervalLength}};
    // The cast is unchecked, so an id added to m_fieldLimits must belong to a text control that
    // BuildPages has registered.
    for (const auto& limit : m_fieldLimits)
    {
        auto* field = static_cast<wxTextCtrl*>(Control(limit.first));
        field->SetValidator(CDigitKeyFilter());
        field->SetMaxLength(limit.second);
    }
    // Must run before LoadGroupSettings, which reads the name of the group selected here and needs
    // the status and scenario names in the lists.
    FillStatusAndScenarioLists();

    // Moving, ticking and resetting work on these copies. The shared sets stay available for
    // HaveColumnsChanged to compare with, and dropping the dialog drops the edits.
    m_printColumns.CopyFrom(PrintColumnSet);
    m_internetColumns.CopyFrom(InternetColumnSet);
    FillColumnLists();

    LoadGroupSettings();
    // What OK compares with: taken once, as the dialog opens. A group shown
    // later loads the user's own controls again, but one it leaves as the
    // user edited it (its setting empty, or no item of its list) still shows
    // the user's value, and OK stores it.
    m_shownValues = ReadUserValues();
    // Comes after the load because the entries depend on what the To-Do list shows.
    FillDefaultSearchChoices();
    // Remembered apart from m_shownValues, since CPrefsUserValues as read here has no field for
    // the default search. It may be wxNOT_FOUND when no entry could be selected.
    m_shownDefaultSearch = m_defaultSearch->GetSelection();
    DisableGroupPages();

    // The lists were empty when they were created, so their cached best size is dropped and
    // measured again now that they are filled. The larger width wins: a list asked for at 60 whose
    // items need 95 gets 95, while one asked for at 320 that needs 250 stays at 320.
    for (const auto& entry : m_listMinWidths)
    {
        entry.first->InvalidateBestSize();
        entry.first->SetMinSize(wxSize(std::max(entry.second, entry.first->GetBestSize().x), -1));
    }
    // Wide enough for every tab, tall enough for every page's controls and
    // the notebook's tabs where the screen has room. The e-proof page scrolls:
    // on a lower work area (a small screen less its desktop panel) it gives
    // up the room the screen lacks, down to the tallest page of fixed controls.
    int pageHeight = 600;
    // Two heights are gathered: pageHeight is the wish and covers each page with a sizer,
    // leastHeight is the lower bound and leaves out pages that can scroll.
    int leastHeight = 0;
    for (size_t i = 0; i < m_notebook->GetPageCount(); ++i)
        if (wxWindow* page = m_notebook->GetPage(i); page->GetSizer())
        {
            // The extra 60 leaves room for the tabs. A page whose sizer needs 580 asks for 640 and
            // raises the height above the starting 600; one that needs 500 asks for 560 and
            // changes nothing in pageHeight.
            const int need = page->GetSizer()->GetMinSize().y + 60;
            pageHeight = std::max(pageHeight, need);
            if (!dynamic_cast<wxScrolledWindow*>(page))
                leastHeight = std::max(leastHeight, need);
        }
    // The minimum is set before the dialog is fitted, so that the fit counts it in. The height is
    // then given up where the screen is low, and centring comes last because it depends on the
    // final size.
    m_notebook->SetMinSize(wxSize(kPrefsBookWidth, pageHeight));
    FitToSizer(this);
    YieldHeightOnLowScreens(this, m_notebook, leastHeight);
    CentreOnParent();
}

CPrefsDlg::~CPrefsDlg()
{
    // Pairs with the Instance call in BuildPages. Users without the page never took the panel, so
    // they must not release it. This body runs before the base class destroys the child windows,
    // so the panel still exists here.
    if (m_eproofPage)
        CEproofAdminPanel::Release();
}

// Gives null for an id that was never registered. The setters that take an id from outside allow
// for that; the code that casts and uses the result at once relies on the id having been
// registered by one of the page builders.
wxWindow* CPrefsDlg::Control(int id) const
{
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

// ---- Building -----------------------------------------------------------------

void CPrefsDlg::BuildPages()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_notebook = new wxNotebook(this, PREFS_ID_NOTEBOOK, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN);
    KeepPagesAtBookSize(m_notebook);
    // The order of these calls fixes the page numbers. The loop below and
    // PrefsRules::GroupChoiceStateForPage work with those numbers, so a page put in the middle
    // means changing them too.
    m_notebook->AddPage(BuildFilesPage(), _("Files"));
    m_notebook->AddPage(BuildSetupPage(), _("Setup"));
    m_notebook->AddPage(BuildOutputPage(), _("Output"));
    m_notebook->AddPage(BuildConfigPage(), _("Config"));
    m_notebook->AddPage(BuildViewPage(), _("View"));
    m_notebook->AddPage(BuildColumnsPage(), _("Columns"));
    m_notebook->AddPage(BuildStatusesPage(), _("Statuses"));
    m_notebook->AddPage(BuildProofOutputPage(), _("Proof Output"));
    // Files, Setup, Output, Statuses and Proof Output show settings of the production group.
    // DisableGroupPages locks their controls, while Config, View and Columns (3, 4 and 5) stay
    // open to the user.
    for (int page : {0, 1, 2, 6, 7})
        m_groupPages.push_back(m_notebook->GetPage(page));
    // Added last, so the numbers of the other pages are the same whether or not the user gets this
    // one. With nobody logged in the page is left out.
    const CUser* user = CUser::Get();
    if (user && user->HasRight9())
    {
        m_eproofPage = CEproofAdminPanel::Instance(m_notebook);
        // Instance may give null. There is no tab then, and the null member tells the destructor
        // that there is nothing to release.
        if (m_eproofPage)
            m_notebook->AddPage(m_eproofPage, _("EProof Admin"));
    }
    top->Add(m_notebook, 1, wxEXPAND | wxALL, 5);
    m_unlistedNote = new CPlainText(this, wxID_ANY, wxString());
    // A hidden window takes no room in a sizer. NameUnlistedSettings shows the note once there is
    // text for it.
    m_unlistedNote->Hide();
    top->Add(m_unlistedNote, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    // Sits on the dialog below the notebook, so it stays in view while the tabs change.
    // EnableGroupChoiceForPage decides on which of them it can be used.
    m_groupChoice = new wxChoice(this, PREFS_ID_GROUP_CHOICE, wxDefaultPosition, wxSize(200, -1));
    m_controls[PREFS_ID_GROUP_CHOICE] = m_groupChoice;
    NameControl(m_groupChoice, _("Production Group"));
    bottom->Add(m_groupChoice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    bottom->AddStretchSpacer();
    bottom->Add(new wxButton(this, PREFS_ID_OK, _("&OK")), 0, wxALL, 5);
    bottom->Add(new wxButton(this, PREFS_ID_CANCEL, _("&Cancel")), 0, wxALL, 5);
    // Escape and the close box are this Cancel, as in any dialog.
    SetEscapeId(PREFS_ID_CANCEL);
    top->Add(bottom, 0, wxEXPAND);
    SetSizer(top);
}

// Builds a caption and list in one row, and records the list in three maps: by id for Control, by
// caption for NameUnlistedSettings and by wanted width for the constructor. A list created without
// this helper gets neither the width step nor a recorded caption.
wxComboBox* CPrefsDlg::AddList(wxWindow* parent, wxSizer* sizer, const wxString& label, int id, bool editable,
                               int width)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // At least `width`; wider where the items need it (a fixed width cuts them).
    auto* list = new wxComboBox(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                editable ? wxCB_DROPDOWN : wxCB_DROPDOWN | wxCB_READONLY);
    // Only noted here, since the list has no items yet and its real width can't be known.
    m_listMinWidths[list] = width;
    // A list without a caption of its own is named by its frame's.
    auto* frame = dynamic_cast<wxStaticBoxSizer*>(sizer);
    // The folder structure list, for example, has no caption and is recorded as "Ad Folder
    // Structure", the title of its box. With a plain box sizer the cast gives null, so a list
    // placed in one needs a caption of its own.
    m_listLabels[id] = label.empty() && frame ? frame->GetStaticBox()->GetLabel() : label;
    if (!label.empty())
        row->Add(LabelFor(list, label), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    else if (frame)
        NameByFrame(frame, list);
    row->Add(list, 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(row, 0, wxALL, 3);
    m_controls[id] = list;
    return list;
}

wxCheckBox* CPrefsDlg::AddCheck(wxWindow* parent, wxSizer* sizer, const wxString& label, int id)
{
    auto* check = new wxCheckBox(parent, id, label);
    sizer->Add(check, 0, wxALL, 3);
    m_controls[id] = check;
    return check;
}

// The width of 300 is where the box starts; its share of 1 in the row and wxEXPAND on the row let
// it grow with the page. A read-only box can still be filled by ShowText.
wxTextCtrl* CPrefsDlg::AddText(wxWindow* parent, wxSizer* sizer, const wxString& label, int id, bool readOnly)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* text = new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxSize(300, -1),
                                readOnly ? wxTE_READONLY : 0);
    // A box without a caption of its own is named by its frame's.
    if (!label.empty())
        row->Add(LabelFor(text, label), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    else if (auto* frame = dynamic_cast<wxStaticBoxSizer*>(sizer))
        NameByFrame(frame, text);
    row->Add(text, 1, wxALIGN_CENTER_VERTICAL);
    sizer->Add(row, 0, wxEXPAND | wxALL, 3);
    m_controls[id] = text;
    return text;
}

wxPanel* CPrefsDlg::BuildFilesPage()
{
    auto* page = new wxPanel(m_notebook, PREFS_ID_PAGE_FILES);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* root = Box(page, _("Root Path for Ads"));
    AddText(page, root, wxEmptyString, PREFS_ID_ROOT_PATH, true);
    sizer->Add(root, 0, wxEXPAND | wxALL, 5);

    auto* folders = Box(page, _("Ad Folder Structure"));
    AddList(page, folders, wxEmptyString, PREFS_ID_AD_FOLDER_STRUCT, false, 320);
    // A plain row rather than a framed box, so that the sample text can stand beside the digits
    // list.
    auto* grouping = new wxBoxSizer(wxHORIZONTAL);
    AddList(page, grouping, _("Digits to group by:"), PREFS_ID_GROUP_BY_DIGITS, false, 60);
    // Placeholder text. UpdateGroupBySample replaces it according to the two grouping lists.
    m_groupBySample = new CPlainText(page, PREFS_ID_GROUP_BY_SAMPLE, "(...00000000xxx)");
    m_controls[PREFS_ID_GROUP_BY_SAMPLE] = m_groupBySample;
    grouping->Add(m_groupBySample, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);
    folders->Add(grouping);
    AddList(page, folders, _("Group by:"), PREFS_ID_GROUP_BY);
    sizer->Add(folders, 0, wxEXPAND | wxALL, 5);
    page->SetSizer(sizer);
    return page;
}

wxPanel* CPrefsDlg::BuildSetupPage()
{
    auto* page = new wxPanel(m_notebook, PREFS_ID_PAGE_SETUP);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* upper = new wxBoxSizer(wxHORIZONTAL);

    auto* workflow = Box(page, _("Workflow"));
    auto* formatRow = new wxBoxSizer(wxHORIZONTAL);
    // The trailing spaces in captions on this page push the lists into line. They belong to the
    // text that is looked up for translation, so changing them here means changing the catalogue
    // key as well.
    AddList(page, formatRow, _("Ad Output format           "), PREFS_ID_WORKFLOW, false, 80);
    AddCheck(page, formatRow, _("Embed Fonts"), PREFS_ID_EMBED_FONTS);
    workflow->Add(formatRow);
    AddList(page, workflow, _("PostScript Level"), PREFS_ID_POSTSCRIPT, false, 90);
    upper->Add(workflow, 1, wxEXPAND | wxALL, 3);

    auto* scenario = Box(page, _("Maintenance Scenario"));
    AddList(page, scenario, _("Ad Scenario"), PREFS_ID_AD_SCENARIO, false, 140);
    AddList(page, scenario, _("Component Scenario"), PREFS_ID_COMP_SCENARIO, false, 140);
    upper->Add(scenario, 1, wxEXPAND | wxALL, 3);
    sizer->Add(upper, 0, wxEXPAND);

    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    auto* application = Box(page, _("Application"));
    AddList(page, application, _("Application for new ads"), PREFS_ID_APPLICATION, false, 170);
    AddList(page, application, _("Default zoom                           "), PREFS_ID_ZOOM, false, 80);
    AddList(page, application, _("Template handling                   "), PREFS_ID_TEMPLATE, false, 90);
    middle->Add(application, 1, wxEXPAND | wxALL, 3);

    auto* adSize = Box(page, _("Ad Size"));
    AddList(page, adSize, _("Round Millimeters To"), PREFS_ID_ROUND_MM, false, 50);
    AddCheck(page, adSize, _("Use column definition for Ad size"), PREFS_ID_USE_COLUMN_DEF);
    middle->Add(adSize, 1, wxEXPAND | wxALL, 3);
    sizer->Add(middle, 0, wxEXPAND);

    auto* preview = Box(page, _("Ad Preview"));
    auto* radios = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP starts a new group and the next radio button joins it, so choosing one clears the
    // other. The second button must be created straight after the first.
    auto* fromDb = new wxRadioButton(page, PREFS_ID_PICK_FROM_DATABASE, _("Pick from Database"), wxDefaultPosition,
                                     wxDefaultSize, wxRB_GROUP);
    auto* fromFs = new wxRadioButton(page, PREFS_ID_PICK_FROM_FILESERVER, _("Pick from FileServer"));
    m_controls[PREFS_ID_PICK_FROM_DATABASE] = fromDb;
    m_controls[PREFS_ID_PICK_FROM_FILESERVER] = fromFs;
    radios->Add(fromDb, 0, wxALL, 3);
    radios->Add(fromFs, 0, wxALL, 3);
    AddCheck(page, radios, _("Search Sub Folder"), PREFS_ID_SEARCH_SUBFOLDER);
    preview->Add(radios);
    AddText(page, preview, wxEmptyString, PREFS_ID_PREVIEW_PATH, true);
    sizer->Add(preview, 0, wxEXPAND | wxALL, 3);

    auto* lower = new wxBoxSizer(wxHORIZONTAL);
    auto* manuscript = Box(page, _("Manuscript path"));
    AddText(page, manuscript, wxEmptyString, PREFS_ID_MANUSCRIPT_PATH, true);
    lower->Add(manuscript, 2, wxEXPAND | wxALL, 3);
    auto* eproof = Box(page, _("E-Proof"));
    AddCheck(page, eproof, _("Allow Sales Rep To Approve"), PREFS_ID_APPROVE_SALES_REP);
    lower->Add(eproof, 1, wxEXPAND | wxALL, 3);
    sizer->Add(lower, 0, wxEXPAND);
    page->SetSizer(sizer);
    return page;
}

wxPanel* CPrefsDlg::BuildOutputPage()
{
    auto* page = new wxPanel(m_notebook, PREFS_ID_PAGE_OUTPUT);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* store = Box(page, _("Store"));
    // Two columns: caption on the left, box on the right. The boxes therefore have no text of
    // their own and LabelFor supplies it.
    auto* checks = new wxFlexGridSizer(2, 5, 10);
    for (const auto& entry : {std::make_pair(PREFS_ID_TIFF_PREVIEW, _("Tiff Preview")),
                              std::make_pair(PREFS_ID_OUTPUT_TO_AD_FOLDER, _("Output to Ad folder"))})
    {
        auto* check = new wxCheckBox(page, entry.first, wxEmptyString);
        checks->Add(LabelFor(check, entry.second), 0, wxALIGN_CENTER_VERTICAL);
        m_controls[entry.first] = check;
        checks->Add(check);
    }
    store->Add(checks, 0, wxALL, 3);
    store->Add(new wxStaticLine(page), 0, wxEXPAND | wxALL, 5);
    AddList(page, store, _("Naming convention for Final Output"), PREFS_ID_FINAL_NAMING, true, 130);
    AddText(page, store, _("Archive Output path"), PREFS_ID_ARCHIVE_PATH, true);
    AddText(page, store, _("B/W Output path"), PREFS_ID_FINAL_BW_PATH, true);
    AddText(page, store, _("Color Output path"), PREFS_ID_FINAL_COLOR_PATH, true);
    sizer->Add(store, 0, wxEXPAND | wxALL, 5);
    page->SetSizer(sizer);
    return page;
}

wxPanel* CPrefsDlg::BuildConfigPage()
{
    auto* page = new wxPanel(m_notebook, PREFS_ID_PAGE_CONFIG);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* search = Box(page, _("Search"));
    auto* overrideRow = new wxBoxSizer(wxHORIZONTAL);
    auto* overrideSwitch = new wxCheckBox(page, PREFS_ID_OVERRIDE_MAX_RESULTS, wxEmptyString);
    m_controls[PREFS_ID_OVERRIDE_MAX_RESULTS] = overrideSwitch;
    overrideRow->Add(overrideSwitch, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 3);
    auto* maxResults = new wxTextCtrl(page, PREFS_ID_MAX_RESULTS, wxEmptyString, wxDefaultPosition, wxSize(70, -1));
    m_controls[PREFS_ID_MAX_RESULTS] = maxResults;
    // The caption after the box names the count it turns on, and the box.
    overrideRow->Add(LabelFor(maxResults, _("Override Max Search Results")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    NameControl(overrideSwitch, _("Override Max Search Results"));
    overrideRow->Add(maxResults, 0, wxALIGN_CENTER_VERTICAL);
    search->Add(overrideRow, 0, wxALL, 3);
    // Stays empty until FillDefaultSearchChoices runs, because its entries depend on the date, the
    // To-Do list and the saved searches.
    m_defaultSearch = AddList(page, search, _("Set as Default Search"), PREFS_ID_DEFAULT_SEARCH, false, 260);
    m_toDoSearch = AddList(page, search, _("ToDo Search"), PREFS_ID_TODO_SEARCH, false, 150);
    AddList(page, search, _("Search : "), PREFS_ID_QUICK_SEARCH_OPERATOR, false, 90);
    AddList(page, search, _("Search Order By : "), PREFS_ID_SEARCH_ORDER_BY, false, 200);
    AddCheck(page, search, _("Search by Preprints"), PREFS_ID_SEARCH_PREPRINTS);
    AddCheck(page, search, _("Search by Internet Ads"), PREFS_ID_SEARCH_INTERNET_ADS);
    AddCheck(page, search, _("Prompt if more Results"), PREFS_ID_PROMPT_MORE_RESULTS);
    AddCheck(page, search, _("Exact Search for Child Ad"), PREFS_ID_EXACT_CHILD_AD);
    sizer->Add(search, 0, wxEXPAND | wxALL, 5);

    auto* lower = new wxBoxSizer(wxHORIZONTAL);
    auto* refresh = Box(page, _("Refresh"), wxHORIZONTAL);
    AddCheck(page, refresh, _("Auto Refresh"), PREFS_ID_AUTO_REFRESH);
    refresh->AddSpacer(50);
    auto* interval = new wxTextCtrl(page, PREFS_ID_REFRESH_INTERVAL, wxEmptyString, wxDefaultPosition, wxSize(60, -1));
    refresh->Add(LabelFor(interval, _("Time Interval (Min)")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_controls[PREFS_ID_REFRESH_INTERVAL] = interval;
    refresh->Add(interval, 0, wxALIGN_CENTER_VERTICAL);
    lower->Add(refresh, 1, wxEXPAND | wxALL, 5);

    auto* application = Box(page, _("Application"));
    // ReadUserValues takes the three version lists by position, not by text. Here 0 is "CS2" and 2
    // is "CS4", so a new entry belongs at the end; one put in the middle would shift the meaning
    // of the numbers after it.
    auto* versions = AddList(page, application, _("InDesign Version"), PREFS_ID_INDESIGN_VERSION, false, 120);
    versions->Set(Items({"CS2", "CS3", "CS4", "CS5", "CS5.5", "CS6", "Indesign-CC", "CC 2014"}));
    AddList(page, application, _("Quark Version"), PREFS_ID_QUARK_VERSION, false, 120)
        ->Set(Items({"XPress 6", "XPress 7", "XPress 8", "XPress 9"}));
    AddList(page, application, _("Photoshop Version"), PREFS_ID_PHOTOSHOP_VERSION, false, 120)->Set(Items({"CC"}));
    lower->Add(application, 1, wxEXPAND | wxALL, 5);
    sizer->Add(lower, 0, wxEXPAND);
    page->SetSizer(sizer);
    return page;
}

wxPanel* CPrefsDlg::BuildViewPage()
{
    auto* page = new wxPanel(m_notebook, PREFS_ID_PAGE_VIEW);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* view = Box(page, _("View"));
    AddList(page, view, _("Depth units"), PREFS_ID_DEPTH_UNITS, false, 130);
    AddList(page, view, _("Decimal Positions"), PREFS_ID_DECIMAL_POS, false, 60);
    const wxString choices[] = {_("Yes"), _("No")};
    // One row holds both choices side by side. The value is read as a position, so "Yes" is 0 and
    // "No" is 1, the reverse of a yes/no flag.
    m_validateCalendar = new CRadioBox(page, PREFS_ID_VALIDATE_CALENDAR, _("Validate Calendar Dates"),
                                       wxDefaultPosition, wxDefaultSize, 2, choices, 1, wxRA_SPECIFY_ROWS);
    m_controls[PREFS_ID_VALIDATE_CALENDAR] = m_validateCalendar;
    view->Add(m_validateCalendar, 0, wxALL, 3);
    sizer->Add(view, 0, wxEXPAND | wxALL, 5);

    auto* special = Box(page, _("Special Ads"));
    AddCheck(page, special, _("Show unpublishable Ads with background"), PREFS_ID_UNPUBLISHABLE_ADS);
    AddCheck(page, special, _("Show Quote ads with background"), PREFS_ID_QUOTE_ADS);
    AddCheck(page, special, _("Show Preprint ads with background"), PREFS_ID_PREPRINT_BG);
    AddCheck(page, special, _("Show Stand By ads with background"), PREFS_ID_STANDBY_BG);
    sizer->Add(special, 0, wxEXPAND | wxALL, 5);
    auto* archived = Box(page, _("Archived Ads"));
    AddCheck(page, archived, _("Show Archived Ads"), PREFS_ID_ARCHIVED_ADS);
    sizer->Add(archived, 0, wxEXPAND | wxALL, 5);
    auto* errors = Box(page, _("Errors"));
    AddCheck(page, errors, _("Prompt for Localisation Error"), PREFS_ID_LOCALE_ERROR);
    AddCheck(page, errors, _("Prompt for Ghostscript Missing Error"), PREFS_ID_GHOSTSCRIPT_ERROR);
    sizer->Add(errors, 0, wxEXPAND | wxALL, 5);
    page->SetSizer(sizer);
    return page;
}

wxPanel* CPrefsDlg::BuildColumnsPage()
{
    auto* page = new wxPanel(m_notebook, PREFS_ID_PAGE_COLUMNS);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new CPlainText(page, wxID_STATIC,
                              _("Check the columns that you would like visible in catalog view. ") +
                                  _("\nUse the Move Up and Move Down buttons to reorder the columns however you "
                                    "like.")),
               0, wxALL, 5);
    // Has no fixed id, which keeps its page changes apart from those of the main notebook.
    // SelectColumnListPage counts on the print list being page 0 and the internet list page 1.
    m_columnsBook = new wxNotebook(page, wxID_ANY);
    KeepPagesAtBookSize(m_columnsBook);
    // Each row describes one inner page. The titles are plain literals that are translated where
    // they are used, for the tab and for the name of the list, as in "Print Ads Columns".
    const struct
    {
        const char* title;
        int list, up, down, reset;
    } inner[] = {{"Print Ads", PREFS_ID_PRINT_COLUMNS, PREFS_ID_PRINT_MOVE_UP, PREFS_ID_PRINT_MOVE_DOWN,
                  PREFS_ID_PRINT_RESET},
                 {"Internet Ads", PREFS_ID_INTERNET_COLUMNS, PREFS_ID_INTERNET_MOVE_UP, PREFS_ID_INTERNET_MOVE_DOWN,
                  PREFS_ID_INTERNET_RESET}};
    for (const auto& p : inner)
    {
        auto* panel = new wxPanel(m_columnsBook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        // Single selection, because moving a column works on exactly one row.
        auto* list = new wxCheckListBox(panel, p.list, wxDefaultPosition, wxSize(260, 260), 0, nullptr, wxLB_SINGLE);
        m_controls[p.list] = list;
        // Under its page's tab.
        NameControl(list, wxString::Format(_("%s Columns"), wxGetTranslation(p.title)));
        row->Add(list, 1, wxEXPAND | wxALL, 5);
        auto* buttons = new wxBoxSizer(wxVERTICAL);
        for (const auto& b : {std::make_pair(p.up, _("Move Up")), std::make_pair(p.down, _("Move Down")),
                              std::make_pair(p.reset, _("Reset"))})
        {
            auto* button = new wxButton(panel, b.first, b.second);
            m_controls[b.first] = button;
            buttons->Add(button, 0, wxEXPAND | wxALL, 3);
        }
        row->Add(buttons, 0, wxALL, 5);
        panel->SetSizer(row);
        m_columnsBook->AddPage(panel, wxGetTranslation(p.title));
    }
    // Typed pointers to the lists registered in the loop above, so they can be set only after it
    // has run.
    m_printList = static_cast<wxCheckListBox*>(Control(PREFS_ID_PRINT_COLUMNS));
    m_internetList = static_cast<wxCheckListBox*>(Control(PREFS_ID_INTERNET_COLUMNS));
    sizer->Add(m_columnsBook, 1, wxEXPAND | wxALL, 5);
    page->SetSizer(sizer);
    return page;
}

wxPanel* CPrefsDlg::BuildStatusesPage()
{
    auto* page = new wxPanel(m_notebook, PREFS_ID_PAGE_STATUSES);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* eproof = Box(page, _("EProof"));
    // Four columns hold two pairs of caption and list in each row, so the four proof states fill
    // two rows. The grid for the archive actions below works the same way and fills three rows
    // with its six pairs.
    auto* proofGrid = new wxFlexGridSizer(4, 5, 10);
    const struct
    {
        int label, list;
        const char* text;
    } proofs[] = {{PREFS_ID_PROOF_SENT_LABEL, PREFS_ID_PROOF_SENT, "Proof Sent"},
                  {PREFS_ID_PROOF_APPROVED_LABEL, PREFS_ID_PROOF_APPROVED, "Proof Approved"},
                  {PREFS_ID_PROOF_DISAPPROVED_LABEL, PREFS_ID_PROOF_DISAPPROVED, "Proof Disapproved"},
                  {PREFS_ID_PROOF_EDIT_LABEL, PREFS_ID_PROOF_EDIT, "Proof Edit"}};
    for (const auto& p : proofs)
    {
        auto* caption = new CFieldLabel(page, p.label, wxGetTranslation(p.text));
        proofGrid->Add(caption, 0, wxALIGN_CENTER_VERTICAL);
        // Left empty here, as are the other status lists on this page. FillStatusAndScenarioLists
        // adds the status names.
        auto* list = new wxComboBox(page, p.list, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                    wxCB_DROPDOWN | wxCB_READONLY);
        caption->Names(list);
        m_controls[p.list] = list;
        proofGrid->Add(list);
    }
    eproof->Add(proofGrid, 0, wxALL, 3);
    sizer->Add(eproof, 0, wxEXPAND | wxALL, 5);

    auto* archive = Box(page, _("Archive Ad Status"));
    AddCheck(page, archive, _("Automate Change Status for below checked action :-"), PREFS_ID_AUTO_CHANGE_STATUS);
    auto* grid = new wxFlexGridSizer(4, 5, 10);
    const struct
    {
        int check, list;
        const char* text;
    } actions[] = {{PREFS_ID_OPEN_AD_CHECK, PREFS_ID_OPEN_AD_STATUS, "Opening an Ad"},
                   {PREFS_ID_CLOSE_AD_CHECK, PREFS_ID_CLOSE_AD_STATUS, "Closing an Ad"},
                   {PREFS_ID_RESIZE_AD_CHECK, PREFS_ID_RESIZE_AD_STATUS, "Resizing an Ad"},
                   {PREFS_ID_CREATE_OUTPUT_CHECK, PREFS_ID_CREATE_OUTPUT_STATUS, "Creating Output"},
                   {PREFS_ID_ASSIGN_CHECK, PREFS_ID_ASSIGN_STATUS, "Assigning Ad"},
                   {PREFS_ID_RESTART_CHECK, PREFS_ID_RESTART_STATUS, "Restart An Ad"}};
    for (const auto& a : actions)
    {
        auto* check = new wxCheckBox(page, a.check, wxGetTranslation(a.text));
        m_controls[a.check] = check;
        grid->Add(check, 0, wxALIGN_CENTER_VERTICAL);
        auto* list = new wxComboBox(page, a.list, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                    wxCB_DROPDOWN | wxCB_READONLY);
        // The status the action sets, beside the box that turns it on.
        NameControl(list, wxGetTranslation(a.text));
        m_controls[a.list] = list;
        grid->Add(list);
    }
    archive->Add(grid, 0, wxALL, 3);
    AddCheck(page, archive, _("Stop Auto Status After Create Output"), PREFS_ID_STOP_AUTO_STATUS);
    sizer->Add(archive, 0, wxEXPAND | wxALL, 5);

    auto* other = Box(page, wxEmptyString);
    AddCheck(page, other, _("Assign Ad to current logged in user on Start Ad."), PREFS_ID_AUTO_ASSIGNED_TO);
    auto* pickupRow = new wxBoxSizer(wxHORIZONTAL);
    auto* pickupLabel = new CFieldLabel(page, PREFS_ID_AUTO_PICKUP_FAIL_LABEL, _("AutoPickup Fail"));
    pickupRow->Add(pickupLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    auto* pickup = new wxComboBox(page, PREFS_ID_AUTO_PICKUP_FAIL, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                  nullptr, wxCB_DROPDOWN | wxCB_READONLY);
    pickupLabel->Names(pickup);
    m_controls[PREFS_ID_AUTO_PICKUP_FAIL] = pickup;
    pickupRow->Add(pickup);
    other->Add(pickupRow, 0, wxALL, 3);
    sizer->Add(other, 0, wxEXPAND | wxALL, 5);
    page->SetSizer(sizer);
    return page;
}

wxPanel* CPrefsDlg::BuildProofOutputPage()
{
    auto* page = new wxPanel(m_notebook, PREFS_ID_PAGE_PROOF_OUTPUT);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* proof = Box(page, _("Proof Information"));
    auto* folderRow = new wxBoxSizer(wxHORIZONTAL);
    auto* toFolder = new wxCheckBox(page, PREFS_ID_PROOF_TO_AD_FOLDER, wxEmptyString);
    folderRow->Add(LabelFor(toFolder, _("Proof Output to Ad Folder")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    m_controls[PREFS_ID_PROOF_TO_AD_FOLDER] = toFolder;
    folderRow->Add(toFolder);
    proof->Add(folderRow, 0, wxALL, 3);
    // These three lists are editable, so ShowText can put in a stored text that is not among the
    // items. The read-only lists need ShowUnlistedText for that.
    AddList(page, proof, _("Proof Format"), PREFS_ID_PROOF_FORMAT, true, 90);
    AddList(page, proof, _("Proof Status"), PREFS_ID_PROOF_STATUS, true, 150);
    AddList(page, proof, _("Naming convenction for PROOF copy"), PREFS_ID_PROOF_NAMING, true, 200);
    AddText(page, proof, _("B/W Output path"), PREFS_ID_PROOF_BW_PATH, false);
    AddText(page, proof, _("Color Output path"), PREFS_ID_PROOF_COLOR_PATH, false);
    AddText(page, proof, _("EProof path"), PREFS_ID_EPROOF_PATH, true);
    sizer->Add(proof, 0, wxEXPAND | wxALL, 5);
    page->SetSizer(sizer);
    return page;
}

void CPrefsDlg::FillChoiceLists()
{
    // Replaces the items and selects the first, so each list shows something even if the load
    // leaves it alone. The cast is unchecked: an id passed here must belong to a registered combo
    // box.
    const auto fill = [this](int id, const std::vector<wxString>& items) {
        auto* list = static_cast<wxComboBox*>(Control(id));
        list->Set(items);
        list->SetSelection(0);
    };
    fill(PREFS_ID_PROOF_FORMAT, Items({"EPS", "PDF"}));
    fill(PREFS_ID_PROOF_NAMING, Items({"AdNumber", "AdNumber_CustomerName"}));
    fill(PREFS_ID_GROUP_BY, Items({"Ad Number", "Order Number"}));
    fill(PREFS_ID_AD_FOLDER_STRUCT,
         Items({"{Root path}\\{Order}", "{Root path}\\{Customer}\\{Order}",
                "{Root path}\\{Order Group}\\{Order}\\{Customer}", "{Root path}\\{Order Group}\\{Order}"}));
    fill(PREFS_ID_TEMPLATE, Items({"Replace", "Merge"}));
    // The position is one less than the number shown: "4" is at position 3. UpdateGroupBySample
    // passes the position on, not the number.
    fill(PREFS_ID_GROUP_BY_DIGITS, Items({"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    fill(PREFS_ID_WORKFLOW, Items({"EPS", "PDF", "Both"}));
    fill(PREFS_ID_APPLICATION, Items({"No Default Application", "Adobe InDesign", "QuarkXPress"}));
    fill(PREFS_ID_ROUND_MM, Items({"0", "1", "2"}));
    fill(PREFS_ID_ZOOM, Items({"25%", "50%", "100%", "200%", "400%", "800%"}));
    fill(PREFS_ID_POSTSCRIPT, Items({"Level1", "Level2", "Level3"}));
    fill(PREFS_ID_DEPTH_UNITS, Items({"Inches", "Millimeters", "Centimeters", "Picas", "Points", "Twips"}));
    fill(PREFS_ID_DECIMAL_POS, Items({"0", "1", "2", "3", "4"}));
    fill(PREFS_ID_TODO_SEARCH, Items({"Start Date", "Deadline", "Earliest Deadline", "Pub Date"}));
    fill(PREFS_ID_QUICK_SEARCH_OPERATOR, Items({"Equal", "Like"}));
    fill(PREFS_ID_SEARCH_ORDER_BY,
         Items({"None", "Production Deadline", "Proof Deadline", "Run Date First/Start Date"}));
    fill(PREFS_ID_FINAL_NAMING, Items({"AdNumber", "OrderNumber", "BaseNumber"}));
    // Their items were set when the Config page was built, so just the starting selection is
    // missing.
    for (int id : {PREFS_ID_INDESIGN_VERSION, PREFS_ID_QUARK_VERSION, PREFS_ID_PHOTOSHOP_VERSION})
        static_cast<wxComboBox*>(Control(id))->SetSelection(0);
}

void CPrefsDlg::FillStatusAndScenarioLists()
{
    const std::vector<wxString> statuses = CAoAdProdStatusTbl::Instance()->GetAllStatusNames();
    // The lists in this group can be left without a status and get "None" as their first entry.
    // Those in the second group must name a status. A new status list has to go into one of the
    // two groups or it stays empty.
    const int withNone[] = {PREFS_ID_PROOF_SENT,    PREFS_ID_PROOF_APPROVED, PREFS_ID_PROOF_DISAPPROVED,
                            PREFS_ID_PROOF_EDIT,    PREFS_ID_PROOF_STATUS,   PREFS_ID_ASSIGN_STATUS,
                            PREFS_ID_AUTO_PICKUP_FAIL};
    const int withoutNone[] = {PREFS_ID_OPEN_AD_STATUS, PREFS_ID_CLOSE_AD_STATUS, PREFS_ID_RESIZE_AD_STATUS,
                               PREFS_ID_CREATE_OUTPUT_STATUS, PREFS_ID_RESTART_STATUS};
    // With no statuses known the lists get no "None" either and remain empty, which the selection
    // step further down has to allow for.
    if (!statuses.empty())
    {
        // "None" goes in before the names, so the first status is at position 1 in these lists and
        // at position 0 in the others. The same position therefore means different statuses, and a
        // status is better matched by its name.
        for (int id : withNone)
            static_cast<wxComboBox*>(Control(id))->Append(_("None"));
        for (const int* ids : {static_cast<const int*>(withNone), static_cast<const int*>(withoutNone)})
        {
            // The arrays have become plain pointers in this loop, so the length is found again by
            // comparing the pointer. A third group would need its own case here and in the loop
            // below.
            const size_t count = ids == withNone ? std::size(withNone) : std::size(withoutNone);
            for (size_t i = 0; i < count; ++i)
                for (const wxString& name : statuses)
                    static_cast<wxComboBox*>(Control(ids[i]))->Append(name);
        }
    }
    // Nothing fills a component-scenario list yet: the box shows "None".
    auto* compScenario = static_cast<wxComboBox*>(Control(PREFS_ID_COMP_SCENARIO));
    compScenario->Append(_("None"));
    auto* adScenario = static_cast<wxComboBox*>(Control(PREFS_ID_AD_SCENARIO));
    adScenario->Append(_("None"));
    for (const wxString& name : MaintenanceScenarioNames.Get())
        adScenario->Append(name);

    // The names are added in the order the table gives them. OnProdGroupChoice hands the position
    // to CReadPrefs, so sorting the choice here would load the wrong group.
    const std::vector<wxString> groups = CKvProdGroupUsersTbl::Instance()->GetGroupNames();
    for (const wxString& group : groups)
        m_groupChoice->Append(group);
    // Selecting the first group decides whose settings the dialog opens with. With no groups the
    // choice has no selection and LoadGroupSettings passes an empty name.
    if (!groups.empty())
        m_groupChoice->SetSelection(0);

    for (const int* ids : {static_cast<const int*>(withNone), static_cast<const int*>(withoutNone)})
    {
        const size_t count = ids == withNone ? std::size(withNone) : std::size(withoutNone);
        for (size_t i = 0; i < count; ++i)
        {
            auto* list = static_cast<wxComboBox*>(Control(ids[i]));
            // A status list is empty when no statuses were found, and selecting position 0 in an
            // empty list is an error in wxWidgets.
            if (list->GetCount() > 0)
                list->SetSelection(0);
        }
    }
    compScenario->SetSelection(0);
    adScenario->SetSelection(0);
}

void CPrefsDlg::DisableGroupPages()
{
    // The page builders give each control the page itself as parent, so going through direct
    // children reaches them all. Captions, frames and lines are left enabled to keep them
    // readable. ReadUserValues takes nothing from these pages.
    for (wxWindow* page : m_groupPages)
        for (wxWindow* child : page->GetChildren())
            if (!wxDynamicCast(child, wxStaticText) && !wxDynamicCast(child, wxStaticBox) &&
                !wxDynamicCast(child, wxStaticLine))
                child->Disable();
}

// ---- Loading ---------------------------------------------------------------------

void CPrefsDlg::LoadGroupSettings()
{
    // The settings object must point at the chosen group before it is read. The loader gets name
    // lookups in the context and this dialog as its target, so it needs to know nothing about the
    // reference tables.
    CReadPrefs* prefs = CReadPrefs::Instance();
    prefs->SelectProdGroupByName(m_groupChoice->GetStringSelection());
    PrefsLoadContext context;
    context.statusName = [](int32_t id) {
        // An id with no status gives a null name, which is passed on as an empty string.
        const wxString* name = CAoAdProdStatusTbl::Instance()->GetName(id);
        return name ? *name : wxString();
    };
    context.adScenarioNameOrNone = [](const wxString& id) { return GetMaintenanceScenarioName(id); };
    // Gives "None" whatever the id is, which matches the one entry in the component scenario list.
    context.compScenarioNameOrNone = [](const wxString&) { return wxString(_("None")); };
    const CUser* user = CUser::Get();
    // Nobody logged in counts as no access to internet ads.
    context.canAccessInternetAds = user && user->CanAccessInternetAds();
    LoadPrefsControls(*prefs, context, *this);
}

void CPrefsDlg::UpdateGroupBySample()
{
    // Both values are positions counted from 0. With "Order Number" and "4" selected the rule
    // receives 1 and 3.
    const int groupBy = static_cast<wxComboBox*>(Control(PREFS_ID_GROUP_BY))->GetSelection();
    const int digits = static_cast<wxComboBox*>(Control(PREFS_ID_GROUP_BY_DIGITS))->GetSelection();
    m_groupBySample->SetLabel(PrefsRules::GroupBySample(groupBy, digits));
}

void CPrefsDlg::FillDefaultSearchChoices()
{
    const CPrefsHost& host = CPrefsHost::Instance();
    // The host may have set no callback for saved searches; the list then gets just the entries
    // that need no names.
    const std::vector<wxString> names = host.savedSearchNames ? host.savedSearchNames() : std::vector<wxString>();
    const std::vector<wxString> entries =
        BuildDefaultSearchChoices(CClock::Now(), m_toDoSearch->GetValue() == "Pub Date", names);
    m_defaultSearch->Set(entries);
    // The stored number of days goes into the selection together with the saved name, and is
    // stored back afterwards. The list must already hold the new entries, because the result is a
    // position in them.
    int32_t index = GetDefaultSearchDays();
    const int selected =
        SelectStoredDefaultSearch(CReadPrefs::Instance()->GetSavedDefaultSearchName(), entries, index);
    SetDefaultSearchDays(index);
    m_defaultSearch->SetSelection(selected);
}

void CPrefsDlg::DropUnlistedEntry(wxComboBox* list)
{
    // Takes away the extra entry that ShowUnlistedText added, if there is one. Otherwise a value
    // left from one group would stay on offer after another is loaded, and the entries would pile
    // up.
    const auto added = m_unlistedEntries.find(list);
    if (added == m_unlistedEntries.end())
        return;
    // If the list has been filled again with fewer items, the noted position no longer exists. The
    // note is then just forgotten, since deleting past the end is an error.
    if (added->second < list->GetCount())
        list->Delete(added->second);
    m_unlistedEntries.erase(added);
}

void CPrefsDlg::ShowUnlistedText(int id, const wxString& text)
{
    // A read-only list shows only its entries: the stored text becomes one,
    // at the end, until the next load.
    auto* list = wxDynamicCast(Control(id), wxComboBox);
    if (!list)
        return;
    // The old entry goes first, so a list has at most one extra. In a list of six items the new
    // entry lands at position 6, and that position is noted for the next removal.
    DropUnlistedEntry(list);
    const int item = list->Append(text);
    m_unlistedEntries[list] = static_cast<unsigned int>(item);
    list->SetSelection(item);
}

bool CPrefsDlg::SelectItem(int id, const wxString& text)
{
    if (auto* list = wxDynamicCast(Control(id), wxComboBox))
    {
        // Dropped before the search, so that a leftover text can't pass for a real item.
        DropUnlistedEntry(list);
        // The match is on the whole text and on upper and lower case. If nothing matches, the
        // result is false and no item is selected in its place, so the caller can decide what to
        // show.
        const int item = list->FindString(text, true);
        if (item != wxNOT_FOUND)
            list->SetSelection(item);
        return item != wxNOT_FOUND;
    }
    return false;
}

void CPrefsDlg::ShowText(int id, const wxString& text)
{
    // Lists take the text as their value; in a read-only list that has an effect only if the text
    // is one of its items. Other kinds of control are ignored.
    wxWindow* control = Control(id);
    if (auto* list = wxDynamicCast(control, wxComboBox))
        list->SetValue(text);
    else if (auto* field = wxDynamicCast(control, wxTextCtrl))
    {
        // A field without a limit of its own has none (0).
        const auto limit = m_fieldLimits.find(id);
        ShowStoredText(field, limit != m_fieldLimits.end() ? limit->second : 0, text);
    }
}

bool CPrefsDlg::SelectIndex(int id, int index)
{
    wxWindow* control = Control(id);
    if (auto* list = wxDynamicCast(control, wxComboBox))
    {
        DropUnlistedEntry(list);
        // Valid positions run from 0 to one below the count: in the decimal list with its five
        // items, 4 is accepted and 5 is not. A list is cleared when the position is invalid, so it
        // doesn't go on showing the value of the group before; radio buttons keep their choice.
        const bool listed = index >= 0 && static_cast<unsigned>(index) < list->GetCount();
        list->SetSelection(listed ? index : wxNOT_FOUND);
        return listed;
    }
    if (auto* radios = wxDynamicCast(control, wxRadioBox))
    {
        if (index >= 0 && static_cast<unsigned>(index) < radios->GetCount())
        {
            radios->SetSelection(index);
            return true;
        }
    }
    return false;
}

void CPrefsDlg::NameUnlistedSettings(const std::vector<CUnlistedSetting>& settings)
{
    // The recorded caption comes first, because the label of a combo box is not the caption beside
    // it. Controls that AddList did not make fall back on their own label.
    const auto labelOf = [this](int id) {
        const auto label = m_listLabels.find(id);
        if (label != m_listLabels.end())
            return label->second;
        wxWindow* control = Control(id);
        return control ? control->GetLabel() : wxString();
    };
    // Gives what the control shows in place of the stored value, or an empty text if a list shows
    // no selection or the control is of another kind.
    const auto shownOf = [this](int id) {
        if (auto* list = wxDynamicCast(Control(id), wxComboBox))
            return list->GetSelection() == wxNOT_FOUND ? wxString() : list->GetStringSelection();
        if (auto* radios = wxDynamicCast(Control(id), wxRadioBox))
            return radios->GetStringSelection();
        return wxString();
    };
    const wxString text = UnlistedSettingsText(settings, labelOf, shownOf);
    // Nothing to do if the text is the same and the note is already visible exactly when there is
    // text. This spares a new layout when one group after another has nothing to report.
    if (text == m_unlistedNote->GetLabelText() && m_unlistedNote->IsShown() == !text.empty())
        return;
    // SetLabelText shows an ampersand as it is, where SetLabel would take it for a shortcut mark.
    // Setting names may contain one.
    m_unlistedNote->SetLabelText(text);
    // Wrapped to the notebook's width: the dialog keeps its own.
    m_unlistedNote->Wrap(kPrefsBookWidth - 20);
    m_unlistedNote->Show(!text.empty());
    // Showing or hiding the note changes the room left for the notebook. The dialog keeps its
    // size, so the sizers have to share it out again.
    Layout();
}

void CPrefsDlg::SetChecked(int id, bool checked)
{
    // SetValue sends no click event, so OnAutoRefreshClicked and OnOverrideClicked do not run.
    // Fields that depend on a box must be switched separately through EnableControl.
    wxWindow* control = Control(id);
    if (auto* check = wxDynamicCast(control, wxCheckBox))
        check->SetValue(checked);
    else if (auto* radio = wxDynamicCast(control, wxRadioButton))
        radio->SetValue(checked);
}

void CPrefsDlg::EnableControl(int id, bool enabled)
{
    if (wxWindow* control = Control(id))
        control->Enable(enabled);
}

int CPrefsDlg::PageCount() const
{
    return static_cast<int>(m_notebook->GetPageCount());
}

void CPrefsDlg::SelectPage(int page)
{
    // A page number that doesn't exist is ignored, for example that of the e-proof page for a user
    // who doesn't have it.
    if (page < 0 || static_cast<size_t>(page) >= m_notebook->GetPageCount())
        return;
    if (m_notebook->GetSelection() != page)
    {
        // ChangeSelection sends no page event, unlike SetSelection. OnPageChanged therefore
        // doesn't run and the group choice has to be updated by hand.
        m_notebook->ChangeSelection(static_cast<size_t>(page));
        EnableGroupChoiceForPage(page);
    }
}

void CPrefsDlg::SelectColumnListPage(bool internet)
{
    m_columnsBook->SetSelection(internet ? 1 : 0);
}

int CPrefsDlg::GetCurrentPage() const
{
    return m_notebook->GetSelection();
}

void CPrefsDlg::EnableGroupChoiceForPage(int page)
{
    // The rule has three answers: 1 enables the choice, 0 disables it and a negative number leaves
    // it as it was.
    const int state = PrefsRules::GroupChoiceStateForPage(page);
    if (state >= 0)
        m_groupChoice->Enable(state == 1);
}

// ---- Columns ----------------------------------------------------------------------

void CPrefsDlg::FillColumnLists()
{
    // Builds both lists again from the working copies. Row i always stands for column i, and the
    // handlers use row numbers as column numbers on that basis. Clearing a list loses its
    // selection, so a caller that needs it must restore it.
    for (bool internet : {false, true})
    {
        wxCheckListBox* list = ColumnList(internet);
        list->Clear();
        const std::vector<CListColumn>& columns = Copy(internet).Columns();
        for (const CListColumn& column : columns)
            list->Append(column.m_header);
        for (size_t i = 0; i < columns.size(); ++i)
            list->Check(static_cast<unsigned>(i), columns[i].m_shown);
    }
}

void CPrefsDlg::StoreColumnChecks()
{
    // The opposite of FillColumnLists: ticks go back to the working copies by row. The lists must
    // still have the rows of that last fill, or the ticks would land on other columns.
    for (bool internet : {false, true})
    {
        wxCheckListBox* list = ColumnList(internet);
        std::vector<bool> checks;
        for (unsigned i = 0; i < list->GetCount(); ++i)
            checks.push_back(list->IsChecked(i));
        Copy(internet).StoreChecks(checks);
    }
}

bool CPrefsDlg::IsInternetEvent(int id) const
{
    // An id that is not listed here counts as print, so a new internet control has to be added or
    // its events would change the print columns.
    return id == PREFS_ID_INTERNET_COLUMNS || id == PREFS_ID_INTERNET_MOVE_UP || id == PREFS_ID_INTERNET_MOVE_DOWN ||
           id == PREFS_ID_INTERNET_RESET;
}

void CPrefsDlg::ShowButtons(bool internet, const CColumnWorkingCopy::Buttons& buttons)
{
    Control(internet ? PREFS_ID_INTERNET_MOVE_UP : PREFS_ID_PRINT_MOVE_UP)->Enable(buttons.up);
    Control(internet ? PREFS_ID_INTERNET_MOVE_DOWN : PREFS_ID_PRINT_MOVE_DOWN)->Enable(buttons.down);
}

void CPrefsDlg::SelectColumnByHeader(bool internet, const wxString& header)
{
    wxCheckListBox* list = ColumnList(internet);
    // Finds a moved column at its new row after the list was filled again. Headers should differ
    // within a list, since the first match is taken.
    const int item = list->FindString(header, true);
    if (item != wxNOT_FOUND)
        list->SetSelection(item);
}

void CPrefsDlg::OnColumnSelected(wxCommandEvent& event)
{
    const bool internet = IsInternetEvent(event.GetId());
    const int s = ColumnList(internet)->GetSelection();
    // Without a selection the buttons keep their state.
    if (s != wxNOT_FOUND)
        ShowButtons(internet, Copy(internet).ButtonsForSelection(s));
}

void CPrefsDlg::OnColumnChecked(wxCommandEvent& event)
{
    const bool internet = IsInternetEvent(event.GetId());
    // The row that was ticked, which need not be the selected one.
    const int t = event.GetInt();
    // An accepted change is stored at once, so a later refill by a move keeps it. If the print
    // list refuses one, the tick is put back; Check sends no event, so this handler is not called
    // again.
    if (Copy(internet).TakesToggle(t))
        StoreColumnChecks();
    else if (!internet)
        ColumnList(false)->Check(static_cast<unsigned>(t), true);
}

void CPrefsDlg::OnMoveUp(wxCommandEvent& event)
{
    MoveSelectedColumn(IsInternetEvent(event.GetId()), true);
}

void CPrefsDlg::OnMoveDown(wxCommandEvent& event)
{
    MoveSelectedColumn(IsInternetEvent(event.GetId()), false);
}

void CPrefsDlg::MoveSelectedColumn(bool internet, bool up)
{
    const int s = ColumnList(internet)->GetSelection();
    if (s == wxNOT_FOUND)
        return;
    // Starts from the present state of the buttons. The move receives it along with the row, and
    // ShowButtons applies it once the list is filled again.
    CColumnWorkingCopy::Buttons buttons{
        Control(internet ? PREFS_ID_INTERNET_MOVE_UP : PREFS_ID_PRINT_MOVE_UP)->IsEnabled(),
        Control(internet ? PREFS_ID_INTERNET_MOVE_DOWN : PREFS_ID_PRINT_MOVE_DOWN)->IsEnabled()};
    // Copied before the move, because afterwards another column stands at row s. If row 2 moves
    // up, its header is at row 1 and row 2 holds the former neighbour.
    const wxString header = Copy(internet).Columns()[static_cast<size_t>(s)].m_header;
    if (up)
        Copy(internet).MoveUp(s, buttons);
    else
        Copy(internet).MoveDown(s, buttons);
    FillColumnLists();
    SelectColumnByHeader(internet, header);
    ShowButtons(internet, buttons);
}

void CPrefsDlg::OnResetColumns(wxCommandEvent& event)
{
    const bool internet = IsInternetEvent(event.GetId());
    if (CLogWriter* log = CLogWriter::Get())
        log->Write(internet ? wxT("BUTTON_RESET clicked for Internet Ad") : wxT("BUTTON_RESET clicked for Digital Ad"),
                   -5, "Reset Column Configuration Button", wxString(kDialogSource).wc_str(), __LINE__, "");
    // The row number is kept, not the header, so after the reset the same row may hold another
    // column. The new list can also be shorter, hence the bounds test before selecting.
    const int selected = ColumnList(internet)->GetSelection();
    ResetColumnSettings(internet);
    FillColumnLists();
    if (selected != wxNOT_FOUND && static_cast<unsigned>(selected) < ColumnList(internet)->GetCount())
        ColumnList(internet)->SetSelection(selected);
}

void CPrefsDlg::ResetColumnSettings(bool internet)
{
    // Touches the working copy and nothing else, so Cancel still undoes a reset.
    Copy(internet).Reset();
}

bool CPrefsDlg::HaveColumnsChanged(bool internet) const
{
    // Compares with the shared set, so it must be asked before ApplySettings hands the copies
    // over.
    return WorkingCopy(internet).HasChanged(internet ? InternetColumnSet : PrintColumnSet);
}

// ---- Applying -------------------------------------------------------------------

CPrefsUserValues CPrefsDlg::ReadUserValues() const
{
    // These helpers do not test for null: each id below must be registered and be of the matching
    // kind. A read-only list with no selection gives an empty text, and a version list without one
    // gives wxNOT_FOUND.
    const auto text = [this](int id) -> wxString {
        if (auto* list = wxDynamicCast(Control(id), wxComboBox))
            return list->GetValue();
        return static_cast<wxTextCtrl*>(Control(id))->GetValue();
    };
    const auto checked = [this](int id) { return static_cast<wxCheckBox*>(Control(id))->GetValue(); };
    const auto index = [this](int id) { return static_cast<wxComboBox*>(Control(id))->GetSelection(); };
    CPrefsUserValues v;
    v.overrideMaxResults = checked(PREFS_ID_OVERRIDE_MAX_RESULTS);
    v.maxResults = text(PREFS_ID_MAX_RESULTS);
    v.toDoSearch = text(PREFS_ID_TODO_SEARCH);
    v.quickSearchOperator = text(PREFS_ID_QUICK_SEARCH_OPERATOR);
    v.searchOrderBy = text(PREFS_ID_SEARCH_ORDER_BY);
    v.searchPreprints = checked(PREFS_ID_SEARCH_PREPRINTS);
    v.searchInternetAds = checked(PREFS_ID_SEARCH_INTERNET_ADS);
    v.promptMoreResults = checked(PREFS_ID_PROMPT_MORE_RESULTS);
    v.exactChildAd = checked(PREFS_ID_EXACT_CHILD_AD);
    v.autoRefresh = checked(PREFS_ID_AUTO_REFRESH);
    v.refreshInterval = text(PREFS_ID_REFRESH_INTERVAL);
    v.inDesignVersion = index(PREFS_ID_INDESIGN_VERSION);
    v.quarkVersion = index(PREFS_ID_QUARK_VERSION);
    v.photoshopVersion = index(PREFS_ID_PHOTOSHOP_VERSION);
    v.depthUnits = text(PREFS_ID_DEPTH_UNITS);
    v.decimalPos = text(PREFS_ID_DECIMAL_POS);
    // The position of the choice, 0 for "Yes" and 1 for "No".
    v.validateCalendar = m_validateCalendar->GetSelection();
    v.unpublishableAds = checked(PREFS_ID_UNPUBLISHABLE_ADS);
    v.quoteAds = checked(PREFS_ID_QUOTE_ADS);
    v.preprintBackground = checked(PREFS_ID_PREPRINT_BG);
    v.standbyBackground = checked(PREFS_ID_STANDBY_BG);
    v.showArchivedAds = checked(PREFS_ID_ARCHIVED_ADS);
    v.localeError = checked(PREFS_ID_LOCALE_ERROR);
    v.ghostscriptError = checked(PREFS_ID_GHOSTSCRIPT_ERROR);
    v.currentPage = GetCurrentPage();
    return v;
}

CPrefsUserValues CPrefsDlg::ChangedUserValues() const
{
    // Three sets meet here: what the controls hold now, what they held when the dialog opened and
    // what is stored. A value the user left alone keeps its stored form, even where the control
    // could show it only in another way.
    CPrefsUserValues values = ReadUserValues();
    KeepUntouchedValues(values, m_shownValues, UserValuesAsStored());
    return values;
}

int CPrefsDlg::ApplySettings()
{
    // Reads the controls afresh, so corrections made in OnOK are included. The working copies go
    // along, and this is where column edits leave the dialog.
    return ApplyPrefsSettings(ChangedUserValues(), m_shownValues, m_printColumns, m_internetColumns);
}

void CPrefsDlg::OnOK(wxCommandEvent&)
{
    // A number that is none of its field's is corrected before anything is
    // applied, and the field shows what is stored.
    const UserValueCorrections corrections = CorrectUserValues(ReadUserValues(), m_shownValues);
    // The corrected text must be in the field before ChangedUserValues reads it further down.
    // ChangeValue sends no text event, so OnDigitText does not run on it.
    if (corrections.maxResults)
        static_cast<wxTextCtrl*>(Control(PREFS_ID_MAX_RESULTS))->ChangeValue(*corrections.maxResults);
    if (corrections.refreshInterval)
        static_cast<wxTextCtrl*>(Control(PREFS_ID_REFRESH_INTERVAL))->ChangeValue(*corrections.refreshInterval);
    CPrefsHost& host = CPrefsHost::Instance();
    // Brings the ticks into the working copies before they are compared and applied.
    StoreColumnChecks();
    // A default search left as shown is not stored again, also one the list
    // could not select (a stored number beyond its entries).
    const int defaultSearch = m_defaultSearch->GetSelection();
    // The tests run from left to right: an unchanged choice is not saved, and the host is told
    // only when the save succeeded and it has set the callback.
    if (defaultSearch != m_shownDefaultSearch && SaveDefaultSearch(defaultSearch, m_defaultSearch->GetValue()) &&
        host.markDefaultSearch)
        host.markDefaultSearch();
    CPrefsUserValues values = ChangedUserValues();
    if (SaveToDoSearchOn(values) && host.updateToDoLabel)
        host.updateToDoLabel();
    SaveQuickSearchOperator(values);
    SaveSearchOrderByOperator(values);

    // Worked out before ApplySettings, while the old values are still stored. Afterwards the new
    // and stored values would agree and the lists would not be refreshed.
    CPrefsChanges changes;
    changes.printColumns = HaveColumnsChanged(false);
    changes.internetColumns = HaveColumnsChanged(true);
    changes.depthUnits = IsDepthUnitsChanged(values);
    changes.decimalPos = IsDecimalPosChanged(values);
    changes.listOptions = AreListOptionsChanged(values);

    // Filled in by SaveAutoRefresh and used when the timer is to be restarted.
    int minutes = 0;
    switch (SaveAutoRefresh(values, m_shownValues, minutes))
    {
    case AutoRefreshChange::Stop:
        if (host.stopAutoRefresh)
            host.stopAutoRefresh();
        break;
    case AutoRefreshChange::Restart:
        if (host.restartAutoRefresh)
            host.restartAutoRefresh(minutes);
        break;
    case AutoRefreshChange::None:
        break;
    }
    ApplySettings();
    // Comes after the settings are applied, so that the lists are redrawn with the new ones.
    RefreshListsAfterPrefs(changes, host.lists);
    SavePreprintSearchFlag(values);
    // EndModal may be called only while the dialog runs modally. Otherwise the return code is set
    // and the window stays for its owner to deal with.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
}

void CPrefsDlg::OnCancel(wxCommandEvent&)
{
    // Stores nothing; the column copies are lost together with the dialog.
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        SetReturnCode(wxID_CANCEL);
}

// ---- Small handlers -------------------------------------------------------------

void CPrefsDlg::OnProdGroupChoice(wxCommandEvent&)
{
    // The group is loaded by its position first, and LoadGroupSettings then selects it by name and
    // fills the controls. The other way round, the controls would be filled before the data of the
    // new group was read.
    CReadPrefs::Instance()->LoadGroupSettings(m_groupChoice->GetSelection());
    // Loading may switch to another page, so the current one is noted and brought back. The user
    // stays on the tab where the group was chosen.
    const int page = GetCurrentPage();
    LoadGroupSettings();
    SelectPage(page);
}

void CPrefsDlg::OnPageChanged(wxBookCtrlEvent& event)
{
    // Page events also rise from the notebook inside the Columns page. Its page numbers mean
    // something else: its page 1 would be taken for Setup.
    if (event.GetEventObject() == m_notebook)
        EnableGroupChoiceForPage(event.GetSelection());
    event.Skip();
}

void CPrefsDlg::OnAutoRefreshClicked(wxCommandEvent& event)
{
    // Runs on a click by the user, not when the load sets the box.
    Control(PREFS_ID_REFRESH_INTERVAL)->Enable(event.IsChecked());
}

void CPrefsDlg::OnOverrideClicked(wxCommandEvent& event)
{
    Control(PREFS_ID_MAX_RESULTS)->Enable(event.IsChecked());
}

void CPrefsDlg::OnTiffPreviewClicked(wxCommandEvent&)
{
}

void CPrefsDlg::OnDigitText(wxCommandEvent& event)
{
    // Catches what the key filter lets through or never sees, such as "e" or pasted text: "12e"
    // becomes "12".
    auto* field = wxDynamicCast(event.GetEventObject(), wxTextCtrl);
    if (field)
    {
        wxString filtered;
        long caret = 0;
        if (PrefsRules::FilterDigitText(field->GetValue(), field->GetInsertionPoint(), filtered, caret))
        {
            // SetValue would send another text event and call this handler again. The replacement
            // also moves the caret, so it is put where the rule says; otherwise typing would go on
            // in the wrong place.
            field->ChangeValue(filtered);
            field->SetInsertionPoint(caret);
        }
    }
    event.Skip();
}

void CPrefsDlg::OnToDoSearchChanged(wxCommandEvent&)
{
    // Filling the list selects the stored search, which would lose a choice the user has not saved
    // yet. The position is kept rather than the text, because the entries may be worded
    // differently for the new To-Do value. It may be wxNOT_FOUND, which leaves nothing selected.
    const int selected = m_defaultSearch->GetSelection();
    m_defaultSearch->Clear();
    FillDefaultSearchChoices();
    m_defaultSearch->SetSelection(selected);
}

void ShowPreferencesDialog(wxWindow* parent)
{
    // The dialog is created only when the callback is run, so its constructor can count on the
    // settings being there. It lives on the stack and is gone when ShowModal returns; the result
    // is not needed, as OnOK has already stored everything.
    ShowPreferencesIfSettingsRead([parent] {
        CPrefsDlg dialog(parent);
        dialog.ShowModal();
    });
}
