#include "src/customers/ui/CCustomerNotesDlg.h"
#include "Common/DialogCommon/ControlNames.h"

#include "Common/Base/Prompt.h"
#include "Common/DialogCommon/ImageLoading.h"
#include "Common/DialogCommon/MultiLineText.h"
#include "Common/DialogCommon/ToolkitSizes.h"
#include "Common/Session/CUser.h"
#include "src/Dialogs/CNotesShowDlg.h"
#include "src/dialogmodels/DialogsState.h"

#include <wx/bmpbuttn.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
enum
{
    ID_NAME_CAPTION = 10901,
    ID_NAME = 10902,
    ID_NUMBER_CAPTION = 10903,
    ID_NUMBER = 10904,
    ID_FIRST_TEXT = 10905,
    ID_LAST_TEXT = 10909,
    ID_SAVE_NOTES = 10910,
    ID_CLOSE_NOTES = 10911,
    ID_FIRST_EDIT = 10912,
    ID_LAST_EDIT = 10916
};

bool CanEditCustomer()
{
    const CUser* user = CUser::Get();
    return user && user->CanEditCustomer();
}
}  // namespace

wxBEGIN_EVENT_TABLE(CCustomerNotesDlg, wxDialog)
    EVT_COMMAND_RANGE(ID_FIRST_TEXT, ID_LAST_TEXT, wxEVT_TEXT, CCustomerNotesDlg::OnTextChanged)
    EVT_BUTTON(ID_SAVE_NOTES, CCustomerNotesDlg::OnSave)
    EVT_BUTTON(ID_CLOSE_NOTES, CCustomerNotesDlg::OnCloseButton)
    EVT_COMMAND_RANGE(ID_FIRST_EDIT, ID_LAST_EDIT, wxEVT_BUTTON, CCustomerNotesDlg::OnEditCategory)
wxEND_EVENT_TABLE()

CCustomerNotesDlg::CCustomerNotesDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Notes"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      m_writer(DatabaseAccountNotesWriter()),
      m_editCategory([](wxWindow* owner, const wxString& text, const wxString& caption) {
          CNotesShowDlg editor(owner);
          editor.Run(text, caption);
      })
{
    const wxFont bold(wxFontInfo(8).Bold().FaceName("Trebuchet MS"));
    const wxFont regular(wxFontInfo(8).FaceName("Trebuchet MS"));
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* heading = new wxBoxSizer(wxHORIZONTAL);
    const auto caption = [&](int id, const wxString& text, const wxFont& font) {
        auto* label = new CPlainText(this, id, text);
        label->SetFont(font);
        heading->Add(label, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 6);
        return label;
    };
    caption(ID_NAME_CAPTION, _("Account Name:"), bold);
    m_name = caption(ID_NAME, wxString(), regular);
    heading->AddSpacer(12);
    caption(ID_NUMBER_CAPTION, _("Account Number:"), bold);
    m_number = caption(ID_NUMBER, wxString(), regular);
    top->Add(heading, 0, wxALL, 8);

    auto* boxes = new wxFlexGridSizer(2, wxSize(8, 8));
    for (int category = 0; category < kAccountNoteCount; ++category)
    {
        auto* box = GroupSizer(wxHORIZONTAL, this, AccountNoteCaption(category));
        wxWindow* owner = box->GetStaticBox();
        auto* edit = new wxBitmapButton(owner, ID_FIRST_EDIT + category, LoadProgramBitmap("add.gif", 16));
        edit->SetBitmapDisabled(LoadProgramBitmap("adddisable.gif", 16));
        m_edit[category] = edit;
        NameControl(edit, wxString::Format(_("Edit %s"), AccountNoteCaption(category)));
        box->Add(edit, 0, wxALL | wxALIGN_TOP, 3);
        m_texts[category] = new CMultiLineText(owner, ID_FIRST_TEXT + category, wxEmptyString, wxDefaultPosition,
                                           wxSize(260, 90), wxTE_MULTILINE);
        m_limits[category].Attach(m_texts[category], kAccountNoteLimit);
        NameByFrame(box, m_texts[category]);
        box->Add(m_texts[category], 1, wxEXPAND | wxALL, 3);
        boxes->Add(box, 1, wxEXPAND);
    }
    top->Add(boxes, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_save = new wxButton(this, ID_SAVE_NOTES, _("&Save"));
    m_save->Disable();
    m_close = new wxButton(this, ID_CLOSE_NOTES, _("Close"));
    buttons->Add(m_save, 0, wxRIGHT, 6);
    buttons->Add(m_close);
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 8);
    SetSizerAndFit(top);
    CentreOnParent();
}

CCustomerNotesModel::Texts CCustomerNotesDlg::Texts() const
{
    CCustomerNotesModel::Texts texts;
    for (int category = 0; category < kAccountNoteCount; ++category)
        texts[category] = m_texts[category]->GetValue();
    return texts;
}

int CCustomerNotesDlg::SetAccount(const wxString& name, const wxString& number)
{
    // A customer's "&" is shown as it is, not taken as a mnemonic.
    m_name->SetLabelText(name);
    m_number->SetLabelText(number);
    Load();
    // Without the stored notes there is nothing to show, and whatever the
    // user typed would be saved over them: the box has told why.
    if (m_model.ReadFailed())
        return wxID_CANCEL;
    m_save->Disable();
    FitToSizer(this);
    Centre();
    return ShowModal();
}

void CCustomerNotesDlg::Load()
{
    CCustomerNotesModel::Texts texts;
    if (!m_model.Load(CurrentCustomerAccountId.Get(), texts))
        return;
    for (int category = 0; category < kAccountNoteCount; ++category)
    {
        m_texts[category]->SetValue(texts[category]);
        m_limits[category].Remember();
    }
    m_save->SetLabel(_("Update"));
    // A stored text above the limit is cut after its message; the close
    // check compares with what the fields hold then.
    CallAfter([this] { m_model.SetLoadedTexts(Texts()); });
    m_model.SetLoadedTexts(Texts());
}

void CCustomerNotesDlg::OnTextChanged(wxCommandEvent& event)
{
    const int category = event.GetId() - ID_FIRST_TEXT;
    if (category < 0 || category >= kAccountNoteCount || m_limits[category].TakeBackTypedExcess())
        return;
    wxTextCtrl* text = m_texts[category];
    const COrderTextCheck check = m_model.TextChanged(category, text->GetValue());
    if (check.cut)
    {
        CallAfter([this, check, text, category] {
            ShowMessage(check.message, check.caption, wxOK | wxICON_ERROR);
            text->ChangeValue(check.text);
            text->SetInsertionPointEnd();
            m_limits[category].Remember();
            m_save->Disable();
        });
        return;
    }
    m_limits[category].Remember();
    if (check.save >= 0)
        m_save->Enable(check.save == 1);
}

void CCustomerNotesDlg::OnSave(wxCommandEvent&)
{
    if (m_model.Save(CurrentCustomerAccountId.Get(), Texts(), CanEditCustomer(), m_writer))
        m_save->Disable();
}

void CCustomerNotesDlg::OnCloseButton(wxCommandEvent&)
{
    if (m_model.CloseNeedsQuestion(Texts(), CanEditCustomer(), m_save->IsEnabled()) &&
        !AskYesNo(_(kLocalChangesQuestion), _("Confirm"), wxYES_NO | wxICON_QUESTION))
        return;
    EndModal(wxID_CANCEL);
}

void CCustomerNotesDlg::OnEditCategory(wxCommandEvent& event)
{
    const int category = event.GetId() - ID_FIRST_EDIT;
    if (category < 0 || category >= kAccountNoteCount)
        return;
    const wxString text = m_texts[category]->GetValue();
    const wxString caption = AccountNoteCaption(category);
    if (!CheckCanEditCustomer(CanEditCustomer()))
        return;
    m_model.SetSuspended(true);
    m_editCategory(this, text, caption);
    const int saved = CCustomerNotesModel::CategoryOfCaption(LastSavedNotesCategory.Get());
    if (saved >= 0)
    {
        m_texts[saved]->SetValue(LastSavedNotesText.Get());
        m_limits[saved].Remember();
    }
    LastSavedNotesCategory.Set(wxString());
    LastSavedNotesText.Set(wxString());
    m_model.SetSuspended(false);
}
