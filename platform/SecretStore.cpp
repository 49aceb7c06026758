#include "platform/SecretStore.h"
#include "platform/InstanceSlot.h"

#include <map>
#include <mutex>

std::shared_ptr<ISecretStore> CreateDesktopSecretStore();

namespace
{
CInstanceSlot<ISecretStore> g_store(CreateDesktopSecretStore);
}

std::shared_ptr<ISecretStore> CSecretStore::Instance()
{
    return g_store.Get();
}

std::shared_ptr<ISecretStore> CSecretStore::Replace(std::shared_ptr<ISecretStore> store)
{
    return g_store.Replace(std::move(store));
}

struct CMemorySecretStore::Impl
{
    std::mutex lock;
    bool available = true;
    std::map<wxString, wxString> secrets;
};

CMemorySecretStore::CMemorySecretStore(bool available) : m_impl(std::make_shared<Impl>())
{
    m_impl->available = available;
}

bool CMemorySecretStore::IsAvailable()
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    return m_impl->available;
}

bool CMemorySecretStore::Store(const wxString& key, const wxString& secret)
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    if (!m_impl->available)
        return false;
    m_impl->secrets[key] = secret;
    return true;
}

bool CMemorySecretStore::Load(const wxString& key, wxString& secret)
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    if (!m_impl->available)
        return false;
    auto it = m_impl->secrets.find(key);
    if (it == m_impl->secrets.end())
        return false;
    secret = it->second;
    return true;
}

bool CMemorySecretStore::Erase(const wxString& key)
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    if (!m_impl->available)
        return false;
    m_impl->secrets.erase(key);
    return true;
}

void CMemorySecretStore::SetAvailable(bool available)
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    m_impl->available = available;
}

size_t CMemorySecretStore::Count() const
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    return m_impl->secrets.size();
}
