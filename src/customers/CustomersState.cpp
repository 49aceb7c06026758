#include "src/customers/CustomersState.h"
#include "Common/Base/SessionState.h"

std::vector<CContactPersonRow>& CustomerContacts()
{
    static std::vector<CContactPersonRow> contacts;
    static const bool registered = (RegisterSessionReset([] { contacts.clear(); }), true);
    (void)registered;
    return contacts;
}
