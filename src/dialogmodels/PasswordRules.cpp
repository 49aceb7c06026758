#include "src/dialogmodels/PasswordRules.h"
#include "Common/Db/WriteResult.h"
#include "Common/Session/LoginState.h"
#include "src/dblayer/AdBlobTexts.h"

#include <wx/intl.h>

#include <cctype>

CPasswordPolicy CPasswordPolicy::Loaded()
{
    CPasswordPolicy policy;
    policy.minLength = MinPasswordLength.Get();
    policy.digitRequired = PasswordDigitRequired.load();
    policy.mixedCaseRequired = MixedCasePasswordRequired.load();
    return policy;
}

wxString TrimTrailing(const wxString& text)
{
    wxString trimmed = text;
    trimmed.Trim(true);
    return trimmed;
}

wxString CheckPasswordRules(const wxString& first, const wxString& second, bool ownPassword,
                            const CPasswordPolicy& policy)
{
    const wxString p1 = TrimTrailing(first);
    if (p1 != TrimTrailing(second))
        return _("*Both Password must be same.");
    if (!ownPassword)
        return wxString();
    long minimum = 0;
    if (!policy.minLength.ToLong(&minimum))
        minimum = 0;
    if (static_cast<long>(p1.length()) < minimum)
    {
        wxString message = _("*Password must be atleast ^1 characters.");
        message.Replace("^1", policy.minLength);
        return message;
    }
    bool upper = false, lower = false, digit = false;
    for (const wxUniChar c : p1)
    {
        // Only 7-bit passwords reach the service, so the C classes are the right ones.
        const int ch = c.IsAscii() ? static_cast<int>(c.GetValue()) : 0;
        if (std::isupper(ch))
            upper = true;
        else if (std::islower(ch))
            lower = true;
        else if (std::isdigit(ch))
            digit = true;
    }
    const wxString lead = _("*Password must be conatins atleast ");
    if (policy.mixedCaseRequired)
    {
        if (policy.digitRequired && !(upper && lower && digit))
            return lead + "\n" + _(" 1 digit,1 Uppercase and 1 Lowercase characters.");
        if (!policy.digitRequired && !(upper && lower))
            return lead + "\n" + _(" 1 Uppercase and 1 Lowercase characters.");
        return wxString();
    }
    if (policy.digitRequired && !digit)
        return _("*Password must be conatins atleast 1 digit.");
    return wxString();
}

bool IsSevenBitPassword(const wxString& password)
{
    for (const wxUniChar c : password)
        if (!c.IsAscii())
            return false;
    return true;
}

wxString NonAsciiPasswordMessage()
{
    return _("The password contains characters that the service does not accept.\n"
             "Please use letters, digits and signs without accents.");
}

bool SetPasswordThroughService(const wxString& id, const wxString& password, bool ownPassword)
{
    const WriteResult set = ResetContactPersonPassword(id, password, ownPassword);
    WriteWords words;
    // The entries stay for another try.
    words.refused = _("The password could not be set. Please try again.");
    words.caption = _("Password Dialog");
    words.style = wxOK | wxCENTRE | wxICON_ERROR;
    words.whether = _("the password was set");
    words.checkFirst = _("Try to log in with the new password before setting it again.");
    return TellWrite(set, words) || set.IsUnknown();
}
