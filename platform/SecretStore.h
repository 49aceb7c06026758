#pragma once
/// The desktop keyring: the few secrets the program keeps between runs
/// (the remembered login password) live there and never in a file.
/// Secrets are addressed by a short key of the program's own.
#include <wx/string.h>
#include <memory>

class ISecretStore
{
public:
    virtual ~ISecretStore() = default;
    /// True when a keyring service answers on this desktop.
    virtual bool IsAvailable() = 0;
    /// Keeps `secret` under `key`, replacing an earlier one; false on failure.
    virtual bool Store(const wxString& key, const wxString& secret) = 0;
    /// The secret kept under `key`; false when there is none or no keyring.
    virtual bool Load(const wxString& key, wxString& secret) = 0;
    /// Forgets the secret under `key`; true when none is left.
    virtual bool Erase(const wxString& key) = 0;
};

class CSecretStore
{
public:
    /// The store in use: the desktop keyring unless a test replaced it.
    static std::shared_ptr<ISecretStore> Instance();
    /// Installs `store` (null: the desktop keyring again); returns the previous one.
    static std::shared_ptr<ISecretStore> Replace(std::shared_ptr<ISecretStore> store);
};

/// A keyring held in memory, for tests. It can play a desktop without keyring.
class CMemorySecretStore : public ISecretStore
{
public:
    explicit CMemorySecretStore(bool available = true);
    bool IsAvailable() override;
    bool Store(const wxString& key, const wxString& secret) override;
    bool Load(const wxString& key, wxString& secret) override;
    bool Erase(const wxString& key) override;

    void SetAvailable(bool available);
    /// Number of secrets held.
    size_t Count() const;

private:
    struct Impl;
    std::shared_ptr<Impl> m_impl;
};
