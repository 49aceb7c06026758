#include "Common/Db/DbSession.h"
#include "Common/Db/CDbSelect.h"
#include "Common/Db/DbText.h"
#include "Common/Prefs/CReadPrefs.h"
#include "webservice/WsOperations.h"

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

bool IsOracleDatabase()
{
    bool isOracle = true;
    const std::string url = SevenBitText(GetDbServiceUrl());
    if (WsIsOracleDSN(url.c_str(), isOracle) != 0)
    {
        ShowWebserviceError();
        return true;
    }
    return isOracle;
}
