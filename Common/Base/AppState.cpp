#include "Common/Base/AppState.h"

#include "Common/Base/SessionState.h"

CGuardedValue<wxString> VersionText;

namespace
{
const bool g_shellStateReset = [] {
    RegisterSessionReset([] { VersionText.Set(wxString()); });
    return true;
}();
}  // namespace
