#include "src/panes/PanesState.h"
#include "Common/Base/SessionState.h"

namespace
{
unsigned char g_historySortFlag = 0;
unsigned char g_sessionSortFlag = 0;

void RegisterReset()
{
    static const bool registered = (RegisterSessionReset([] {
                                        g_historySortFlag = 0;
                                        g_sessionSortFlag = 0;
                                    }),
                                    true);
    (void)registered;
}
} // namespace

unsigned char& HistorySortFlag()
{
    RegisterReset();
    return g_historySortFlag;
}

unsigned char& SessionSortFlag()
{
    RegisterReset();
    return g_sessionSortFlag;
}
