#pragma once
/// The outsourcing settings of every production group (outsourcer's mail
/// address, connectivity path, FTP account and folders, job-jacket texts),
/// read once at start-up and looked up by group id and setting name.
#include <wx/string.h>
#include <vector>

struct COutsourcingSetting
{
    wxString groupId;  ///< decimal text
    wxString name;
    wxString value;
};

/// In the order the rows came back. Written once at start-up on the UI
/// thread, read afterwards.
extern std::vector<COutsourcingSetting> OutsourcingSettingsList;

/// Replaces the list with the rows of all groups; true when any came back.
/// A failed call shows the web-service box and leaves the list empty.
bool LoadOutsourcingSettings();
