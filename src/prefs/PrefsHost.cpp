#include "src/prefs/PrefsHost.h"

namespace
{
CPrefsHost g_host;
}  // namespace

CPrefsHost& CPrefsHost::Instance()
{
    return g_host;
}

void CPrefsHost::Reset()
{
    g_host = CPrefsHost();
}
