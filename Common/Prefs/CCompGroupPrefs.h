#pragma once
/// One production group's component preferences: where its component files
/// live and which file, asset and template types it accepts.
#include <wx/string.h>
#include <vector>

class CCompGroupPrefs
{
public:
    wxString m_groupName;
    /// Decimal text.
    wxString m_groupId;
    /// PrefsCompFileServPath: the root folder of the group's component files.
    wxString m_compFileServPath;
    /// PrefsCompFolderStruct: the group's folder pattern.
    wxString m_compFolderStruct;
    /// FileTypesName.
    wxString m_fileTypesName;
    /// PrefsAssetType: comma-separated ids.
    wxString m_assetType;
    /// PrefsTemplateType: comma-separated ids.
    wxString m_templateType;
};

