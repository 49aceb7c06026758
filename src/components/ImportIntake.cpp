#include "src/components/ImportIntake.h"
#include "platform/AsciiCase.h"

#include "Common/Base/Prompt.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Files/UnsavedFiles.h"
#include "Common/Files/WebDownload.h"
#include "Common/Graphics/CImageChecks.h"
#include "Common/Graphics/CPSDDevice.h"
#include "Common/Graphics/CPdfScan.h"
#include "Common/Graphics/PictureBounds.h"
#include "Common/RefData/CGraphicTypeTbl.h"
#include "Common/Session/ComponentFolders.h"
#include "Common/Session/SharedLookups.h"
#include "Common/Text/CUtils.h"
#include "platform/FolderWalk.h"
#include "platform/PathMap.h"
#include "platform/AtomicFile.h"
#include "platform/SystemPaths.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>

wxString NormaliseImportExtension(const wxString& path)
{
    wxString extension = AsciiLower(wxFileName(path).GetExt());
    if (extension == "jpeg")
        return "jpg";
    if (extension == "tiff")
        return "tif";
    if (extension == "text")
        return "txt";
    return extension;
}

CPreviewFit FitPreview(int width, int height)
{
    const int areaWidth = 270, areaHeight = 160;
    CPreviewFit fit;
    fit.width = width;
    fit.height = height;
    if (width > areaWidth || height > areaHeight)
    {
        const double scale = std::max(double(width) / areaWidth, double(height) / areaHeight);
        if (width > scale)
            fit.width = static_cast<int>(width / scale);
        if (height > scale)
            fit.height = static_cast<int>(height / scale);
    }
    fit.width = std::min(fit.width, areaWidth);
    fit.height = std::min(fit.height, areaHeight);
    fit.dx = (areaWidth - fit.width) / 2;
    fit.dy = (areaHeight - fit.height) / 2;
    return fit;
}

CIntakeGroupRules DefaultIntakeGroupRules()
{
    CIntakeGroupRules rules;
    rules.isAssetType = [](const wxString& groupId, int32_t typeId) { return IsAssetTypeForGroup(groupId, typeId); };
    rules.takesFileType = [](const wxString& groupId, const wxString& extension) {
        return GroupHasFileType(GetCompGroupNameById(groupId), extension);
    };
    return rules;
}

int ReadImportColourContent(const wxString& localCopy, const wxString& extension)
{
    const wxString& local = localCopy;
    if (extension == "psd")
        return GetPsdColorContent(local);
    if (extension == "eps")
        return GetEpsColorContent(local);
    if (extension == "pdf")
        return GetPdfColorContent(local);
    return GetFileColorContent(local);
}

CIntakeResult CheckImportFile(const CImportSource& source, const wxString& groupId, const CIntakeGroupRules& rules)
{
    CIntakeResult result;
    const wxString& path = source.Path();
    if (path.empty())
        return result;
    result.extension = NormaliseImportExtension(path);
    result.graphicTypeId = CGraphicTypeTbl::Instance()->FindByExtension(result.extension, result.asset);
    // A type the table doesn't know passes here; Import refuses it later.
    if (result.graphicTypeId != -1)
    {
        const bool allowed = result.asset ? (rules.isAssetType && rules.isAssetType(groupId, result.graphicTypeId))
                                          : (rules.takesFileType && rules.takesFileType(groupId, result.extension));
        if (!allowed)
        {
            ShowMessage(_("File with this extension cannot be Imported in Kestrovan."), _("Import Error"),
                        wxOK | kPromptStayOnTop);
            result.verdict = IntakeVerdict::RefusedType;
            return result;
        }
    }
    result.colourContent = ReadImportColourContent(path, result.extension);
    // A colour scan the user ended is no colour; nor is the checksum read.
    const std::optional<uint32_t> crc = ShareCancelled() ? std::nullopt : ComputeFileCrc32(path);
    if (!crc && ShareCancelled())
    {
        result.verdict = IntakeVerdict::Cancelled;
        return result;
    }
    if (!crc)
    {
        ShowMessage(UnreadableFileText(source.ShownName()), _("Import Error"), wxOK | kPromptStayOnTop);
        result.verdict = IntakeVerdict::Unreadable;
        return result;
    }
    result.crc = *crc;
    if (result.crc == 0)
    {
        ShowMessage(_("File with 0 CRC value cant be Imported"), _("Import Error"), wxOK | kPromptStayOnTop);
        result.verdict = IntakeVerdict::ZeroChecksum;
        return result;
    }
    result.verdict = IntakeVerdict::Accepted;
    return result;
}

namespace
{
// Where a JPEG's frame header lies, past its other segments, is the
// writer's choice: a generous head is read for it.
constexpr uint64_t kPictureHeaderBytes = uint64_t(16) << 20;

// A TIFF's directory may lie anywhere, often after its strips: one not in
// the head is read as far as its reader would read the file.
bool ReadImportPictureSize(const wxString& localCopy, const wxString& extension, PictureSize& size)
{
    if (ReadPictureFileSize(localCopy, kPictureHeaderBytes, size))
        return true;
    return extension == "tif" && !ShareCancelled() && ReadPictureFileSize(localCopy, kSharePictureBound, size);
}
}  // namespace

bool ImportReadsPicture(const wxString& extension)
{
    return extension == "jpg" || extension == "png" || extension == "psd" || extension == "tif" ||
           extension == "gif" || extension == "bmp";
}

bool ImportPictureUnreadable(const wxString& localCopy, const wxString& extension, PictureDecode decode)
{
    if (!ImportReadsPicture(extension))
        return false;
    if (extension == "psd")
        return decode != PictureDecode::Decoded && PsdDocumentDamaged(localCopy);
    // Judged also when a picture was decoded: a CMYK JPEG's converter, for
    // one, finishes a file cut short in grey.
    if (!PictureFileWhole(localCopy))
        return true;
    // A whole TIFF, GIF or BMP that its reader does not draw (a compression
    // it lacks) is no damaged file.
    if (decode != PictureDecode::Failed || (extension != "jpg" && extension != "png"))
        return false;
    PictureSize size;
    const bool tooLarge = ReadImportPictureSize(localCopy, extension, size) && !size.Allowed();
    return !tooLarge;
}

wxString ImportPictureTooLarge(const wxString& localCopy, const wxString& extension)
{
    // A Photoshop document's size is its converter's to judge, which reads
    // its header first.
    if (!ImportReadsPicture(extension) || extension == "psd")
        return wxString();
    PictureSize size;
    if (!ReadImportPictureSize(localCopy, extension, size) || size.Allowed())
        return wxString();
    return PictureTooLargeText(size.width, size.height, size.pixels);
}

wxString UnreadablePictureText(const wxString& fileName)
{
    return wxString::Format(_("%s was not imported: its picture cannot be read (the file is damaged or cut short)."),
                            fileName);
}

wxString TooLargeDrawingText(const wxString& fileName, const wxString& line)
{
    return wxString::Format(_("%s draws larger than can be shown:"), fileName) + "\n" + line;
}

wxString UnreadableFileText(const wxString& fileName)
{
    return wxString::Format(_("%s was not imported: it could not be read."), fileName);
}

wxString ImportComponentName(const wxString& fileName)
{
    return fileName.Left(kImportNameLength);
}

wxString ImportGoneText(const wxString& path)
{
    return wxString::Format(_("%s was not imported: it is no longer there."), path);
}

CImportSource::CImportSource(const wxString& path, const wxString& given)
{
    const wxString& named = given.empty() ? path : given;
    // A local path (the desktop's) parts at "/" only: a "\" after its last
    // one is in the name, which the share's path mapping would split.
    const bool local = path.StartsWith("/");
    const wxString leaf = local ? path.AfterLast('/') : path.AfterLast('\\').AfterLast('/');
    m_shownName = given.empty() ? leaf : given;
    // The name the file came by: the address's own for a download (its copy's
    // made-up name means nothing to anyone), else the file's.
    m_fileName = given.empty() ? leaf : WebAddressFileName(given);
    if (local && leaf.Contains("\\"))
    {
        m_refusal = wxString::Format(
            _("%s was not imported: its name holds a \"\\\", which is read as a folder's separator."), named);
        return;
    }
    // Bytes that are not UTF-8 reach a name as private-use stand-ins, which
    // would be stored as the component's name: such a file is refused by name.
    const auto standIn = [](wxUniChar c) { return c.GetValue() >= 0x100000 && c.GetValue() <= 0x1000FF; };
    if (std::any_of(leaf.begin(), leaf.end(), standIn))
    {
        m_refusal = wxString::Format(_("%s was not imported: its name is not UTF-8 text."), named);
        return;
    }
    // Names from outside are taken by the share's one rule: a line break or
    // another control character would be the component's name as it stands.
    // A web address's name is decoded from its escapes, and may then hold a
    // separator ("%2F") or be dots only: it is held by the rule too.
    if (IsPlainName(m_fileName) || (!given.empty() && !m_fileName.empty()))
        if (const wxString why = ShareNameRefusal(m_fileName); !why.empty())
        {
            m_refusal = wxString::Format(_("%s was not imported: %s."),
                                         given.empty() ? path.Left(path.length() - leaf.length()) + ReadableName(leaf)
                                                       : ReadableName(given),
                                         why);
            return;
        }
    // A folder of the desktop's path may hold a "\\" in its name: the walks
    // below read it as the letter it is, not as the share's separator.
    std::optional<CLocalPathScope> localPaths;
    if (local)
        localPaths.emplace();
    // The copy keeps the name the file was given by, which the component
    // is named after, even where a link of the user's own led to it.
    wxString name;
    const CShareFolder folder = CShareFolder::OpenParent(path, name);
    if (folder.IsOpen() && IsPlainName(leaf) &&
        folder.CopyTo(name, CShareFolder::Open(m_folder.Path()), leaf, true, kShareCopyBound))
    {
        m_copy = m_folder.Path() + "/" + leaf;
        return;
    }
    // The copy left no part behind; the user knows why there is no file.
    if (ShareCancelled())
    {
        m_cancelled = true;
        return;
    }
    const ShareEntry kind = folder.IsOpen() ? folder.Kind(name) : ShareEntry::None;
    const bool link = CFolderWalk::MeetsLink(path);
    // What is simply not there stays the silent refusal it always was; the
    // caller that goes on with other files names it (ImportGoneText).
    if (!link && kind == ShareEntry::None)
    {
        m_gone = true;
        return;
    }
    wxString why;
    // Told by the path itself: one that ends in a separator names a folder.
    if (leaf.empty())
        why = _("its path ends in a folder's separator and names no file");
    else if (kind == ShareEntry::Link)
        why = _("it is a link, and such a link is not followed");
    else if (name.empty())
        why = _("its path names no file of its own (a part \"..\" is not followed)");
    else if (link)
        why = _("a link stands on the way to it, and such a link is not followed");
    else if (const ShareBlock block = ShareCopyBlock(path, kShareCopyBound); block.why == ShareRefusal::TooLarge)
        why = wxString::Format(_("it is larger than %llu MB, the most a file taken in may be"),
                               static_cast<unsigned long long>(block.bound >> 20));
    else if (block.why == ShareRefusal::CopyFailed)
        why = _("its copy could not be made in the program's own folder");
    else
        why = _("it is not a file that can be read");
    m_refusal = wxString::Format(_("%s was not imported: %s."), named, why);
}

bool RgbPolicyAllows(int colourContent, const wxString& blockRgb, const wxString& fileName)
{
    if (colourContent != 3)
        return true;
    if (blockRgb == "1")
        return AskYesNo(_("Image Content : RGB Data \nDo you want to import ?"), _("Warning"),
                        wxYES_NO | wxICON_WARNING | kPromptStayOnTop);
    if (blockRgb == "2")
    {
        ShowMessage(_("Import failed due to RGB data in file : ") + fileName, _("Import Error"),
                    wxOK | wxICON_ERROR | kPromptStayOnTop);
        return false;
    }
    return true;
}

DuplicateAction DecideDuplicate(int mode, bool checkPerGroup, bool inGroup, bool anywhere)
{
    if (checkPerGroup)
    {
        if (mode == kImportModeAdImport)
            return inGroup ? DuplicateAction::AssociateInGroup
                           : anywhere ? DuplicateAction::CopyToGroup : DuplicateAction::None;
        return inGroup ? DuplicateAction::Offer : DuplicateAction::None;
    }
    return anywhere ? DuplicateAction::Offer : DuplicateAction::None;
}

bool IsWebAddress(const wxString& path)
{
    return AsciiLower(path).StartsWith("http");
}

WebImport DownloadImportFile(const wxString& url, wxString& localPath)
{
    localPath.clear();
    // The extension is the address's file's, never a part of its host or query.
    const wxString name = WebAddressFileName(url);
    const wxString extension = name.Contains('.') ? name.AfterLast('.') : wxString();
    const CWriteWatch temporary;
    CWebFetch fetch;
    // A name the share cannot hold would be refused once fetched: it is
    // refused before anything is asked or written.
    const wxString why = name.empty() ? wxString() : ShareNameRefusal(name);
    const wxString made = why.empty() ? CSystemPaths::NewTempFileName("CL") : wxString();
    wxFileName target(made);
    target.SetExt(extension);
    if (!why.empty())
        fetch.why = why;
    else if (made.empty())
        fetch.why = temporary.Failed() ? WriteFailurePhrase(temporary.First())
                                       : _("the file could not be written in the temporary folder");
    // The copy keeps the extension, which tells the file's kind: one that
    // makes the name longer than a name may be here is refused unfetched.
    else if (target.GetFullName().utf8_str().length() > NAME_MAX)
    {
        wxRemoveFile(made);
        fetch.why = wxString::Format(_("the extension of the file it names (%zu characters) is longer than a file's "
                                       "name may be"),
                                     extension.length());
    }
    else
    {
        fetch = FetchWebFile(url, target.GetFullPath(), kShareCopyBound);
        // The made name only held the name while the file came.
        if (target.GetFullPath() != made || fetch.end != WebFetchEnd::Whole)
            wxRemoveFile(made);
        if (fetch.end == WebFetchEnd::Whole)
            localPath = target.GetFullPath();
    }
    switch (fetch.end)
    {
    case WebFetchEnd::Whole: return WebImport::Downloaded;
    case WebFetchEnd::Cancelled: return WebImport::Cancelled;
    case WebFetchEnd::Failed: break;
    }
    ShowMessage(_("File could not downloaded from the web") + "\n\n" + wxString::Format(_("%s: %s."), WebAddressShown(url), fetch.why),
                _("Import Error"), wxOK | kPromptStayOnTop);
    return WebImport::Failed;
}

ImportFileRemover::~ImportFileRemover()
{
    if (!path.empty() && wxFileExists(path))
        wxRemoveFile(path);
}
