#include "src/shell/LocaleTable.h"

#include <wx/language.h>

#include <initializer_list>

namespace
{
struct LocaleRow
{
    std::initializer_list<int> systemLanguages;
    const char* loggedName;
    int language;
    const char* catalogue;
};

const LocaleRow kLocaleRows[] = {
    {{wxLANGUAGE_SWEDISH, wxLANGUAGE_SWEDISH_FINLAND}, "Swedish", wxLANGUAGE_SWEDISH, "Swe_Localized"},
    {{wxLANGUAGE_SLOVENIAN}, "Slovenian", wxLANGUAGE_SLOVENIAN, ""},
    {{wxLANGUAGE_ENGLISH, wxLANGUAGE_ENGLISH_UK}, "English UK", wxLANGUAGE_ENGLISH_UK, ""},
    {{wxLANGUAGE_ENGLISH_US}, "English US", wxLANGUAGE_ENGLISH_US, ""},
    {{wxLANGUAGE_DANISH}, "Danish", wxLANGUAGE_DANISH, "Da_Localized"},
    {{wxLANGUAGE_NORWEGIAN_BOKMAL, wxLANGUAGE_NORWEGIAN_NYNORSK}, "Norway", wxLANGUAGE_NORWEGIAN_NYNORSK,
     "Nor_Localized"},
    {{wxLANGUAGE_GERMAN}, "German", wxLANGUAGE_GERMAN, "Ger_Localized"},
    {{wxLANGUAGE_FRENCH, wxLANGUAGE_FRENCH_BELGIAN, wxLANGUAGE_FRENCH_CANADIAN, wxLANGUAGE_FRENCH_LUXEMBOURG,
      wxLANGUAGE_FRENCH_MONACO, wxLANGUAGE_FRENCH_SWISS},
     "French", wxLANGUAGE_FRENCH, "Fra_Localized"},
    {{wxLANGUAGE_PORTUGUESE, wxLANGUAGE_PORTUGUESE_BRAZILIAN}, "Portuguese Brazilian",
     wxLANGUAGE_PORTUGUESE_BRAZILIAN, "ptBr_Localized"},
    {{wxLANGUAGE_ITALIAN, wxLANGUAGE_ITALIAN_SWISS}, "Italian", wxLANGUAGE_ITALIAN_SWISS, "itIT_Localized"},
    {{wxLANGUAGE_SPANISH_COLOMBIA}, "Spanish Colombo", wxLANGUAGE_SPANISH_COLOMBIA, "esCO_Localized"},
    {{wxLANGUAGE_GERMAN_AUSTRIAN}, "German Austria", wxLANGUAGE_GERMAN_AUSTRIAN, "deAT_Localized"},
    {{wxLANGUAGE_DUTCH}, "Dutch", wxLANGUAGE_DUTCH, "nlNL_Localized"},
    {{wxLANGUAGE_CZECH}, "Czech", wxLANGUAGE_CZECH, "csCZ_Localized"},
    {{wxLANGUAGE_RUSSIAN, wxLANGUAGE_RUSSIAN_UKRAINE}, "Russian", wxLANGUAGE_RUSSIAN, "ru_Localized"},
    {{wxLANGUAGE_FINNISH}, "Finnish", wxLANGUAGE_FINNISH, "fi_Localized"},
    {{wxLANGUAGE_ICELANDIC}, "IceLandic", wxLANGUAGE_ICELANDIC, "isIS_Localized"},
};
}  // namespace

LocaleChoice ChooseLocale(int systemLanguage)
{
    for (const LocaleRow& row : kLocaleRows)
        for (int language : row.systemLanguages)
            if (language == systemLanguage)
                return {row.loggedName, row.language, row.catalogue};
    return {"English or Unknown", wxLANGUAGE_ENGLISH_UK, ""};
}
