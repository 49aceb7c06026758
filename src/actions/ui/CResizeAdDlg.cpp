/*
 * Shows the production size of one print ad, lets the user change its depth and either its column
 * count or its width, and stores the result on OK. SetTarget comes first, then ShowForAd, which
 * fills the boxes through FillForAd and runs the modal loop. An edit raises a text event; its
 * handler refreshes the OK button and asks the resize arithmetic for a correction, which ApplyEdit
 * writes back, possibly raising further events. The two radio buttons decide whether columns or
 * width drives the other. The box texts are the working state, and OnOK reads them afresh.
 */
#include "src/actions/ui/CResizeAdDlg.h"
#include "Common/DialogCommon/ControlNames.h"

#include "Common/Base/Prompt.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
// Limits typing in the columns, width and depth boxes. The largest depth named in OnOK's message,
// 9999999.00, takes 10 characters and so fits.
constexpr int kMaxBoxLength = 15;
}

CDecimalValidators::CDecimalValidators() : wxTextValidator(wxFILTER_INCLUDE_CHAR_LIST)
{
    // The filter looks at characters, not at the number they form: "1e+-" passes here, so OnOK
    // still has to handle a result of NotNumeric.
    SetCharIncludes("0123456789.,+-eE");
}

// clang-format off
wxBEGIN_EVENT_TABLE(CResizeAdDlg, wxDialog)
    EVT_BUTTON(wxID_OK, CResizeAdDlg::OnOK)
    EVT_TEXT(CResizeAdDlg::ID_WIDTH, CResizeAdDlg::OnWidthText)
    EVT_TEXT(CResizeAdDlg::ID_DEPTH, CResizeAdDlg::OnDepthText)
    EVT_TEXT(CResizeAdDlg::ID_COLUMNS, CResizeAdDlg::OnColumnsText)
    EVT_RADIOBUTTON(CResizeAdDlg::ID_COLUMNS_CHOICE, CResizeAdDlg::OnColumnsChoice)
    EVT_RADIOBUTTON(CResizeAdDlg::ID_WIDTH_CHOICE, CResizeAdDlg::OnWidthChoice)
wxEND_EVENT_TABLE()
// clang-format on

CResizeAdDlg::CResizeAdDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, _("Resize Ad"))
{
    BuildControls();
    // Start state; the boxes' handlers see these writes as edits.
    m_columns->SetValue("0");
    m_width->SetValue("0.0");
    // Setting a radio button from code sends no radio event, so OnColumnsChoice does not run and
    // the matching enabled states are set by hand.
    m_columns->Enable();
    m_width->Disable();
    m_columnsChoice->SetValue(true);
    m_ok->Disable();
}

void CResizeAdDlg::BuildControls()
{
    // The boxes exist before their handlers can run.
    CDecimalValidators numbers;
    // The text control keeps its own clone of the validator, made through Clone(), so the local
    // one may go out of scope when this method ends.
    auto box = [&](int id, const wxString& value = wxString()) {
        wxTextCtrl* text = new wxTextCtrl(this, id, value, wxDefaultPosition, wxDefaultSize, 0, numbers);
        return text;
    };
    m_columns = box(ID_COLUMNS);
    m_width = box(ID_WIDTH);
    m_depth = box(ID_DEPTH);
    m_gutter = box(ID_GUTTER);
    for (wxTextCtrl* text : {m_columns, m_width, m_depth})
        text->SetMaxLength(kMaxBoxLength);
    m_ok = new wxButton(this, wxID_OK, _("&OK"));
    wxButton* cancel = new wxButton(this, wxID_CANCEL, _("&Cancel"));
    m_widthUnit = new CPlainText(this, ID_WIDTH_UNIT, wxString());
    m_depthUnit = new CPlainText(this, ID_DEPTH_UNIT, wxString());
    m_gutterUnit = new CPlainText(this, ID_GUTTER_UNIT, wxString());
    // wxRB_GROUP starts the group and the width button, created next without it, joins; choosing
    // one therefore clears the other.
    m_columnsChoice = new wxRadioButton(this, ID_COLUMNS_CHOICE, wxString(), wxDefaultPosition, wxDefaultSize,
                                        wxRB_GROUP);
    m_widthChoice = new wxRadioButton(this, ID_WIDTH_CHOICE, wxString());
    // The two ways to give the width: each a button without a caption and a
    // box, which the text after the box or the unit alone would not name.
    NameControl(m_columnsChoice, _("By Columns"));
    NameControl(m_columns, _("Columns"));
    NameControl(m_widthChoice, _("By Width"));
    NameControl(m_width, _("Width"));

    const int border = 5;
    wxBoxSizer* main = new wxBoxSizer(wxVERTICAL);

    wxStaticBoxSizer* widthGroup = GroupSizer(wxVERTICAL, this, _("Production Width"));
    wxFlexGridSizer* widthRows = new wxFlexGridSizer(3, border, border);
    widthRows->Add(m_columnsChoice, 0, wxALIGN_CENTER_VERTICAL);
    widthRows->Add(m_columns, 0, wxALIGN_CENTER_VERTICAL);
    widthRows->Add(new CPlainText(this, wxID_ANY, _("Columns")), 0, wxALIGN_CENTER_VERTICAL);
    widthRows->Add(m_widthChoice, 0, wxALIGN_CENTER_VERTICAL);
    widthRows->Add(m_width, 0, wxALIGN_CENTER_VERTICAL);
    widthRows->Add(m_widthUnit, 0, wxALIGN_CENTER_VERTICAL);
    widthGroup->Add(widthRows, 0, wxALL, border);
    main->Add(widthGroup, 0, wxEXPAND | wxALL, border);

    // The spacer lines the boxes up with those above.
    auto lengthGroup = [&](const wxString& caption, wxTextCtrl* text, wxStaticText* unit) {
        wxStaticBoxSizer* group = GroupSizer(wxHORIZONTAL, this, caption);
        NameByFrame(group, text);
        group->Add(22, 5);
        group->Add(text, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
        group->Add(unit, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
        main->Add(group, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, border);
    };
    lengthGroup(_("Production Depth"), m_depth, m_depthUnit);
    lengthGroup(_("Gutter Width"), m_gutter, m_gutterUnit);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_ok, 0, wxALL, border);
    buttons->Add(cancel, 0, wxALL, border);
    main->Add(buttons, 0, wxALIGN_RIGHT | wxALL, border);

    // The unit labels are still empty when the window is fitted here; FillForAd lays it out again
    // once they have their text.
    SetSizerAndFit(main);
    Centre();
    // The gutter is for display: nothing enables this box later, and OnOK does not read it.
    m_gutter->Disable();
}

// An empty `stored` is allowed; OnOK tests it before each call.
void CResizeAdDlg::SetTarget(const wxString& adId, std::function<void(const ResizeOutcome&)> stored)
{
    m_adId = adId;
    m_stored = std::move(stored);
}

void CResizeAdDlg::ShowForAd(double width, double depth, const wxString& adTypeId, int columns, bool doubleTruck,
                             double gutter)
{
    FillForAd(width, depth, adTypeId, columns, doubleTruck, gutter);
    ShowModal();
}

// The fields set first are read by the handlers that the box writes below set off: Context() needs
// m_adTypeId, and OnColumnsText passes on m_doubleTruck. Moving them further down would compute
// the new ad's texts with the previous values.
void CResizeAdDlg::FillForAd(double width, double depth, const wxString& adTypeId, int columns, bool doubleTruck,
                             double gutter)
{
    m_startWidth = width;
    m_startDepth = depth;
    m_adTypeId = adTypeId;
    m_startColumns = columns;
    m_doubleTruck = doubleTruck;
    const ResizeContext context = Context();
    const ResizeStart start = ComputeResizeStart(width, depth, columns, doubleTruck, gutter, context);
    if (start.mode == ResizeMode::FreeWidth)
        m_columnsChoice->Disable();
    else
        PutText(m_width, start.widthBoxBefore);
    if (start.mode == ResizeMode::ColumnDefinition)
    {
        m_width->Disable();
        m_widthChoice->Disable();
    }
    // With the columns button on, this write runs OnColumnsText, which may in turn write the width
    // box.
    PutText(m_columns, start.columnsText);
    PutText(m_depth, start.depthText);
    // A free width is written after the columns text, so it replaces whatever that edit put in the
    // box. On the first fill the width button is still off at that moment, so OnWidthText leaves
    // the text as given.
    if (start.mode == ResizeMode::FreeWidth)
    {
        m_columns->Disable();
        PutText(m_width, start.widthText);
        m_width->Enable();
        m_widthChoice->SetValue(true);
    }
    m_shownWidth = start.shownWidth;
    m_shownDepth = start.shownDepth;
    m_widthUnit->SetLabel(start.unitSuffix);
    m_depthUnit->SetLabel(start.unitSuffix);
    m_gutterUnit->SetLabel(start.gutterSuffix);
    m_gutter->ChangeValue(start.gutterText);
    if (start.readOnly)
    {
        m_columns->Disable();
        if (start.mode == ResizeMode::ColumnDefinition)
            PutText(m_width, start.widthText);
        m_width->Disable();
        m_depth->Disable();
        m_columnsChoice->Disable();
        m_widthChoice->Disable();
    }
    // The writes above ran UpdateOkButton, partly before the shown size was set, and may have
    // enabled the button. It starts disabled and waits for the next edit.
    m_ok->Disable();
    Layout();
}

void CResizeAdDlg::UpdateOkButton()
{
    // The boxes are built before the button; early edits have nothing to enable.
    if (!m_ok)
        return;
    m_ok->Enable(IsResizeOkEnabled(m_columns->GetValue(), m_width->GetValue(), m_depth->GetValue(), m_shownWidth,
                                   m_shownDepth));
}

void CResizeAdDlg::PutText(wxTextCtrl* box, const wxString& text)
{
    // SetValue sends a text event even when called from code, unlike ChangeValue, so a width
    // derived from the columns also reaches OnWidthText and refreshes OK. Writing only a differing
    // text ends the chain: once a correction gives back the text already there, no further event
    // follows.
    if (box->GetValue() != text)
        box->SetValue(text);
    box->SetInsertionPointEnd();
}

// Carries out what an edit function answered. Each part is optional, and an unset one leaves its
// box alone.
void CResizeAdDlg::ApplyEdit(wxTextCtrl* own, const ResizeBoxEdit& edit)
{
    // The message comes before the correction, so the user still sees the text it is about.
    if (!edit.message.empty())
        ShowMessage(edit.message, _("Resize Ad Error"));
    if (edit.own)
        PutText(own, *edit.own);
    if (edit.columns)
        PutText(m_columns, *edit.columns);
    if (edit.width)
        PutText(m_width, *edit.width);
}

void CResizeAdDlg::OnDepthText(wxCommandEvent&)
{
    if (!m_ok)
        return;
    // OK is judged on the text as typed. If ApplyEdit then changes a box, the nested event judges
    // it again on the corrected text.
    UpdateOkButton();
    ApplyEdit(m_depth, EditDepthText(m_depth->GetValue()));
}

void CResizeAdDlg::OnColumnsText(wxCommandEvent&)
{
    // Without the OK button the radio buttons read below do not exist yet either, as BuildControls
    // creates them after it.
    if (!m_ok)
        return;
    UpdateOkButton();
    // Only the chosen side computes. A width written from the columns finds the width button off
    // in OnWidthText and is not converted back, which could otherwise alter the column count being
    // typed.
    if (m_columnsChoice->GetValue())
        ApplyEdit(m_columns, EditColumnsText(m_columns->GetValue(), m_doubleTruck, Context()));
}

void CResizeAdDlg::OnWidthText(wxCommandEvent&)
{
    if (!m_ok)
        return;
    UpdateOkButton();
    if (m_widthChoice->GetValue())
        ApplyEdit(m_width, EditWidthText(m_width->GetValue(), Context()));
}

// Switches which box takes input; both texts stay as they are until the next edit.
void CResizeAdDlg::OnColumnsChoice(wxCommandEvent&)
{
    m_columns->Enable();
    m_width->Disable();
}

void CResizeAdDlg::OnWidthChoice(wxCommandEvent&)
{
    m_columns->Disable();
    m_width->Enable();
}

// Returning without Skip() keeps the dialog open for a correction; Skip() passes the click on to
// wxDialog, which closes it with wxID_OK.
void CResizeAdDlg::OnOK(wxCommandEvent& event)
{
    ResizeOkInput input;
    input.columnsText = m_columns->GetValue();
    input.widthText = m_width->GetValue();
    input.depthText = m_depth->GetValue();
    input.startWidth = m_startWidth;
    input.startDepth = m_startDepth;
    input.startColumns = m_startColumns;
    input.adId = m_adId;
    const ResizeOutcome outcome = ComputeResizeOk(input, Context());
    if (outcome.state == ResizeOutcome::DepthTooLarge)
    {
        ShowMessage(_("Ad Depth cannot exceed 9999999.00."), _("Resize Ad Error"));
        m_depth->SetFocus();
        return;
    }
    if (outcome.state == ResizeOutcome::NotNumeric)
    {
        ShowMessage(_("Enter correct numeric values"));
        return;
    }
    // The size is stored first: the list row and the ad's history follow
    // only a write that went through; the row shows a size another
    // workstation stored meanwhile.
    ResizeOutcome storedNow;
    // At most one of the two calls is made: the computed size after a successful write, or else
    // the size found stored by another workstation.
    if (StoreResizeOutcome(outcome, input, storedNow) && m_stored)
        m_stored(outcome);
    else if (storedNow.storedElsewhere && m_stored)
        m_stored(storedNow);
    event.Skip();
}
