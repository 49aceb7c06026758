#pragma once
// Running a test under a user locale whose decimal separator is a comma.
#include <wx/string.h>

#include <clocale>
#include <cstdlib>
#include <string>

/// Switches the process to a decimal-comma locale: an installed one, or one
/// compiled into `folder` from the system's locale sources.
inline bool UseDecimalCommaLocale(const wxString& folder)
{
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8", "de_DE"})
        if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',')
            return true;
    const std::string target = (folder + "/de_DE.UTF-8").ToStdString();
    const std::string command = "localedef -i de_DE -f UTF-8 '" + target + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return false;
    setenv("LOCPATH", folder.ToStdString().c_str(), 1);
    return std::setlocale(LC_ALL, "de_DE.UTF-8") && std::localeconv()->decimal_point[0] == ',';
}

/// Switches the process to the Turkish locale, whose case rules differ from
/// ASCII ("I" lowers to a dotless "ı", "i" raises to a dotted "İ"): an
/// installed one, or one compiled into `folder` from the system's sources.
inline bool UseTurkishLocale(const wxString& folder)
{
    for (const char* name : {"tr_TR.UTF-8", "tr_TR.utf8"})
        if (std::setlocale(LC_ALL, name))
            return true;
    const std::string target = (folder + "/tr_TR.UTF-8").ToStdString();
    const std::string command = "localedef -i tr_TR -f UTF-8 '" + target + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return false;
    setenv("LOCPATH", folder.ToStdString().c_str(), 1);
    return std::setlocale(LC_ALL, "tr_TR.UTF-8") != nullptr;
}
