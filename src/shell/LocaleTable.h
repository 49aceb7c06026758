#pragma once
/// Which language the program runs in for the system's language: the name
/// the log records, the language the locale is set up with and the
/// translation catalogue, if the language has one. Languages are the
/// toolkit's wxLanguage identities, never their numbers, which change
/// between toolkit releases.
#include <wx/string.h>

struct LocaleChoice
{
    wxString loggedName;  ///< "Swedish", "English or Unknown" ...
    int language = 0;     ///< wxLanguage to initialise the locale with
    wxString catalogue;   ///< empty: none
};

LocaleChoice ChooseLocale(int systemLanguage);
