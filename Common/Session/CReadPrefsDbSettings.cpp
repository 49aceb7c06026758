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
// as perhaps saved (the next exit writes it again).
WriteResult WriteSetting(const wxString& statement)
{
    return RunWrite(WriteCall::Statement(statement), Settle::None());
}

/// How a changed layout's write-back ended.
struct LayoutWritten
{
    WriteResult failed = WriteResult::Done();  ///< the write that did not land, if any
    bool lastRow = false;                      ///< it was the layout's last row: no other was left unsent
    bool Saved() const { return failed.IsLanded(); }
};

// Writes every column of a changed layout again, up to the first write that
// does not land: the service is gone, and the caller skips what is left.
// Otherwise results are not counted, the layout is rewritten whole at the
// next exit anyway.
LayoutWritten WriteLayout(const std::vector<CListColumn>& live, const std::vector<CListColumn>& snapshot,
                          const char* tag)
{
    LayoutWritten written;
    if (SameLayout(live, snapshot))
        return written;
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
        written.failed = WriteSetting(statement);
        if (!written.Saved())
        {
            written.lastRow = i + 1 == live.size();
            return written;
        }
    }
    return written;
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
    // fail too. What is left is named in one box and in the log; the failed
    // write's own setting is named apart when its answer did not come (held
    // and ended, or lost): it may have landed. One the service refused was
    // not saved.
    wxString notSaved;
    wxString perhapsSaved;
    std::vector<wxString> names;
    std::vector<wxString> perhapsNames;
    const auto leave = [&](const wxString& key, const wxString& name, bool answerLost) {
        (answerLost ? perhapsSaved : notSaved) << key << " ";
        AddOnce(answerLost ? perhapsNames : names, name);
    };
    size_t written = 0;
    WriteResult failed = WriteResult::Done();
    for (; written < changed.size(); ++written)
    {
        const Key key = changed[written];
        wxString statement = "UPDATE SHAPPSETTINGS SET VarValue = '";
        BuildUpdateSuffix(statement, Text(key), Info(key).key);
        failed = WriteSetting(statement);
        if (!failed.IsLanded())
            break;
    }
    // The log names the keys; the box names them as the user knows them.
    for (size_t i = written; i < changed.size(); ++i)
        leave(Info(changed[i]).key, UserSettingName(Info(changed[i]).key), i == written && failed.IsUnknown());
    const bool keysSaved = written == changed.size();
    LayoutWritten print;
    LayoutWritten internet;
    if (keysSaved)
        print = WriteLayout(PrintColumnSet, PrintColumnSetSnapshot, "#PRINT#");
    if (keysSaved && print.Saved())
        internet = WriteLayout(InternetColumnSet, InternetColumnSetSnapshot, "#INTERNET#");
    const bool printSaved = keysSaved && print.Saved();
    const bool internetSaved = printSaved && internet.Saved();
    // A layout is perhaps saved only when the write whose answer did not
    // come was its last row; with rows left unsent it was not saved.
    if (!printSaved && !SameLayout(PrintColumnSet, PrintColumnSetSnapshot))
        leave("(print-list columns)", wxGetTranslation("the print list's columns"),
              keysSaved && print.lastRow && print.failed.IsUnknown());
    if (!internetSaved && !SameLayout(InternetColumnSet, InternetColumnSetSnapshot))
        leave("(internet-list columns)", wxGetTranslation("the internet list's columns"),
              printSaved && internet.lastRow && internet.failed.IsUnknown());
    // A name of several keys (the window's place) left partly unsent was not
    // saved, whatever became of the one whose answer was lost.
    for (const wxString& name : names)
        perhapsNames.erase(std::remove(perhapsNames.begin(), perhapsNames.end(), name), perhapsNames.end());

    if (notSaved.empty() && perhapsSaved.empty())
        return true;
    notSaved.Trim();
    perhapsSaved.Trim();
    if (!notSaved.empty())
        KVLOG("User settings not saved", notSaved);
    if (!perhapsSaved.empty())
        KVLOG("User setting perhaps saved (its answer did not come)", perhapsSaved);
    const auto joined = [](const std::vector<wxString>& list) {
        wxString shown;
        for (const wxString& name : list)
            shown << (shown.empty() ? "" : ", ") << name;
        return shown;
    };
    wxString unsaved;
    if (!names.empty())
        unsaved = wxGetTranslation("These settings of yours were not saved: ") + joined(names);
    if (!perhapsNames.empty())
        unsaved << (unsaved.empty() ? "" : "\n") << wxGetTranslation("This setting may or may not have been saved: ")
                << joined(perhapsNames);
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
