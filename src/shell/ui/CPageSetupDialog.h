#pragma once
/// The toolkit's portable page setup (on GTK its own shows the print window,
/// with Print greyed). It lists only the papers it knows, and its OK gave a
/// paper of the user's own size (chosen in the print window, kept in
/// millimetres) the first of them: that paper is listed too, shown as the
/// paper, and kept unless another is chosen.
#include <wx/generic/prntdlgg.h>

class CPageSetupDialog : public wxGenericPageSetupDialog
{
public:
    using wxGenericPageSetupDialog::wxGenericPageSetupDialog;

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    wxSize m_own;  ///< the user's own paper, in millimetres; empty when none
};
