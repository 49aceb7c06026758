#pragma once
/// What the login dialog decides: whether the typed name and password may be
/// sent, the logon through the service, and what is kept after a successful
/// login. The dialog only shows the fields and moves the focus.
#include <wx/string.h>

class CLoginModel
{
public:
    enum class Outcome
    {
        Accepted,          ///< the service accepted; the login name is the one it returned
        EmptyUser,         ///< focus to the user name, no message
        EmptyPassword,     ///< focus to the password, no message
        PasswordNotAscii,  ///< refused before sending, with a message
        ServiceFailed,     ///< the call did not complete: web-service box
        WrongCredentials,  ///< result code 1
        Refused            ///< any other result code: a message naming the code
    };

    /// Whether the preferences hold a service address.
    static bool HasServiceAddress();
    /// The address as the preferences hold it.
    static wxString GetServiceAddress();
    /// Stores what the "WebService" entry returned (also after Cancel, which
    /// returns the address unchanged).
    static void SetServiceAddress(const wxString& address);

    /// Checks the fields and logs on. Every outcome but the two empty fields
    /// is told to the user through the prompt seam.
    static Outcome Logon(const wxString& user, const wxString& password);

    /// After an accepted login: remembers or forgets the password and writes
    /// the application preference file.
    static void KeepLogin(const wxString& password, bool remember);

    /// Whether every character of the text is 7-bit.
    static bool IsAscii(const wxString& text);
};
