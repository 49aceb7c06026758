/*
 * Defines the values the dialogs share and registers a callback that returns them to their start:
 * empty texts and an ascending sort.
 */
#include "src/dialogmodels/DialogsState.h"

#include "Common/Base/SessionState.h"

CGuardedValue<wxString> CurrentCustomerAccountId;
CGuardedValue<wxString> LastSavedNotesCategory;
CGuardedValue<wxString> LastSavedNotesText;
std::atomic<bool> LookupSortAscending{true};

namespace
{
// The comma expression yields true, so initialising this constant performs the registration, after
// the values above are constructed.
const bool g_dialogsStateReset = (RegisterSessionReset([] {
                                    CurrentCustomerAccountId.Set(wxString());
                                    LastSavedNotesCategory.Set(wxString());
                                    LastSavedNotesText.Set(wxString());
                                    LookupSortAscending = true;
                                }),
                                true);
}  // namespace
