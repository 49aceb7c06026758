#pragma once
/// What the status revert of an ad sends; empty texts are left out.
#include <string>

struct CRevertStatusCall
{
    int adInfoId = 0;
    int preprintFlag = 0;
    std::string workStation;
    std::string userId;
};
