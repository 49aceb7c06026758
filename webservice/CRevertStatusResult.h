#pragma once
/// What the status revert answers (the low 32 bits of the service's numbers).
#include <string>

struct CRevertStatusResult
{
    int historyId = 0;
    int statusId = 0;
    std::string errorDescription;
};
