#pragma once
/// The "Mail" dialog through which one ad's proof is mailed.
#include <wx/dialog.h>

class CEProofMailDlg : public wxDialog
{
public:
    /// `appKind`: 0 QuarkXPress, 1 InDesign, 2 this program.
    CEProofMailDlg(wxWindow* parent, long style, int appKind);

    /// 0 when the mail was sent.
    int Run(const wxString& adNumber, int preprint, const wxString& toList, bool toCustomer, bool toSalesRep,
            int sides, const wxString& accountNumber, const wxString& bccList, int cameraReady, int last);
};
