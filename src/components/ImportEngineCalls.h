#pragma once
/// The import engine as the component-import dialog and the dropped-file
/// import call it: their association state in, the engine's parallel lists out.
#include "Common/Db/CComponentFileInfo.h"
#include "src/components/ComponentImport.h"
#include "src/components/ImportAssociations.h"

#include <wx/string.h>

/// Stores the file as a new component linked with the state's parallel
/// lists and customers; `record` gets the id, `importedPath` the server file.
/// `look` as for ImportComponentFiles.
bool ImportDialogComponent(CComponentFileInfo& record, const CImportAssocData& data, int& errorKind, bool asset,
                           const wxString& filePath, const wxString& previewPath, wxString& importedPath,
                           CChecksumLook& look);
