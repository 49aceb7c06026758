#include "Common/Base/Prompt.h"

#include "platform/InstanceSlot.h"

#include <atomic>
#include <cstdio>

namespace
{
// No handler by default: texts go to standard error.
CInstanceSlot<IPromptHandler> g_handler([] { return std::shared_ptr<IPromptHandler>(); });
std::atomic<int> g_openBoxes{0};
}

int OpenPromptBoxes()
{
    return g_openBoxes.load();
}

int ShowMessage(const wxString& message, const wxString& caption, long style)
{
    if (auto handler = IPromptHandler::Instance())
    {
        ++g_openBoxes;
        const int answer = handler->Show(message, caption, style);
        --g_openBoxes;
        return answer;
    }
    std::fprintf(stderr, "[%s] %s\n", caption.utf8_str().data(), message.utf8_str().data());
    return (style & wxYES_NO) ? wxNO : wxOK;
}

bool AskYesNo(const wxString& message, const wxString& caption, long style)
{
    return ShowMessage(message, caption, style | wxYES_NO) == wxYES;
}

std::shared_ptr<IPromptHandler> IPromptHandler::Instance()
{
    return g_handler.Get();
}

std::shared_ptr<IPromptHandler> IPromptHandler::Replace(std::shared_ptr<IPromptHandler> handler)
{
    return g_handler.Replace(std::move(handler));
}
