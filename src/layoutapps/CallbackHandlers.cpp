#include "src/layoutapps/CallbackHandlers.h"

#include "Common/Db/WebserviceErrors.h"
#include "Common/Log/CLogWriter.h"
#include "src/layoutapps/OpenDocLists.h"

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

// Each report is one piece of work: with the service gone every call its
// handler makes fails, and the user sees one box for it. Its step runs from
// the mailbox, outside any event of the toolkit.
//
// std::function wants a copyable step; the message moves out of it once.
template <class T, class Handler>
void PostOwned(std::unique_ptr<ARequest> message, Handler CCallbackHandlers::*slot)
{
    auto held = std::make_shared<std::unique_ptr<T>>(static_cast<T*>(message.release()));
    CallbackMailbox().Post([held, slot] {
        const CWebserviceErrorScope oneReport;
        const Handler& handler = Installed().*slot;
        if (!*held)
            return;
        if (!handler)
            return NoHandler((*held)->GetType());
        handler(std::move(*held));
    });
}

template <class T, class Handler>
void PostShared(std::unique_ptr<ARequest> message, Handler CCallbackHandlers::*slot)
{
    std::shared_ptr<const T> held(static_cast<T*>(message.release()));
    CallbackMailbox().Post([held, slot] {
        const CWebserviceErrorScope oneReport;
        const Handler& handler = Installed().*slot;
        if (!handler)
            return NoHandler(held->GetType());
        handler(*held);
    });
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

void PostToCallbackHandler(std::unique_ptr<ARequest> message)
{
    if (!message)
        return;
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
    }
}
