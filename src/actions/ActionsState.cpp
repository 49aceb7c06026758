/*
 * Registers, during static initialisation, the reset that makes gutter sorting ascending again.
 */
#include "src/actions/ActionsState.h"

#include "Common/Base/SessionState.h"

bool GutterSortAscending = true;

namespace
{
const bool g_actionsStateReset = (RegisterSessionReset([] { GutterSortAscending = true; }), true);
}  // namespace
