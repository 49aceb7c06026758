#include "src/shell/ui/CustomerPaneWiring.h"

#include "Common/Base/SessionState.h"
#include "src/Dialogs/CSetKVPasswordDlg.h"
#include "src/customers/ui/CCustomerInfoView.h"
#include "src/shell/ui/ShellPanes.h"

void WireCustomerPane()
{
    KvShellPanes().detailPages[kDetailCustomerInfo] = [](wxWindow* parent) -> IDetailPage* {
        return CCustomerInfoView::Instance(parent);
    };
    KvShellPanes().services.changePassword = [](wxWindow* parent) {
        CSetKVPasswordDlg dialog(parent);
        wxString userId;
        userId << LoggedInUserId.load();
        dialog.Run(userId, true);
    };
}
