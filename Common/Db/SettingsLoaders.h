#pragma once
/// The settings rows the preferences fill themselves from at start-up: the
/// user's own settings and result-list layouts, every production group's
/// working settings and every group's component preferences.
#include "Common/Prefs/CCompGroupPrefs.h"
#include "Common/Prefs/PrefsState.h"
#include "Common/Prefs/CListColumn.h"

#include <wx/string.h>

#include <vector>

/// Reads the user's settings rows with `select` into the live preferences
/// and the print and internet column sets, and inserts a row for every
/// setting the user has none of. False only when the select itself failed
/// (the user has seen why); nothing is changed or inserted then.
bool FetchPrefsData(const wxString& select);

/// Runs a DELETE; true when the service reports it done.
bool DeleteRows(const wxString& statement);

/// Rewrites the user's stored layout of one result list: `working` is the
/// layout read from the database, `full` the list's complete column set
/// (at least one column). Columns missing from the layout are added shown
/// and sized to their contents.
void ReInsertColumnPreferences(std::vector<CListColumn>& working, std::vector<CListColumn>& full);

/// Fills ProdGroupSettingsList with one record per production group of the
/// user, at the group's position in the user's group list. A group whose
/// settings can't be read keeps an empty record in its place. True when a
/// group's settings came back and no later group failed.
bool LoadProdGroupSettings();

/// Replaces `list` with the component preferences of the user's groups that
/// have any, in the order of the user's group list.
void LoadComponentPreferences(std::vector<CCompGroupPrefs>& list);
