#include "src/shell/LocaleTable.h"

#include <wx/intl.h>
#include <wx/language.h>

#include <initializer_list>

namespace
{
/// One row of the language table. The toolkit reports a system's language
/// with its country ("German (Germany)", "French (Canada)"): a row names the
/// locale codes it serves, a bare language code ("de") serving every country
/// of that language and a code with a country ("de_AT") only that one, which
/// goes before its language's row. The locale is set up with the language
/// whose code the row names.
struct LocaleRow
{
    std::initializer_list<const char*> codes;
    const char* loggedName;
    const char* locale;
    const char* catalogue;
};

const LocaleRow kLocaleRows[] = {
    {{"sv"}, "Swedish", "sv_SE", "Swe_Localized"},
    {{"sl"}, "Slovenian", "sl_SI", ""},
    {{"en_US"}, "English US", "en_US", ""},
    {{"en"}, "English UK", "en_GB", ""},
    {{"da"}, "Danish", "da_DK", "Da_Localized"},
    {{"nb", "nn", "no"}, "Norway", "nn_NO", "Nor_Localized"},
    {{"de_AT"}, "German Austria", "de_AT", "deAT_Localized"},
    {{"de"}, "German", "de_DE", "Ger_Localized"},
    {{"fr"}, "French", "fr_FR", "Fra_Localized"},
    {{"pt"}, "Portuguese Brazilian", "pt_BR", "ptBr_Localized"},
    {{"it"}, "Italian", "it_CH", "itIT_Localized"},
    {{"es_CO"}, "Spanish Colombo", "es_CO", "esCO_Localized"},
    {{"nl"}, "Dutch", "nl_NL", "nlNL_Localized"},
    {{"cs"}, "Czech", "cs_CZ", "csCZ_Localized"},
    {{"ru"}, "Russian", "ru_RU", "ru_Localized"},
    {{"fi"}, "Finnish", "fi_FI", "fi_Localized"},
    {{"is"}, "IceLandic", "is_IS", "isIS_Localized"},
};

/// The toolkit's language of a locale code; English (United Kingdom) when the
/// toolkit does not know the code.
int LanguageOf(const char* code)
{
    const wxLanguageInfo* info = wxLocale::FindLanguageInfo(code);
    return info ? info->Language : wxLANGUAGE_ENGLISH_UK;
}

/// Whether the system's locale code ("de_CH", "sr_RS@latin") is `code` or,
/// for a bare language code, one of its countries.
bool Serves(const wxString& system, const wxString& code)
{
    if (system == code)
        return true;
    if (code.Contains("_"))
        return false;
    return system.BeforeFirst('@').BeforeFirst('_') == code;
}
}  // namespace

LocaleChoice ChooseLocale(int systemLanguage)
{
    const wxLanguageInfo* info =
        systemLanguage > wxLANGUAGE_UNKNOWN ? wxLocale::GetLanguageInfo(systemLanguage) : nullptr;
    const wxString system = info ? info->CanonicalName : wxString();
    if (!system.empty())
    {
        // A country's own row first, then its language's.
        for (bool exact : {true, false})
            for (const LocaleRow& row : kLocaleRows)
                for (const char* code : row.codes)
                    if (wxString(code).Contains("_") == exact && Serves(system, code))
                        return {row.loggedName, LanguageOf(row.locale), row.catalogue};
    }
    return {"English or Unknown", LanguageOf("en_GB"), ""};
}

bool SetUpLocale(wxLocale& locale, const LocaleChoice& choice)
{
    // A language the system has no locale for leaves the program in "C":
    // that is as much a failure to localise as a missing catalogue.
    const bool set = locale.Init(choice.language, wxLOCALE_LOAD_DEFAULT);
    wxLocale::AddCatalogLookupPathPrefix(".");
    wxLocale::AddCatalogLookupPathPrefix("..");
    const bool catalogue = choice.catalogue.empty() || locale.AddCatalog(choice.catalogue);
    return set && catalogue;
}
