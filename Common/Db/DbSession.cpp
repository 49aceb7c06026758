#include "Common/Db/DbSession.h"
#include "Common/Prefs/CReadPrefs.h"

std::atomic<bool> IsOracleDialect{false};
std::atomic<int32_t> CorvexDbVersion{0};
std::atomic<int32_t> LoggedInUserId{0};

wxString GetDbServiceUrl()
{
    const CReadPrefs* prefs = CReadPrefs::Instance();
    return prefs ? prefs->GetWebserviceUrl() : wxString();
}

bool IsInternetAdEnabled()
{
    const CReadPrefs* prefs = CReadPrefs::Instance();
    return prefs && prefs->Text(CReadPrefs::PrefsEnableInternetAd) == "1";
}
