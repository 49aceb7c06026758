#include "Common/Prompt.h"

#include <cstdio>
#include <mutex>

namespace
{
std::mutex g_lock;
std::shared_ptr<IPromptHandler> g_handler;

std::shared_ptr<IPromptHandler> Current()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_handler;
}
}

int ShowMessage(const wxString& message, const wxString& caption, long style)
{
    if (auto handler = Current())
        return handler->Show(message, caption, style);
    std::fprintf(stderr, "[%s] %s\n", caption.utf8_str().data(), message.utf8_str().data());
    return (style & wxYES_NO) ? wxNO : wxOK;
}

bool AskYesNo(const wxString& message, const wxString& caption, long style)
{
    return ShowMessage(message, caption, style | wxYES_NO) == wxYES;
}

std::shared_ptr<IPromptHandler> SetPromptHandler(std::shared_ptr<IPromptHandler> handler)
{
    std::lock_guard<std::mutex> guard(g_lock);
    std::swap(g_handler, handler);
    return handler;
}
