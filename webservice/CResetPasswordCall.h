#pragma once
/// What the contact-person password reset sends; an empty password is left out.
#include <string>
#include <vector>

struct CResetPasswordCall
{
    std::vector<std::string> contactIds;
    std::string password;
    bool bCorvexChangePassword = false;
};
