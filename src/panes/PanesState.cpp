#include "src/panes/PanesState.h"
#include "Common/Base/SessionState.h"

namespace
{
unsigned char g_historySortFlag = 0;
unsigned char g_sessionSortFlag = 0;
bool g_previewLoaderRunning = false;
unsigned char g_scheduleSortFlag = 1;
unsigned char g_eproofSortFlag = 1;

void RegisterReset()
{
    static const bool registered = (RegisterSessionReset([] {
                                        g_historySortFlag = 0;
                                        g_sessionSortFlag = 0;
                                        g_previewLoaderRunning = false;
                                        g_scheduleSortFlag = 1;
                                        g_eproofSortFlag = 1;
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

bool& PreviewLoaderRunning()
{
    RegisterReset();
    return g_previewLoaderRunning;
}

unsigned char& ScheduleSortFlag()
{
    RegisterReset();
    return g_scheduleSortFlag;
}

unsigned char& EProofSortFlag()
{
    RegisterReset();
    return g_eproofSortFlag;
}

