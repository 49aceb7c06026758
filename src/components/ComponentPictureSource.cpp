#include "src/components/ComponentPictureSource.h"
#include "platform/AsciiCase.h"

#include "Common/RefData/CGraphicTypeTbl.h"
#include "Common/Session/ComponentFolders.h"
#include "Common/Session/SharedLookups.h"

namespace
{
/// Null for a type id of 0; else whether the extension is an asset type or
/// missing from the table.
bool TypeOf(const wxString& extension, int32_t& typeId)
{
    bool asset = true;
    typeId = CGraphicTypeTbl::Instance()->FindByExtension(extension, asset);
    return asset || typeId == -1;
}

KvPicture TypePicture(const wxString& lowerExtension)
{
    if (lowerExtension == "eps")
        return KvPicture::EpsType;
    if (lowerExtension == "pdf")
        return KvPicture::PdfType;
    return KvPicture::NoPreview;
}
} // namespace

CPictureSource RowPictureSource(const CComponentRow& row)
{
    int32_t typeId = 0;
    const bool assetOrUnknown = TypeOf(row.extension, typeId);
    if (typeId == 0)
        return {KvPicture::Empty, wxString(), KvPicture::Empty};
    if (assetOrUnknown)
        return {KvPicture::SystemIcon, row.extension, KvPicture::NoPreview};

    wxString lowResFolder;
    BuildComponentFilePath(GetCompGroupNameById(row.productionGroupId), row.id, nullptr, &lowResFolder, nullptr);
    const wxString lowRes = lowResFolder + row.id + "." + row.extension;
    const wxString& e = row.extension;
    // Exact comparison: an upper-case "PDF" is drawn from its own low-resolution file.
    if (e != "eps" && e != "pdf" && e != "txt" && e != "text" && e != "psd")
        return {KvPicture::File, lowRes, KvPicture::NoPreview};
    const wxString converted = lowRes.BeforeLast('.') + ".jpg";
    return {KvPicture::File, converted, TypePicture(AsciiLower(e))};
}

CPictureSource ImportedPictureSource(const CComponentFileInfo& info, const wxString& source)
{
    const wxString* found = CGraphicTypeTbl::Instance()->GetName(info.graphicTypeId);
    const wxString extension = found ? *found : wxString();
    int32_t typeId = 0;
    const bool assetOrUnknown = TypeOf(extension, typeId);
    if (typeId == 0)
        return {KvPicture::Empty, wxString(), KvPicture::Empty};
    if (assetOrUnknown)
        return {KvPicture::SystemIcon, extension, KvPicture::NoPreview};
    const wxString e = AsciiLower(extension);
    // PDF, EPS and Photoshop files were converted to a temporary picture by the import.
    const bool converted = !source.empty() && source.AfterLast('.') == "tmp";
    if (e == "pdf" || e == "eps" || e == "psd")
        return converted ? CPictureSource{KvPicture::File, source, TypePicture(e)}
                         : CPictureSource{TypePicture(e), wxString(), KvPicture::NoPreview};
    if (e == "txt" || e == "text")
        return {KvPicture::Text, source, KvPicture::NoPreview};
    return {KvPicture::File, source, KvPicture::NoPreview};
}
