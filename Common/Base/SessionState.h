#pragma once
/// The one home of what the whole program shares for a session: flags and
/// values decided at start-up or by the user, read from every thread.
/// ResetSessionState() puts all of it back as at start-up; tests call it
/// between cases. Caches and singletons that hold session data register
/// their own reset with RegisterSessionReset when they are first made.
#include "Common/Base/CGuardedValue.h"

#include <wx/string.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

/// True when the service runs Oracle, false for SQL Server.
extern std::atomic<bool> IsOracleDialect;
/// Version number of the advertising database; 0 until the login reads it.
extern std::atomic<int32_t> CorvexDbVersion;
/// Id of the logged-in user; set by the login-data loader.
extern std::atomic<int32_t> LoggedInUserId;
/// The toolkit language of the application's locale, set once at start-up.
extern std::atomic<int> AppLocaleLanguage;
/// The job functions whose users the logged-in user may assign ads to
/// ("3,7,12" or "-1"); empty until worked out at start-up.
extern wxString SpecificJobFunctionList;

/// Values the preferences store works out and the search, the preferences
/// dialog and the layout-application integration read.
/// The result limit that searches use.
extern CGuardedValue<wxString> EffectiveMaxResults;
/// PrefsInDesignVersion plus 2.
extern CGuardedValue<int32_t> SelectedInDesignVersion;
/// PrefsQuarkVersion plus 6 when it is 0 to 3; 6 otherwise.
extern CGuardedValue<int32_t> SelectedQuarkVersion;

/// "2.10.6 1.yymmdd"; set when start-up reaches the login.
extern CGuardedValue<wxString> VersionText;
/// What start-up went without, by the names its box gave them; what needs
/// one of them refuses, naming it.
extern CGuardedValue<std::vector<wxString>> StartupPartsMissing;

/// The largest number of rows one fetch appended during the current search.
extern std::atomic<long> g_nLargestFetchCount;
/// True from program start until the print-ad list has been built.
extern std::atomic<bool> g_bPrintListConstructing;
/// True only while the auto-refresh timer refreshes the lists.
extern std::atomic<bool> g_bAutoRefreshing;

/// Adds a reset that ResetSessionState runs, in the order registered.
void RegisterSessionReset(std::function<void()> reset);

/// Puts every session value back to its start-up state.
void ResetSessionState();
