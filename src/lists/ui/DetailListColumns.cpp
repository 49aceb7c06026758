#include "src/lists/ui/DetailListColumns.h"

#include <wx/event.h>

void OnMoveColumnCommand(wxCommandEvent& event, IDetailColumnMover& pane)
{
    pane.MoveColumn(event.GetInt(), static_cast<int>(event.GetExtraLong()));
}
