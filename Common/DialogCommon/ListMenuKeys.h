#pragma once
/// The keys that open a list's menu, for every list, tree and grid of the
/// program, as the keyboard's user expects them: Shift+F10 and the Menu key
/// open the menu a right click on the row the keys act on would (the
/// selected rows'), and with Ctrl the menu of the header of the column the
/// cursor is in (where the list has one). A window with a menu of its own
/// for a right click gets them without a call of its own: the key is turned
/// into that click's event, which the window's handler answers as it does
/// the click.
#include <wx/gdicmn.h>

class wxEvent;

/// Handles `event` (a wxEVT_CONTEXT_MENU from the keyboard, a tree's menu
/// event from its Menu key, a wxEVT_KEY_DOWN; any other event is left) for
/// the list it was given to; true when a handler of the list took the click
/// it stands for.
bool OpenListMenuByKey(wxEvent& event);

/// While a menu is opened by those keys: the screen point of the row (or
/// header) it is for, where a list that opens its menu on itself shows it
/// (the pointer may be anywhere); wxDefaultPosition otherwise.
wxPoint ListMenuKeyPoint();
