#include "src/importing/JobJacketPacket.h"
#include "platform/AsciiCase.h"
#include "src/lists/HistoryPage.h"

#include "Common/Base/Prompt.h"
#include "Common/Base/SessionState.h"
#include "Common/Db/SqlText.h"
#include "Common/Db/StoredProcedures.h"
#include "Common/Files/AnyCaseExtension.h"
#include "Common/Files/CFolderTree.h"
#include "Common/Files/ShareFiles.h"
#include "Common/Graphics/CGhostscript.h"
#include "webservice/WsSettlingCalls.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Prefs/CReadPrefs.h"
#include "Common/RefData/CAoAdProdStatusTbl.h"
#include "Common/Session/LoginState.h"
#include "Common/Text/NumberText.h"
#include "Common/Db/WebserviceErrors.h"
#include "Common/Db/WriteResult.h"
#include "platform/AtomicFile.h"
#include "src/actions/StatusChanges.h"
#include "src/dblayer/HistoryEntries.h"
#include "src/lists/AdReference.h"
#include "webservice/CWsCallContext.h"
#include "Common/Text/MachineForms.h"
#include "platform/Clock.h"

#include <wx/datetime.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

const char* const kJobJacketCompTemp = "JobJacketCompTemp";
const char* const kZipCorrupted = "zip is corrupted, proof or final output operation failed.";

namespace
{
const char* const kJobJacketSource = "src/Dialogs/CImportJobJacket";

void JobJacketLog(const wxString& message, const wxString& detail)
{
    KvLogEntry(message, detail, kJobJacketSource, 0);
}

wxString PacketJoin(const wxString& folder, const wxString& name)
{
    return folder + "\\" + name;
}

bool PacketExtIsOneOf(const wxString& ext, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (ext == name)
            return true;
    return false;
}

CReadPrefs& PacketPrefs()
{
    return *CReadPrefs::Instance();
}

// "_" and the name's text after its last "_", extension included: 4711_P2.pdf
// gives _P2.pdf.
wxString PacketPreprintSuffix(const wxString& name)
{
    return "_" + name.AfterLast('_');
}

wxString PacketComponentFolder(const wxString& adFolder)
{
    return PacketJoin(adFolder, kJobJacketCompTemp);
}

// Where one archive's entries are written. The component folder is the
// import's own scratch folder, emptied and removed once its files are
// imported: it is opened (made when missing) once and held for the whole
// archive, so that a swap of it, or of the ad folder, while the entries come
// sends none of them elsewhere. A link in its place (whoever can write the ad
// folder can leave one) would send the archive's files, and that clean-up,
// wherever it points; it is replaced by a real folder, and what it points at
// is left alone. Every other target is reached from its own folder through
// the share module.
class CPacketTargets
{
public:
    explicit CPacketTargets(const wxString& adFolder)
        : m_adFolder(adFolder)
        , m_componentsPath(PacketComponentFolder(adFolder))
    {
    }

    /// A part file that takes the place of `target` on Commit; not open when
    /// the target's folder cannot be reached.
    std::unique_ptr<CFilePart> NewFile(const wxString& target)
    {
        wxString name;
        if (target.StartsWith(m_componentsPath + "\\", &name) && IsPlainName(name))
            return Components().NewFile(name);
        return CShareFolder::OpenParent(target, name).NewFile(name);
    }

private:
    const CShareFolder& Components()
    {
        if (!m_componentsTried)
        {
            m_componentsTried = true;
            m_components = OpenComponents();
            if (!m_components.IsOpen())
                JobJacketLog("The component folder cannot be made.", m_componentsPath);
        }
        return m_components;
    }

    CShareFolder OpenComponents() const
    {
        const CShareFolder ad = CShareFolder::Open(m_adFolder);
        switch (ad.Kind(kJobJacketCompTemp))
        {
        case ShareEntry::Link:
            if (!ad.Remove(kJobJacketCompTemp))
                return CShareFolder();
            JobJacketLog("The component folder was a link and is replaced by a folder.", m_componentsPath);
            break;
        case ShareEntry::None:
        case ShareEntry::Folder:
            break;
        default:
            return CShareFolder();
        }
        return ad.Sub(kJobJacketCompTemp, true);
    }

    wxString m_adFolder;
    wxString m_componentsPath;
    bool m_componentsTried = false;
    CShareFolder m_components;
};

// The proof's base name; a naming the settings do not know falls back to
// the ad number rather than leaving a name of the extension alone.
wxString PacketProofBase(const wxString& adNumber, const wxString& customerKey)
{
    if (PacketPrefs().GetPrefsProofNamingConvn() == "AdNumber_CustomerName")
        return adNumber + "_" + customerKey;
    return adNumber;
}

void PacketProofTargets(const wxString& name, const wxString& ext, const wxString& adFolder, const wxString& adNumber,
                  const wxString& customerKey, bool preprint, bool colour, wxString& first, wxString& second,
                  wxString& third)
{
    if (preprint && !name.Contains("_P"))
        return;
    const wxString folder = colour ? PacketPrefs().GetPrefsProofColorPath() : PacketPrefs().GetPrefsProofBWPath();
    const wxString tail = preprint ? PacketPreprintSuffix(name) : "." + ext;
    if (ext == AsciiLower(PacketPrefs().GetPrefsProofFormat()))
    {
        first = PacketJoin(folder, PacketProofBase(adNumber, customerKey) + tail);
        if (PacketPrefs().GetProofOutputToAdFolder() == "1")
            second = PacketJoin(adFolder, adNumber + "_PROOF_" + ProofDateText() + tail);
    }
    if (PacketPrefs().GetIsAutoCreateFinalOutput() == "1")
        third = PacketJoin(adFolder, adNumber + "_Final" + tail);
}

void PacketOutputTargets(const wxString& name, const wxString& ext, const wxString& adFolder, const wxString& adNumber,
                   bool preprint, bool colour, wxString& first, wxString& second, wxString& third)
{
    const wxString format = AsciiLower(PacketPrefs().GetWorkFlow());
    if (format != ext && format != "both")
        return;
    if (preprint && !name.Contains("_P"))
        return;
    const wxString naming = PacketPrefs().GetPrefsFinalNamingConvn();
    wxString base = adNumber;
    bool withoutExtension = false;
    if (naming == "OrderNumber")
    {
        base = adNumber.BeforeFirst('-');
    }
    else if (naming == "BaseNumber")
    {
        base = adNumber;
        while (base.StartsWith("0"))
            base.Remove(0, 1);
        withoutExtension = true;
    }
    const wxString suffix = preprint ? PacketPreprintSuffix(name) : "." + ext;
    wxString tail = suffix;
    if (withoutExtension)
        tail = preprint ? (suffix.Contains(".") ? suffix.BeforeLast('.') : suffix) : wxString();
    const wxString folder = colour ? PacketPrefs().GetPrefsFinalColorPath() : PacketPrefs().GetPrefsFinalBWPath();
    first = PacketJoin(folder, base + tail);
    if (PacketPrefs().GetOutputToAdFolder() == "1")
        second = PacketJoin(adFolder, adNumber + suffix);
    // An empty setting would root the copy at the top of a drive.
    const wxString specified = PacketPrefs().GetSpecifiedPath();
    if (specified.empty())
        JobJacketLog("Specified output folder is not set", name);
    else
        third = PacketJoin(specified, base + tail);
}

bool IsPacketPreviewName(const wxString& name, const wxString& adNumber)
{
    for (const char* ext : {".jpg", ".jpeg", ".JPG", ".JPEG"})
        if (name == adNumber + ext)
            return true;
    return false;
}

std::atomic<int64_t> g_packetEntryLimit{kMaxPacketEntryBytes};
std::atomic<int64_t> g_packetTotalLimit{kMaxPacketTotalBytes};

enum class EntryCopy
{
    Copied,
    Broken,
    Refused,        ///< the entry's own size is over its bound: nothing was read
    TooLarge,       ///< the entry came out larger than its bound, whatever it claimed
    PacketTooLarge, ///< the entry would take the archive over its bound
    Cancelled,      ///< the user ended the wait
    NotWritten      ///< a target's file could not be written whole (a full disk)
};

/// Streams the open entry into every target it can create, each through a
/// part file in the target's folder put in its place once the entry is
/// whole; `written` says which targets got it. `unpacked` counts the
/// archive's bytes so far. A broken or oversized entry leaves no file behind.
// Whether two paths name one entry of one folder, however each is spelt.
bool IsSameShareEntry(const wxString& one, const wxString& two)
{
    wxString first, second;
    const CShareFolder folder = CShareFolder::OpenParent(one, first);
    return CShareFolder::OpenParent(two, second).IsSameAs(folder) && first == second;
}

EntryCopy CopyPacketEntry(wxZipInputStream& zip, wxFileOffset declaredSize, const wxString (&targets)[3],
                          CPacketTargets& files, bool (&written)[3], int64_t& unpacked, CLocalWorkWait& wait)
{
    const int64_t limit = g_packetEntryLimit.load();
    const int64_t left = g_packetTotalLimit.load() - unpacked;
    if (declaredSize > limit)
        return EntryCopy::Refused;
    if (declaredSize > left)
        return EntryCopy::PacketTooLarge;
    std::unique_ptr<CFilePart> parts[3];
    int sameAs[3] = {-1, -1, -1};  // a target that is an earlier one's file is written once
    for (int i = 0; i < 3; ++i)
    {
        written[i] = false;
        if (targets[i].empty())
            continue;
        for (int j = 0; j < i && sameAs[i] < 0; ++j)
            if (!targets[j].empty() && IsSameShareEntry(targets[j], targets[i]))
                sameAs[i] = j;
        if (sameAs[i] >= 0)
            continue;
        // A target that cannot be created is skipped; one on a full disk
        // ends the unpacking.
        parts[i] = files.NewFile(targets[i]);
        if (!parts[i]->IsOpen() && parts[i]->Failure().NoRoom())
            return EntryCopy::NotWritten;
        if (!parts[i]->IsOpen())
            parts[i].reset();
    }
    std::vector<char> buffer(65536);
    int64_t total = 0;
    while (true)
    {
        // Leaving the parts drops them.
        if (!wait.GoOn())
            return EntryCopy::Cancelled;
        zip.Read(buffer.data(), buffer.size());
        const size_t got = zip.LastRead();
        total += static_cast<int64_t>(got);
        unpacked += static_cast<int64_t>(got);
        // No more than the directory says it holds.
        if (total > limit || (declaredSize >= 0 && total > declaredSize))
            return EntryCopy::TooLarge;
        if (total > left)
            return EntryCopy::PacketTooLarge;
        // Half a file is none: a target that took only part of the entry
        // ends the unpacking, its part file gone.
        for (std::unique_ptr<CFilePart>& part : parts)
            if (part && got > 0 && !part->Write(buffer.data(), got))
                return EntryCopy::NotWritten;
        if (zip.Eof())
            break;
        if (!zip.IsOk() || got == 0)
            return EntryCopy::Broken;
    }
    for (int i = 0; i < 3; ++i)
    {
        written[i] = parts[i] && parts[i]->Commit();
        if (parts[i] && !written[i])
            return EntryCopy::NotWritten;
    }
    for (int i = 0; i < 3; ++i)
        if (sameAs[i] >= 0)
            written[i] = written[sameAs[i]];
    return EntryCopy::Copied;
}

// Whether an entry named as a folder holds data: then it is a file the
// archive named as a folder, and nothing of it is written.
bool PacketFolderHoldsData(wxZipInputStream& zip, wxZipEntry& entry)
{
    if (entry.GetSize() > 0)
        return true;
    char byte = 0;
    if (!zip.OpenEntry(entry))
        return false;
    zip.Read(&byte, 1);
    return zip.LastRead() > 0;
}

// The key of a target path among the targets of one archive: two spellings
// of one path ("\\" or "/" between its parts, doubled or not) are one key,
// and so are names the share takes for one file (ShareNameKey): the later
// entry is not copied, and named.
wxString PacketTargetKey(const wxString& target)
{
    wxString key = ShareNameKey(target);
    key.Replace("/", "\\");
    while (key.Replace("\\\\", "\\") > 0)
    {
    }
    return key;
}

uint64_t PacketLittleEndian(const unsigned char* at, int bytes)
{
    uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | at[i];
    return value;
}

bool PacketReadAt(int fd, unsigned char* buffer, size_t size, uint64_t offset)
{
    size_t done = 0;
    while (done < size)
    {
        const ssize_t got = ::pread(fd, buffer + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

// Whether the archive ends with its own end record: the record, its comment
// included, reaches exactly to the end of the file, and the central directory
// it names ends where the record (or its ZIP64 form) begins. `entries` gets
// the number of entries the directory holds. An archive cut short fails this
// even when a zip stored whole as its last entry leaves an end record of its
// own near the end, which a reader missing the damaged one would take.
bool PacketArchiveEnd(int fd, uint64_t& entries)
{
    constexpr size_t kEndSize = 22, kLocatorSize = 20, kEnd64Size = 56;
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_size < static_cast<off_t>(kEndSize))
        return false;
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    const size_t tail = static_cast<size_t>(std::min<uint64_t>(size, kEndSize + 0xFFFF));
    std::vector<unsigned char> bytes(tail);
    if (!PacketReadAt(fd, bytes.data(), tail, size - tail))
        return false;
    // The record nearest the end whose comment ends with the file.
    for (size_t at = tail - kEndSize + 1; at-- > 0;)
    {
        const unsigned char* end = &bytes[at];
        if (PacketLittleEndian(end, 4) != 0x06054b50 || at + kEndSize + PacketLittleEndian(end + 20, 2) != tail)
            continue;
        const uint64_t endAt = size - tail + at;
        uint64_t count = PacketLittleEndian(end + 10, 2);
        uint64_t directorySize = PacketLittleEndian(end + 12, 4);
        uint64_t directoryAt = PacketLittleEndian(end + 16, 4);
        uint64_t directoryEnd = endAt;
        unsigned char locator[kLocatorSize];
        if (endAt >= kLocatorSize && PacketReadAt(fd, locator, kLocatorSize, endAt - kLocatorSize) &&
            PacketLittleEndian(locator, 4) == 0x07064b50)
        {
            // ZIP64: the counts are in the record the locator names, which
            // ends where the locator begins.
            unsigned char end64[kEnd64Size];
            const uint64_t end64At = PacketLittleEndian(locator + 8, 8);
            if (end64At >= endAt || !PacketReadAt(fd, end64, kEnd64Size, end64At) ||
                PacketLittleEndian(end64, 4) != 0x06064b50 ||
                end64At + 12 + PacketLittleEndian(end64 + 4, 8) != endAt - kLocatorSize)
                return false;
            count = PacketLittleEndian(end64 + 32, 8);
            directorySize = PacketLittleEndian(end64 + 40, 8);
            directoryAt = PacketLittleEndian(end64 + 48, 8);
            directoryEnd = end64At;
        }
        entries = count;
        return directoryAt <= directoryEnd && directoryEnd - directoryAt == directorySize;
    }
    return false;
}

// Entry names read one way whatever the locale: UTF-8 where the archive says
// so or where the bytes are UTF-8 (as most tools write them without saying
// so), else the zip format's own code page 437, in which every byte is a
// character. A name is never empty or garbled for want of a locale.
class CPacketNameConv : public wxMBConv
{
public:
    size_t ToWChar(wchar_t* dst, size_t dstLen, const char* src, size_t srcLen = wxNO_LEN) const override
    {
        const size_t utf8 = wxConvUTF8.ToWChar(dst, dstLen, src, srcLen);
        if (utf8 != wxCONV_FAILED)
            return utf8;
        // Code page 437's upper half.
        static const wchar_t kUpper[128] = {
            0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
            0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
            0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
            0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
            0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
            0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
            0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
            0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
            0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
            0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
        const size_t length = srcLen == wxNO_LEN ? std::strlen(src) + 1 : srcLen;
        if (dst && dstLen < length)
            return wxCONV_FAILED;
        for (size_t i = 0; dst && i < length; ++i)
        {
            const unsigned char byte = static_cast<unsigned char>(src[i]);
            dst[i] = byte < 0x80 ? wchar_t(byte) : kUpper[byte - 0x80];
        }
        return length;
    }
    size_t FromWChar(char* dst, size_t dstLen, const wchar_t* src, size_t srcLen = wxNO_LEN) const override
    {
        return wxConvUTF8.FromWChar(dst, dstLen, src, srcLen);
    }
    wxMBConv* Clone() const override { return new CPacketNameConv; }
};

wxMBConv& PacketNameConv()
{
    static CPacketNameConv conv;
    return conv;
}

// A zip stream over the archive from its start, through a descriptor of its
// own (the archive is opened once, never by its name again).
class CPacketZip
{
public:
    explicit CPacketZip(int archive)
    {
        const int own = archive >= 0 ? ::dup(archive) : -1;
        FILE* file = nullptr;
        if (own >= 0 && ::lseek(own, 0, SEEK_SET) == 0)
            file = ::fdopen(own, "rb");
        if (own >= 0 && !file)
            ::close(own);
        m_file = std::make_unique<wxFFileInputStream>(file);
        if (m_file->IsOk())
            m_zip = std::make_unique<wxZipInputStream>(*m_file, PacketNameConv());
    }
    wxZipInputStream* Zip() const { return m_zip.get(); }

private:
    std::unique_ptr<wxFFileInputStream> m_file;
    std::unique_ptr<wxZipInputStream> m_zip;
};

// Whether the archive's directory is whole and what its entries claim
// together (those its entry bound lets be read): the end record closes the
// file, the directory reads to its end and holds the entries the end record
// counts, each with its size. Reads no entry's data.
PacketStop ReadPacketDirectory(int archive, bool endsWithItsEnd, uint64_t directoryEntries)
{
    struct stat st;
    if (!endsWithItsEnd || ::fstat(archive, &st) != 0)
        return PacketStop::NotWhole;
    const CPacketZip packet(archive);
    wxZipInputStream* zip = packet.Zip();
    if (!zip)
        return PacketStop::NotWhole;
    uint64_t count = 0;
    int64_t claimed = 0;
    const int64_t entryLimit = g_packetEntryLimit.load();
    for (std::unique_ptr<wxZipEntry> entry(zip->GetNextEntry()); entry; entry.reset(zip->GetNextEntry()))
    {
        ++count;
        const wxFileOffset size = entry->GetSize();
        if (size < 0)
            return PacketStop::NotWhole;
        if (size <= entryLimit)
            claimed = std::min<int64_t>(claimed + size, std::numeric_limits<int64_t>::max() / 2);
    }
    if (zip->GetLastError() != wxSTREAM_EOF || count != directoryEntries)
        return PacketStop::NotWhole;
    if (claimed > PacketAllowedBytes(static_cast<int64_t>(st.st_size)))
        return PacketStop::TooLarge;
    return PacketStop::None;
}

// Reads every entry's data through, writing nothing: each must come out
// whole, exactly as large as the directory says and with the directory's
// checksum (the reader checks the entry's own header, which may say
// otherwise). An entry over its own bound is not read (the unpacking passes
// it over).
PacketStop ReadPacketData(int archive, CLocalWorkWait& wait)
{
    const CPacketZip packet(archive);
    wxZipInputStream* zip = packet.Zip();
    if (!zip)
        return PacketStop::NotWhole;
    std::vector<char> buffer(65536);
    for (std::unique_ptr<wxZipEntry> entry(zip->GetNextEntry()); entry; entry.reset(zip->GetNextEntry()))
    {
        const int64_t size = entry->GetSize();
        if (size > g_packetEntryLimit.load())
            continue;
        if (!zip->OpenEntry(*entry))
            return PacketStop::NotWhole;
        int64_t total = 0;
        uLong crc = crc32(0L, Z_NULL, 0);
        while (true)
        {
            if (!wait.GoOn())
                return PacketStop::Cancelled;
            zip->Read(buffer.data(), buffer.size());
            const size_t got = zip->LastRead();
            total += static_cast<int64_t>(got);
            if (total > size)
                return PacketStop::NotWhole;
            crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<uInt>(got));
            if (zip->Eof())
                break;
            if (!zip->IsOk() || got == 0)
                return PacketStop::NotWhole;
        }
        if (total != size || crc != entry->GetCrc())
            return PacketStop::NotWhole;
    }
    return zip->GetLastError() == wxSTREAM_EOF ? PacketStop::None : PacketStop::NotWhole;
}

// The archive lies in the ad folder, which others can write: only a regular
// file of its own is read, never what a link in its place, or in the place
// of a folder on its way, points at.
int OpenPacketArchive(const wxString& archivePath)
{
    wxString name;
    return CShareFolder::OpenParent(archivePath, name).OpenFile(name);
}

// Returns the ad's history line when the page is too large to draw (the
// proof is then not made); a drawing the user ended makes none, and is
// told by nothing.
wxString MakePacketPreview(const wxString& adFolder, const wxString& adNumber, const wxString& customerKey,
                           bool preprint, bool colour)
{
    wxString source = FindShareFileAnyExtensionCase(PacketJoin(adFolder, adNumber + "_Final.pdf"));
    if (source.empty())
        source = FindShareFileAnyExtensionCase(PacketJoin(adFolder, adNumber + "_Final.eps"));
    if (source.empty())
    {
        JobJacketLog("Both pdf and eps not found.", "Unable to make jpg");
        return wxString();
    }
    // Rendered from a copy read once from the ad folder's own file (never
    // what a link points at), kept under its name: the renderer tells an EPS
    // by it.
    const CPrivateFolder scratch;
    const wxString local = CopyRealFile(source, scratch.Path());
    wxString jpeg, tooLarge;
    if (local.empty())
        return wxString();
    if (!RenderPageToJpeg(local, jpeg, 1, &tooLarge))
    {
        if (tooLarge.empty())
        {
            JobJacketLog(CWsSettlingCalls::WorkCancelled() ? "The drawing of the proof was cancelled."
                                                           : "The proof could not be drawn.",
                         source);
            return wxString();
        }
        const wxString why = "The proof " + adNumber + ".jpg is not made: " +
                             wxString::Format(_("%s draws larger than can be shown:"), source.AfterLast('\\')) +
                             " " + tooLarge;
        JobJacketLog(why, source);
        return why;
    }
    wxString first, second, third;
    ResolvePacketFileTargets(adNumber + ".jpg", adFolder, adNumber, customerKey, "Proof", first, second, third,
                             preprint, colour);
    if (!first.empty() && ShareCopyFile(jpeg, first))
        JobJacketLog("Jpg made from " + source + " placed at location " + first + ".", wxEmptyString);
    wxRemoveFile(jpeg);
    return wxString();
}

bool IsOldPacketPreviewName(const wxString& name, const wxString& adNumber)
{
    const wxString ext = name.Contains(".") ? AsciiLower(name.AfterLast('.')) : wxString();
    if ((ext != "jpg" && ext != "jpeg") || !name.StartsWith(adNumber))
        return false;
    const wxString rest = name.Mid(adNumber.length());
    return rest.StartsWith(".") || rest.StartsWith("_");
}

// Removes the old previews in `folder` and in its subfolders. A subfolder
// that is a link is not entered (what it points at is no part of the ad
// folder); a link of a preview's name is removed as a link.
void RemovePacketPreviewsIn(const CShareFolder& folder, const wxString& adNumber)
{
    for (const wxString& name : folder.Names())
    {
        const ShareEntry kind = folder.Kind(name);
        if (kind == ShareEntry::Folder)
            RemovePacketPreviewsIn(folder.Sub(name), adNumber);
        else if ((kind == ShareEntry::File || kind == ShareEntry::Link) && IsOldPacketPreviewName(name, adNumber))
            folder.Remove(name);
    }
}
}  // namespace

PacketStop CheckPacketArchive(int archive, CLocalWorkWait& wait, uint64_t& directoryEntries)
{
    directoryEntries = 0;
    const bool endsWithItsEnd = archive >= 0 && PacketArchiveEnd(archive, directoryEntries);
    const PacketStop stop = ReadPacketDirectory(archive, endsWithItsEnd, directoryEntries);
    return stop == PacketStop::None ? ReadPacketData(archive, wait) : stop;
}

wxString PacketCustomerKey(const wxString& customerName)
{
    wxString key = customerName;
    key.Replace(".", "");
    key.Trim(true);
    return key;
}

wxString PacketEntryNameRefusal(const wxString& name)
{
    return ShareNameRefusal(name);
}

wxString PacketNotTakenText(const std::vector<PacketNotTaken>& notTaken)
{
    if (notTaken.empty())
        return wxString();
    if (notTaken.size() == 1)
        return "The file " + ReadableName(notTaken[0].name) + " is not copied: " + notTaken[0].why + ".";
    constexpr size_t kNamed = 3;
    wxString text = wxString::Format("%zu files of the job jacket are not copied: ", notTaken.size());
    for (size_t i = 0; i < notTaken.size() && i < kNamed; ++i)
        text += (i ? "; " : "") + ReadableName(notTaken[i].name) + " (" + notTaken[i].why + ")";
    if (notTaken.size() > kNamed)
        text += wxString::Format("; and %zu more.", notTaken.size() - kNamed);
    else
        text += ".";
    return text;
}

void LogPacketNotTaken(const std::vector<PacketNotTaken>& notTaken, const wxString& archivePath)
{
    constexpr size_t kLogged = 20;
    for (size_t i = 0; i < notTaken.size() && i < kLogged; ++i)
        JobJacketLog("The file " + ReadableName(notTaken[i].name) + " is not copied: " + notTaken[i].why + ".",
                     archivePath);
    if (notTaken.size() > kLogged)
        JobJacketLog(wxString::Format("%zu more files of the job jacket are not copied.", notTaken.size() - kLogged),
                     archivePath);
}

wxString PacketEntryFileName(const wxString& entryName)
{
    const size_t cut = entryName.find_last_of("/\\");
    const wxString name = cut == wxString::npos ? entryName : entryName.Mid(cut + 1);
    if (name == "." || name == "..")
        return wxString();
    return name;
}

wxString ProofDateText()
{
    // One name on every workstation, whatever its language or its zone.
    return MachineDate(CClock::Now());
}

bool ResolvePacketFileTargets(const wxString& entryName, const wxString& adFolder, const wxString& adNumber,
                              const wxString& customerKey, const wxString& reason, wxString& first,
                              wxString& second, wxString& third, bool preprint, bool colour)
{
    first.clear();
    second.clear();
    third.clear();
    const wxString ext = entryName.Contains(".") ? AsciiLower(entryName.AfterLast('.')) : wxString();
    const bool namesAd = !adNumber.empty() && entryName.Contains(adNumber);
    if (PacketExtIsOneOf(ext, {"indd", "qxp", "xml", "txt", "psd"}) && namesAd)
    {
        first = PacketJoin(adFolder, adNumber + "." + ext);
    }
    else if (PacketExtIsOneOf(ext, {"jpg", "jpeg"}) && namesAd)
    {
        if (reason == "Proof" && (!preprint || entryName.Contains("_P")))
        {
            wxString base = adNumber;
            if (PacketPrefs().GetPrefsProofNamingConvn() == "AdNumber_CustomerName")
                base += "_" + customerKey;
            first = PacketJoin(PacketPrefs().GetPrefsEProofPath(), base + (preprint ? PacketPreprintSuffix(entryName) : ".jpg"));
        }
    }
    else if (PacketExtIsOneOf(ext, {"pdf", "eps"}) && namesAd)
    {
        if (reason == "Proof")
            PacketProofTargets(entryName, ext, adFolder, adNumber, customerKey, preprint, colour, first, second, third);
        else if (reason == "Output")
            PacketOutputTargets(entryName, ext, adFolder, adNumber, preprint, colour, first, second, third);
    }
    else
    {
        // The unpack makes the folder when it writes the first entry there.
        first = PacketJoin(PacketComponentFolder(adFolder), entryName);
    }
    return !first.empty();
}

void RemoveOldPreviews(const wxString& adFolder, const wxString& adNumber)
{
    const CShareFolder folder = CShareFolder::Open(adFolder);
    const auto removable = [&folder](const wxString& name) {
        const ShareEntry kind = folder.Kind(name);
        return kind == ShareEntry::File || kind == ShareEntry::Link;
    };
    if (removable(adNumber + ".jpg"))
        folder.Remove(adNumber + ".jpg");
    else if (removable(adNumber + ".jpeg"))
        folder.Remove(adNumber + ".jpeg");
    if (!adNumber.empty())
        RemovePacketPreviewsIn(folder, adNumber);
}

bool UnZipJobJacketPacket(const wxString& adFolder, const wxString& archivePath, const wxString& reason,
                          const wxString& adNumber, const wxString& customerName, bool preprint, const wxString& adId,
                          int32_t statusId, bool colour, bool internet, uint32_t campaignUnitId, bool& statusSet,
                          bool& everyEntryCopied, bool* historyFailureTold, PacketStop* stop,
                          std::vector<wxString>* emptyEntries, std::vector<PacketNotTaken>* notTakenOut)
{
    JobJacketLog(_("Tracking ImportJobJacket Request...."), "UnZipJobJacketPacket");
    const wxString preprintText = preprint ? "1" : "0";
    const wxString customerKey = PacketCustomerKey(customerName);
    statusSet = false;
    everyEntryCopied = false;
    PacketStop stopped = PacketStop::None;
    if (!stop)
        stop = &stopped;
    *stop = PacketStop::None;
    const wxString unpacking = wxString::Format(_("Unpacking the job jacket %s..."), archivePath.AfterLast('\\'));
    const wxScopedCharBuffer unpackingUtf8 = unpacking.utf8_str();
    CLocalWorkWait wait(std::string(unpackingUtf8.data(), unpackingUtf8.length()));
    const auto history = [&](const wxString& comment) {
        wait.Pause();
        if (WriteJobJacketHistory(adId, preprintText, statusId, comment, internet, campaignUnitId, historyFailureTold))
            statusSet = true;
    };
    wxLogNull quiet;  // the caller tells what was wrong with the archive
    const int archive = OpenPacketArchive(archivePath);
    uint64_t directoryEntries = 0;
    // Proven whole before anything is removed or written: an archive still
    // being uploaded, or damaged, changes nothing and is left for another try.
    *stop = CheckPacketArchive(archive, wait, directoryEntries);
    if (*stop != PacketStop::None)
    {
        JobJacketLog(*stop == PacketStop::NotWhole   ? "The job jacket is not whole and is not unpacked."
                     : *stop == PacketStop::TooLarge ? "The job jacket unpacks to too much and is not unpacked."
                                                     : "The unpacking of the job jacket was cancelled.",
                     archivePath);
        if (archive >= 0)
            ::close(archive);
        return false;
    }
    FILE* archiveFile = archive >= 0 && ::lseek(archive, 0, SEEK_SET) == 0 ? ::fdopen(archive, "rb") : nullptr;
    if (archive >= 0 && !archiveFile)
        ::close(archive);
    wxFFileInputStream file(archiveFile);
    std::unique_ptr<wxZipInputStream> zip;
    std::unique_ptr<wxZipEntry> entry;
    if (file.IsOk())
    {
        zip = std::make_unique<wxZipInputStream>(file, PacketNameConv());
        entry.reset(zip->GetNextEntry());
    }
    if (!entry)
    {
        history(kZipCorrupted);
        return false;
    }
    RemoveOldPreviews(adFolder, adNumber);
    everyEntryCopied = true;
    // However many entries are not copied, the archive writes one row and
    // a bounded log of them.
    std::vector<PacketNotTaken> ownNotTaken;
    std::vector<PacketNotTaken>& notTaken = notTakenOut ? *notTakenOut : ownNotTaken;
    const size_t notTakenBefore = notTaken.size();
    const auto notCopied = [&](const wxString& name, const wxString& why) {
        everyEntryCopied = false;
        notTaken.push_back({name, why});
    };
    const auto tellNotCopied = [&] {
        const std::vector<PacketNotTaken> mine(notTaken.begin() + notTakenBefore, notTaken.end());
        LogPacketNotTaken(mine, archivePath);
        if (!notTakenOut && !mine.empty())
            history(PacketNotTakenText(mine));
    };
    const auto megabytes = [](const std::atomic<int64_t>& bound) {
        return static_cast<long long>(bound.load() / (1024 * 1024));
    };
    bool unpacked = false;
    bool ownPreview = false;
    int64_t unpackedBytes = 0;
    uint64_t entriesRead = 0;
    EntryCopy ended = EntryCopy::Copied;
    wxString stoppedAt;
    CPacketTargets files(adFolder);
    // Which entry wrote each target: an entry of the same archive whose name
    // comes to the same file (its folders dropped, or named after the ad) is
    // not written over it, as the archive would then be the only copy left
    // of the first.
    std::map<wxString, wxString> writtenBy;
    for (; entry; entry.reset(zip->GetNextEntry()))
    {
        ++entriesRead;
        const wxString name = PacketEntryFileName(entry->GetInternalName());
        // An empty file is no preview of the ad.
        if (IsPacketPreviewName(name, adNumber) && entry->GetSize() != 0)
            ownPreview = true;
        if (entry->IsDir())
        {
            if (PacketFolderHoldsData(*zip, *entry))
                notCopied(entry->GetInternalName() + "/", _("its name is a folder's"));
            continue;
        }
        // A file whose name can be no file's of its own ("4711/..", "4711/   ",
        // a line break, one of the program's part files, one too long for the
        // share) is not written, and the archive is not whole without it: the
        // component import takes names by the same rule.
        if (const wxString refused = PacketEntryNameRefusal(name); !refused.empty())
        {
            notCopied(entry->GetInternalName(), refused);
            continue;
        }
        // Nothing to put anywhere (the archive was read through against its
        // directory, so the size it claims is the size it has).
        if (entry->GetSize() == 0)
        {
            JobJacketLog("The file " + entry->GetInternalName() + " is empty and is not copied.", archivePath);
            if (emptyEntries)
                emptyEntries->push_back(name);
            continue;
        }
        wxString targets[3];
        ResolvePacketFileTargets(name, adFolder, adNumber, customerKey, reason, targets[0], targets[1], targets[2],
                                 preprint, colour);
        for (wxString& target : targets)
        {
            const auto earlier = target.empty() ? writtenBy.end() : writtenBy.find(PacketTargetKey(target));
            if (earlier == writtenBy.end())
                continue;
            notCopied(entry->GetInternalName(), ReadableName(earlier->second) + " of the same job jacket has its name");
            target.clear();
        }
        bool written[3] = {false, false, false};
        const EntryCopy copy = zip->OpenEntry(*entry)
                                   ? CopyPacketEntry(*zip, entry->GetSize(), targets, files, written, unpackedBytes,
                                                     wait)
                                   : EntryCopy::Broken;
        if (copy == EntryCopy::Broken)
        {
            everyEntryCopied = false;
            history(kZipCorrupted);
            break;
        }
        // Refused before a byte was read: the archive is still in step, so the
        // entries after it are unpacked.
        if (copy == EntryCopy::Refused)
        {
            notCopied(entry->GetInternalName(),
                      wxString::Format(_("it is larger than %lld MB unpacked"), megabytes(g_packetEntryLimit)));
            continue;
        }
        if (copy != EntryCopy::Copied)
        {
            ended = copy;
            stoppedAt = entry->GetInternalName();
            break;
        }
        bool anyWritten = targets[0].empty() && targets[1].empty() && targets[2].empty();
        for (int i = 0; i < 3; ++i)
        {
            const wxString& target = targets[i];
            if (target.empty())
                continue;
            if (!written[i])
                notCopied(target, _("it could not be written there"));
            else if (i > 0 || !target.Contains(kJobJacketCompTemp))
                history("The file " + target + " is copied");
            if (written[i])
                writtenBy.emplace(PacketTargetKey(target), entry->GetInternalName());
            anyWritten = anyWritten || written[i];
        }
        if (anyWritten)
            unpacked = true;
    }
    // No next entry means the end of the archive only when its own directory
    // says so: the stream ended without an error (a directory that cannot be
    // read on hides entries never reached), the archive's end record closes
    // the file, and as many entries were read as the directory holds.
    const auto directoryBroken = [&] {
        if (zip->GetLastError() == wxSTREAM_EOF && entriesRead == directoryEntries)
            return;
        everyEntryCopied = false;
        history(kZipCorrupted);
    };
    // The user may end the work during the last history row's call too.
    if (ended == EntryCopy::Copied && !wait.GoOn())
        ended = EntryCopy::Cancelled;
    if (!entry && ended != EntryCopy::Cancelled)
        directoryBroken();
    // A file not written whole ends the import: nothing more of it is
    // recorded, and the caller tells what the disk said.
    if (ended == EntryCopy::NotWritten)
    {
        everyEntryCopied = false;
        notTaken.resize(notTakenBefore);
        *stop = PacketStop::NotWritten;
        JobJacketLog("The unpacking of the job jacket ended: " + ReadableName(stoppedAt) + " could not be written.",
                     archivePath);
        return unpacked;
    }
    // Ended by the user: the work is over, and no more calls of it go out.
    if (ended == EntryCopy::Cancelled)
    {
        everyEntryCopied = false;
        notTaken.resize(notTakenBefore);
        *stop = PacketStop::Cancelled;
        JobJacketLog("The unpacking of the job jacket was cancelled at " + stoppedAt + ".", archivePath);
        return unpacked;
    }
    // An entry larger than it claimed, or an archive over its bound, ends the
    // unpacking: the note names every file left behind.
    if (ended != EntryCopy::Copied)
    {
        notCopied(stoppedAt, ended == EntryCopy::TooLarge
                                 ? wxString::Format(_("it is larger than %lld MB unpacked"),
                                                    megabytes(g_packetEntryLimit))
                                 : wxString::Format(_("the job jacket is larger than %lld MB unpacked"),
                                                    megabytes(g_packetTotalLimit)));
        const wxString after = wxString::Format(_("the unpacking ended at %s"), ReadableName(stoppedAt));
        for (entry.reset(zip->GetNextEntry()); entry; entry.reset(zip->GetNextEntry()))
        {
            ++entriesRead;
            if (!entry->IsDir())
                notCopied(entry->GetInternalName(), after);
        }
        directoryBroken();
    }
    tellNotCopied();
    if (!ownPreview && reason == "Proof")
    {
        const wxString refused = MakePacketPreview(adFolder, adNumber, customerKey, preprint, colour);
        if (!refused.empty())
            history(refused);
    }
    return unpacked;
}

void SetPacketLimits(int64_t entryBytes, int64_t totalBytes)
{
    g_packetEntryLimit = entryBytes > 0 ? entryBytes : kMaxPacketEntryBytes;
    g_packetTotalLimit = totalBytes > 0 ? totalBytes : kMaxPacketTotalBytes;
}

int64_t PacketAllowedBytes(int64_t archiveBytes)
{
    const int64_t byRatio = archiveBytes > std::numeric_limits<int64_t>::max() / kMaxPacketRatio
                                ? std::numeric_limits<int64_t>::max()
                                : archiveBytes * kMaxPacketRatio;
    return std::min(g_packetTotalLimit.load(), std::max(kPacketRatioFloorBytes, byRatio));
}

int64_t PacketEntryLimit()
{
    return g_packetEntryLimit.load();
}

bool WriteJobJacketHistory(const wxString& adId, const wxString& preprintText, int32_t statusId,
                           const wxString& comment, bool internet, uint32_t campaignUnitId, bool* historyFailureTold)
{
    if (statusId < 1)
    {
        JobJacketLog("Status is not set for Import JobJacket Request", "Unable to update History");
        return false;
    }
    const wxString text = comment.empty() ? wxString("Importing JobJacket Success") : comment;
    wxString actionText;
    int32_t actionId = 0;
    if (!ProdActionIds.Find("Import Job Jacket", actionText) || !ParseDbInteger(actionText, actionId))
        actionId = 0;
    int32_t historyId = 0;
    WriteResult written = WriteResult::RefusedWith(std::string());
    // An answer lost on its way back is settled by the ad's history, which
    // the procedure writes with the status: the user hears only what that
    // tells, and an entry that went in is not told as a failure.
    if (internet)
    {
        int32_t campaign = 0;
        if (ParseDbInteger(adId, campaign))
        {
            AdReference unit;
            unit.kind = kAdRefInternet;
            unit.id = campaign;
            unit.internet.campaignId = unit.id;
            unit.internet.campaignUnitId = static_cast<int32_t>(campaignUnitId);
            written = WriteInternetStatus({unit}, statusId, text, static_cast<int32_t>(actionId), false, historyId);
        }
    }
    else
    {
        written = ChangeAdStatusSettled(historyId, adId + ",", statusId, text, static_cast<int32_t>(actionId),
                                        preprintText == "1" ? 1 : 0, 0);
    }
    if (!written.IsLanded())
    {
        // Not known, it may still land: importing again could record it twice.
        if (!historyFailureTold || !*historyFailureTold)
            TellHistoryWrite(written, "Unable to Update Comments in Database", "the job jacket was recorded");
        if (historyFailureTold)
            *historyFailureTold = true;
        return false;
    }
    // The page shows the entry as the database holds it (its action and
    // statuses), read by its id: one row per entry.
    if (ShownHistoryPage())
    {
        const unsigned long entry = historyId > 0 ? static_cast<unsigned long>(historyId) : 0;
        if (internet)
            HistoryPage()->AppendLatestInternetHistory(entry, campaignUnitId, adId);
        else
            HistoryPage()->AppendLatestHistory(entry, preprintText == "1", adId);
    }
    return true;
}

