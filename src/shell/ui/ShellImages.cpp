#include "src/shell/ui/ShellImages.h"
#include "Common/Files/ImageFolder.h"
#include "Common/DialogCommon/CImageUtils.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

wxBitmap LoadShellBitmap(const wxString& fileName)
{
    EnsureImageHandlers();
    const wxString path = ImagePath(fileName);
    if (!wxFileName::FileExists(path))
        return wxBitmap();
    wxLogNull quiet;
    wxImage image(path, wxBITMAP_TYPE_ANY);
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

wxIcon LoadShellIcon(const wxString& fileName)
{
    EnsureImageHandlers();
    const wxString path = ImagePath(fileName);
    if (!wxFileName::FileExists(path))
        return wxIcon();
    wxLogNull quiet;
    wxImage image(path, wxBITMAP_TYPE_ICO);
    wxIcon icon;
    if (image.IsOk())
        icon.CopyFromBitmap(wxBitmap(image));
    return icon;
}
