#pragma once
/// What the mail to a customer sends. Empty texts are left out of the
/// message, except the notes, which are always sent.
#include <string>
#include <vector>

struct CCustomerMailCall
{
    int appId = 0;
    int sides = 0;
    int isPreprint = 0;
    std::vector<std::string> toList;
    std::vector<std::string> ccList;
    std::vector<std::string> bccList;
    std::string userId;
    std::string fromEmailId;
    std::string adNumber;
    std::string notes;
};
