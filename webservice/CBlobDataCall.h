#pragma once
/// What the read or update of an ad's long texts sends; empty texts are left out.
#include <string>

struct CBlobDataCall
{
    std::string adNumber;
    bool IsDigital = false;
    bool IsInternet = false;
    int InternalNotesId = 0;
    bool IsUpdate = false;
    int NotesId = 0;
    std::string Notes;
};
