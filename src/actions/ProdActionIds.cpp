#include "src/actions/ProdActionIds.h"

#include "Common/Session/LoginState.h"

int32_t ProdActionIdOrNone(const wxString& actionName)
{
    wxString text;
    long id = -1;
    return ProdActionIds.Find(actionName, text) && text.ToLong(&id) ? static_cast<int32_t>(id) : -1;
}
