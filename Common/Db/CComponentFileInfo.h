#pragma once
/// The full description of one component (or of a file about to become one)
/// while it is loaded, imported, checked or associated.
#include <wx/datetime.h>
#include <wx/string.h>
#include <cstdint>

struct CComponentFileInfo
{
    wxString name;
    wxString width;
    wxString depth;
    wxString notes;
    wxString description;
    wxString adNumber;
    wxString printColumnText12;
    wxString extension;
    wxString extensionUpper;
    wxString usageText;
    wxString spareText2;
    wxString spareText3;
    wxString productionGroupId;
    wxString productionGroupName;
    wxString previewFile;
    wxDateTime dateLastModified;
    wxDateTime dateCreated;
    wxDateTime dateLastAccessed;
    wxDateTime lastEditDate;
    wxString id;
    wxString spareText4;
    wxString fileStatusText;
    double size = 0.0;
    uint32_t checksum = 0;
    int32_t counter1 = 0;
    int32_t counter2 = 0;
    int32_t spareInt = 0;
    int32_t adIsPreprint = 0;
    int32_t graphicTypeId = -1;
    int32_t statusId = 0;
    int32_t attributeId = -1;
    int32_t lastModifyUserId = -1;
    int32_t creatingUserId = -1;
    int32_t lastAccessUserId = -1;
    int32_t watchFolderId = -1;
    int32_t neverDeleteFlag = 0;
    int32_t usedCount = 0;
    int32_t associationCount = 0;
    int32_t colorContentType = -1;
};
