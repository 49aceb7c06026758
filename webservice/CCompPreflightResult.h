#pragma once
/// What the component preflight answers.
#include <string>

struct CCompPreflightResult
{
    int isUpdated = 0;  ///< the service's flag as 0 or 1
    int errorCode = 0;
    int historyId = 0;
    std::string errorDescription;
};
