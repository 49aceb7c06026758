#include "src/shell/CLoginModel.h"

#include "Common/Base/Prompt.h"
#include "Common/Db/DbText.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "webservice/WsOperations.h"
#include "webservice/WsSettlingCalls.h"

#include <wx/intl.h>

bool CLoginModel::HasServiceAddress()
{
    return !GetServiceAddress().empty();
}

wxString CLoginModel::GetServiceAddress()
{
    const CReadPrefs* prefs = CReadPrefs::Instance();
    return prefs ? prefs->GetWebserviceUrl() : wxString();
}

void CLoginModel::SetServiceAddress(const wxString& address)
{
    if (CReadPrefs* prefs = CReadPrefs::Instance())
        prefs->SetWebserviceUrl(address);
}

bool CLoginModel::IsAscii(const wxString& text)
{
    for (wxUniChar c : text)
        if (c.GetValue() > 127)
            return false;
    return true;
}

CLoginModel::Outcome CLoginModel::Logon(const wxString& user, const wxString& password)
{
    if (user.empty())
        return Outcome::EmptyUser;
    if (password.empty())
        return Outcome::EmptyPassword;
    // The service takes 7-bit passwords only; one with an umlaut would be
    // sent with "_" in its place and fail, or match another password.
    if (!IsAscii(password))
    {
        ShowMessage(_("The password contains characters that the login service does not accept.\n"
                      "Please use letters, digits and signs without accents."),
                    _("Login Error"), wxOK | wxCENTRE | wxICON_ERROR);
        return Outcome::PasswordNotAscii;
    }

    int retCode = -1;
    std::string userOut;
    const std::string url = SevenBitText(GetServiceAddress());
    if (WsUserLogon(url.c_str(), SevenBitText(user), SevenBitText(password), retCode, userOut) != 0)
    {
        LogWebserviceFailure();
        // The user ended the wait: no failure of the service to tell, and
        // the log-in stands as it was.
        if (!CWsSettlingCalls::WorkCancelled())
            ShowMessage(_("Problem with Webservice, Please contact your network administrator"), _("Webservice Error"),
                        wxOK | wxCENTRE);
        return Outcome::ServiceFailed;
    }
    if (retCode == 0)
    {
        if (CReadPrefs* prefs = CReadPrefs::Instance())
            prefs->SetKVUSERNAME(DecodeDbText(userOut.c_str()));
        return Outcome::Accepted;
    }
    if (retCode == 1)
    {
        ShowMessage(_("UserName Or Password is Incorrect"), _("Database Error"), wxOK | wxCENTRE);
        return Outcome::WrongCredentials;
    }
    // A code the program does not know (a disabled or locked account, say):
    // the user hears of it instead of a login button that does nothing.
    wxString code;
    code << retCode;
    KVLOG("Login refused", code);
    ShowMessage(wxString::Format(_("The login service refused the login (code %d).\n"
                                   "Please contact your system administrator."),
                                 retCode),
                _("Login Error"), wxOK | wxCENTRE | wxICON_ERROR);
    return Outcome::Refused;
}

void CLoginModel::KeepLogin(const wxString& password, bool remember)
{
    CReadPrefs* prefs = CReadPrefs::Instance();
    if (!prefs)
        return;
    prefs->RememberLoginPassword(password, remember);
    prefs->WriteAppPrefFile();
}
