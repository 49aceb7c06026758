#include "Common/Text/NumberText.h"
#include "platform/AsciiCase.h"
#include "Common/Session/StartupLoaders.h"
#include "Common/Session/LoginState.h"
#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Log/CLogWriter.h"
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

#include <algorithm>

namespace
{
wxString JoinedParts(const std::vector<wxString>& parts)
{
    wxString text;
    for (const wxString& part : parts)
        text << (text.empty() ? "" : ", ") << part;
    return text;
}

wxString SettingSelect(const char* name)
{
    return wxString("Select VARVALUE from SHAPPSETTINGS where VARNAME='") + name + "'";
}
}  // namespace

bool CStartupParts::Load(const wxString& part, bool required, const std::function<bool()>& load,
                         bool emptyIsMissing)
{
    const unsigned failuresBefore = DeferredWebserviceFailures();
    const DbCallTally before = ThreadDbCallTally();
    const bool answered = load();
    const unsigned failures = DeferredWebserviceFailures() - failuresBefore;
    const DbCallTally after = ThreadDbCallTally();
    Cause cause = Cause::Empty;
    if (answered && failures == 0)
    {
        const bool selected = after.empty + after.withRows != before.empty + before.withRows;
        if (!emptyIsMissing || !selected || !after.lastEmpty)
            return true;
        KVLOG("Start-up found empty", part);
    }
    else
    {
        // A failure the service did not answer with a refusal got no answer.
        cause = failures > after.refused - before.refused ? Cause::Unreached : Cause::Refused;
        KVLOG("Start-up could not load", part);
    }
    m_missing.push_back(part);
    m_gaps.push_back({part, required && cause != Cause::Empty, cause});
    return false;
}

bool CStartupParts::Loaded(const wxString& part) const
{
    return std::find(m_missing.begin(), m_missing.end(), part) == m_missing.end();
}

bool CStartupParts::MustStop() const
{
    return std::any_of(m_gaps.begin(), m_gaps.end(), [](const Gap& gap) { return gap.required; });
}

bool CStartupParts::AnyFailed() const
{
    return std::any_of(m_gaps.begin(), m_gaps.end(), [](const Gap& gap) { return gap.cause != Cause::Empty; });
}

wxString CStartupParts::Detail() const
{
    if (MustStop())
    {
        std::vector<wxString> required;
        bool unreached = false;
        for (const Gap& gap : m_gaps)
            if (gap.required)
            {
                required.push_back(gap.part);
                unreached = unreached || gap.cause == Cause::Unreached;
            }
        // Only a call that got no answer says the service was not reached.
        if (unreached)
            return wxString::Format(wxGetTranslation("The service could not be reached, so Kestrovan cannot start.\n"
                                                     "Not read: %s."),
                                    JoinedParts(required));
        return wxString::Format(wxGetTranslation("The service answered without what Kestrovan cannot start "
                                                 "without, so Kestrovan cannot start.\nNot sent: %s."),
                                JoinedParts(required));
    }
    if (m_missing.empty())
        return wxString();
    // In lines of their own: the box is as wide as its longest line, and a
    // small screen cut the end of one long line off.
    return wxString::Format(wxGetTranslation("Kestrovan started without what the service did not send:\n%s.\n"
                                             "What needs it refuses until the next start."),
                            JoinedParts(m_missing));
}

bool StartupPartMissing(const wxString& part)
{
    const std::vector<wxString> missing = StartupPartsMissing.Get();
    return std::find(missing.begin(), missing.end(), part) != missing.end();
}

bool RefuseWithoutStartupPart(const wxString& part)
{
    if (!StartupPartMissing(part))
        return false;
    KVLOG("Refused for want of a start-up part", part);
    ShowMessage(wxString::Format(wxGetTranslation("This needs the %s, which the service did not send when "
                                                  "Kestrovan started. It can be done after the next start."),
                                 part),
                wxGetTranslation("Message"), wxOK | wxICON_INFORMATION);
    return true;
}

bool RefuseWithoutStartupParts(const std::vector<const char*>& parts)
{
    for (const char* part : parts)
        if (RefuseWithoutStartupPart(wxGetTranslation(part)))
            return true;
    return false;
}

bool LoadLoginData()
{
    CStartupParts parts;
    return LoadLoginData(parts);
}

bool LoadLoginData(CStartupParts& parts)
{
    // Only the user and the user's groups stop the program: without them
    // there is no user to start for. A table that failed or came back empty
    // is named, and what needs it refuses.
    for (const LookupTableLoader& table : LookupTableLoaders())
        if (!parts.Load(table.name, table.required, table.load, !table.required) && table.required)
            return false;
    const CReadPrefs* prefs = CReadPrefs::Instance();
    LoggedInUserId = CUsrUsersTbl::Instance()->FindIdByLoginName(prefs ? prefs->GetLoginName() : wxString());

    // Who may be given an ad: without it Assigned To refuses.
    parts.Load(wxGetTranslation("user directory"), false, [] {
        wxString jobFunctionLimit;
        return GetUserJobFunctionLimit(jobFunctionLimit) && LoadUsers();
    });

    if (!parts.Load(wxGetTranslation("your production groups"), true, [] {
            if (!LoadUserProdGroups(SqlInt(LoggedInUserId)))
                return false;
            CKvProdGroupUsersTbl::Instance()->BuildGroupList();
            return true;
        }))
        return false;
    const std::vector<int32_t> groupIds = CKvProdGroupUsersTbl::Instance()->GetGroupIds();
    parts.Load(wxGetTranslation("production group lists"), false, [&] {
        LoadProdGroupAdTypes(groupIds);
        LoadProdGroupPlacements(groupIds);
        LoadProdGroupProdMethods(groupIds);
        LoadProdGroupProducts(groupIds);
        LoadProdGroupAdPositions(groupIds);
        return true;
    });

    parts.Load(
        wxGetTranslation("maintenance scenarios"), false,
        [] {
            std::vector<wxString> scenarioIds, scenarioNames;
            if (!RunTwoColumnQuery("SELECT ID AS COL1, NAME AS COL2 FROM KV_ADMAINTAINENCESCENARIO", scenarioIds,
                                   scenarioNames))
                return false;
            MaintenanceScenarioIds.Set(scenarioIds);
            MaintenanceScenarioNames.Set(scenarioNames);
            return true;
        },
        true);
    parts.Load(wxGetTranslation("attributes"), false, LoadAttributes, true);

    // Only an answer tells that the user has no group.
    if (groupIds.empty())
    {
        ShowMessage(wxGetTranslation(
                        "User must have atleast one Production Group assigned to continue. Contact System Admin."),
                    wxGetTranslation("Warning"), wxOK | wxICON_WARNING);
        return false;
    }

    parts.Load(wxGetTranslation("production group settings"), false, [] {
        LoadProdGroupSettings();
        return true;
    });
    parts.Load(wxGetTranslation("outsourcing settings"), false, [] {
        LoadOutsourcingSettings();
        return true;
    });
    parts.Load(wxGetTranslation("Sorwick setting"), false, [] {
        wxString sorwick;
        SorwickSettingsEnabled =
            RunScalarQuery(SettingSelect("PrefsAppSorwickSettingsEnable"), sorwick) && sorwick == "1";
        return true;
    });
    parts.Load(wxGetTranslation("production actions"), false, LoadProdActions, true);
    return true;
}

bool LoadPasswordPolicy()
{
    CStartupParts parts;
    return LoadPasswordPolicy(parts);
}

bool LoadPasswordPolicy(CStartupParts& parts)
{
    const wxString sql = FillSqlTemplate(
        "Select VarName  as COL1,VarValue as COL2 from ShappSettings where varname in ('^1', '^2', '^3', '^4')",
        {"Password interval", "Min Password Len", "Password Digit Req", "MixedCaseRequiredInPassword"});
    std::vector<wxString> names, values;
    if (!parts.Load(wxGetTranslation("password policy"), true,
                    [&] { return AppendTwoColumnQuery(sql, names, values); }))
        return false;

    wxString interval = PasswordInterval.Get();
    for (size_t i = 0; i < names.size() && i < values.size(); ++i)
    {
        if (names[i] == "Password interval")
            interval = values[i];
        else if (names[i] == "Min Password Len")
            MinPasswordLength.Set(values[i]);
        else if (names[i] == "Password Digit Req" && AsciiUpper(values[i]) == "TRUE")
            PasswordDigitRequired = true;
        else if (names[i] == "MixedCaseRequiredInPassword" && AsciiUpper(values[i]) == "TRUE")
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
        // Without the age the user is not asked to change the password.
        parts.Load(wxGetTranslation("password age"), false, [&] {
            RunScalarQuery(FillSqlTemplate(age, {SqlInt(LoggedInUserId)}), days);
            return true;
        });
        int32_t daysOld = 0;
        int32_t limit = 0;
        if (!days.empty() && ReadAnswerInt(days, daysOld, "the password's age") &&
            (interval.empty() || ReadAnswerInt(interval, limit, "Password interval")) && daysOld > limit)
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

bool LoadCameraReadyIdentification()
{
    std::vector<int32_t> values;
    if (!RunNumberListQuery(SettingSelect("CRPrefsIdentifyCameraReady"), values))
        return false;
    CameraReadyProdMethodId = values.empty() ? -3 : values.front();
    return true;
}

bool LoadBusinessAreaTypes()
{
    std::vector<wxString> ids, names;
    if (!RunTwoColumnQuery("SELECT Id AS COL1,Name as COL2 FROM BusinessAreaType ORDER BY id", ids, names))
        return false;
    BusinessAreaTypeIds.Set(ids);
    BusinessAreaTypeNames.Set(names);
    return true;
}

bool LoadProdActions()
{
    std::vector<wxString> ids, names;
    if (!AppendTwoColumnQuery(wxString("Select Id as COL1, Name as COL2 From AoProdAction Where Program = ") + "161",
                              ids, names))
        return false;
    for (size_t i = 0; i < ids.size() && i < names.size(); ++i)
        ProdActionIds.Set(names[i], ids[i]);
    return true;
}

int32_t GetProdActionId(const wxString& actionName)
{
    wxString id;
    int32_t number = 0;
    return ProdActionIds.Find(actionName, id) && ReadAnswerInt(id, number, "the action's id") ? number : 0;
}
