#include "platform/SystemPaths.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <mutex>

namespace
{
std::mutex g_pathsLock;
wxString g_tempOverride;
wxString g_configOverride;

wxString StripSeparator(wxString s)
{
    while (s.length() > 1 && s.EndsWith("/"))
        s.RemoveLast();
    return s;
}
}

wxString CSystemPaths::TempFolder()
{
    {
        std::lock_guard<std::mutex> guard(g_pathsLock);
        if (!g_tempOverride.empty())
            return g_tempOverride;
    }
    return StripSeparator(wxFileName::GetTempDir());
}

wxString CSystemPaths::UserConfigFolder()
{
    wxString folder;
    {
        std::lock_guard<std::mutex> guard(g_pathsLock);
        folder = g_configOverride;
    }
    if (folder.empty())
    {
        wxString base;
        if (!wxGetEnv("XDG_CONFIG_HOME", &base) || base.empty())
            base = wxGetHomeDir() + "/.config";
        folder = StripSeparator(base) + "/Kestrovan";
    }
    if (!wxFileName::DirExists(folder))
        wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
    return folder;
}

wxString CSystemPaths::NewTempFileName(const wxString& prefix)
{
    return wxFileName::CreateTempFileName(TempFolder() + "/" + prefix);
}

void CSystemPaths::ReplaceTempFolder(const wxString& folder)
{
    std::lock_guard<std::mutex> guard(g_pathsLock);
    g_tempOverride = StripSeparator(folder);
}

void CSystemPaths::ReplaceUserConfigFolder(const wxString& folder)
{
    std::lock_guard<std::mutex> guard(g_pathsLock);
    g_configOverride = StripSeparator(folder);
}
