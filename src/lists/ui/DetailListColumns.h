#pragma once
/// The window side of the detail-list column scheme.
#include "src/lists/DetailColumns.h"

#include <functional>

class CKvListCtrl;
class wxCommandEvent;

/// Command 6100 on a detail pane: the dragged column (the event's integer)
/// moves to where it was dropped (its extra long).
void OnMoveColumnCommand(wxCommandEvent& event, IDetailColumnMover& pane);

/// Calls `onClick` with the column when the user clicks a header of the list
/// (pressed and released on one spot, away from the column's edges), and
/// `onPress` (if any) at every press on the headers. The grid's own sort
/// event does not come for every click once headers can be dragged, so the
/// release decides.
void BindHeaderClicks(CKvListCtrl& list, std::function<void(int col)> onClick,
                      std::function<void()> onPress = nullptr);

class wxStaticText;
class wxString;
class wxWindow;

/// The word a detail page shows over its list when the ad's rows could not
/// be read, as the Order Info page says it: bold, hidden while there is
/// nothing to say. An empty list alone would read as an ad without any.
wxStaticText* MakeNotReadNote(wxWindow* parent);
/// Shows `text` in the note (hides it when empty) and lays its page out again
/// when that changes.
void ShowNotReadNote(wxStaticText* note, const wxString& text);
