#include "Common/Session/SharedLookups.h"
#include "Common/Prefs/PrefsState.h"
#include "Common/Base/CGuardedValue.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SqlText.h"
#include "Common/Prefs/CCompGroupPrefs.h"
#include "Common/Session/LoginState.h"

#include <wx/translation.h>
#include <vector>

namespace
{
CGuardedValue<CComponentImportSettings> g_sharedImportSettings;

const bool g_reset = [] {
    RegisterSessionReset([] { g_sharedImportSettings.Set(CComponentImportSettings()); });
    return true;
}();

wxString FindParallelName(const std::vector<wxString>& ids, const std::vector<wxString>& names, const wxString& id)
{
    for (size_t i = 0; i < ids.size() && i < names.size(); ++i)
        if (ids[i] == id)
            return names[i];
    return wxGetTranslation("None");
}
}  // namespace

wxString GetCompGroupNameById(const wxString& groupId)
{
    wxString name;
    for (const CCompGroupPrefs& record : CompGroupPrefsList)
        if (record.m_groupId == groupId)
            name = record.m_groupName;
    return name;
}

wxString GetMaintenanceScenarioName(const wxString& id)
{
    return FindParallelName(MaintenanceScenarioIds.Get(), MaintenanceScenarioNames.Get(), id);
}

wxString GetOutputKindNameOrNone(const wxString& id)
{
    // No loader fills the output kinds.
    return FindParallelName({}, {}, id);
}

wxString GetCustomerAccountIdByName(const wxString& name)
{
    wxString accountId;
    // An empty name is NULL on Oracle, where "= ''" is never true.
    RunScalarQuery(name.empty() ? wxString("SELECT ACCOUNTID as COL FROM CUSTOMER where (NAME1 IS NULL OR NAME1 = '')")
                                : FillSqlTemplate("SELECT ACCOUNTID as COL FROM CUSTOMER where NAME1  = '^1'",
                                                  {SqlEscape(name)}),
                   accountId);
    return accountId;
}

wxString GetCustomerNameByAccountId(const wxString& accountId)
{
    wxString id;
    if (!SqlCheckedInt(accountId, id))
        return wxString();
    std::vector<wxString> names;
    RunListQuery("SELECT NAME1 as COL FROM CUSTOMER where ACCOUNTID  = " + id, names);
    return names.empty() ? wxString() : names.front();
}

void SetSharedImportRecord(CComponentImportSettings settings) { g_sharedImportSettings.Set(std::move(settings)); }

void GetSharedImportRecord(CComponentImportSettings& settings) { settings = g_sharedImportSettings.Get(); }
