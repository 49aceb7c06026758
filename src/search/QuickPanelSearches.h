#pragma once
/// Saving the quick search panel's criteria as a saved search and putting a
/// saved search back into the panel, on the panel's model.
#include "src/search/SaveSearchModel.h"

class CSearchPanelModel;

/// The panel's Save: the date check (its message included), then the shared
/// save road with the panel's criteria.
SaveSearchOutcome SaveQuickSearch(CSearchPanelModel& model, bool searchRunning, bool hasRight9,
                                  SaveSearchHooks hooks);

/// Puts the global criteria list read from a saved search into the panel
/// (the loaded name and general flag already set, the panel cleared);
/// `folder` is the owner label. Returns the text of the loaded-search label.
wxString RestoreQuickSearch(CSearchPanelModel& model, const wxString& folder);
