#include "src/printlist/ContextCommands.h"

#include "Common/Base/Prompt.h"
#include "Common/Session/CUser.h"

#include <wx/intl.h>

bool HasModifyRightOrSay(KvModifyCommand command)
{
    const CUser* user = CUser::Get();
    if (user && user->CanModifyAd())
        return true;
    struct Refusal
    {
        KvModifyCommand command;
        const char* message;
        const char* caption;
    };
    static const Refusal kRefusals[] = {
        {KvModifyCommand::AssignPriority, "User doesn't have sufficient Privileges to Assign Priority",
         "Assign Priority Error"},
        {KvModifyCommand::ChangeProdMethod, "User doesn't have sufficient Privileges to Change Production Method",
         "Change Production Method Error"},
        {KvModifyCommand::AssignComplexity, "User doesn't have sufficient Privileges to Assign Complexity",
         "Assign Complexity Error"},
        {KvModifyCommand::ModifyAssignedTo, "User doesn't have sufficient Privileges to Modify AssignedTo",
         "Modify AssignedTo Error"},
    };
    for (const Refusal& refusal : kRefusals)
        if (refusal.command == command)
            ShowMessage(wxGetTranslation(refusal.message), wxGetTranslation(refusal.caption), wxOK | wxICON_INFORMATION);
    return false;
}

void RunWithModifyRight(KvModifyCommand command, int itemCount, const std::function<void()>& run)
{
    if (itemCount > 0 && HasModifyRightOrSay(command) && run)
        run();
}
