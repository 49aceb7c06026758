#include "src/Dialogs/CEProofMailDlg.h"

CEProofMailDlg::CEProofMailDlg(wxWindow*, long, int) {}

int CEProofMailDlg::Run(const wxString&, int, const wxString&, bool, bool, int, const wxString&, const wxString&, int,
                        int)
{
    return -1;
}
