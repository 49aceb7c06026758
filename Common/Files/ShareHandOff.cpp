#include "Common/Files/ShareHandOff.h"

#include "platform/FolderWalk.h"
#include "platform/PathMap.h"

#include <wx/intl.h>

wxString ShareHandOffPath(const wxString& path)
{
    return CFolderWalk::MeetsLink(path) ? wxString() : CPathMap::ToLocal(path);
}

wxString ShareHandOffRefusal(const wxString& path)
{
    return wxString::Format(_("%s is not opened: a link stands at it or on the way to it (or a part \"..\"), "
                              "and such a link is not followed."),
                            path);
}
