#include "Common/Base/AppState.h"

#include "Common/Base/SessionState.h"

CGuardedValue<wxString> VersionText;
std::atomic<int32_t> DeferredRowIndex{-1};

namespace
{
const bool g_shellStateReset = [] {
    RegisterSessionReset([] {
        VersionText.Set(wxString());
        DeferredRowIndex = -1;
    });
    return true;
}();
}  // namespace
