#include "Common/Db/OutsourcingSettings.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/QueryRunners.h"

std::vector<COutsourcingSetting> OutsourcingSettingsList;

namespace
{
const char* const kSettingNames[] = {
    "OSEmailAddress", "OSConnectivityPath", "OSftpPort", "OSftpUsername", "OSftpPassword", "OSFtpOut",
    "OSFtpInProof", "OSFtpInOutput", "OSJJRequest", "OSJJRequestErrSending", "OSJJProof", "OSJJProofApproved",
    "OSJJProofDisApproved", "OSJJAdChange", "OSJJAdKilled", "OSJJCreateOutput"};

const bool g_reset = [] {
    RegisterSessionReset([] { OutsourcingSettingsList.clear(); });
    return true;
}();
}  // namespace

bool LoadOutsourcingSettings()
{
    OutsourcingSettingsList.clear();
    wxString sql = "Select ml.PRODUCTIONGROUPID as COL1, s.VARVALUE as COL2, s.VARNAME as COL3 from SHAPPSETTINGS s "
                   "Inner Join KV_PRODGROUPSHAPPSETTINGS ml on ml.SHAPPSETTINGID = s.ID where  s.VARNAME IN ('";
    bool first = true;
    for (const char* name : kSettingNames)
    {
        if (!first)
            sql += "','";
        sql += name;
        first = false;
    }
    sql += "') ";
    std::vector<wxString> groupIds, values, names;
    if (!RunThreeColumnQuery(sql, groupIds, values, names))
        return false;
    for (size_t i = 0; i < groupIds.size() && i < values.size() && i < names.size(); ++i)
        OutsourcingSettingsList.push_back({groupIds[i], names[i], values[i]});
    return !OutsourcingSettingsList.empty();
}
