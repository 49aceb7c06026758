#include "src/printlist/ProofFiles.h"
#include "platform/AsciiCase.h"

#include "Common/Files/AnyCaseExtension.h"
#include "Common/Files/CFolderTree.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Files/UnsavedFiles.h"
#include "Common/Graphics/CGhostscript.h"
#include "Common/Graphics/EpsPreview.h"
#include "Common/Graphics/PictureBounds.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CAoColorsTbl.h"
#include "Common/Text/CUtils.h"
#include "platform/AtomicFile.h"
#include "src/printlist/CPrintAdController.h"

#include <wx/filefn.h>

#include <algorithm>

namespace
{
std::vector<wxString> FilesOfStem(const wxString& stem, bool preprint, int pages,
                                  const std::function<wxString(const wxString&)>& find)
{
    std::vector<wxString> found;
    for (const char* ending : {".eps", ".pdf"})
    {
        if (!preprint)
        {
            const wxString path = find(stem + ending);
            if (!path.empty())
                return {path};
            continue;
        }
        for (int page = 1; page <= pages; ++page)
        {
            const wxString path = find(wxString::Format("%s_P%d%s", stem, page, ending));
            if (!path.empty())
                found.push_back(path);
        }
        if (!found.empty())
            return found;
    }
    return found;
}

wxString MakeProofImage(const wxString& localFile, wxString& tooLarge)
{
    wxString image;
    if (RenderPageToJpeg(localFile, image, 1, &tooLarge))
        return image;
    image.clear();
    if (!AsciiLower(localFile).EndsWith(".eps") || !ExtractEpsTiffPreview(localFile, image))
        return wxString();
    // The proof's page decodes the preview as it stands: one larger than a
    // picture may be, or whose size cannot be read, is not put there.
    PictureSize size;
    const bool read = ReadPictureFileSize(image, kSharePictureBound, size);
    if (read && size.Allowed())
        return image;
    if (read)
    {
        tooLarge = PictureTooLargeText(size.width, size.height, size.pixels);
        KVLOG("A picture is not shown", localFile + ": " + tooLarge);
    }
    wxRemoveFile(image);
    return wxString();
}
}  // namespace

std::vector<wxString> FindProofFiles(const wxString& folder, const wxString& adNumber, const wxString& customerName,
                                     bool preprint, int pages, const std::function<wxString(const wxString&)>& find)
{
    std::vector<wxString> found = FilesOfStem(folder + "\\" + adNumber, preprint, pages, find);
    if (!found.empty())
        return found;
    wxString customer = customerName;
    SanitizeFileName(customer);
    return FilesOfStem(folder + "\\" + adNumber + "_" + customer, preprint, pages, find);
}

std::function<wxString(const wxString& localProofFile, wxString& tooLarge)>& ProofImageMaker()
{
    static std::function<wxString(const wxString&, wxString&)> maker = MakeProofImage;
    return maker;
}

std::vector<wxString> CollectProofFiles(int row, std::vector<wxString>* tooLarge)
{
    const CPrintAdController* controller = CPrintAdController::Instance();
    CReadPrefs* prefs = CReadPrefs::Instance();
    if (!controller || !controller->IsInside(row) || !prefs)
        return {};
    const CPrintAdSearch& ad = controller->GetRow(row);
    prefs->SelectProdGroup(ad.m_nProdGroupId);
    const bool colour = ad.m_bPreprint || CAoColorsTbl::Instance()->LookupValue(ad.m_nColorId) > 0;
    const wxString folder = colour ? prefs->GetPrefsProofColorPath() : prefs->GetPrefsProofBWPath();
    const int pages = std::max(1, ad.m_nSides) * std::max(1, ad.m_nPageCount);
    const std::vector<wxString> files = FindProofFiles(folder, ad.m_strAdNumber, ad.m_strCustomerName,
                                                       ad.m_bPreprint, pages, FindShareFileAnyExtensionCase);
    // Each proof is read once, through the share module, into a folder of
    // our own; the renderer, which takes a file name and its extension, reads
    // that copy.
    // A good proof whose picture found no room is told as that.
    const CWriteWatch folderMade;
    const CPrivateFolder copies;
    std::vector<wxString> images;
    for (const wxString& file : files)
    {
        const CWriteWatch writes;
        const wxString copy = CopyRealFile(file, copies.Path());
        wxString refused;
        images.push_back(copy.empty() ? wxString() : ProofImageMaker()(copy, refused));
        const CWriteWatch& failed = writes.Failed() ? writes : folderMade;
        if (images.back().empty() && refused.empty() && failed.Failed())
            refused = WriteFailureText(failed.First());
        if (tooLarge)
            tooLarge->push_back(images.back().empty() ? refused : wxString());
    }
    // The user ended a wait of the proofs' reading or drawing: no page is
    // shown or printed without its picture, and what was made goes.
    if (ShareCancelled())
    {
        for (const wxString& image : images)
            if (!image.empty())
                wxRemoveFile(image);
        if (tooLarge)
            tooLarge->clear();
        return {};
    }
    return images;
}
