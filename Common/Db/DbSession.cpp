#include "Common/Db/DbSession.h"
#include "Common/Prefs/CReadPrefs.h"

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
