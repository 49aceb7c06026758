/*
 * Passes a change-status request to the installed dialog, or to a not-available box.
 */
#include "src/actions/ChangeStatusSeam.h"

#include "src/lists/CommandNotAvailable.h"

#include <wx/intl.h>

std::function<void(const ChangeStatusRequest&)>& ChangeStatusDialogRunner()
{
    // Built on the first call, so installing a runner needs no start-up order.
    static std::function<void(const ChangeStatusRequest&)> runner;
    return runner;
}

void ShowChangeStatusDialog(const ChangeStatusRequest& request)
{
    if (ChangeStatusDialogRunner())
        ChangeStatusDialogRunner()(request);
    else
        ShowCommandNotAvailable(_("Change Status"));
}
