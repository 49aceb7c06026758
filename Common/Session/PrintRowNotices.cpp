#include "Common/Session/PrintRowNotices.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace
{
struct CReceivers
{
    std::mutex lock;
    uint64_t nextId = 1;
    std::map<uint64_t, std::shared_ptr<const CPrintRowNoticeReceiver::Apply>> byId;
};

CReceivers& Receivers()
{
    static CReceivers receivers;
    return receivers;
}

void Deliver(const CPrintRowNotice& notice)
{
    CReceivers& receivers = Receivers();
    std::vector<uint64_t> ids;
    {
        std::lock_guard<std::mutex> guard(receivers.lock);
        for (const auto& entry : receivers.byId)
            ids.push_back(entry.first);
    }
    // A receiver may go while another applies the notice (a list closed by
    // it): each is looked up again just before its turn.
    for (uint64_t id : ids)
    {
        std::shared_ptr<const CPrintRowNoticeReceiver::Apply> apply;
        {
            std::lock_guard<std::mutex> guard(receivers.lock);
            const auto found = receivers.byId.find(id);
            if (found == receivers.byId.end())
                continue;
            apply = found->second;
        }
        (*apply)(notice);
    }
}
}  // namespace

CWorkerMailbox& PrintRowNoticeMailbox()
{
    static CWorkerMailbox mailbox;
    return mailbox;
}

void PostPrintRowNotice(CPrintRowNotice notice)
{
    auto held = std::make_shared<const CPrintRowNotice>(std::move(notice));
    PrintRowNoticeMailbox().Post([held] { Deliver(*held); });
}

CPrintRowNoticeReceiver::CPrintRowNoticeReceiver(Apply apply)
{
    CReceivers& receivers = Receivers();
    std::lock_guard<std::mutex> guard(receivers.lock);
    m_id = receivers.nextId++;
    receivers.byId[m_id] = std::make_shared<const Apply>(std::move(apply));
}

CPrintRowNoticeReceiver::~CPrintRowNoticeReceiver()
{
    CReceivers& receivers = Receivers();
    std::lock_guard<std::mutex> guard(receivers.lock);
    receivers.byId.erase(m_id);
}
