#pragma once
/// A length-limited text field showing a stored value. The toolkit refuses a
/// whole text longer than the field's limit, so such a value set after the
/// limit showed as an empty field (and a save then stored that). Every field
/// that has a limit and shows what was stored gets its value through here.
#include "Common/Text/StoredChoice.h"

#include <wx/string.h>

#include <vector>

class wxItemContainer;
class wxTextCtrl;

/// Limits `field` to `limit` characters, or to the length of `stored` when
/// that is longer, and shows `stored` whole (raising no change event). The
/// user can still shorten it, and type no more than either allows. A limit
/// of 0 is none: the field is left without one.
void ShowStoredText(wxTextCtrl* field, unsigned long limit, const wxString& stored);

/// Fills the read-only list `list` with `choice`'s entries, in order (a
/// sorted list puts each where its text sorts), and selects the one showing
/// the stored value (raising no change event). Returns each entry's place
/// in the list, for data the caller attaches to it.
std::vector<int> ShowStoredChoice(wxItemContainer* list, const CStoredChoice& choice);

/// Selects the entry of `list` showing exactly `text` (raising no change
/// event), the first of equal ones; returns false, the selection left as it
/// was, when none does. The toolkit's own search by text ignores case by the
/// user's language, so of "Proof" and "PROOF" it took whichever came first,
/// and on a Turkish workstation not even that.
bool SelectShownText(wxItemContainer* list, const wxString& text);
