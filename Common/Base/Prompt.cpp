#include "Common/Base/Prompt.h"

#include "platform/InstanceSlot.h"

#include <cstdio>

namespace
{
// No handler by default: texts go to standard error.
CInstanceSlot<IPromptHandler> g_handler([] { return std::shared_ptr<IPromptHandler>(); });

std::shared_ptr<IPromptHandler> Current()
{
    return g_handler.Get();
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
    return g_handler.Replace(std::move(handler));
}
