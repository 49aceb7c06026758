#include "platform/PathMap.h"
#include "platform/AsciiCase.h"
#include "platform/SystemPaths.h"

#include <wx/wxcrt.h>

#include <mutex>

namespace
{
std::mutex g_mapLock;
std::vector<std::pair<wxString, wxString>> g_table;
wxString g_drivesRoot;
thread_local bool t_localPaths = false;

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

// Whether the table's prefix (with slashes) begins `path` in whole parts:
// "S:\Comp" begins "S:\Comp" and "S:\Comp\7001", never "S:\Components".
bool BeginsWith(const wxString& path, const wxString& prefix)
{
    if (prefix.empty() || path.length() < prefix.length() || !AsciiSameNoCase(path.Left(prefix.length()), prefix))
        return false;
    return path.length() == prefix.length() || prefix.EndsWith("/") || prefix.EndsWith(":") ||
           path[prefix.length()] == '/';
}

// A host's or share's name: one part of a path that stays where it is.
bool IsOnePart(const wxString& part)
{
    return !part.empty() && part != "." && part != "..";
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

std::vector<wxString> CPathMap::MappedFolders()
{
    std::lock_guard<std::mutex> guard(g_mapLock);
    std::vector<wxString> folders;
    for (const auto& entry : g_table)
        folders.push_back(entry.second);
    return folders;
}

CLocalPathScope::CLocalPathScope()
    : m_outer(t_localPaths)
{
    t_localPaths = true;
}

CLocalPathScope::~CLocalPathScope()
{
    t_localPaths = m_outer;
}

void CPathMap::Split(const wxString& windowsPath, wxString& localRoot, wxString& rest)
{
    const wxString slashed = t_localPaths && windowsPath.StartsWith("/") ? windowsPath : Slashes(windowsPath);
    {
        std::lock_guard<std::mutex> guard(g_mapLock);
        size_t best = 0;
        const std::pair<wxString, wxString>* hit = nullptr;
        for (const auto& entry : g_table)
        {
            const wxString prefix = Slashes(entry.first);
            if (prefix.length() > best && BeginsWith(slashed, prefix))
            {
                best = prefix.length();
                hit = &entry;
            }
        }
        if (hit)
        {
            localRoot = hit->second;
            rest = slashed.Mid(best);
            return;
        }
    }
    if (slashed.length() >= 2 && wxIsalpha(slashed[0]) && slashed[1] == ':')
    {
        localRoot = DrivesRoot() + "/" + AsciiUpper(wxString(slashed[0]));
        rest = slashed.Mid(2);
    }
    else if (slashed.StartsWith("//"))
    {
        // The share's own folder is the root, as a drive's is: the host and
        // the share are the user's setting, and what is below comes from the
        // data. Without a host and a share of their own the path names no
        // share.
        const wxString host = slashed.Mid(2).BeforeFirst('/');
        const wxString share = slashed.Mid(3 + host.length()).BeforeFirst('/');
        const bool named = IsOnePart(host) && IsOnePart(share) && slashed.length() > 2 + host.length();
        localRoot = named ? DrivesRoot() + "/unc/" + host + "/" + share : wxString();
        rest = named ? slashed.Mid(3 + host.length() + share.length()) : slashed;
    }
    else if (slashed.StartsWith("/"))
    {
        // The program's own temporary folder is the user's setting too, and
        // may lie below a link.
        const wxString temp = CSystemPaths::TempFolder();
        const bool inTemp = temp.length() > 1 && slashed.StartsWith(temp) &&
                            (slashed.length() == temp.length() || slashed[temp.length()] == '/');
        localRoot = inTemp ? temp : wxString("/");
        rest = slashed.Mid(inTemp ? temp.length() : 1);
    }
    else
    {
        localRoot = wxString();
        rest = slashed;
    }
}

wxString CPathMap::ToLocal(const wxString& windowsPath)
{
    wxString root, rest;
    Split(windowsPath, root, rest);
    // A path that names no share still reads as the folder it spells.
    if (root.empty() && rest.StartsWith("//"))
        return Join(DrivesRoot() + "/unc", rest.Mid(2));
    if (root.empty())
        return rest;
    if (root == "/")
        return "/" + rest;
    if (root == CSystemPaths::TempFolder())
        return root + rest;
    return Join(root, rest);
}
