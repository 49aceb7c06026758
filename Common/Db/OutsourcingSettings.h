#pragma once
/// The outsourcing settings of every production group (e-mail address, FTP
/// account and folders, job-jacket message texts), read once at start-up.
/// Written on the UI thread before any worker exists; read by the
/// outsourcing dialog and the job-jacket import.
#include <wx/string.h>
#include <vector>

struct COutsourcingSetting
{
    wxString productionGroupId;  ///< decimal text
    wxString name;
    wxString value;
};

/// The settings in the order the rows came back; emptied by ResetSessionState.
extern std::vector<COutsourcingSetting> OutsourcingSettingsList;

/// Replaces OutsourcingSettingsList with the rows of all groups. True when a
/// row came back; a failed call shows the web-service box and leaves the
/// list empty.
bool LoadOutsourcingSettings();
