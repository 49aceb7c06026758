#pragma once
/// Finds and decodes the preview picture of one print ad or preprint: a blob
/// in the database, a file in the group's preview folder, or a file in the
/// ad's own folder (with its newest proof as the last resort). It runs on the
/// preview loader's thread, so it reads nothing shared: everything it needs
/// of the row and of the row's production group comes in a CPreviewRequest
/// made on the UI thread, and the picture itself is held by the decoder.
#include "Common/Db/WebserviceErrors.h"
#include "Common/Files/ShareFiles.h"

#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <vector>

/// What the loader needs of a print row, taken on the UI thread.
struct CPreviewRequest
{
    int row = -1;
    wxString adNumber;
    bool preprint = false;
    /// 1 for a print ad; a preprint's page count.
    int pageCount = 1;
    /// The row's group settings "AdPreview" ("0": from the database),
    /// "AdPreviewPath" and "PrefsIsSrchSubfolderCheck".
    wxString adPreview;
    wxString previewPath;
    wxString subfolderCheck;
    /// The ad's folder (a Windows path ending in "\"); empty when unknown.
    wxString adFolder;
    /// The click the preview loads for, whose other part loads the detail page.
    CWebserviceWork work;
};

/// The picture side of the loader: the window layer decodes into an image,
/// tests record what was asked.
class IPreviewDecoder
{
public:
    virtual ~IPreviewDecoder() = default;
    /// Decodes the local file by its contents; false leaves no picture, and
    /// `tooLarge` holds the one line that says so when the picture has more
    /// pixels than a picture may have.
    virtual bool LoadFile(const wxString& localPath, wxString& tooLarge) = 0;
    /// Decodes the TIFF preview that a DOS EPS file carries, the same way.
    virtual bool LoadEmbeddedPreview(const wxString& localPath, wxString& tooLarge) = 0;
    /// The no-preview picture.
    virtual void LoadNoPreview() = 0;
    /// No picture at all.
    virtual void Clear() = 0;
};

struct CPreviewResult
{
    /// False when nothing was tried (no row).
    bool attempted = false;
    /// The page count the preview dialog gets; 0 after a fall-back to the
    /// no-preview picture.
    int pageCount = 1;
    /// The file a multi-page picture came from; empty otherwise.
    wxString sourcePath;
    /// What was not shown and why, when a file was there but not taken as it
    /// stands (a link, one larger than a pane shows, a picture or page with
    /// more pixels than a picture may have); empty otherwise.
    wxString refused;
};

class CPreviewLoader
{
public:
    /// The stored preview of a select: decoded bytes, byte count, blob type.
    using BlobFetch = std::function<void(const wxString& sql, std::vector<unsigned char>& data, int32_t& byteCount,
                                         wxString& type)>;
    /// Renders page 1 of an EPS or PDF file into a new JPEG file; a page not
    /// drawn for its size says so in `tooLarge`.
    using PageRender = std::function<bool(const wxString& localPath, wxString& jpegPath, wxString& tooLarge)>;

    /// Empty functions use the service's preview select and Ghostscript.
    explicit CPreviewLoader(IPreviewDecoder& decoder, BlobFetch fetch = {}, PageRender render = {});

    CPreviewResult LoadPreview(const CPreviewRequest& request);

    void LoadFromDatabase(const wxString& adNumber);
    void LoadFromPreviewFolder(const wxString& adNumber, const wxString& folder, bool isPreprint);
    void LoadFromAdFolder(const wxString& adNumber, const wxString& folder, bool isPreprint);
    /// The group's preview folder plus the two-character key of the ad number.
    static wxString BuildPreviewSubfolder(const wxString& adNumber, const wxString& folder);

    /// The two selects of the stored previews for an ad number.
    static wxString PreviewBlobSql(const wxString& adNumber);
    static wxString EpsBlobSql(const wxString& adNumber);

    int PageCount() const { return m_pageCount; }
    const wxString& SourcePath() const { return m_sourcePath; }

private:
    /// Whether the file is there, its extension in any case; `path` then
    /// names it. A file there but not taken notes why.
    bool Exists(wxString& path);
    bool Render(const wxString& path);
    bool Embedded(const wxString& path);
    bool Load(const wxString& path);
    void NoPreview();
    void Record(const wxString& path);
    /// Keeps the first refusal of a run for the result.
    void NoteRefusal(const ShareBlock& block);
    /// The same for a picture of `path` refused for its size.
    void NoteTooLarge(const wxString& path, const wxString& tooLarge);
    /// A local copy of the share file `path` (in `folder`) no larger than
    /// `bound`; empty, the refusal noted, when there is none.
    wxString TakeCopy(const wxString& path, const wxString& folder, uint64_t bound);
    /// Writes the bytes to a new temporary file; empty on failure.
    wxString WriteTemp(const wxString& prefix, const std::vector<unsigned char>& data) const;
    /// The proof whose file was made last, "" when none matches.
    wxString NewestProof(const wxString& folder, const wxString& pattern) const;

    IPreviewDecoder& m_decoder;
    BlobFetch m_fetch;
    PageRender m_render;
    int m_pageCount = 1;
    wxString m_sourcePath;
    wxString m_refused;
};
