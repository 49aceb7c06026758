#pragma once
/// Without a window manager GTK puts a dialog on screen before it takes the
/// size it was given; this gives the size again once the dialog is shown.
#include "Common/DialogCommon/ToolkitSizes.h"

#include <wx/dialog.h>

inline void KeepSizeWhenShown(wxDialog* dialog, const wxSize& clientSize)
{
    dialog->Bind(wxEVT_SHOW, [dialog, clientSize](wxShowEvent& event) {
        event.Skip();
        if (!event.IsShown())
            return;
        dialog->CallAfter([dialog, clientSize] {
            SetInsideSize(dialog, clientSize);
            dialog->CentreOnScreen();
        });
    });
}
