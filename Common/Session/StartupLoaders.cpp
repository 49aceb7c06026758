#include "Common/Text/NumberText.h"
#include "Common/Session/StartupLoaders.h"
#include "Common/Session/LoginState.h"
#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/LookupLoaders.h"
#include "Common/Db/OutsourcingSettings.h"
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SettingsLoaders.h"
#include "Common/Db/SpecialisedQueries.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/StartupTables.h"
#include "Common/Db/UserDirectory.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/CUtilsLists.h"
#include "Common/RefData/CKvProdGroupUsersTbl.h"
#include "Common/RefData/CUsrUsersTbl.h"

#include <wx/intl.h>

namespace
{
wxString SettingSelect(const char* name)
{
    return wxString("Select VARVALUE from SHAPPSETTINGS where VARNAME='") + name + "'";
}
}  // namespace

bool LoadLoginData()
{
    LoadLookupTables();
    const CReadPrefs* prefs = CReadPrefs::Instance();
    LoggedInUserId = CUsrUsersTbl::Instance()->FindIdByLoginName(prefs ? prefs->GetLoginName() : wxString());

    wxString jobFunctionLimit;
    GetUserJobFunctionLimit(jobFunctionLimit);
    LoadUsers();

    LoadUserProdGroups(SqlInt(LoggedInUserId));
    CKvProdGroupUsersTbl::Instance()->BuildGroupList();
    const std::vector<int32_t> groupIds = CKvProdGroupUsersTbl::Instance()->GetGroupIds();
    LoadProdGroupAdTypes(groupIds);
    LoadProdGroupPlacements(groupIds);
    LoadProdGroupProdMethods(groupIds);
    LoadProdGroupProducts(groupIds);
    LoadProdGroupAdPositions(groupIds);

    std::vector<wxString> scenarioIds, scenarioNames;
    RunTwoColumnQuery("SELECT ID AS COL1, NAME AS COL2 FROM KV_ADMAINTAINENCESCENARIO", scenarioIds, scenarioNames);
    MaintenanceScenarioIds.Set(scenarioIds);
    MaintenanceScenarioNames.Set(scenarioNames);

    LoadAttributes();

    if (groupIds.empty())
    {
        ShowMessage(wxGetTranslation(
                        "User must have atleast one Production Group assigned to continue. Contact System Admin."),
                    wxGetTranslation("Warning"), wxOK | wxICON_WARNING);
        return false;
    }

    LoadProdGroupSettings();
    LoadOutsourcingSettings();

    wxString sorwick;
    SorwickSettingsEnabled = RunScalarQuery(SettingSelect("PrefsAppSorwickSettingsEnable"), sorwick) && sorwick == "1";

    LoadProdActions();
    return true;
}

bool LoadPasswordPolicy()
{
    const wxString sql = FillSqlTemplate(
        "Select VarName  as COL1,VarValue as COL2 from ShappSettings where varname in ('^1', '^2', '^3', '^4')",
        {"Password interval", "Min Password Len", "Password Digit Req", "MixedCaseRequiredInPassword"});
    std::vector<wxString> names, values;
    AppendTwoColumnQuery(sql, names, values);

    wxString interval = PasswordInterval.Get();
    for (size_t i = 0; i < names.size() && i < values.size(); ++i)
    {
        if (names[i] == "Password interval")
            interval = values[i];
        else if (names[i] == "Min Password Len")
            MinPasswordLength.Set(values[i]);
        else if (names[i] == "Password Digit Req" && values[i].Upper() == "TRUE")
            PasswordDigitRequired = true;
        else if (names[i] == "MixedCaseRequiredInPassword" && values[i].Upper() == "TRUE")
            MixedCasePasswordRequired = true;
    }
    PasswordInterval.Set(interval);
    if (names.empty())
        return false;  // start-up ends: the password's age doesn't matter

    if (interval != "0")
    {
        const wxString age = IsOracleDialect
            ? "SELECT trunc(to_date(SysDate) - to_date(LastPasswordChange)) from UsrUsers where UserId = ^1"
            : "SELECT DATEDIFF(DAY,LastPasswordChange,GetDate()) from UsrUsers where UserId = ^1";
        wxString days;
        RunScalarQuery(FillSqlTemplate(age, {SqlInt(LoggedInUserId)}), days);
        if (DbToInt(days) > DbToInt(interval))
            MustChangePassword = true;
        if (CUsrUsersTbl::Instance()->IgnoresForcedPassword(LoggedInUserId))
            MustChangePassword = false;
    }
    return true;
}

void ReportMissingPasswordPolicy()
{
    ShowMessage(wxGetTranslation("The password policy could not be read from the database, so Kestrovan "
                                 "cannot start. Please contact your system administrator."),
                wxGetTranslation("Login Error"), wxOK | wxICON_ERROR);
}

void LoadCameraReadyIdentification()
{
    std::vector<wxString> values;
    RunListQuery(SettingSelect("CRPrefsIdentifyCameraReady"), values);
    CameraReadyProdMethodId = values.empty() ? -3 : DbToInt(values.front());
}

void LoadBusinessAreaTypes()
{
    std::vector<wxString> ids, names;
    RunTwoColumnQuery("SELECT Id AS COL1,Name as COL2 FROM BusinessAreaType ORDER BY id", ids, names);
    BusinessAreaTypeIds.Set(ids);
    BusinessAreaTypeNames.Set(names);
}

bool LoadProdActions()
{
    std::vector<wxString> ids, names;
    AppendTwoColumnQuery(wxString("Select Id as COL1, Name as COL2 From AoProdAction Where Program = ") + "161", ids,
                         names);
    for (size_t i = 0; i < ids.size() && i < names.size(); ++i)
        ProdActionIds.Set(names[i], ids[i]);
    return true;
}

int32_t GetProdActionId(const wxString& actionName)
{
    wxString id;
    return ProdActionIds.Find(actionName, id) ? DbToInt(id) : 0;
}
