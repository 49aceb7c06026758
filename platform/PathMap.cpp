#include "platform/PathMap.h"
#include "platform/SystemPaths.h"

#include <mutex>

namespace
{
std::mutex g_mapLock;
std::vector<std::pair<wxString, wxString>> g_table;
wxString g_drivesRoot;

wxString Slashes(wxString s)
{
    s.Replace("\\", "/");
    return s;
}

wxString Join(const wxString& folder, const wxString& rest)
{
    wxString r = rest;
    while (r.StartsWith("/"))
        r.erase(0, 1);
    wxString f = folder;
    while (f.length() > 1 && f.EndsWith("/"))
        f.RemoveLast();
    if (r.empty())
        return f + (rest.EndsWith("/") ? "/" : "");
    return f + "/" + r;
}
}

wxString CPathMap::DrivesRoot()
{
    {
        std::lock_guard<std::mutex> guard(g_mapLock);
        if (!g_drivesRoot.empty())
            return g_drivesRoot;
    }
    return CSystemPaths::UserConfigFolder() + "/drives";
}

void CPathMap::SetDrivesRoot(const wxString& folder)
{
    std::lock_guard<std::mutex> guard(g_mapLock);
    g_drivesRoot = folder;
}

void CPathMap::SetTable(const std::vector<std::pair<wxString, wxString>>& table)
{
    std::lock_guard<std::mutex> guard(g_mapLock);
    g_table = table;
}

wxString CPathMap::ToLocal(const wxString& windowsPath)
{
    const wxString slashed = Slashes(windowsPath);
    {
        std::lock_guard<std::mutex> guard(g_mapLock);
        size_t best = 0;
        const std::pair<wxString, wxString>* hit = nullptr;
        for (const auto& entry : g_table)
        {
            const wxString prefix = Slashes(entry.first);
            if (prefix.length() > best && slashed.length() >= prefix.length() &&
                slashed.Left(prefix.length()).CmpNoCase(prefix) == 0)
            {
                best = prefix.length();
                hit = &entry;
            }
        }
        if (hit)
            return Join(hit->second, slashed.Mid(best));
    }
    if (slashed.length() >= 2 && wxIsalpha(slashed[0]) && slashed[1] == ':')
        return Join(DrivesRoot() + "/" + wxString(slashed[0]).Upper(), slashed.Mid(2));
    if (slashed.StartsWith("//"))
        return Join(DrivesRoot() + "/unc", slashed.Mid(2));
    return slashed;
}
