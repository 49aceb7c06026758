#pragma once
/// One component as the component lists show it.
#include <wx/datetime.h>
#include <wx/string.h>
#include <cstdint>

struct CComponentRow
{
    wxString id;
    wxString productionGroupId;
    wxString name;
    wxString typeName;
    wxString placed;
    wxString notes;
    wxString createdBy;
    wxString description;
    wxString previewFile;
    wxString extension;
    int32_t statusId = -1;
    wxString statusName;
    wxString fileStatus;
    wxString productionGroupName;
    wxString importedId;
    int32_t attributeId = -1;
    int32_t isCameraReady = 0;
    int32_t isProcessed = 0;
    wxString attributeName;
    int32_t colorContentTypeId = 0;
    int32_t xPixelCount = 0;
    int32_t yPixelCount = 0;
    wxString colorContentTypeName;
    wxDateTime dateCreated;
    wxDateTime dateLastEdit;
};
