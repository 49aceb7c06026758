#include "Common/DialogCommon/HandlerWork.h"

namespace
{
thread_local int t_handlerDepth = 0;
int g_modalDialogs = 0;
}  // namespace

int EventHandlerDepth()
{
    return t_handlerDepth;
}

CHandlerRunning::CHandlerRunning()
{
    ++t_handlerDepth;
}

CHandlerRunning::~CHandlerRunning()
{
    --t_handlerDepth;
}

int OpenModalDialogs()
{
    return g_modalDialogs;
}

void ModalDialogOpened()
{
    ++g_modalDialogs;
}

void ModalDialogClosed()
{
    if (g_modalDialogs > 0)
        --g_modalDialogs;
}

bool OtherWorkRuns(int ownHandlers)
{
    return g_modalDialogs > 0 || t_handlerDepth > ownHandlers;
}
