#pragma once
/// What the component-import dialog decides about a file before it shows
/// it: its extension as stored, whether the production group takes it, its
/// colour content and checksum, what a known checksum means in each mode,
/// whether RGB data may come in, and how the preview sits in its area.
/// Messages go through the prompt seam.
#include "Common/Files/CFolderTree.h"

#include <wx/string.h>

#include <cstdint>
#include <functional>

/// Import dialog modes, fixed at construction.
enum ImportDialogMode
{
    kImportModeDrop = 0,
    kImportModeAdImport = 2,
    kImportModeProperties = 5
};

/// The file's extension lower-cased, "jpeg" stored as "jpg", "tiff" as
/// "tif" and "text" as "txt"; empty without one.
wxString NormaliseImportExtension(const wxString& path);

/// Where a preview of `width` x `height` sits in a 270 x 160 area: scaled
/// down keeping its proportions, then centred (`dx`, `dy` from the area's
/// corner).
struct CPreviewFit
{
    int width = 0;
    int height = 0;
    int dx = 0;
    int dy = 0;
};
CPreviewFit FitPreview(int width, int height);

/// The outcome of the checks before the duplicate search.
enum class IntakeVerdict
{
    Accepted,
    /// No such file (a folder doesn't count): -99, no message.
    Missing,
    /// The group does not take this type: -1, message shown.
    RefusedType,
    /// CRC 0 (an empty file): -1, message shown.
    ZeroChecksum,
    /// The copy could not be read for its checksum: -1, message shown
    /// (UnreadableFileText).
    Unreadable,
    /// The user ended the wait of the file's reading: -99, no message.
    Cancelled
};

struct CIntakeResult
{
    IntakeVerdict verdict = IntakeVerdict::Missing;
    wxString extension;
    int32_t graphicTypeId = -1;
    bool asset = true;
    int colourContent = -2;
    uint32_t crc = 0;
};

/// The group rules the type check asks; the defaults read the group's
/// component preferences.
struct CIntakeGroupRules
{
    std::function<bool(const wxString& groupId, int32_t typeId)> isAssetType;
    std::function<bool(const wxString& groupId, const wxString& extension)> takesFileType;
};
CIntakeGroupRules DefaultIntakeGroupRules();

/// The file being imported, taken into a folder of the user's own before
/// anything reads it, under the name it was given by and with its times. A
/// source that lies on the share (a plug-in's request, a drop or a chosen
/// file may name one, in either spelling) is reached as the share's files
/// are, never through a link below its root. A hard-linked file is taken as
/// any other; one larger than kShareCopyBound (as large as an archive's
/// entry may be unpacked) is not. Every later step (the checks,
/// the checksum, the previews, the copy onto the store) reads the copy, so
/// nothing done to the share afterwards reaches them.
class CImportSource
{
public:
    /// `given`: what the user named the file by where `path` is a copy of
    /// it (a web address's download); refusals name that.
    explicit CImportSource(const wxString& path, const wxString& given = wxString());
    CImportSource(const CImportSource&) = delete;
    CImportSource& operator=(const CImportSource&) = delete;
    /// The copy's local path; empty when there is none.
    const wxString& Path() const { return m_copy; }
    /// Why there is no copy, in words for the user; empty when there is one
    /// or when nothing stands at the path.
    const wxString& Refusal() const { return m_refusal; }
    /// Nothing stands at the path (it may have gone since it was named).
    bool Gone() const { return m_gone; }
    /// The user ended the wait of the copy: nothing is said of the file.
    bool Cancelled() const { return m_cancelled; }
    /// What a refusal calls the file: what the user gave, else the file's name.
    const wxString& ShownName() const { return m_shownName; }
    /// The name of the file as it came: the one a web address names for its
    /// download, else the file's own; the component is named after it.
    const wxString& FileName() const { return m_fileName; }

private:
    CPrivateFolder m_folder;
    wxString m_copy;
    wxString m_refusal;
    wxString m_shownName;
    wxString m_fileName;
    bool m_gone = false;
    bool m_cancelled = false;
};

/// The most characters a component's name and description hold.
constexpr size_t kImportNameLength = 64;
/// A file's name as a component's name: cut to kImportNameLength, since the
/// field refuses a longer text whole.
wxString ImportComponentName(const wxString& fileName);

/// What a road that goes on with other files tells of one that has gone.
wxString ImportGoneText(const wxString& path);

/// The kinds (normalised extensions) whose picture an import reads: one
/// whose picture cannot be read (cut short, damaged, not of its kind at all)
/// is no component, also where its type is an asset's and nothing of it is
/// shown. One too large to be decoded is none either (ImportPictureTooLarge).
bool ImportReadsPicture(const wxString& extension);

/// The size line (PictureTooLargeText) of a picture of kind `extension`
/// whose header declares more than a picture may be, read from the header
/// of `localCopy` before anything decodes it; empty when it fits, when its
/// header is not found (ImportPictureUnreadable judges that) and for the
/// kinds read otherwise. Every road refuses such a file as a page too large
/// to draw: a picture that cannot be decoded has no size to store and no
/// preview to show. Empty also when the user ended the read (ShareCancelled).
wxString ImportPictureTooLarge(const wxString& localCopy, const wxString& extension);

/// How far the picture of a file was decoded before it is judged.
enum class PictureDecode
{
    /// Nothing was decoded (an asset type's file; a component's file whose
    /// preview is made after): its structure alone is judged.
    NotTried,
    Decoded,
    /// Its reader found no picture, or one too large to be decoded.
    Failed
};

/// Whether the file `localCopy` of kind `extension` has no picture that can
/// be read: its header and structure walked within the file without
/// decoding it (PictureFileWhole), however far it was decoded; a Photoshop
/// document not decoded as its reader finds it; and a PNG or JPEG whose
/// reader failed on it for anything but its size. False for the kinds
/// ImportReadsPicture does not name. True also when the user ended the walk
/// in the thread's wait: ShareCancelled tells that apart, which is no damage.
bool ImportPictureUnreadable(const wxString& localCopy, const wxString& extension, PictureDecode decode);

/// What the import tells of a file whose picture cannot be read.
wxString UnreadablePictureText(const wxString& fileName);

/// What measuring a file for its component came to.
enum class MeasureOutcome
{
    Measured,
    /// Its picture cannot be read (ImportPictureUnreadable).
    Unreadable,
    /// Its page declares, or draws to, more than a picture may be.
    TooLarge,
    /// The user ended the drawing's wait.
    Cancelled
};
/// Removes a file this import made for itself (a download, a preview) however
/// the import ends; the path may be set after it is made, or stay empty.
struct ImportFileRemover
{
    const wxString& path;
    ~ImportFileRemover();
    ImportFileRemover(const ImportFileRemover&) = delete;
    ImportFileRemover& operator=(const ImportFileRemover&) = delete;
};

struct ImportMeasure
{
    MeasureOutcome outcome = MeasureOutcome::Measured;
    /// TooLarge: the size line the drawing was refused with.
    wxString tooLarge;
};

/// What the import tells of a file whose page is too large to be drawn,
/// `line` the refusal's size line.
wxString TooLargeDrawingText(const wxString& fileName, const wxString& line);

/// What the import tells of a file that could not be read for its checksum.
wxString UnreadableFileText(const wxString& fileName);

/// Existence, extension, type for the group `groupId`, colour content and
/// checksum of the file taken, in that order; stops at the first refusal.
/// Without a copy the file counts as missing (why there is none is the
/// caller's to tell).
CIntakeResult CheckImportFile(const CImportSource& source, const wxString& groupId, const CIntakeGroupRules& rules);

/// The colour-content code of a file by its (normalised) extension. The
/// file is a copy of the program's own (CImportSource, a job jacket's
/// component), read as it stands.
int ReadImportColourContent(const wxString& localCopy, const wxString& extension);

/// The application's RGB policy ("1" ask, "2" refuse, anything else
/// allow) for a file of colour content `colourContent`; false when the file
/// must not come in. `fileName` names the file in the refusal.
bool RgbPolicyAllows(int colourContent, const wxString& blockRgb, const wxString& fileName);

/// What a checksum already known means for LoadFile.
enum class DuplicateAction
{
    /// Nothing known: show the dialog.
    None,
    /// Ad import, checks per group, known in the group: associate with the
    /// context ad, return 5.
    AssociateInGroup,
    /// Ad import, checks per group, known elsewhere: copy into the group, return 0.
    CopyToGroup,
    /// Offer the known component for association (CheckDuplicateCrc).
    Offer
};
/// `inGroup`: found within the context group; `anywhere`: found in any group.
DuplicateAction DecideDuplicate(int mode, bool checkPerGroup, bool inGroup, bool anywhere);

/// A web address ("http..." in any case) is fetched (FetchWebFile, at most
/// kShareCopyBound bytes) into a new temporary file whose name starts with
/// "CL" and ends in the extension of the address's file; `localPath` gets
/// it. A download that failed is told in one box, after "File could not
/// downloaded from the web", naming the address and what failed; one the
/// user cancelled in none.
enum class WebImport
{
    Downloaded,
    Cancelled,
    Failed
};
bool IsWebAddress(const wxString& path);
WebImport DownloadImportFile(const wxString& url, wxString& localPath);
