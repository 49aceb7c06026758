#include "platform/FolderOpener.h"

#include "platform/ShellOpen.h"
#include "platform/SystemPaths.h"

bool OpenFolderInFileManager(const wxString& folder)
{
    return IShellOpen::Instance()->Open(folder.empty() ? CSystemPaths::HomeFolder() : folder, {});
}
