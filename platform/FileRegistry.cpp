#include "platform/FileRegistry.h"
#include "platform/AtomicFile.h"
#include "platform/InstanceSlot.h"
#include "platform/SystemPaths.h"

#include <wx/filename.h>
#include <tinyxml2.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
CInstanceSlot<IRegistry> g_registry([] { return std::make_shared<CFileRegistry>(); });

// A few keys: a file far larger was not written as this registry.
const size_t kRegistryLimit = 1024 * 1024;

// The file's text as UTF-8 into `text`; false, with why in `why` (empty when
// the file is absent), when it cannot be read, is not a plain file (a pipe
// standing at the name would hold the start for good), is too large or is
// not UTF-8. A link to a plain file is read as that file.
bool ReadText(const wxString& path, std::string& text, wxString& why)
{
    std::string bytes;
    int openError = 0;
    text.clear();
    why.clear();
    if (!ReadLocalPlainFile(path, kRegistryLimit + 1, bytes, &openError, FileLinks::Followed))
    {
        if (openError != ENOENT && openError != ENOTDIR)
            why = openError == 0 ? wxString("it is not a plain file") : wxString(std::strerror(openError));
        return false;
    }
    if (bytes.size() > kRegistryLimit)
    {
        why = "it is too large";
        return false;
    }
    const wxString decoded = wxString::FromUTF8(bytes.data(), bytes.size());
    if (decoded.empty() && !bytes.empty())
    {
        why = "it is not UTF-8";
        return false;
    }
    text = decoded.utf8_string();
    return true;
}

const char* Utf8(const wxString& s, std::string& keep)
{
    keep = s.utf8_string();
    return keep.c_str();
}
}

std::shared_ptr<IRegistry> IRegistry::Instance()
{
    return g_registry.Get();
}

std::shared_ptr<IRegistry> IRegistry::Replace(std::shared_ptr<IRegistry> registry)
{
    return g_registry.Replace(std::move(registry));
}

CFileRegistry::CFileRegistry(const wxString& path) : m_path(path)
{
}

wxString CFileRegistry::GetPath() const
{
    return m_path.empty() ? CSystemPaths::UserConfigFolder() + "/Registry.xml" : m_path;
}

bool CFileRegistry::Parse(const std::string& xml, CMemoryRegistry& into)
{
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS)
        return false;
    const tinyxml2::XMLElement* root = doc.FirstChildElement("Registry");
    if (!root)
        return false;
    for (const tinyxml2::XMLElement* key = root->FirstChildElement("Key"); key;
         key = key->NextSiblingElement("Key"))
    {
        const wxString path = wxString::FromUTF8(key->Attribute("Path") ? key->Attribute("Path") : "");
        if (!into.CreateKey(path))
            continue;
        for (const tinyxml2::XMLElement* v = key->FirstChildElement("Value"); v;
             v = v->NextSiblingElement("Value"))
        {
            const char* name = v->Attribute("Name");
            const char* text = v->GetText();
            into.WriteValue(path, wxString::FromUTF8(name ? name : ""), wxString::FromUTF8(text ? text : ""));
        }
    }
    return true;
}

std::string CFileRegistry::Format(const CMemoryRegistry& registry)
{
    tinyxml2::XMLDocument doc;
    doc.InsertEndChild(doc.NewDeclaration());
    tinyxml2::XMLElement* root = doc.NewElement("Registry");
    doc.InsertEndChild(root);
    std::string a, b;
    for (const CMemoryRegistry::Key& k : registry.Keys())
    {
        tinyxml2::XMLElement* key = doc.NewElement("Key");
        key->SetAttribute("Path", Utf8(k.path, a));
        for (const auto& v : k.values)
        {
            tinyxml2::XMLElement* value = doc.NewElement("Value");
            value->SetAttribute("Name", Utf8(v.first, a));
            value->SetText(Utf8(v.second, b));
            key->InsertEndChild(value);
        }
        root->InsertEndChild(key);
    }
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    return std::string(printer.CStr(), printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0);
}

bool CFileRegistry::Load(CMemoryRegistry& registry) const
{
    const wxString path = GetPath();
    if (!wxFileName::Exists(path, wxFILE_EXISTS_ANY))
        return true;
    std::string text;
    wxString why;
    return ReadText(path, text, why) && Parse(text, registry);
}

wxString CFileRegistry::WhyNotRead() const
{
    const wxString path = GetPath();
    std::string text;
    wxString why;
    if (!ReadText(path, text, why) && !why.empty())
        return path + ": " + why;
    return wxString();
}

CMemoryRegistry CFileRegistry::Load() const
{
    CMemoryRegistry registry;
    Load(registry);
    return registry;
}

bool CFileRegistry::LoadForChange(CMemoryRegistry& registry, wxString* why) const
{
    if (Load(registry))
        return true;
    if (why)
    {
        const wxString prefix = GetPath() + ": ";
        *why = WhyNotRead();
        *why = why->StartsWith(prefix) ? why->Mid(prefix.length()) : wxString("it is not a registry document");
    }
    return false;
}

bool CFileRegistry::Save(const CMemoryRegistry& registry, wxString* why) const
{
    // Replaced whole, beside itself: one placed as a link stays one, and the
    // file it names gets the change.
    return CAtomicFile::Write(GetPath(), Format(registry), why, FileLinks::Followed);
}

bool CFileRegistry::KeyExists(const wxString& key) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return Load().KeyExists(key);
}

bool CFileRegistry::ReadValue(const wxString& key, const wxString& name, wxString& value) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return Load().ReadValue(key, name, value);
}

wxArrayString CFileRegistry::SubKeys(const wxString& key) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return Load().SubKeys(key);
}

bool CFileRegistry::CreateKey(const wxString& key, wxString* why)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A file someone mistyped is left for them to mend, not overwritten.
    CMemoryRegistry registry;
    if (!LoadForChange(registry, why))
        return false;
    if (registry.KeyExists(key))
        return true;
    return registry.CreateKey(key) && Save(registry, why);
}

bool CFileRegistry::WriteValue(const wxString& key, const wxString& name, const wxString& value, wxString* why)
{
    std::lock_guard<std::mutex> guard(m_lock);
    CMemoryRegistry registry;
    if (!LoadForChange(registry, why))
        return false;
    return registry.WriteValue(key, name, value) && Save(registry, why);
}
