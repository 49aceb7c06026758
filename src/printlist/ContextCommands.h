#pragma once
/// Decisions of the print list's ad menu that come before its commands run.
#include <functional>

/// The list-menu commands that need the ad-modification right.
enum class KvModifyCommand
{
    AssignPriority,
    ChangeProdMethod,
    AssignComplexity,
    ModifyAssignedTo
};

/// The user holds the ad-modification right; when not, says so under the
/// command's caption.
bool HasModifyRightOrSay(KvModifyCommand command);

/// Nothing on an empty list; a user without the ad-modification right is
/// told under the command's caption; otherwise `run` (which handles an
/// empty selection itself).
void RunWithModifyRight(KvModifyCommand command, int itemCount, const std::function<void()>& run);
