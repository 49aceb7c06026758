#pragma once
/// A registry held in memory: the store behind the file-backed registry, and
/// the registry tests install.
#include "platform/Registry.h"

#include <mutex>
#include <utility>
#include <vector>

class CMemoryRegistry : public IRegistry
{
public:
    CMemoryRegistry() = default;
    CMemoryRegistry(const CMemoryRegistry& other);
    CMemoryRegistry& operator=(const CMemoryRegistry& other);

    bool KeyExists(const wxString& key) const override;
    bool ReadValue(const wxString& key, const wxString& name, wxString& value) const override;
    wxArrayString SubKeys(const wxString& key) const override;
    bool CreateKey(const wxString& key, wxString* why = nullptr) override;
    bool WriteValue(const wxString& key, const wxString& name, const wxString& value,
                    wxString* why = nullptr) override;

    struct Key
    {
        wxString path; ///< as first written, normalised separators
        std::vector<std::pair<wxString, wxString>> values; ///< name, text; in writing order
    };
    /// Every key that was created or holds values, in creation order.
    std::vector<Key> Keys() const;

    /// Backslashes only, no empty elements, no leading or trailing separator.
    static wxString NormaliseKey(const wxString& key);

private:
    const Key* Find(const wxString& normalised) const;
    Key& FindOrAdd(const wxString& normalised);

    mutable std::mutex m_lock;
    std::vector<Key> m_keys;
};
