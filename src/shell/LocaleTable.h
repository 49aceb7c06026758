#pragma once
/// Which language the program runs in for the system's language: the name
/// the log records, the language the locale is set up with and the
/// translation catalogue, if the language has one. Languages are the
/// toolkit's wxLanguage identities, never their numbers, which change
/// between toolkit releases.
#include <wx/string.h>

class wxLocale;

struct LocaleChoice
{
    wxString loggedName;  ///< "Swedish", "English or Unknown" ...
    int language = 0;     ///< wxLanguage to initialise the locale with
    wxString catalogue;   ///< empty: none
};

LocaleChoice ChooseLocale(int systemLanguage);

/// Sets `locale` up with the choice's language and adds its catalogue; false
/// when the system cannot set that locale or the catalogue could not be added.
bool SetUpLocale(wxLocale& locale, const LocaleChoice& choice);
