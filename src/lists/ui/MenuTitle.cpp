#include "src/lists/ui/MenuTitle.h"

#include <wx/menu.h>
#include <wx/window.h>

void SetMenuTitle(wxMenu& menu, const wxString& title)
{
    static const int titleId = wxWindow::NewControlId();
    // A title is plain text: no mnemonic, no accelerator.
    wxString label = title;
    label.Replace("&", "&&");
    menu.SetTitle(title);
    if (wxMenuItem* item = menu.FindChildItem(titleId))
        item->SetItemLabel(label);
    else
    {
        menu.PrependSeparator();
        menu.Prepend(titleId, label)->Enable(false);
    }
}
