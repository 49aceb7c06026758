#include "platform/FolderOpener.h"

#include "platform/ShellOpen.h"

#include <wx/utils.h>

bool OpenFolderInFileManager(const wxString& folder)
{
    return IShellOpen::Instance()->Open(folder.empty() ? wxGetHomeDir() : folder, {});
}
