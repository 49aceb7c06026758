#include "src/Dialogs/CEProofMailDlg.h"
#include "Common/DialogCommon/ControlNames.h"

#include "Common/Base/Prompt.h"
#include "Common/DialogCommon/ImageLoading.h"
#include "Common/DialogCommon/MultiLineText.h"
#include "Common/DialogCommon/ToolkitSizes.h"
#include "Common/Files/ShellUtils.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace
{
enum
{
    ID_MAIL_ENTRY = 11401,  // + page
    ID_MAIL_ADD = 11411,
    ID_MAIL_REMOVE = 11421,
    ID_MAIL_LIST = 11431,
    ID_MAIL_NOTEBOOK = 11440,
    ID_MAIL_COMMENT = 11441,
    ID_MAIL_SEND = 11442
};
enum
{
    kPageTo = 0,
    kPageCc = 1,
    kPageBcc = 2
};
/// The pages' tabs, which also name what each page holds.
const char* const kPageTitles[] = {"To", "Cc", "Bcc"};
constexpr size_t kCommentLimit = 255;
/// The addresses a list shows without scrolling.
constexpr int kAddressesInView = 6;

std::vector<wxString> ListItems(const wxListBox* list)
{
    std::vector<wxString> items;
    for (unsigned int i = 0; i < list->GetCount(); ++i)
        items.push_back(list->GetString(i));
    return items;
}

}  // namespace

wxBEGIN_EVENT_TABLE(CEProofMailDlg, wxDialog)
    EVT_BUTTON(ID_MAIL_ADD + kPageTo, CEProofMailDlg::OnAddTo)
    EVT_BUTTON(ID_MAIL_ADD + kPageCc, CEProofMailDlg::OnAddCc)
    EVT_BUTTON(ID_MAIL_ADD + kPageBcc, CEProofMailDlg::OnAddBcc)
    EVT_BUTTON(ID_MAIL_REMOVE + kPageTo, CEProofMailDlg::OnRemoveTo)
    EVT_BUTTON(ID_MAIL_REMOVE + kPageCc, CEProofMailDlg::OnRemoveCc)
    EVT_BUTTON(ID_MAIL_REMOVE + kPageBcc, CEProofMailDlg::OnRemoveBcc)
    EVT_TEXT(ID_MAIL_ENTRY + kPageTo, CEProofMailDlg::OnToText)
    EVT_TEXT(ID_MAIL_ENTRY + kPageCc, CEProofMailDlg::OnCcText)
    EVT_TEXT(ID_MAIL_ENTRY + kPageBcc, CEProofMailDlg::OnBccText)
    EVT_LISTBOX(ID_MAIL_LIST + kPageTo, CEProofMailDlg::OnToSelected)
    EVT_LISTBOX(ID_MAIL_LIST + kPageCc, CEProofMailDlg::OnCcSelected)
    EVT_LISTBOX(ID_MAIL_LIST + kPageBcc, CEProofMailDlg::OnBccSelected)
    EVT_BUTTON(ID_MAIL_SEND, CEProofMailDlg::OnSend)
    EVT_BUTTON(wxID_CANCEL, CEProofMailDlg::OnCancel)
    EVT_TEXT(ID_MAIL_COMMENT, CEProofMailDlg::OnCommentText)
wxEND_EVENT_TABLE()

CEProofMailDlg::CEProofMailDlg(wxWindow* parent, long style, int appKind)
    : wxDialog(parent, wxID_ANY, _("Mail"), wxDefaultPosition, wxDefaultSize, style), m_appKind(appKind)
{
    m_request.application = appKind;
    CreateControls();
}

CEProofMailDlg::~CEProofMailDlg() = default;

void CEProofMailDlg::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_notebook = new wxNotebook(this, ID_MAIL_NOTEBOOK, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    KeepPagesAtBookSize(m_notebook);
    m_notebook->AddPage(CreatePage(kPageTo, 15), wxGetTranslation(kPageTitles[kPageTo]), true);
    m_notebook->AddPage(CreatePage(kPageCc, 15), wxGetTranslation(kPageTitles[kPageCc]));
    m_notebook->AddPage(CreatePage(kPageBcc, 20), wxGetTranslation(kPageTitles[kPageBcc]));
    top->Add(m_notebook, 0, wxALL | wxEXPAND, 5);
    m_throughCustomer = new CPlainText(this, wxID_ANY, wxEmptyString);
    top->Add(m_throughCustomer, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 5);
    m_throughCustomer->Hide();

    m_comment = new CMultiLineText(this, ID_MAIL_COMMENT, wxEmptyString, wxDefaultPosition, wxSize(320, 200),
                               wxTE_MULTILINE);
    m_limit.Attach(m_comment, kCommentLimit);
    NameControl(m_comment, _("Comment"));
    top->Add(m_comment, 1, wxLEFT | wxRIGHT | wxEXPAND, 5);
    m_counter = new CPlainText(this, wxID_ANY, "0/255");
    top->Add(m_counter, 0, wxLEFT | wxRIGHT | wxTOP | wxALIGN_LEFT, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    m_send = new wxButton(this, ID_MAIL_SEND, _("Send"));
    buttons->Add(m_send, 0, wxRIGHT, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")), 0);
    buttons->AddStretchSpacer();
    top->Add(buttons, 0, wxALL | wxEXPAND, 5);
    SetSizerAndFit(top);
    Centre();
}

wxWindow* CEProofMailDlg::CreatePage(int page, int entryHeight)
{
    auto* panel = new wxPanel(m_notebook);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    CAddressPage& p = m_pages[page];
    // The entry's own height would cut its text on GTK; it is at least the
    // given one.
    p.entry = new wxTextCtrl(panel, ID_MAIL_ENTRY + page);
    p.entry->SetMinSize(wxSize(-1, std::max(entryHeight, p.entry->GetBestSize().GetHeight())));
    row->Add(p.entry, 1, wxRIGHT | wxALIGN_CENTER_VERTICAL, 3);
    p.add = new wxBitmapButton(panel, ID_MAIL_ADD + page, LoadProgramBitmap("addEmail.gif", 15));
    p.add->SetBitmapDisabled(LoadProgramBitmap("AddEmailDisable.gif", 15));
    row->Add(p.add, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 3);
    p.remove = new wxBitmapButton(panel, ID_MAIL_REMOVE + page, LoadProgramBitmap("removeEmail.gif", 15));
    p.remove->SetBitmapDisabled(LoadProgramBitmap("RemoveEmailDisable.gif", 15));
    row->Add(p.remove, 0, wxALIGN_CENTER_VERTICAL);
    column->Add(row, 0, wxALL | wxEXPAND, 3);
    p.list = new wxListBox(panel, ID_MAIL_LIST + page, wxDefaultPosition, wxSize(-1, 70), 0, nullptr, wxLB_SINGLE);
    // Every address listed is mailed, so the usual few are all in view. GTK
    // draws a row a few pixels taller than its text, and knows its rows'
    // height only once it has drawn them; the room for its scrollbar is
    // measured with an address in it, as an empty list needs none. More
    // addresses keep a scrollbar in view, where GTK's own shows only under
    // the pointer.
    p.list->Append(wxT("@"));
    const int rows = kAddressesInView * (p.list->GetTextExtent(wxT("@")).GetHeight() + 8);
    p.list->SetMinSize(wxSize(-1, std::max({70, rows, ToolkitMinimumSize(p.list).GetHeight()})));
    p.list->Clear();
    ShowScrollbarsWhenNeeded(p.list);
    // The page's tab names what its controls hold.
    const wxString title = wxGetTranslation(kPageTitles[page]);
    NameControl(p.entry, wxString::Format(_("%s Address"), title));
    NameControl(p.add, wxString::Format(_("Add %s Address"), title));
    NameControl(p.remove, wxString::Format(_("Remove %s Address"), title));
    NameControl(p.list, wxString::Format(_("%s Addresses"), title));
    column->Add(p.list, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 3);
    p.add->Disable();
    p.remove->Disable();
    panel->SetSizer(column);
    return panel;
}

int CEProofMailDlg::Run(const wxString& adNumber, int preprint, const wxString& toList, bool toCustomer,
                        bool toSalesRep, int sides, const wxString& accountNumber, const wxString& bccList,
                        int cameraReady, int last)
{
    m_request.adNumber = adNumber;
    m_request.preprint = preprint;
    m_request.toCustomer = toCustomer;
    m_request.toSalesRep = toSalesRep;
    m_request.sides = sides;
    m_request.customerNumber = accountNumber;
    m_request.contactAddresses = SplitAddressList(bccList);
    m_request.cameraReady = cameraReady != 0;
    m_request.internet = last != 0;
    // The opener's sources may name an address twice: the list holds it once.
    for (const wxString& address : AddressesOnce(SplitAddressList(toList)))
        m_pages[kPageTo].list->Append(address);
    ShowThroughCustomer();
    const int result = ShowModal();
    if (m_appKind == 0)
        EnumWindowsActivateQuark();
    else if (m_appKind == 1)
        EnumWindowsActivate();
    return result;
}

void CEProofMailDlg::ShowThroughCustomer()
{
    const wxString text = ThroughCustomerText(AddressesThroughCustomer(m_request, ListItems(m_pages[kPageTo].list)));
    if (text == m_throughCustomer->GetLabelText() && m_throughCustomer->IsShown() == !text.empty())
        return;
    m_throughCustomer->SetLabelText(text);
    m_throughCustomer->Wrap(GetClientSize().GetWidth() - 10);
    m_throughCustomer->Show(!text.empty());
    Layout();
    Fit();
}

void CEProofMailDlg::CollectAddresses(std::vector<wxString>& to, std::vector<wxString>& cc,
                                      std::vector<wxString>& bcc) const
{
    to = ListItems(m_pages[kPageTo].list);
    cc = ListItems(m_pages[kPageCc].list);
    bcc = ListItems(m_pages[kPageBcc].list);
}

bool CEProofMailDlg::IsValidMailId(const wxString& address)
{
    if (IsValidMailAddress(address))
        return true;
    ShowMessage(_("Invalid Mail ID"), _("Mail"), wxOK | wxICON_ERROR);
    return false;
}

void CEProofMailDlg::AddAddress(int page)
{
    CAddressPage& p = m_pages[page];
    const wxString text = p.entry->GetValue().Strip(wxString::both);
    if (!IsValidMailId(text))
        return;
    if (!ListHoldsAddress(ListItems(p.list), text) && !text.empty())
    {
        p.list->SetSelection(p.list->Append(text));
        p.remove->Enable();
    }
    // Clearing raises the change handling, which disables add and remove.
    p.entry->SetValue(wxEmptyString);
    p.add->Disable();
    if (page == kPageTo)
        ShowThroughCustomer();
}

void CEProofMailDlg::RemoveAddress(int page)
{
    CAddressPage& p = m_pages[page];
    const int selected = p.list->GetSelection();
    if (selected != wxNOT_FOUND)
        p.list->Delete(static_cast<unsigned int>(selected));
    p.entry->SetValue(wxEmptyString);
    p.add->Disable();
    if (page == kPageTo)
        ShowThroughCustomer();
}

void CEProofMailDlg::EntryChanged(int page)
{
    CAddressPage& p = m_pages[page];
    const wxString text = p.entry->GetValue();
    p.add->Enable(!text.empty() && !ListHoldsAddress(ListItems(p.list), text));
    p.remove->Disable();
}

void CEProofMailDlg::AddressSelected(int page)
{
    CAddressPage& p = m_pages[page];
    const int selected = p.list->GetSelection();
    if (selected == wxNOT_FOUND)
        return;
    p.entry->SetValue(p.list->GetString(static_cast<unsigned int>(selected)));
    p.remove->Enable();
}

void CEProofMailDlg::OnAddTo(wxCommandEvent&) { AddAddress(kPageTo); }
void CEProofMailDlg::OnAddCc(wxCommandEvent&) { AddAddress(kPageCc); }
void CEProofMailDlg::OnAddBcc(wxCommandEvent&) { AddAddress(kPageBcc); }
void CEProofMailDlg::OnRemoveTo(wxCommandEvent&) { RemoveAddress(kPageTo); }
void CEProofMailDlg::OnRemoveCc(wxCommandEvent&) { RemoveAddress(kPageCc); }
void CEProofMailDlg::OnRemoveBcc(wxCommandEvent&) { RemoveAddress(kPageBcc); }
void CEProofMailDlg::OnToText(wxCommandEvent&) { EntryChanged(kPageTo); }
void CEProofMailDlg::OnCcText(wxCommandEvent&) { EntryChanged(kPageCc); }
void CEProofMailDlg::OnBccText(wxCommandEvent&) { EntryChanged(kPageBcc); }
void CEProofMailDlg::OnToSelected(wxCommandEvent&) { AddressSelected(kPageTo); }
void CEProofMailDlg::OnCcSelected(wxCommandEvent&) { AddressSelected(kPageCc); }
void CEProofMailDlg::OnBccSelected(wxCommandEvent&) { AddressSelected(kPageBcc); }

void CEProofMailDlg::OnSend(wxCommandEvent&)
{
    std::vector<wxString> to, cc, bcc;
    CollectAddresses(to, cc, bcc);
    const CEProofMailOutcome outcome = SendProofMail(m_request, m_comment->GetValue(), to, cc, bcc);
    if (outcome.close)
        EndModal(outcome.result);
}

void CEProofMailDlg::OnCancel(wxCommandEvent&)
{
    EndModal(-1);
}

void CEProofMailDlg::OnCommentText(wxCommandEvent&)
{
    if (m_limit.TakeBackTypedExcess())
        return;
    const wxString text = m_comment->GetValue();
    if (text.length() > kCommentLimit)
    {
        // Pasted or set text is cut once its change is over.
        CallAfter([this, text] {
            m_comment->ChangeValue(text.Left(kCommentLimit));
            m_comment->SetInsertionPointEnd();
            m_limit.Remember();
            m_counter->SetLabel(CommentCounterText(m_comment->GetValue()));
        });
    }
    m_counter->SetLabel(CommentCounterText(text));
}
