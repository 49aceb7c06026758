/*
 * Reads a fixed set of settings for all production groups into one global list. The statement is
 * built from kNames, sent once, and its three columns are joined back into one entry per row. The
 * list is emptied before each load and at a session reset.
 */
#include "Common/Db/OutsourcingSettings.h"

#include "Common/Base/SessionState.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/DbText.h"
#include "Common/Db/QueryRunners.h"
#include "webservice/WsOperations.h"

#include <string>

std::vector<COutsourcingSetting> OutsourcingSettingsList;

namespace
{
// The initialiser runs before main and registers the reset; the constant itself only carries that
// side effect.
const bool g_registered = [] {
    RegisterSessionReset([] { OutsourcingSettingsList.clear(); });
    return true;
}();

const char* const kNames[] = {"OSEmailAddress", "OSConnectivityPath", "OSftpPort",           "OSftpUsername",
                              "OSftpPassword",  "OSFtpOut",           "OSFtpInProof",        "OSFtpInOutput",
                              "OSJJRequest",    "OSJJRequestErrSending", "OSJJProof",       "OSJJProofApproved",
                              "OSJJProofDisApproved", "OSJJAdChange", "OSJJAdKilled",        "OSJJCreateOutput"};
}  // namespace

bool LoadOutsourcingSettings()
{
    OutsourcingSettingsList.clear();
    wxString sql = "Select ml.PRODUCTIONGROUPID as COL1, s.VARVALUE as COL2, s.VARNAME as COL3 from SHAPPSETTINGS s "
                   "Inner Join KV_PRODGROUPSHAPPSETTINGS ml on ml.SHAPPSETTINGID = s.ID where  s.VARNAME IN ('";
    // Closes and reopens the quotes between names, giving 'A','B'.
    for (size_t i = 0; i < sizeof kNames / sizeof kNames[0]; ++i)
        sql << (i ? "','" : "") << kNames[i];
    sql << "') ";

    std::string answer;
    const DbCall call = CallDbSelect(sql, answer);
    if (call != DbCall::Answered)
    {
        // Other unanswered outcomes return false without a message.
        if (call == DbCall::Failed)
            ShowWebserviceError();
        return false;
    }
    std::vector<wxString> groups;
    std::vector<wxString> values;
    std::vector<wxString> names;
    if (!ParseOutsourcingSettings(answer, groups, values, names))
        return false;
    // The statement selects the value before the name, while the struct holds the name first.
    for (size_t i = 0; i < groups.size(); ++i)
        OutsourcingSettingsList.push_back({groups[i], names[i], values[i]});
    return !OutsourcingSettingsList.empty();
}
