#include "src/actions/ProdActionIds.h"

#include "Common/Session/LoginState.h"
#include "Common/Text/NumberText.h"

int32_t ProdActionIdOrNone(const wxString& actionName)
{
    // Read whole: an id past the 32-bit range is no action, not the one its
    // low bits name.
    wxString text;
    int32_t id = -1;
    return ProdActionIds.Find(actionName, text) && ParseDbInteger(text, id) ? id : -1;
}
