#pragma once
/// What the e-proof mail to a customer's contacts sends. Empty texts are left
/// out of the message, except the customer number, which is always sent.
#include <string>
#include <vector>

struct CProofMailCall
{
    int isPreprint = 0;  ///< 0, 1 or 2 as the caller sets it
    std::vector<std::string> toList;
    std::vector<std::string> ccList;
    std::vector<std::string> bccList;
    std::string userId;
    std::string adNumber;
    std::string notes;
    int IsCustLinkLogin = 0;
    std::string strCustNum;
};
