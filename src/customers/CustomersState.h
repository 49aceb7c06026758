#pragma once
/// Process-wide values of the customer dialogs: set and read on the UI
/// thread; ResetSessionState empties them.
#include "Common/Db/CContactPersonRow.h"

#include <vector>

/// The contacts of the customer listed last, in the order the service gave
/// them. The contacts dialog refills it with every listing; the contact
/// record dialog reads its entries by list index.
std::vector<CContactPersonRow>& CustomerContacts();
