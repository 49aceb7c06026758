#pragma once
// Function rights of the logged-in user (1) over a fake service: the two
// rights queries answered, the user object made again.
#include "Common/Session/CUser.h"
#include "tests/support/FakeWsBackend.h"

#include <vector>

/// The rights query of user 1 (direct and through groups), as the rights object sends it.
constexpr const char* kUserRightsSql =
    "SELECT FunctionID as COL FROM UsrProgFunction2ACL WHERE FunctionGrpID = 83 AND AccessListID IN "
    "(SELECT UsrAccessList.ID FROM UsrAccessList, UsrAccessListUser WHERE UsrAccessList.ID = "
    "UsrAccessListUser.AccessListID AND UsrAccessListUser.UserID = 1 UNION SELECT UsrAccessList.ID FROM "
    "UsrAccessList, UsrAccessListGrp, UsrGroupUsers WHERE UsrAccessList.ID = UsrAccessListGrp.AccessListID "
    "AND UsrAccessListGrp.GroupID = UsrGroupUsers.GroupID AND UsrGroupUsers.UserID = 1)";
constexpr const char* kUserOwnRightsSql =
    "SELECT FunctionID as COL FROM UsrProgFunction2ACL WHERE FunctionGrpID = 83 AND AccessListID IN "
    "(SELECT UsrAccessList.ID FROM UsrAccessList, UsrAccessListUser WHERE UsrAccessList.ID = "
    "UsrAccessListUser.AccessListID AND UsrAccessListUser.UserID = 1 )";

/// User 1 holds exactly these function rights.
inline void GrantUserRights(FakeWsBackend& service, const std::vector<const char*>& rights)
{
    std::vector<std::vector<std::pair<std::string, std::string>>> rows;
    for (const char* right : rights)
        rows.push_back({{"COL", right}});
    service.Answer(kUserRightsSql, ResultXml(rows));
    service.Answer(kUserOwnRightsSql, ResultXml(rows));
    CUser::Reset();
    CUser::Instance("1");
}
