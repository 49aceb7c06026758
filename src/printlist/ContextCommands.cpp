#include "src/printlist/ContextCommands.h"

#include "Common/Base/Prompt.h"
#include "Common/Session/CUser.h"

#include <wx/intl.h>

void RunWithModifyRight(KvModifyCommand command, int itemCount, const std::function<void()>& run)
{
    if (itemCount <= 0)
        return;
    const CUser* user = CUser::Get();
    if (user && user->CanModifyAd())
    {
        if (run)
            run();
        return;
    }
    if (command == KvModifyCommand::AssignPriority)
        ShowMessage(_("User doesn't have sufficient Privileges to Assign Priority"), _("Assign Priority Error"),
                    wxOK | wxICON_INFORMATION);
    else
        ShowMessage(_("User doesn't have sufficient Privileges to Change Production Method"),
                    _("Change Production Method Error"), wxOK | wxICON_INFORMATION);
}
