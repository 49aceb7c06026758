#include "src/panes/ui/COrderInfoPanel.h"
#include "Common/DialogCommon/ControlNames.h"

#include "Common/DialogCommon/ImageLoading.h"
#include "Common/DialogCommon/MultiLineText.h"
#include "src/lists/AdReference.h"
#include "src/lists/CommandNotAvailable.h"
#include "src/lists/ui/wxOvalBitmapLabel.h"
#include "src/panes/PanesState.h"
#include "src/dialogmodels/DialogsState.h"

#include <wx/bmpbuttn.h>
#include <wx/fontenum.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/thread.h>

#include <algorithm>

namespace
{
COrderInfoPanel* g_orderInfoPanel = nullptr;

const int kAdInfoTitleId = 10004;
const int kCustomerTitleId = 10076;
const int kSalesTitleId = 10077;
const int kNotesTitleId = 10073;
const int kContactsId = 10090;
const int kCustomerNotesId = 10091;
const int kNoteIds[kNoteCount] = {10084, 10087, 10086, 10085, 10092, 10093};

const int kAdCaptionWidth = 110;
const int kNoteCaptionWidth = 150;
const int kScrollUnit = 20;
const int kScrollUnits = 50;

/// A caption is as wide as stated, or as its text where that is more.
void FitCaption(wxStaticText* caption, int stated)
{
    caption->SetMinSize(wxSize(std::max(stated, caption->GetTextExtent(caption->GetLabel()).x), -1));
}

/// The page's face, or the toolkit's swiss face where it isn't installed.
wxFont PanelFont(bool bold)
{
    static const bool trebuchet = wxFontEnumerator::IsValidFacename("Trebuchet MS");
    return wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL, false,
                  trebuchet ? "Trebuchet MS" : "");
}
} // namespace

COrderInfoPanel* COrderInfoPanel::Instance(wxWindow* parent)
{
    if (!g_orderInfoPanel && parent)
        g_orderInfoPanel = new COrderInfoPanel(parent);
    return g_orderInfoPanel;
}

COrderInfoPanel* COrderInfoPanel::Get()
{
    return g_orderInfoPanel;
}

COrderInfoButtons& COrderInfoPanel::Buttons()
{
    static COrderInfoButtons buttons;
    return buttons;
}

COrderInfoPanel::COrderInfoPanel(wxWindow* parent)
    : CScrolledControls(parent, wxVSCROLL | wxHSCROLL)
{
    BuildLayout();
    SetWindowStyle(wxTAB_TRAVERSAL);
    SetScrollRate(kScrollUnit, kScrollUnit);
    FitScrollArea();
    Bind(wxEVT_SIZE, &COrderInfoPanel::OnSize, this);
    for (int id : kNoteIds)
        Bind(wxEVT_BUTTON, &COrderInfoPanel::OnNoteButton, this, id);
    Bind(wxEVT_BUTTON, &COrderInfoPanel::OnContacts, this, kContactsId);
    Bind(wxEVT_BUTTON, &COrderInfoPanel::OnCustomerNotes, this, kCustomerNotesId);
}

COrderInfoPanel::~COrderInfoPanel()
{
    if (g_orderInfoPanel == this)
        g_orderInfoPanel = nullptr;
}

void COrderInfoPanel::BuildLayout()
{
    wxWindow* const page = Controls();
    const wxFont bold = PanelFont(true);
    const wxFont normal = PanelFont(false);
    const auto icon = [](const char* name) {
        wxIcon made;
        made.CopyFromBitmap(LoadProgramBitmap(name, 16));
        return made;
    };
    const wxBitmap add = LoadProgramBitmap("add.gif", 16);
    const wxBitmap addDisabled = LoadProgramBitmap("adddisable.gif", 16);

    // A caption of a value shown names no control; a note's names its box.
    const auto caption = [&](const wxString& text, int width) {
        auto* made = new CFieldLabel(page, wxID_ANY, text, wxDefaultPosition, wxSize(width, -1));
        made->SetFont(bold);
        FitCaption(made, width);
        return made;
    };
    const auto value = [&](int width) {
        auto* made = new CPlainText(page, wxID_ANY, wxString(), wxDefaultPosition, wxSize(width, -1),
                                    wxST_NO_AUTORESIZE);
        made->SetFont(normal);
        return made;
    };
    const auto title = [&](wxSizer* column, int id, const wxString& text, const char* image, int top) {
        auto* label = new wxOvalBitmapLabel(page, id, text, icon(image), wxDefaultPosition, 100, 15);
        label->SetFont(bold);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(label, 1, wxALIGN_CENTER_VERTICAL);
        column->Add(row, 0, wxEXPAND | wxTOP, top);
    };
    const auto line = [&](wxSizer* row, wxWindow* caption, wxWindow* shown, bool stretch) {
        row->Add(caption, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
        row->Add(shown, stretch ? 1 : 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
    };

    auto* top = new wxBoxSizer(wxHORIZONTAL);

    // "Ad Information"
    auto* adColumn = new wxBoxSizer(wxVERTICAL);
    title(adColumn, kAdInfoTitleId, _("Ad Information"), "adInfo.gif", 0);
    for (int i = 0; i < 12; ++i)
    {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        m_captions[i] = caption(m_model.Caption(i), kAdCaptionWidth);
        m_values[i] = value(120);
        line(row, m_captions[i], m_values[i], i != 8);
        adColumn->Add(row, 0, wxEXPAND | wxLEFT, 5);
    }
    top->Add(adColumn, 0, wxALL, 5);
    top->Add(new wxStaticLine(page, wxID_ANY, wxDefaultPosition, wxSize(-1, 200), wxLI_VERTICAL), 0,
             wxRIGHT | wxTOP | wxBOTTOM, 5);

    // "Customer Information" and "Sales Rep Information"
    auto* personColumn = new wxBoxSizer(wxVERTICAL);
    const auto personRow = [&](const wxString& text, int person, int width, int extPerson = -1) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        m_people[person] = value(width);
        line(row, caption(text, 110), m_people[person], false);
        if (extPerson >= 0)
        {
            m_people[extPerson] = value(30);
            line(row, caption(_("Ext"), 70), m_people[extPerson], false);
        }
        personColumn->Add(row, 0, wxEXPAND | wxLEFT, 5);
        return row;
    };
    title(personColumn, kCustomerTitleId, _("Customer Information"), "custInfo.gif", 0);
    wxSizer* customerRow = personRow(_("Customer :"), kPersonCustomer, 150);
    auto* contacts = new wxBitmapButton(page, kContactsId, LoadProgramBitmap("contacts.png", 16));
    contacts->SetToolTip(_("Contacts"));
    NameControl(contacts, _("Contacts"));
    auto* customerNotes = new wxBitmapButton(page, kCustomerNotesId, LoadProgramBitmap("customernotes.png", 16));
    customerNotes->SetToolTip(_("Customer Notes"));
    NameControl(customerNotes, _("Customer Notes"));
    customerRow->Add(contacts, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    customerRow->Add(customerNotes, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    personRow(_("Contact Person:"), kPersonContact, 150);
    personRow(_("Phone Number :"), kPersonPhone, 100);
    title(personColumn, kSalesTitleId, _("Sales Rep Information"), "salesRepInfo.gif", 1);
    personRow(_("Name :"), kPersonSalesRep, 200);
    personRow(_("Email:"), kPersonEmail, 200);
    personRow(_("Business Phone:"), kPersonBusinessPhone, 185, kPersonBusinessExt);
    personRow(_("Home Phone:"), kPersonHomePhone, 185, kPersonHomeExt);
    personRow(_("Additional Phone:"), kPersonOtherPhone, 185, kPersonOtherExt);
    personRow(_("Order Entry:"), kPersonOrderEntry, 205);
    personRow(_("Order Entry Phone:"), kPersonOrderEntryPhone, 180, kPersonOrderEntryExt);
    top->Add(personColumn, 0, wxRIGHT | wxTOP | wxBOTTOM, 5);
    top->Add(new wxStaticLine(page, wxID_ANY, wxDefaultPosition, wxSize(-1, 200), wxLI_VERTICAL), 0,
             wxRIGHT | wxTOP | wxBOTTOM, 5);

    // "Notes"
    auto* notesColumn = new wxBoxSizer(wxVERTICAL);
    title(notesColumn, kNotesTitleId, _("Notes"), "notes.gif", 0);
    const wxString noteCaptions[kNoteCount] = {_("Order Message:"), m_model.ProdCommentsCaption(),
                                               m_model.OrderNotesCaption(), _("Order Inv Text:"), _("Ad Content"),
                                               _("Ad Manus Text")};
    for (int note = 0; note < kNoteCount; ++note)
    {
        CFieldLabel* noteCaption = caption(noteCaptions[note], kNoteCaptionWidth);
        if (note == kNoteProdComments)
            m_prodCommentsCaption = noteCaption;
        if (note == kNoteOrderNotes)
            m_orderNotesCaption = noteCaption;
        notesColumn->Add(noteCaption, 0, wxLEFT | wxRIGHT | wxTOP, 1);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        m_notes[note] = new CMultiLineText(page, wxID_ANY, wxString(), wxDefaultPosition, wxSize(-1, note ? 25 : 24),
                                       wxTE_MULTILINE | wxTE_READONLY);
        m_notes[note]->SetFont(normal);
        // A box no narrower than its caption's stated width.
        m_notes[note]->SetMinSize(wxSize(kNoteCaptionWidth, note ? 25 : 24));
        m_noteButtons[note] = new wxBitmapButton(page, kNoteIds[note], add, wxDefaultPosition, wxSize(18, 16),
                                                 wxBORDER_NONE | wxBU_EXACTFIT);
        m_noteButtons[note]->SetBitmapDisabled(addDisabled);
        m_noteButtons[note]->Disable();
        noteCaption->Names(m_notes[note]);
        NameNoteButton(note, noteCaptions[note]);
        row->Add(m_notes[note], 1, wxLEFT | wxRIGHT, 2);
        row->Add(m_noteButtons[note], 0, wxTOP, 2);
        notesColumn->Add(row, 0, wxEXPAND | wxLEFT | (note == kNoteProdComments ? wxBOTTOM : 0), 2);
    }
    top->Add(notesColumn, 1, wxRIGHT | wxTOP | wxBOTTOM, 5);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    m_notRead = new CPlainText(page, wxID_ANY, wxString());
    m_notRead->SetFont(bold);
    m_notRead->Hide();
    outer->Add(m_notRead, 0, wxLEFT | wxTOP, 10);
    outer->Add(top, 1, wxEXPAND);
    page->SetSizer(outer);
}

void COrderInfoPanel::ShowModel()
{
    m_notRead->SetLabel(m_model.NotReadText());
    m_notRead->Show(!m_model.NotReadText().empty());
    for (int i = 0; i < 12; ++i)
    {
        m_captions[i]->SetLabel(m_model.Caption(i));
        m_values[i]->SetLabel(m_model.Value(i));
        m_captions[i]->Show(m_model.RowShown(i));
        m_values[i]->Show(m_model.RowShown(i));
    }
    wxStaticText* status = m_values[8];
    const CKvColour& back = m_model.StatusBackground();
    const CKvColour& text = m_model.StatusText();
    status->SetBackgroundColour(back.set ? wxColour(back.r, back.g, back.b) : wxNullColour);
    status->SetForegroundColour(text.set ? wxColour(text.r, text.g, text.b) : *wxBLACK);
    status->Refresh();
    for (int i = 0; i < kPersonCount; ++i)
        m_people[i]->SetLabel(m_model.Person(i));
    for (int note = 0; note < kNoteCount; ++note)
    {
        m_notes[note]->ChangeValue(m_model.Note(note));
        m_noteButtons[note]->Enable(m_model.NoteEnabled(note));
    }
    m_prodCommentsCaption->SetLabel(m_model.ProdCommentsCaption());
    m_orderNotesCaption->SetLabel(m_model.OrderNotesCaption());
    NameNoteButton(kNoteProdComments, m_model.ProdCommentsCaption());
    NameNoteButton(kNoteOrderNotes, m_model.OrderNotesCaption());
    for (int i = 0; i < 12; ++i)
        FitCaption(m_captions[i], kAdCaptionWidth);
    FitCaption(m_prodCommentsCaption, kNoteCaptionWidth);
    FitCaption(m_orderNotesCaption, kNoteCaptionWidth);
    FitScrollArea();
}

void COrderInfoPanel::NameNoteButton(int note, const wxString& caption)
{
    wxString name = caption;
    name.Trim();
    if (name.EndsWith(":"))
        name.RemoveLast().Trim();
    NameControl(m_noteButtons[note], wxString::Format(_("Edit %s"), name));
}

void COrderInfoPanel::FitScrollArea()
{
    const wxSize least = Controls()->GetSizer()->GetMinSize();
    const auto units = [](int pixels) { return std::max(kScrollUnits, (pixels + kScrollUnit - 1) / kScrollUnit); };
    // As the panel's least size the area holds when the window is resized too.
    Controls()->SetMinSize(wxSize(units(least.x) * kScrollUnit, units(least.y) * kScrollUnit));
    FitControls();
}

void COrderInfoPanel::LoadAd(const AdReference& ad)
{
    m_ad = ad;
    if (!ad.IsAd())
    {
        // An empty list shows the captions of its own kind of ad, not those
        // of the ad shown before.
        m_model.Clear();
        if (ad.IsInternet() || ad.IsPrint())
            m_model.SetLabelsForKind(ad.IsInternet() ? 2 : 1);
        return ShowModel();
    }
    if (ad.IsInternet())
        return ShowInternetAd(ad.internet);
    ShowPrintAd(ad.print);
}

void COrderInfoPanel::ShowPrintAd(const CPrintRowFacts& facts)
{
    m_model.ShowPrintAd(facts);
    ShowModel();
}

void COrderInfoPanel::ShowInternetAd(const CInternetRowFacts& facts)
{
    m_model.ShowInternetAd(facts);
    ShowModel();
}

void COrderInfoPanel::SetStatusColour(const wxString& statusName)
{
    if (!wxThread::IsMain())
    {
        CallAfter([this, statusName] { SetStatusColour(statusName); });
        return;
    }
    m_model.SetStatusColour(statusName, m_ad.IsAd() ? static_cast<int>(m_ad.kind) : -1);
    ShowModel();
}

void COrderInfoPanel::SetInvoiceText(const wxString& text)
{
    m_model.SetInvoiceText(text);
    m_notes[kNoteInvoiceText]->ChangeValue(text);
}

void COrderInfoPanel::SetAdManusText(const wxString& text)
{
    m_model.SetAdManusText(text);
    m_notes[kNoteAdManus]->ChangeValue(text);
}

void COrderInfoPanel::OnSize(wxSizeEvent& event)
{
    Refresh(true);
    event.Skip();
}

void COrderInfoPanel::OnNoteButton(wxCommandEvent& event)
{
    if (Buttons().onNote)
        Buttons().onNote(this, event.GetId(), m_ad, m_model);
    else
        ShowCommandNotAvailable(_("Notes"));
}

void COrderInfoPanel::OnContacts(wxCommandEvent&)
{
    if (Buttons().onContacts)
        Buttons().onContacts(this, m_ad, CurrentCustomerAccountId.Get());
    else
        ShowCommandNotAvailable(_("Contacts"));
}

void COrderInfoPanel::OnCustomerNotes(wxCommandEvent&)
{
    if (Buttons().onCustomerNotes)
        Buttons().onCustomerNotes(this, m_ad, CurrentCustomerAccountId.Get());
    else
        ShowCommandNotAvailable(_("Customer Notes"));
}
