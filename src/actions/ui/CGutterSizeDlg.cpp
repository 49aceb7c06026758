#include "src/actions/ui/CGutterSizeDlg.h"
#include "Common/DialogCommon/ControlNames.h"

#include "Common/DialogCommon/ToolkitSizes.h"
#include "src/lists/ui/StatusIcons.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

wxBEGIN_EVENT_TABLE(CGutterSizeDlg, wxDialog)
    EVT_BUTTON(wxID_OK, CGutterSizeDlg::OnOK)
    EVT_LIST_ITEM_ACTIVATED(CGutterSizeDlg::ID_LIST, CGutterSizeDlg::OnItemActivated)
    EVT_LIST_COL_CLICK(CGutterSizeDlg::ID_LIST, CGutterSizeDlg::OnColumnClick)
wxEND_EVENT_TABLE()

CGutterSizeDlg::CGutterSizeDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Gutter Size"))
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    m_list = new wxListCtrl(this, ID_LIST, wxDefaultPosition, wxSize(360, 175),
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES);
    NameControl(m_list, _("Gutter Sizes"));
    listRow->Add(m_list, 1, wxALL | wxEXPAND, 5);
    top->Add(listRow, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, _("&OK")), 0, wxALL, 5);
    auto* cancel = new wxButton(this, wxID_CANCEL, _("&Cancel"));
    buttons->Add(cancel, 0, wxALL, 5);
    cancel->SetDefault();
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL);
    SetSizer(top);
    FitToSizer(this, wxSize(390, 260));

    m_list->AppendColumn(_("Name"), wxLIST_FORMAT_LEFT, 110);
    m_list->AppendColumn(_("Gutter Size"), wxLIST_FORMAT_LEFT, 165);
    Centre();
    for (int kind : {2, 4, 6})
        m_images.Add(GetStatusBitmap(kind));
    m_list->SetImageList(&m_images, wxIMAGE_LIST_SMALL);

    m_loaded = m_model.Load();
    ShowHeaderImages();
    ConvertSizes();
    FillList();
}

CGutterSizeDlg::~CGutterSizeDlg()
{
    m_list->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
}

int CGutterSizeDlg::Run(int& id, wxString& sizeText, wxString& name)
{
    // An empty picker would read as a table without sizes.
    if (!m_loaded)
        return wxID_CANCEL;
    const int result = ShowModal();
    if (result == wxID_OK)
    {
        id = m_id;
        sizeText = m_sizeText;
        name = m_name;
    }
    return result;
}

void CGutterSizeDlg::ConvertSizes()
{
    m_model.ConvertSizes();
}

void CGutterSizeDlg::FillList()
{
    m_list->DeleteAllItems();
    const std::vector<CGutterSizeRow>& rows = m_model.Rows();
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const long item = m_list->InsertItem(static_cast<long>(i), rows[i].name, -1);
        m_list->SetItem(item, 1, m_model.SizeText(i));
    }
}

void CGutterSizeDlg::ShowHeaderImages()
{
    for (int column : {CGutterSizeList::kNameColumn, CGutterSizeList::kSizeColumn})
    {
        wxListItem header;
        header.SetMask(wxLIST_MASK_IMAGE);
        header.SetImage(m_model.HeaderImage(column));
        m_list->SetColumn(column, header);
    }
}

void CGutterSizeDlg::OnOK(wxCommandEvent&)
{
    const long item = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (!m_model.Choose(static_cast<int>(item), m_id, m_sizeText, m_name))
        return;
    EndModal(wxID_OK);
}

void CGutterSizeDlg::OnItemActivated(wxListEvent&)
{
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    OnOK(ok);
}

void CGutterSizeDlg::OnColumnClick(wxListEvent& event)
{
    if (!m_model.ClickColumn(event.GetColumn()))
        return;
    ShowHeaderImages();
    FillList();
}
