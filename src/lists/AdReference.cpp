#include "src/lists/AdReference.h"

#include "Common/Base/SessionState.h"

namespace
{
// Touched on the UI thread only: by the lists' selection and the idle handler.
AdReference g_pending;
CWebserviceWork g_pendingWork;

const bool g_pendingReset = [] {
    RegisterSessionReset([] { g_pending = AdReference(); });
    return true;
}();
}  // namespace

void SetPendingDetailAd(const AdReference& ad, const CWebserviceWork& work)
{
    g_pending = ad;
    g_pendingWork = work;
}

const CWebserviceWork& PendingDetailWork()
{
    return g_pendingWork;
}

const AdReference& PendingDetailAd()
{
    return g_pending;
}

void ClearPendingDetailAd()
{
    g_pending = AdReference();
}
