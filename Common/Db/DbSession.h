#pragma once
/// Process-wide facts about the database the program talks to, decided at
/// start-up and read wherever a statement has two forms or names the user.
/// Written once on the UI thread, read from every thread.
#include <wx/string.h>
#include <atomic>
#include <cstdint>

/// True when the service runs Oracle, false for SQL Server.
extern std::atomic<bool> IsOracleDialect;
/// The same flag under the name other modules know it by.
inline std::atomic<bool>& g_bIsOracle = IsOracleDialect;

/// Asks the service which dialect its database speaks: true for Oracle,
/// false for SQL Server; true (after the web-service box) when the call fails.
bool IsOracleDatabase();

/// Version number of the advertising database; 0 until the login reads it.
extern std::atomic<int32_t> CorvexDbVersion;

/// Id of the logged-in user; set by the login-data loader.
extern std::atomic<int32_t> LoggedInUserId;

/// The web-service endpoint every runner and procedure call sends to: the
/// preferences' URL, read afresh for each call.
wxString GetDbServiceUrl();
/// The application setting "PrefsEnableInternetAd" is "1".
bool IsInternetAdEnabled();
