#pragma once
/// A popup menu's title as GTK can show it: GTK draws no menu title, so the
/// title is the menu's first item, disabled, over a separator. The menu's
/// own title (GetTitle) says the same.
class wxMenu;
class wxString;

void SetMenuTitle(wxMenu& menu, const wxString& title);
