#include "Common/Session/CUser.h"
#include "Common/Base/SessionState.h"

#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace
{
std::mutex s_instanceLock;
std::atomic<CUser*> s_instance{nullptr};

// Rights through access lists given to the user or to one of the user's groups.
const char* const kRightsSql =
    "SELECT FunctionID as COL FROM UsrProgFunction2ACL WHERE FunctionGrpID = 83 AND AccessListID IN "
    "(SELECT UsrAccessList.ID FROM UsrAccessList, UsrAccessListUser WHERE UsrAccessList.ID = "
    "UsrAccessListUser.AccessListID AND UsrAccessListUser.UserID = ^1 UNION SELECT UsrAccessList.ID FROM "
    "UsrAccessList, UsrAccessListGrp, UsrGroupUsers WHERE UsrAccessList.ID = UsrAccessListGrp.AccessListID "
    "AND UsrAccessListGrp.GroupID = UsrGroupUsers.GroupID AND UsrGroupUsers.UserID = ^1)";
const char* const kInternetAccessSql =
    "SELECT COUNT(*) AS COL FROM KV_USER_AD_ACCESS WHERE ACCESSINTERNETAD = 1 AND USERID = ^1";
// Rights through access lists given to the user directly.
const char* const kOwnRightsSql =
    "SELECT FunctionID as COL FROM UsrProgFunction2ACL WHERE FunctionGrpID = 83 AND AccessListID IN "
    "(SELECT UsrAccessList.ID FROM UsrAccessList, UsrAccessListUser WHERE UsrAccessList.ID = "
    "UsrAccessListUser.AccessListID AND UsrAccessListUser.UserID = ^1 )";

// Null when a read got no answer: a right is granted by an answer only.
CUser* ReadUser(const wxString& userId)
{
    std::vector<wxString> rights;
    std::vector<wxString> ownRights;
    bool internetAdAccess = false;

    wxString id;
    if (!SqlCheckedInt(userId, id))
    {
        KVLOG("User rights not read: the user id is not a number", userId);
        return new CUser(userId, std::move(rights), std::move(ownRights), internetAdAccess);
    }
    if (!RunListQuery(FillSqlTemplate(kRightsSql, {id}), rights))
        return nullptr;
    std::vector<wxString> count;
    // Exactly one access row grants internet ads; none or several do not.
    if (!RunListQuery(FillSqlTemplate(kInternetAccessSql, {id}), count))
        return nullptr;
    internetAdAccess = !count.empty() && count.front() == "1";
    if (!RunListQuery(FillSqlTemplate(kOwnRightsSql, {id}), ownRights))
        return nullptr;
    return new CUser(userId, std::move(rights), std::move(ownRights), internetAdAccess);
}
}

CUser* CUser::Instance(const wxString& userId)
{
    // The user's rights belong to the session.
    static const bool resetRegistered = (RegisterSessionReset(&CUser::Reset), true);
    (void)resetRegistered;
    if (CUser* user = s_instance.load())
        return user;
    std::lock_guard<std::mutex> guard(s_instanceLock);
    if (!s_instance.load())
        s_instance = ReadUser(userId);
    return s_instance.load();
}

CUser* CUser::Get()
{
    return s_instance.load();
}

void CUser::Reset()
{
    std::lock_guard<std::mutex> guard(s_instanceLock);
    delete s_instance.exchange(nullptr);
}

CUser::CUser(const wxString& userId, std::vector<wxString> rights, std::vector<wxString> ownRights,
             bool internetAdAccess)
    : m_rights(std::move(rights)), m_ownRights(std::move(ownRights)), m_internetAdAccess(internetAdAccess),
      m_userId(userId)
{
}

bool CUser::HasRight(const char* function) const
{
    return std::find(m_rights.begin(), m_rights.end(), wxString(function)) != m_rights.end();
}

bool CUser::HasOwnRightSince233(const char* function) const
{
    // The version is read before the rights, and start-up ends without it.
    if (CorvexDbVersion.load() < 233)
        return true;
    return std::find(m_ownRights.begin(), m_ownRights.end(), wxString(function)) != m_ownRights.end();
}

bool CUser::CanAccessInternetAds() const
{
    if (!m_internetAdAccess)
        return false;
    const CReadPrefs* prefs = CReadPrefs::Instance();
    return prefs && prefs->Flag(CReadPrefs::PrefsEnableInternetAd);
}
