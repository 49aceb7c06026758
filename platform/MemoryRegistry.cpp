#include "platform/MemoryRegistry.h"
#include "platform/AsciiCase.h"

namespace
{
bool SameText(const wxString& a, const wxString& b)
{
    return AsciiSameNoCase(a, b);
}

// Whether `path` is `key` itself or lies below it.
bool IsAtOrBelow(const wxString& path, const wxString& key)
{
    if (key.empty())
        return true;
    if (path.length() < key.length() || !AsciiSameNoCase(path.Left(key.length()), key))
        return false;
    return path.length() == key.length() || path[key.length()] == '\\';
}
}

CMemoryRegistry::CMemoryRegistry(const CMemoryRegistry& other)
{
    std::lock_guard<std::mutex> guard(other.m_lock);
    m_keys = other.m_keys;
}

CMemoryRegistry& CMemoryRegistry::operator=(const CMemoryRegistry& other)
{
    if (this != &other)
    {
        std::vector<Key> copy = other.Keys();
        std::lock_guard<std::mutex> guard(m_lock);
        m_keys = std::move(copy);
    }
    return *this;
}

wxString CMemoryRegistry::NormaliseKey(const wxString& key)
{
    wxString out;
    out.reserve(key.length());
    for (wxUniChar c : key)
    {
        if (c == '/' || c == '\\')
        {
            if (!out.empty() && !out.EndsWith("\\"))
                out += '\\';
        }
        else
            out += c;
    }
    if (out.EndsWith("\\"))
        out.RemoveLast();
    return out;
}

const CMemoryRegistry::Key* CMemoryRegistry::Find(const wxString& normalised) const
{
    for (const Key& k : m_keys)
        if (SameText(k.path, normalised))
            return &k;
    return nullptr;
}

CMemoryRegistry::Key& CMemoryRegistry::FindOrAdd(const wxString& normalised)
{
    for (Key& k : m_keys)
        if (SameText(k.path, normalised))
            return k;
    m_keys.push_back(Key{normalised, {}});
    return m_keys.back();
}

bool CMemoryRegistry::KeyExists(const wxString& key) const
{
    const wxString wanted = NormaliseKey(key);
    if (wanted.empty())
        return false;
    std::lock_guard<std::mutex> guard(m_lock);
    for (const Key& k : m_keys)
        if (IsAtOrBelow(k.path, wanted))
            return true;
    return false;
}

bool CMemoryRegistry::ReadValue(const wxString& key, const wxString& name, wxString& value) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const Key* k = Find(NormaliseKey(key));
    if (!k)
        return false;
    for (const auto& v : k->values)
        if (SameText(v.first, name))
        {
            value = v.second;
            return true;
        }
    return false;
}

wxArrayString CMemoryRegistry::SubKeys(const wxString& key) const
{
    const wxString parent = NormaliseKey(key);
    wxArrayString names;
    std::lock_guard<std::mutex> guard(m_lock);
    for (const Key& k : m_keys)
    {
        if (!IsAtOrBelow(k.path, parent) || k.path.length() == parent.length())
            continue;
        const wxString rest = parent.empty() ? k.path : k.path.Mid(parent.length() + 1);
        const wxString child = rest.BeforeFirst('\\');
        bool known = false;
        for (const wxString& n : names)
            known = known || SameText(n, child);
        if (!known)
            names.Add(child);
    }
    return names;
}

bool CMemoryRegistry::CreateKey(const wxString& key, wxString* /*why*/)
{
    const wxString wanted = NormaliseKey(key);
    if (wanted.empty())
        return false;
    std::lock_guard<std::mutex> guard(m_lock);
    FindOrAdd(wanted);
    return true;
}

bool CMemoryRegistry::WriteValue(const wxString& key, const wxString& name, const wxString& value,
                                 wxString* /*why*/)
{
    const wxString wanted = NormaliseKey(key);
    if (wanted.empty())
        return false;
    std::lock_guard<std::mutex> guard(m_lock);
    Key& k = FindOrAdd(wanted);
    for (auto& v : k.values)
        if (SameText(v.first, name))
        {
            v.second = value;
            return true;
        }
    k.values.emplace_back(name, value);
    return true;
}

std::vector<CMemoryRegistry::Key> CMemoryRegistry::Keys() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_keys;
}
