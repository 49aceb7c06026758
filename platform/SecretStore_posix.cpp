// The desktop keyring through libsecret (the freedesktop secret service).
#include "platform/SecretStore.h"

#include <libsecret/secret.h>

#include <cstring>
#include <mutex>

namespace
{
const char* const kServiceName = "org.freedesktop.secrets";

const SecretSchema* Schema()
{
    static const SecretSchema schema = [] {
        SecretSchema s;
        std::memset(&s, 0, sizeof s);
        s.name = "org.kestrovan.Password";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0].name = "key";
        s.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        return s;
    }();
    return &schema;
}

bool BusAnswersYes(GDBusConnection* bus, const char* method, const char* name)
{
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method,
        name ? g_variant_new("(s)", name) : nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
    if (!reply)
    {
        g_clear_error(&error);
        return false;
    }
    bool yes = false;
    if (name)
    {
        gboolean owned = FALSE;
        g_variant_get(reply, "(b)", &owned);
        yes = owned;
    }
    else
    {
        // ListActivatableNames: is the keyring among the services the bus can start?
        GVariantIter* names = nullptr;
        const gchar* entry = nullptr;
        g_variant_get(reply, "(as)", &names);
        while (!yes && g_variant_iter_loop(names, "&s", &entry))
            yes = std::strcmp(entry, kServiceName) == 0;
        g_variant_iter_free(names);
    }
    g_variant_unref(reply);
    return yes;
}

class CLibSecretStore : public ISecretStore
{
public:
    bool IsAvailable() override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        GError* error = nullptr;
        GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        if (!bus)
        {
            g_clear_error(&error);
            return false;
        }
        const bool available = BusAnswersYes(bus, "NameHasOwner", kServiceName) ||
                               BusAnswersYes(bus, "ListActivatableNames", nullptr);
        g_object_unref(bus);
        return available;
    }

    bool Store(const wxString& key, const wxString& secret) override
    {
        if (!IsAvailable())
            return false;
        std::lock_guard<std::mutex> guard(m_lock);
        GError* error = nullptr;
        const wxString label = "Kestrovan " + key;
        const gboolean ok = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT,
                                                       label.utf8_str().data(), secret.utf8_str().data(),
                                                       nullptr, &error, "key", key.utf8_str().data(), nullptr);
        g_clear_error(&error);
        return ok;
    }

    bool Load(const wxString& key, wxString& secret) override
    {
        if (!IsAvailable())
            return false;
        std::lock_guard<std::mutex> guard(m_lock);
        GError* error = nullptr;
        gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, "key", key.utf8_str().data(), nullptr);
        g_clear_error(&error);
        if (!found)
            return false;
        secret = wxString::FromUTF8(found);
        secret_password_free(found);
        return true;
    }

    bool Erase(const wxString& key) override
    {
        if (!IsAvailable())
            return false;
        std::lock_guard<std::mutex> guard(m_lock);
        GError* error = nullptr;
        secret_password_clear_sync(Schema(), nullptr, &error, "key", key.utf8_str().data(), nullptr);
        // Nothing to clear is not an error; only a failed call is.
        const bool ok = error == nullptr;
        g_clear_error(&error);
        return ok;
    }

private:
    std::mutex m_lock;
};
}

std::shared_ptr<ISecretStore> CreateDesktopSecretStore()
{
    return std::make_shared<CLibSecretStore>();
}
