#include "src/lists/CommandNotAvailable.h"

#include "Common/Base/Prompt.h"

#include <wx/intl.h>

const char* const kCommandNotAvailableCaption = "Kestrovan";

wxString CommandNotAvailableText(const wxString& command)
{
    return wxString::Format(_("\"%s\" is not available in this version."), command);
}

void ShowCommandNotAvailable(const wxString& command)
{
    ShowMessage(CommandNotAvailableText(command), wxGetTranslation(kCommandNotAvailableCaption),
                wxOK | wxICON_INFORMATION);
}
