#pragma once
/// The long texts of an ad, as UTF-8 bytes.
#include <string>

struct CBlobTexts
{
    std::string adOrderMsg;
    std::string adProdComment;
    std::string adKVProdComment;
    std::string adOrderNotes;
    std::string adKVOrderNotes;
    std::string adOrderInvText;
    std::string adContentText;
    std::string adManusText;
};
