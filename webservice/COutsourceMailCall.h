#pragma once
/// What the mail to an outsourcer sends; empty texts are left out.
#include <string>

struct COutsourceMailCall
{
    int appId = 0;
    std::string userId;
    std::string outsourceaction;
    std::string adNumber;
    int isPreprint = 0;
    int isInternet = 0;
    std::string ftpLocation;
    int isftpUploadSuccess = 0;
    std::string manualcomments;
    std::string ToEmailId;
    std::string fromEmailId;
};
