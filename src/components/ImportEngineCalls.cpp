/*
 * Turns the association state into the vectors ImportComponentFiles takes and returns that call's
 * result, reading the parallel lists as they stand, so they must be rebuilt from assocAds
 * beforehand.
 */
#include "src/components/ImportEngineCalls.h"

#include "src/components/ComponentImport.h"

bool ImportDialogComponent(CComponentFileInfo& record, const CImportAssocData& data, int& errorKind, bool asset,
                           const wxString& filePath, const wxString& previewPath, wxString& importedPath,
                           CChecksumLook& look)
{
    // Index i means the same ad in each ad list, so order must survive the copying; customers has
    // its own length.
    const std::vector<wxString> adNumbers(data.assocAdNumbers.begin(), data.assocAdNumbers.end());
    const std::vector<wxString> customers(data.assocCustomerIds.begin(), data.assocCustomerIds.end());
    const std::vector<int> preprint(data.assocIsPreprint.begin(), data.assocIsPreprint.end());
    const std::vector<int> cameraReady(data.assocIsCameraReady.begin(), data.assocIsCameraReady.end());
    const std::vector<int> internet(data.assocIsInternet.begin(), data.assocIsInternet.end());
    // Asset types keep no preview of their own.
    const bool skipPreview = asset;
    // The ad ids and colours are already vectors of wxString and need no conversion.
    return ImportComponentFiles(filePath, record, adNumbers, preprint, customers, cameraReady, errorKind,
                                data.assocAdIds, data.assocColours, internet, &skipPreview, importedPath,
                                previewPath, look);
}
