#include "src/components/ui/CCLDropHandlerDlg.h"

CCLDropHandlerDlg::CCLDropHandlerDlg(wxWindow*) {}

int CCLDropHandlerDlg::Init(const wxString&, long, bool, int&)
{
    return 1;
}
