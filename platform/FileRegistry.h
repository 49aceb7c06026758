#pragma once
/// The registry stand-in of a Linux workstation: "Registry.xml" in the user's
/// configuration folder, read on every call so that edits take effect at once.
///
///   <Registry>
///     <Key Path="HKEY_LOCAL_MACHINE\SOFTWARE\QUARK">
///       <Value Name="QXPPath">/opt/quark/</Value>
///       <Value Name="">default value</Value>
///     </Key>
///   </Registry>
///
/// A missing or unreadable file reads as an empty registry. A write replaces
/// the file as a whole (written beside it, then renamed) and is refused while
/// the file is there but does not parse. A file placed as a link is read and
/// replaced through it: the link stays.
#include "platform/MemoryRegistry.h"

class CFileRegistry : public IRegistry
{
public:
    /// `path` empty: "Registry.xml" in the user's configuration folder.
    explicit CFileRegistry(const wxString& path = wxString());

    bool KeyExists(const wxString& key) const override;
    bool ReadValue(const wxString& key, const wxString& name, wxString& value) const override;
    wxArrayString SubKeys(const wxString& key) const override;
    bool CreateKey(const wxString& key, wxString* why = nullptr) override;
    bool WriteValue(const wxString& key, const wxString& name, const wxString& value,
                    wxString* why = nullptr) override;

    wxString GetPath() const;
    /// Why the file is not read (it is no plain file, too large, not UTF-8,
    /// cannot be opened), with its path; empty when it is read or absent.
    wxString WhyNotRead() const;

    /// Parses the file's text; false (and nothing added) when it is not a
    /// registry document.
    static bool Parse(const std::string& xml, CMemoryRegistry& into);
    static std::string Format(const CMemoryRegistry& registry);

private:
    /// False when the file exists but is not a registry document.
    bool Load(CMemoryRegistry& registry) const;
    CMemoryRegistry Load() const;
    /// Loads the file for a change; false, with the cause in `why`, when it
    /// is there but not read.
    bool LoadForChange(CMemoryRegistry& registry, wxString* why) const;
    /// False with the cause in `why` when it could not be written.
    bool Save(const CMemoryRegistry& registry, wxString* why) const;

    wxString m_path;
    mutable std::mutex m_lock;
};
