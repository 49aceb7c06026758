#pragma once
/// A length-limited text field showing a stored value. The toolkit refuses a
/// whole text longer than the field's limit, so such a value set after the
/// limit showed as an empty field (and a save then stored that). Every field
/// that has a limit and shows what was stored gets its value through here.
#include "Common/Text/StoredChoice.h"

#include <wx/string.h>

class wxItemContainer;
class wxTextCtrl;

/// Limits `field` to `limit` characters, or to the length of `stored` when
/// that is longer, and shows `stored` whole (raising no change event). The
/// user can still shorten it, and type no more than either allows. A limit
/// of 0 is none: the field is left without one.
void ShowStoredText(wxTextCtrl* field, unsigned long limit, const wxString& stored);

/// Fills the read-only list `list` with `choice`'s entries, in order, and
/// selects the one showing the stored value (raising no change event).
void ShowStoredChoice(wxItemContainer* list, const CStoredChoice& choice);
