#pragma once
/// The rules of the password dialog: when two entries count as equal, the
/// password policy for a user's own password, and the characters the
/// service accepts.
#include <wx/string.h>

/// The policy values start-up loads (minimum length as stored, a digit
/// required, upper and lower case required).
struct CPasswordPolicy
{
    wxString minLength;
    bool digitRequired = false;
    bool mixedCaseRequired = false;
    /// The loaded process-wide values.
    static CPasswordPolicy Loaded();
};

/// The text with trailing white space removed (leading blanks stay).
wxString TrimTrailing(const wxString& text);

/// Checks the two entries: trailing white space does not count; the policy
/// applies only to a user's own password (`ownPassword`). Returns the
/// message to show in the dialog, empty when the entries are acceptable.
wxString CheckPasswordRules(const wxString& first, const wxString& second, bool ownPassword,
                            const CPasswordPolicy& policy);

/// The service takes 7-bit passwords only; any other character would be
/// sent as "_", so such a password is refused with this message.
bool IsSevenBitPassword(const wxString& password);
wxString NonAsciiPasswordMessage();

/// Sets the password of `id` through the service (`ownPassword`: the user's
/// own, else a contact person's). True when the dialog is done: it was set,
/// or no answer came (the user is told that it is not known: a second reset
/// would be recorded as well). False: not set, and the user was told why.
bool SetPasswordThroughService(const wxString& id, const wxString& password, bool ownPassword);
