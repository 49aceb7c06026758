#include "Common/Prefs/CCompGroupPrefs.h"
#include "Common/Prefs/PrefsState.h"

#include "Common/Base/SessionState.h"

std::vector<CCompGroupPrefs> CompGroupPrefsList;

namespace
{
// The user's groups belong to the session.
const bool g_compGroupsReset = (RegisterSessionReset([] { CompGroupPrefsList.clear(); }), true);
}
