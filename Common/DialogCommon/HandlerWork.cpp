#include "Common/DialogCommon/HandlerWork.h"

#include <vector>

namespace
{
thread_local int t_handlerDepth = 0;
int g_modalDialogs = 0;
std::vector<int> g_modalBases;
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
    g_modalBases.push_back(t_handlerDepth);
}

void ModalDialogClosed()
{
    if (g_modalDialogs > 0)
        --g_modalDialogs;
    if (!g_modalBases.empty())
        g_modalBases.pop_back();
}

int ModalBaseDepth()
{
    return g_modalBases.empty() ? 0 : g_modalBases.back();
}

bool OtherWorkRuns(int ownHandlers)
{
    return g_modalDialogs > 0 || t_handlerDepth > ownHandlers;
}
