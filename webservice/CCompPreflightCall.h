#pragma once
/// What the component preflight sends; empty texts are left out.
#include <string>

struct CCompPreflightCall
{
    int applicationId = 0;
    int componentId = 0;
    int preflightStatus = 0;
    std::string userId;
    std::string actionName;
};
