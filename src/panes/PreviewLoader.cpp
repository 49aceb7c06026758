#include "src/panes/PreviewLoader.h"
#include "platform/AsciiCase.h"

#include "Common/Db/CDbSelect.h"
#include "Common/Db/SqlText.h"
#include "Common/Files/AnyCaseExtension.h"
#include "Common/Files/CFolderTree.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Files/UnsavedFiles.h"
#include "Common/Graphics/CGhostscript.h"
#include "Common/Log/CLogWriter.h"
#include "platform/AtomicFile.h"
#include "platform/FileTimes.h"
#include "platform/SystemPaths.h"
#include "src/dblayer/NamedSelects.h"

#include <wx/filefn.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace
{
const char* const kPreviewBlobSql =
    "SELECT  BlobBytes AS COL1 ,BlobData AS COL2 ,BlobType AS COL3 \t\t\t\t\t\t\t\t\t\tFROM SHBLOBDATA S INNER "
    "JOIN AOADCONTENT C ON C.adpreviewblobid = S.ID \t\t\t\t\t\t\t\t\t\tINNER JOIN AOADINFO A ON  A.ID = "
    "C.AdInfoID AND A.ADNUMBER = ";
const char* const kEpsBlobSql =
    "SELECT S.BlobBytes AS COL1, S.BlobData AS COL2 ,S.BlobType AS COL3 \t\t\t\t\t\t\t\t\t\tFROM SHBLOBDATA S "
    "INNER JOIN AOADCONTENT C ON C.EPSBlobId = S.ID \t\t\t\t\t\t\t\t\t\tINNER JOIN AOADINFO A ON  A.ID = "
    "C.AdInfoID AND A.ADNUMBER = ";

void RemoveIfThere(const wxString& path)
{
    if (!path.empty() && wxFileExists(path))
        wxRemoveFile(path);
}

/// `name` with its extension in lower case, as the proofs' patterns spell it.
wxString PreviewNameWithLowerExtension(const wxString& name)
{
    const int dot = name.Find('.', true);
    return dot == wxNOT_FOUND ? name : name.Left(static_cast<size_t>(dot)) + AsciiLower(name.Mid(static_cast<size_t>(dot)));
}

/// Every file below `folder` (opened as `path`, a Windows path ending in
/// "\") whose name matches `pattern`, with the path below the search's
/// folder in slashes as the key it is sorted by. A link is neither walked
/// nor found.
void FindFiles(const CShareFolder& folder, const wxString& path, const wxString& below, const wxString& pattern,
               std::vector<std::pair<wxString, wxString>>& found)
{
    for (const wxString& name : folder.Names())
        switch (folder.Kind(name))
        {
        case ShareEntry::File:
            if (wxMatchWild(pattern, PreviewNameWithLowerExtension(name), false))
                found.emplace_back(below + name, path + name);
            break;
        case ShareEntry::Folder:
            FindFiles(folder.Sub(name), path + name + "\\", below + name + "/", pattern, found);
            break;
        default:
            break;
        }
}
} // namespace

CPreviewLoader::CPreviewLoader(IPreviewDecoder& decoder, BlobFetch fetch, PageRender render)
    : m_decoder(decoder), m_fetch(std::move(fetch)), m_render(std::move(render))
{
    if (!m_fetch)
        m_fetch = [](const wxString& sql, std::vector<unsigned char>& data, int32_t& count, wxString& type) {
            FetchPreviousData(sql, data, count, type);
        };
    if (!m_render)
        m_render = [](const wxString& path, wxString& jpeg, wxString& tooLarge) {
            return RenderPageToJpeg(path, jpeg, 1, &tooLarge);
        };
}

wxString CPreviewLoader::PreviewBlobSql(const wxString& adNumber)
{
    return kPreviewBlobSql + SqlQuote(adNumber);
}

wxString CPreviewLoader::EpsBlobSql(const wxString& adNumber)
{
    return kEpsBlobSql + SqlQuote(adNumber);
}

CPreviewResult CPreviewLoader::LoadPreview(const CPreviewRequest& request)
{
    CPreviewResult result;
    if (request.row == -1)
        return result;
    const CWebserviceErrorScope oneReport(request.work);
    // A full temporary folder is told by the pane, with the folder and the
    // cause, not as a picture that is not there.
    const CWriteWatch writes;
    m_pageCount = request.pageCount;
    m_sourcePath.clear();
    m_refused.clear();
    const wxString& ad = request.adNumber;
    if (request.adPreview == "0" && !request.preprint)
        LoadFromDatabase(ad);
    else if (!request.previewPath.empty())
    {
        wxString folder = request.previewPath;
        if (request.subfolderCheck != "0")
            folder = BuildPreviewSubfolder(ad, folder);
        LoadFromPreviewFolder(ad, folder, request.preprint);
    }
    else if (!request.adFolder.empty())
        LoadFromAdFolder(ad, request.adFolder, request.preprint);
    if (m_refused.empty() && writes.Failed())
        m_refused = WriteFailureText(writes.First());
    result.attempted = true;
    result.pageCount = m_pageCount;
    result.sourcePath = m_sourcePath;
    result.refused = m_refused;
    return result;
}

wxString CPreviewLoader::BuildPreviewSubfolder(const wxString& adNumber, const wxString& folder)
{
    const int dash = adNumber.Find('-', true);
    const wxString head = dash == wxNOT_FOUND ? adNumber : adNumber.Left(dash);
    const wxString key = head.length() >= 2 ? head.Right(2) : wxString();
    return folder + "\\" + key;
}

// The share's files are looked at through the share module and decoded from
// a copy under their own name in a private folder (Ghostscript crops an EPS
// by its extension): a link on the way shows nothing of what it points at.

// A file there but not taken as it stands (a link, a folder of its name, the
// ad folder a link) is not shown, and the result says so: it is not missing.
// The extension may stand in any case; `path` then names the file found.
bool CPreviewLoader::Exists(wxString& path)
{
    if (const wxString found = FindShareFileAnyExtensionCase(path); !found.empty())
    {
        path = found;
        return true;
    }
    if (m_refused.empty())
        NoteRefusal(ShareBlockOfAnyExtensionCase(path));
    return false;
}

void CPreviewLoader::NoteRefusal(const ShareBlock& block)
{
    if (m_refused.empty() && block.IsRefusal())
        m_refused = block.Text();
}

void CPreviewLoader::NoteTooLarge(const wxString& path, const wxString& tooLarge)
{
    if (m_refused.empty() && !tooLarge.empty())
        m_refused = path.empty() ? tooLarge : OnOneLine(path) + ": " + tooLarge;
}

wxString CPreviewLoader::TakeCopy(const wxString& path, const wxString& folder, uint64_t bound)
{
    const wxString copy = CopyRealFile(path, folder, bound);
    if (copy.empty())
        NoteRefusal(ShareCopyBlock(path, bound));
    return copy;
}

// A picture decoded whole is held to a pane's bound; an EPS or PDF that
// Ghostscript renders, to the bound of any copy off the share.
bool CPreviewLoader::Load(const wxString& path)
{
    const CPrivateFolder taken;
    wxString tooLarge;
    const bool loaded = m_decoder.LoadFile(TakeCopy(path, taken.Path(), kSharePictureBound), tooLarge);
    NoteTooLarge(path, tooLarge);
    return loaded;
}

bool CPreviewLoader::Embedded(const wxString& path)
{
    const CPrivateFolder taken;
    wxString tooLarge;
    const bool loaded = m_decoder.LoadEmbeddedPreview(TakeCopy(path, taken.Path(), kShareCopyBound), tooLarge);
    NoteTooLarge(path, tooLarge);
    return loaded;
}

bool CPreviewLoader::Render(const wxString& path)
{
    wxString jpeg;
    const CPrivateFolder taken;
    wxString tooLarge;
    if (!m_render(TakeCopy(path, taken.Path(), kShareCopyBound), jpeg, tooLarge))
    {
        NoteTooLarge(path, tooLarge);
        RemoveIfThere(jpeg);
        return false;
    }
    const bool loaded = m_decoder.LoadFile(jpeg, tooLarge);
    NoteTooLarge(path, tooLarge);
    RemoveIfThere(jpeg);
    return loaded;
}

void CPreviewLoader::NoPreview()
{
    m_decoder.LoadNoPreview();
    m_pageCount = 0;
}

void CPreviewLoader::Record(const wxString& path)
{
    if (m_pageCount > 1)
        m_sourcePath = path;
}

wxString CPreviewLoader::WriteTemp(const wxString& prefix, const std::vector<unsigned char>& data) const
{
    const wxString path = CSystemPaths::NewTempFileName(prefix);
    if (path.empty())
        return path;
    // Exactly the decoded bytes: the stated byte count may claim more.
    if (!FillLocalFile(path, data.data(), data.size()))
    {
        RemoveIfThere(path);
        return wxString();
    }
    return path;
}

void CPreviewLoader::LoadFromDatabase(const wxString& adNumber)
{
    std::vector<unsigned char> data;
    int32_t count = 0;
    wxString type;
    m_fetch(PreviewBlobSql(adNumber), data, count, type);
    if (!data.empty() || count != 0)
    {
        if (type != "31")
            return;
        if (data.empty())
        {
            m_decoder.LoadNoPreview();
            return;
        }
        const wxString temp = WriteTemp("KVJPG", data);
        wxString tooLarge;
        if (temp.empty() || !m_decoder.LoadFile(temp, tooLarge))
            m_decoder.Clear();
        NoteTooLarge(wxString(), tooLarge);
        RemoveIfThere(temp);
        return;
    }

    data.clear();
    count = 0;
    type.clear();
    m_fetch(EpsBlobSql(adNumber), data, count, type);
    if (data.empty())
    {
        // No stored EPS at all, or one whose bytes did not come: no preview.
        if (count == 0)
            m_decoder.LoadNoPreview();
        return;
    }
    if (count == 0)
    {
        m_decoder.LoadNoPreview();
        return;
    }
    if (type == "2")
    {
        const wxString temp = WriteTemp("KVEPS", data);
        wxString tooLarge;
        if (temp.empty() || !m_decoder.LoadEmbeddedPreview(temp, tooLarge))
            m_decoder.LoadNoPreview();
        NoteTooLarge(wxString(), tooLarge);
        RemoveIfThere(temp);
    }
    else if (type == "28")
    {
        const wxString temp = WriteTemp("KVPDF", data);
        wxString jpeg, tooLarge;
        const bool shown = !temp.empty() && m_render(temp, jpeg, tooLarge) && m_decoder.LoadFile(jpeg, tooLarge);
        if (!shown)
            m_decoder.LoadNoPreview();
        NoteTooLarge(wxString(), tooLarge);
        RemoveIfThere(jpeg);
        RemoveIfThere(temp);
    }
}

void CPreviewLoader::LoadFromPreviewFolder(const wxString& adNumber, const wxString& folder, bool isPreprint)
{
    const wxString f = folder + "\\";
    const wxString s = isPreprint ? "_P1" : "";
    const int dash = adNumber.Find('-', true);
    const wxString b = dash == wxNOT_FOUND ? wxString() : adNumber.Left(dash);

    wxString path = f + adNumber + s + ".eps";
    if (Exists(path))
    {
        if (Embedded(path) || Render(path))
            Record(path);
        else
        {
            m_decoder.Clear();
            m_pageCount = 0;
        }
        return;
    }
    path = f + b + s + ".eps";
    if (Exists(path))
    {
        if (Render(path) || Embedded(path))
            Record(path);
        else
            NoPreview();
        return;
    }
    for (wxString pdf : {f + adNumber + s + ".pdf", f + b + s + ".pdf"})
        if (Exists(pdf))
        {
            if (Render(pdf))
                Record(pdf);
            else
                NoPreview();
            return;
        }
    for (wxString jpeg : {f + adNumber + s + ".jpeg", f + adNumber + s + ".jpg", f + b + s + ".jpeg",
                                 f + b + s + ".jpg"})
        if (Exists(jpeg))
        {
            Load(jpeg);
            Record(jpeg);
            return;
        }
    NoPreview();
}

void CPreviewLoader::LoadFromAdFolder(const wxString& adNumber, const wxString& folder, bool isPreprint)
{
    const wxString& f = folder;
    const wxString s = isPreprint ? "_P1" : "";
    wxString t = adNumber.Left(10);
    while (t.StartsWith("0"))
        t.Remove(0, 1);
    const wxString u = adNumber.length() > 10 ? adNumber.Mid(10, 3) : wxString();

    for (wxString jpeg : {f + adNumber + ".jpeg", f + adNumber + ".jpg"})
        if (Exists(jpeg))
        {
            Load(jpeg);
            return;
        }
    // An EPS that yields no picture lets the PDF of the same name try.
    const auto eps = [&](const wxString& path) {
        if (!Embedded(path) && !Render(path))
            return false;
        Record(path);
        return true;
    };
    const auto pdf = [&](const wxString& path) {
        if (Render(path))
            Record(path);
        else
            NoPreview();
    };
    wxString path = f + adNumber + s + ".eps";
    if (Exists(path) && eps(path))
        return;
    path = f + adNumber + s + ".pdf";
    if (Exists(path))
        return pdf(path);
    path = f + t + s + ".eps";
    if (!Exists(path))
        path = f + t + u + s + ".eps";
    if (Exists(path) && eps(path))
        return;
    for (wxString candidate : {f + t + s + ".pdf", f + t + u + s + ".pdf"})
        if (Exists(candidate))
            return pdf(candidate);
    for (wxString jpeg : {f + t + s + ".jpeg", f + t + s + ".jpg", f + t + u + s + ".jpeg",
                                 f + t + u + s + ".jpg"})
        if (Exists(jpeg))
        {
            Load(jpeg);
            Record(jpeg);
            return;
        }

    const wxString proofPdf = NewestProof(f, adNumber + "_PROOF*" + s + ".pdf");
    if (!proofPdf.empty())
        return pdf(proofPdf);
    const wxString proofEps = NewestProof(f, adNumber + "_PROOF*" + s + ".eps");
    if (!proofEps.empty())
    {
        if (!eps(proofEps))
            NoPreview();
        return;
    }
    NoPreview();
}

wxString CPreviewLoader::NewestProof(const wxString& folder, const wxString& pattern) const
{
    const CShareFolder opened = CShareFolder::Open(folder);
    if (!opened.IsOpen())
        return wxString();
    const wxString path = folder.EndsWith("\\") || folder.EndsWith("/") ? folder : folder + "\\";
    std::vector<std::pair<wxString, wxString>> found;
    FindFiles(opened, path, wxString(), pattern, found);
    if (found.empty())
        return wxString();
    // The folder search has no order of its own: by path, so equal times
    // choose the same file every time.
    std::sort(found.begin(), found.end());
    wxString chosen = found[0].second;
    int64_t latest = std::numeric_limits<int64_t>::min();
    for (const auto& file : found)
    {
        int64_t made = 0;
        // A file whose times can't be read is never the later one.
        const CShareFileReader held(file.second);
        if (held.IsOpen() && GetFileCreationTime(held.Name(), made) && made > latest)
        {
            latest = made;
            chosen = file.second;
        }
    }
    return chosen;
}
