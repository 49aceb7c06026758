#pragma once
/// The window side of the detail-list column scheme.
#include "src/lists/DetailColumns.h"

class wxCommandEvent;

/// Command 6100 on a detail pane: the dragged column (the event's integer)
/// moves to where it was dropped (its extra long).
void OnMoveColumnCommand(wxCommandEvent& event, IDetailColumnMover& pane);
