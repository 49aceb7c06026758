#include "src/layoutapps/CallbackHandlers.h"

#include "Common/Db/WebserviceErrors.h"
#include "Common/Log/CLogWriter.h"
#include "src/layoutapps/OpenDocLists.h"

#include <atomic>

namespace
{
CCallbackHandlers& Installed()
{
    static CCallbackHandlers handlers = CCallbackHandlers::Defaults();
    return handlers;
}

void NoHandler(int32_t kind)
{
    KVLOG("Plug-in message dropped: no handler for", RequestTypeName(kind));
}

/// Whether reports are being refused; logged once for each run of refusals.
std::atomic<bool> g_refusingReports{false};

bool QueueReport(CWorkerMailbox::Step step, int32_t kind)
{
    if (CallbackMailbox().PostIfRoom(std::move(step), kMaxWaitingReports))
    {
        g_refusingReports = false;
        return true;
    }
    if (!g_refusingReports.exchange(true))
        KVLOG("Plug-in reports refused until those waiting are handled:", RequestTypeName(kind));
    return false;
}

// Each report is one piece of work: with the service gone every call its
// handler makes fails, and the user sees one box for it. Its step runs from
// the mailbox, outside any event of the toolkit.
//
// std::function wants a copyable step; the message moves out of it once.
template <class T, class Handler>
bool PostOwned(std::unique_ptr<ARequest> message, Handler CCallbackHandlers::*slot)
{
    const int32_t kind = message->GetType();
    auto held = std::make_shared<std::unique_ptr<T>>(static_cast<T*>(message.release()));
    return QueueReport([held, slot] {
        const CWebserviceErrorScope oneReport;
        const Handler& handler = Installed().*slot;
        if (!*held)
            return;
        if (!handler)
            return NoHandler((*held)->GetType());
        handler(std::move(*held));
    }, kind);
}

template <class T, class Handler>
bool PostShared(std::unique_ptr<ARequest> message, Handler CCallbackHandlers::*slot)
{
    const int32_t kind = message->GetType();
    std::shared_ptr<const T> held(static_cast<T*>(message.release()));
    return QueueReport([held, slot] {
        const CWebserviceErrorScope oneReport;
        const Handler& handler = Installed().*slot;
        if (!handler)
            return NoHandler(held->GetType());
        handler(*held);
    }, kind);
}
}  // namespace

CCallbackHandlers CCallbackHandlers::Defaults()
{
    CCallbackHandlers handlers;
    handlers.applicationQuit = [](const CQxpIndnQuitRequest& request) { HandleQuitRequest(&request); };
    handlers.documentQuit = [](const CQxpIndnDocQuitRequest& request) { HandleDocQuitRequest(&request); };
    return handlers;
}

void InstallCallbackHandlers(CCallbackHandlers handlers)
{
    Installed() = std::move(handlers);
}

const CCallbackHandlers& InstalledCallbackHandlers()
{
    return Installed();
}

CWorkerMailbox& CallbackMailbox()
{
    static CWorkerMailbox mailbox;
    return mailbox;
}

bool PostToCallbackHandler(std::unique_ptr<ARequest> message)
{
    if (!message)
        return true;
    switch (message->GetType())
    {
    case CHANGESTATUS_REQUEST:
        return PostShared<CChangeStatusRequest>(std::move(message), &CCallbackHandlers::changeStatus);
    case ADDCOMMENT_REQUEST:
        return PostShared<CChangeStatusRequest>(std::move(message), &CCallbackHandlers::addComment);
    case QXPINDNQUIT_REQUEST:
        return PostShared<CQxpIndnQuitRequest>(std::move(message), &CCallbackHandlers::applicationQuit);
    case QXPINDNDOCQUIT_REQUEST:
        return PostShared<CQxpIndnDocQuitRequest>(std::move(message), &CCallbackHandlers::documentQuit);
    case IMPORTCOMPONENT_REQUEST:
        return PostOwned<CImportRequest>(std::move(message), &CCallbackHandlers::importComponent);
    case EPROOFMAIL_REQUEST:
        return PostOwned<CMailRequest>(std::move(message), &CCallbackHandlers::eproofMail);
    default:
        NoHandler(message->GetType());
        return true;
    }
}
