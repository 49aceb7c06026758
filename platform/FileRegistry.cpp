#include "platform/FileRegistry.h"
#include "platform/SystemPaths.h"

#include <wx/filename.h>
#include <tinyxml2.h>

#include <cstdio>

namespace
{
std::mutex g_instanceLock;
std::shared_ptr<ARegistry> g_instance;

std::string ReadWhole(const wxString& path)
{
    std::string out;
    FILE* f = std::fopen(path.fn_str(), "rb");
    if (!f)
        return out;
    char buf[8192];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    std::fclose(f);
    return out;
}

const char* Utf8(const wxString& s, std::string& keep)
{
    keep = s.utf8_string();
    return keep.c_str();
}
}

std::shared_ptr<ARegistry> ARegistry::Instance()
{
    std::lock_guard<std::mutex> guard(g_instanceLock);
    if (!g_instance)
        g_instance = std::make_shared<CFileRegistry>();
    return g_instance;
}

std::shared_ptr<ARegistry> ARegistry::Replace(std::shared_ptr<ARegistry> registry)
{
    std::lock_guard<std::mutex> guard(g_instanceLock);
    std::shared_ptr<ARegistry> previous = g_instance;
    g_instance = std::move(registry);
    return previous;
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
    if (!wxFileName::FileExists(path))
        return true;
    return Parse(ReadWhole(path), registry);
}

CMemoryRegistry CFileRegistry::Load() const
{
    CMemoryRegistry registry;
    Load(registry);
    return registry;
}

bool CFileRegistry::Save(const CMemoryRegistry& registry) const
{
    const wxString path = GetPath();
    const wxString temp = path + ".new";
    const std::string bytes = Format(registry);
    FILE* f = std::fopen(temp.fn_str(), "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !written || !wxRenameFile(temp, path, true))
    {
        wxRemoveFile(temp);
        return false;
    }
    return true;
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

bool CFileRegistry::CreateKey(const wxString& key)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A file someone mistyped is left for them to mend, not overwritten.
    CMemoryRegistry registry;
    if (!Load(registry))
        return false;
    if (registry.KeyExists(key))
        return true;
    return registry.CreateKey(key) && Save(registry);
}

bool CFileRegistry::WriteValue(const wxString& key, const wxString& name, const wxString& value)
{
    std::lock_guard<std::mutex> guard(m_lock);
    CMemoryRegistry registry;
    if (!Load(registry))
        return false;
    return registry.WriteValue(key, name, value) && Save(registry);
}
