#include "src/components/ui/CImportDlg.h"

CImportDlg::CImportDlg(wxWindow*, std::vector<wxEvtHandler*>, int, long) {}

void CImportDlg::LoadAdContext(const CImportRequest&) {}

int CImportDlg::LoadFile(const wxString&, wxString&, wxString&, long, std::vector<CAssociatedAdInfo>&, int)
{
    return wxID_CANCEL;
}
