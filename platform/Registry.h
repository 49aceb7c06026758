#pragma once
/// The Windows registry as the program sees it: keys named by their full path
/// ("HKEY_LOCAL_MACHINE\\SOFTWARE\\QUARK"), text values, one value per name,
/// the empty name standing for the key's default value. Key paths and value
/// names compare without regard to case, as in the registry itself.
///
/// On Linux the values come from a small XML file in the user's configuration
/// folder (CFileRegistry) so that a site or a manual run can set them; tests
/// replace the instance with a CMemoryRegistry.
#include <wx/arrstr.h>
#include <wx/string.h>
#include <memory>

class IRegistry
{
public:
    virtual ~IRegistry() = default;

    /// Whether the key exists, that is whether it would open for reading.
    virtual bool KeyExists(const wxString& key) const = 0;
    /// Reads a value; an empty name reads the default value. False when the
    /// key or the value is missing (`value` is then left alone).
    virtual bool ReadValue(const wxString& key, const wxString& name, wxString& value) const = 0;
    /// The names (last path element) of the key's direct subkeys, in the
    /// order they were created.
    virtual wxArrayString SubKeys(const wxString& key) const = 0;
    /// Creates the key (and its parents) when missing. False when it could
    /// not be stored, with `why` (when given) saying why.
    virtual bool CreateKey(const wxString& key, wxString* why = nullptr) = 0;
    /// Creates the key when missing and stores the value; false as CreateKey.
    virtual bool WriteValue(const wxString& key, const wxString& name, const wxString& value,
                            wxString* why = nullptr) = 0;

    /// The registry in use: the user's file unless replaced.
    static std::shared_ptr<IRegistry> Instance();
    /// Replaces the registry in use (null restores the user's file) and
    /// returns the one it replaces.
    static std::shared_ptr<IRegistry> Replace(std::shared_ptr<IRegistry> registry);
};
