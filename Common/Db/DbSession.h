#pragma once
/// Where the database calls go and whether internet ads are on; the dialect,
/// database version and user id are session state (SessionState.h).
#include "Common/Base/SessionState.h"

#include <wx/string.h>

/// The web-service endpoint every runner and procedure call sends to: the
/// preferences' URL, read afresh for each call.
wxString GetDbServiceUrl();
/// The application setting "PrefsEnableInternetAd" is "1".
bool IsInternetAdEnabled();
