#include "src/printlist/ui/CCommandProgressDlg.h"

#include <wx/progdlg.h>

CCommandProgressDlg::CCommandProgressDlg(const wxString& title)
    : m_dialog(new wxProgressDialog(title, title + "....", 100, nullptr,
                                    wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_SMOOTH))
{
    m_dialog->SetSize(280, 130);
    m_dialog->CentreOnScreen();
}

CCommandProgressDlg::~CCommandProgressDlg()
{
    m_dialog->Destroy();
}

void CCommandProgressDlg::Update(int position, const wxString& message)
{
    m_dialog->Update(position, message);
}

void CCommandProgressDlg::Install()
{
    ICommandProgress::Replace([](const wxString& title) { return std::make_unique<CCommandProgressDlg>(title); });
}
