#pragma once
/// Process-wide values of the shared dialogs and of the panes that open
/// them: set on the UI thread, read there; ResetSessionState empties them.
#include "Common/Base/CGuardedValue.h"

#include <wx/string.h>

/// The account id of the customer of the ad the order-information panel
/// shows; the panel sets it whenever it shows a print or internet ad.
extern CGuardedValue<wxString> CurrentCustomerAccountId;
/// The category name and text of the last note the customer-notes category
/// editor saved; the customer-notes dialog takes them over and empties both.
extern CGuardedValue<wxString> LastSavedNotesCategory;
extern CGuardedValue<wxString> LastSavedNotesText;

#include <atomic>

/// The sort direction every ad-number lookup shares (true: ascending); it
/// starts ascending and keeps its value from one lookup to the next.
extern std::atomic<bool> LookupSortAscending;
