// The preferences' settings rows in the database: the user's own settings
// (read at start-up, written back at exit where they changed) and the
// application-wide settings (read only).
#include "Common/Prefs/CReadPrefs.h"
#include "Common/Prefs/PrefsState.h"

#include "Common/Log/CLogWriter.h"
#include "Common/Session/CUser.h"
#include "Common/Text/CUtils.h"
#include "Common/Text/NumberText.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Db/DbSession.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/WriteResult.h"

#include <wx/translation.h>
#include "Common/Db/QueryRunners.h"
#include "Common/Db/SettingsLoaders.h"
#include "Common/Db/SqlText.h"
#include "Common/Prefs/ListColumnSets.h"
#include "webservice/WsSettlingCalls.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
using Key = CReadPrefs::Key;

// Application-wide settings, in the order the select names them.
const Key kAppKeys[] = {
    CReadPrefs::PrefsAppIsBlockRGB, CReadPrefs::PrefsAppIsRemoveLeadZero, CReadPrefs::PrefsAppIsDisableIgnorePG,
    CReadPrefs::PrefsAppIsDisablePlugins, CReadPrefs::PrefsAppFinalStatus, CReadPrefs::PrefsAppEProofURL,
    CReadPrefs::PrefsAppTimeLeftOn, CReadPrefs::PrefsIsGlobalMaxResultCheck, CReadPrefs::PrefsGlobalMaxResults,
    CReadPrefs::PrefsIsSearchOnEarliestDate, CReadPrefs::PrefsProofHeader1, CReadPrefs::PrefsProofHeader2,
    CReadPrefs::PrefsProofHeader3, CReadPrefs::PrefsAppSupressWarnOnCreateOut,
    CReadPrefs::CRPrefsIsSupportEpsFormatCheck, CReadPrefs::CRPrefsIsSupportPdfFormatCheck,
    CReadPrefs::PrefsAppShowComplexity, CReadPrefs::PrefsAppShowOrderTaker, CReadPrefs::PrefsAppShowManuScript,
    CReadPrefs::PrefsAppShowSalesTeam, CReadPrefs::PrefsDisableIccProfile, CReadPrefs::PrefsAppShowSortText,
    CReadPrefs::PrefsAppShowBleed, CReadPrefs::PrefsAppShowExternal, CReadPrefs::PrefsAppIsChkCRCOnPGLevel,
    CReadPrefs::PrefsAppShowTimeStatusChange, CReadPrefs::PrefsAppShowCustomerAlias,
    CReadPrefs::PrefsEnableInternetAd, CReadPrefs::PrefsAppProofFromUser, CReadPrefs::PrefsEnableCustApproval,
    CReadPrefs::PrefsEnableScheduleExplosion, CReadPrefs::PrefsAppShowPayor, CReadPrefs::PrefsSearchOnAllCustomer,
    CReadPrefs::PrefsAppShowPriority, CReadPrefs::PrefsEmbedCustomerCredentials,
    CReadPrefs::PrefsIsPickupWChangeCheck, CReadPrefs::PrefsIsPWCSalesRepCheck,
    CReadPrefs::PrefsIsPWCOrderTakerCheck, CReadPrefs::PrefsIsPWCCustomerCheck, CReadPrefs::PrefsAutoPickup,
    CReadPrefs::PrefsAppIsSuppressAdLock, CReadPrefs::PrefsAddDblTruckGutterToSize,
    CReadPrefs::PrefsAppUnitForEmail};

/// A per-user setting as the user knows it: the preference's label, or what
/// the program keeps for him (several keys may make one).
wxString UserSettingName(const wxString& key)
{
    static const std::pair<const char*, const char*> kNames[] = {
        {"MaxResults", "Max Search Results"},
        {"PrefsOverWriteMaxSrchReslt", "Override Max Search Results"},
        {"PrefsShowMaxResultMsg", "Prompt if more Results"},
        {"DepthUnits", "Depth units"},
        {"DecimalPos", "Decimal Positions"},
        {"TodoSearchOn", "ToDo Search"},
        {"ValidateCalender", "Validate Calendar Dates"},
        {"UnPublishableAds", "Show unpublishable Ads with background"},
        {"QuoteAds", "Show Quote ads with background"},
        {"PrefsPreprintsBGColor", "Show Preprint ads with background"},
        {"PrefsStandbyBGColor", "Show Stand By ads with background"},
        {"ShowArchivedAds", "Show Archived Ads"},
        {"PrefsIsSearchPreprints", "Search by Preprints"},
        {"PrefsIsSearchInternetAd", "Search by Internet Ads"},
        {"PrefsShowExactChildAd", "Exact Search for Child Ad"},
        {"PrefsIsAutoRefresh", "Auto Refresh"},
        {"PrefsRefreshInterval", "Time Interval (Min)"},
        {"PrefsInDesignVersion", "InDesign Version"},
        {"PrefsQuarkVersion", "Quark Version"},
        {"PrefsPhotoshopVersion", "Photoshop Version"},
        {"ShowGhostScriptErr", "Prompt for Ghostscript Missing Error"},
        {"ShowLocaleErr", "Prompt for Localisation Error"},
        {"QuickSearchOperator", "the quick search's operator"},
        {"SearchOrderByOperator", "Search Order By"},
        {"PreferenceLastPageSelected", "the Preferences page last shown"},
        {"LastPageSelected", "the detail page last shown"},
        {"LastHistoryTabSelected", "the History tab last shown"},
        {"VerSashPos", "the main window's size, position and panes"},
        {"PreviewSashPos", "the main window's size, position and panes"},
        {"SearchSashPos", "the main window's size, position and panes"},
        {"FrameXCoordinate", "the main window's size, position and panes"},
        {"FrameYCoordinate", "the main window's size, position and panes"},
        {"FrameWidth", "the main window's size, position and panes"},
        {"FrameHeight", "the main window's size, position and panes"},
        {"IsMaximizedWindow", "the main window's size, position and panes"},
        {"ColumnWidths", "the column widths"},
    };
    for (const auto& name : kNames)
        if (key == name.first)
            return wxGetTranslation(name.second);
    return key;
}

/// Adds `name` to the list of settings not saved, once.
void AddOnce(std::vector<wxString>& names, const wxString& name)
{
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

bool Differs(const CReadPrefs& live, const CReadPrefs& snapshot, Key key)
{
    switch (CReadPrefs::Info(key).kind)
    {
    case CReadPrefs::Kind::Integer:
        return live.Int(key) != snapshot.Int(key);
    case CReadPrefs::Kind::Flag:
        return live.Flag(key) != snapshot.Flag(key);
    case CReadPrefs::Kind::Text:
        break;
    }
    return live.Text(key) != snapshot.Text(key);
}

bool SameLayout(const std::vector<CListColumn>& live, const std::vector<CListColumn>& snapshot)
{
    if (live.size() != snapshot.size())
        return false;
    for (size_t i = 0; i < live.size(); ++i)
    {
        if (live[i].m_header != snapshot[i].m_header || live[i].m_shown != snapshot[i].m_shown ||
            live[i].m_width != snapshot[i].m_width)
            return false;
    }
    return true;
}

// One write of the settings written back: saved only when it landed (an
// answer that it changed no row saved nothing). Its failure is told once,
// by the caller, with every setting it leaves unsaved. A lost answer is not
// sent again: the quit waits for no second call, and the setting is named
// as not saved (the next exit writes it again).
bool WriteSetting(const wxString& statement)
{
    return RunWrite(WriteCall::Statement(statement), Settle::None()).IsLanded();
}

// Writes every column of a changed layout again. False when a write failed:
// the service is gone, and the caller skips what is left. Otherwise results
// are not counted, the layout is rewritten whole at the next exit anyway.
bool WriteLayout(const std::vector<CListColumn>& live, const std::vector<CListColumn>& snapshot, const char* tag)
{
    if (SameLayout(live, snapshot))
        return true;
    for (size_t i = 0; i < live.size(); ++i)
    {
        // A column the user did not resize keeps a stored width it could not
        // show, though its row is written again.
        CListColumn column = live[i];
        if (column.m_keepsStoredWidth && column.m_width == -1)
            column.m_width = column.m_storedWidth;
        wxString statement = "UPDATE SHAPPSETTINGS SET VarValue = '";
        CReadPrefs::BuildUpdateSuffix(statement, BuildColumnSettingValue(column, static_cast<int32_t>(i)),
                                      live[i].m_header);
        statement << " and VarValue like '%" << tag << "%' ";
        if (!WriteSetting(statement))
            return false;
    }
    return true;
}
}

bool CReadPrefs::LoadUserSettings()
{
    wxString userId;
    LongToString(userId, LoggedInUserId.load());
    LoadPrintColumnHeaders();
    LoadInternetColumnHeaders();
    FillAllAdsColumnSet();

    // After a failed read the defaults stay in memory only: inserting them
    // would add second rows beside the user's real ones, and writing back
    // would overwrite those with values the user never chose.
    m_userSettingsRead = FetchPrefsData(
        "Select VarName as COL1,VarValue as COL2 from ShappSettings WHERE ProgramID = 161 AND UserID ='" + userId +
        "'");
    if (!m_userSettingsRead)
        KVLOG("User settings not read; defaults in use and not written back this run", userId);

    UpdateSelectedVersions();
    SetColumnSnapshot(SnapshotColumnSets);
    TakeSnapshot();
    const bool appSettingsRead = LoadAppSettings();
    return m_userSettingsRead && appSettingsRead;
}

bool CReadPrefs::LoadAppSettings()
{
    wxString names;
    for (Key key : kAppKeys)
    {
        if (!names.empty())
            names << "','";
        names << Info(key).key;
    }
    std::vector<wxString> rowNames;
    std::vector<wxString> rowValues;
    if (!AppendTwoColumnQuery(FillSqlTemplate("Select VarName as COL1,VarValue as COL2 from ShappSettings WHERE "
                                              "ProgramID = 163 and VarName in ('^1')",
                                              {names}),
                              rowNames, rowValues))
        return false;

    bool globalLimitRead = false;
    for (size_t i = 0; i < rowNames.size() && i < rowValues.size(); ++i)
    {
        const int key = FindKey(rowNames[i], Source::AppWide);
        if (key < 0)
            continue;
        SetFromStored(static_cast<Key>(key), rowValues[i]);
        if (key == PrefsGlobalMaxResults)
            globalLimitRead = true;
    }

    // Worked out once all rows are in, so that the order of the rows can't
    // change the limit.
    if (globalLimitRead)
    {
        const wxString global = GetGlobalMaxResults();
        // The user's own limit as the searches use it: a stored one out of
        // range gives their default (the setting keeps its text).
        const wxString own = IsPositiveCount(Text(MaxResults)) ? Text(MaxResults) : wxString("100");
        EffectiveMaxResults.Set(!Flag(PrefsOverWriteMaxSrchReslt) && !global.empty() ? global : own);
    }
    return true;
}

bool CReadPrefs::SaveChangedUserSettings()
{
    const CReadPrefs* snapshot = Snapshot();
    if (!snapshot || !m_userSettingsRead)
        return true;

    const CUser* user = CUser::Get();
    const bool internetAds = user && user->CanAccessInternetAds();
    std::vector<Key> changed;
    for (int k = 0; k < KeyCount; ++k)
    {
        const Key key = static_cast<Key>(k);
        // SavedDefaultSearchName is kept by the saved searches themselves.
        if (Info(key).source != Source::PerUser || key == SavedDefaultSearchName)
            continue;
        if (key == PrefsIsSearchInternetAd && !internetAds)
            continue;
        if (Differs(*this, *snapshot, key))
            changed.push_back(key);
    }

    // Once a write has failed the service is gone: every further write would
    // fail too. What is left (the failed write's own setting with it, whose
    // answer may not have come) is named in one box and in the log.
    wxString notSaved;
    size_t written = 0;
    for (; written < changed.size(); ++written)
    {
        const Key key = changed[written];
        wxString statement = "UPDATE SHAPPSETTINGS SET VarValue = '";
        BuildUpdateSuffix(statement, Text(key), Info(key).key);
        if (!WriteSetting(statement))
            break;
    }
    // The log names the keys; the box names them as the user knows them.
    std::vector<wxString> names;
    for (size_t i = written; i < changed.size(); ++i)
    {
        notSaved << Info(changed[i]).key << " ";
        AddOnce(names, UserSettingName(Info(changed[i]).key));
    }
    const bool keysSaved = written == changed.size();
    const bool printSaved = keysSaved && WriteLayout(PrintColumnSet, PrintColumnSetSnapshot, "#PRINT#");
    const bool internetSaved = printSaved && WriteLayout(InternetColumnSet, InternetColumnSetSnapshot, "#INTERNET#");
    if (!printSaved && !SameLayout(PrintColumnSet, PrintColumnSetSnapshot))
    {
        notSaved << "(print-list columns) ";
        AddOnce(names, wxGetTranslation("the print list's columns"));
    }
    if (!internetSaved && !SameLayout(InternetColumnSet, InternetColumnSetSnapshot))
    {
        notSaved << "(internet-list columns) ";
        AddOnce(names, wxGetTranslation("the internet list's columns"));
    }

    if (notSaved.empty())
        return true;
    notSaved.Trim();
    KVLOG("User settings not saved", notSaved);
    wxString shown;
    for (const wxString& name : names)
        shown << (shown.empty() ? "" : ", ") << name;
    const wxString unsaved = wxGetTranslation("These settings of yours were not saved: ") + shown;
    // The user's Cancel of the wait is no failure of the service.
    if (CWsSettlingCalls::WorkCancelled())
        ShowDatabaseFailure(wxGetTranslation("The wait for the web service was cancelled.") + "\n\n" + unsaved,
                            wxGetTranslation("Kestrovan"), wxOK | wxICON_INFORMATION);
    else
        ShowDatabaseFailure(wxGetTranslation("Problem with Webservice, Please contact your network administrator") +
                                "\n\n" + unsaved,
                            wxGetTranslation("Webservice Error"), wxOK | wxICON_ERROR);
    return keysSaved;
}
