#include "src/printlist/ui/CCommandProgressDlg.h"

#include <wx/progdlg.h>

CCommandProgressDlg::CCommandProgressDlg(const wxString& title)
    : m_dialog(std::make_unique<wxProgressDialog>(title, title + "....", 100, nullptr,
                                                  wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_SMOOTH))
{
    m_dialog->SetSize(280, 130);
    m_dialog->CentreOnScreen();
}

// Deleted as the command ends, as the toolkit's progress box is meant to be,
// not left for the idle time: a box made where no event loop was active made
// a loop of its own, and deleted at idle it frees that loop while the loop
// itself is yielding.
CCommandProgressDlg::~CCommandProgressDlg() = default;

void CCommandProgressDlg::Update(int position, const wxString& message)
{
    m_dialog->Update(position, message);
}

void CCommandProgressDlg::Install()
{
    ICommandProgress::Replace([](const wxString& title) { return std::make_unique<CCommandProgressDlg>(title); });
}
