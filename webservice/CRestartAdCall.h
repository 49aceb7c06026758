#pragma once
/// What the restart of an ad sends; empty texts are left out.
#include <string>

struct CRestartAdCall
{
    std::string AdInfoId;
    std::string Comments;
    std::string WorkStation;
    std::string userId;
    int ActionId = 0;
    int NewStatusId = 0;
    int IsPreprint = 0;
};
