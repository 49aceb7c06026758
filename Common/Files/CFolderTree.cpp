#include "Common/Files/CFolderTree.h"

#include "platform/PathMap.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

bool RemoveTree(const wxString& path)
{
    wxLogNull quiet;
    const wxString local = CPathMap::ToLocal(path);
    if (!wxDirExists(local))
        return wxRemoveFile(local);
    if (wxRmdir(local))
        return true;
    wxArrayString entries;
    {
        wxDir dir(local);
        if (!dir.IsOpened())
            return false;
        wxString name;
        for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); more;
             more = dir.GetNext(&name))
            entries.push_back(name);
    }
    for (const wxString& name : entries)
        RemoveTree(path + "\\" + name);
    return wxRmdir(local);
}

bool MoveFolderFiles(const wxString& source, const wxString& target)
{
    wxLogNull quiet;
    const wxString local = CPathMap::ToLocal(source);
    if (!wxDirExists(local))
        return false;
    wxArrayString files;
    {
        wxDir dir(local);
        if (!dir.IsOpened())
            return false;
        wxString name;
        for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
             more = dir.GetNext(&name))
            files.push_back(name);
    }
    bool result = false;
    for (const wxString& name : files)
    {
        const wxString from = CPathMap::ToLocal(source + "\\" + name);
        result = wxCopyFile(from, CPathMap::ToLocal(target + "\\" + name), true);
        if (result)
            wxRemoveFile(from);
    }
    // Files whose copy failed and subfolders stay where they are rather than
    // being deleted with the folder.
    wxRmdir(local);
    return result;
}
