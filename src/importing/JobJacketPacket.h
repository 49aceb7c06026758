#pragma once
/// A job jacket is the zip archive an outsourcer returns for one ad. Its
/// entries become the production group's proofs and final output, the ad
/// folder's own documents, and (what is left, in the component folder) the
/// ad's components; each copy is written into the ad's history with the
/// status the outsourcing settings prescribe.
///
/// Paths are Windows paths ("\" separators) as the settings hold them; they
/// are mapped to local paths only when a file is touched.
#include <wx/string.h>
#include <cstdint>
#include <vector>

class CLocalWorkWait;

/// The folder under the ad folder that collects the entries meant to become
/// components.
extern const char* const kJobJacketCompTemp;  // "JobJacketCompTemp"
/// The history comment of an archive that cannot be read.
extern const char* const kZipCorrupted;

/// The customer name with every "." removed and trailing blanks cut.
wxString PacketCustomerKey(const wxString& customerName);

/// The file name an archive entry is unpacked under: its text after the last
/// "/" or "\" (zip names use "/", and a name such as "../../x" must not leave
/// the targets); empty for folders and for "." and "..".
wxString PacketEntryFileName(const wxString& entryName);

/// Today's date on the service's calendar in the fixed form ("2026-12-21"): a file name.
wxString ProofDateText();

/// Up to three targets of the entry `entryName` (a plain file name) under the
/// current group's proof, final and e-proof settings; an empty target is not
/// written. True when the first target is not empty.
bool ResolvePacketFileTargets(const wxString& entryName, const wxString& adFolder, const wxString& adNumber,
                              const wxString& customerKey, const wxString& reason, wxString& first,
                              wxString& second, wxString& third, bool preprint, bool colour);

/// Deletes the ad's previews: ad number + ".jpg" (else ".jpeg") in the ad
/// folder, then every "jpg" or "jpeg" file below the folder named after the
/// ad number and followed by ".", "_" or nothing else (so 47110's pictures
/// stay when 4711's go). A link of such a name is removed as a link; a
/// folder that is a link is not entered.
void RemoveOldPreviews(const wxString& adFolder, const wxString& adNumber);

/// The most one entry may unpack to (1 GiB): a few megabytes of archive can
/// inflate to far more than any proof or layout, and would fill the disk.
constexpr int64_t kMaxPacketEntryBytes = int64_t(1) << 30;
/// The most one archive may unpack to, all its entries together (4 GiB):
/// many entries each under their own bound would fill the disk as well.
constexpr int64_t kMaxPacketTotalBytes = int64_t(4) << 30;
/// What an archive may unpack to at most for each byte of its own: far more
/// than layouts, proofs and pictures pack by, far less than a crafted
/// archive does (a few megabytes that would fill the share).
constexpr int64_t kMaxPacketRatio = 100;
/// Below this an archive may unpack to as much whatever its own size.
constexpr int64_t kPacketRatioFloorBytes = int64_t(64) << 20;
/// The most an archive of `archiveBytes` may unpack to, all entries together.
int64_t PacketAllowedBytes(int64_t archiveBytes);
/// Tests lower the bounds; zero or less puts the constant back.
void SetPacketLimits(int64_t entryBytes, int64_t totalBytes);
/// The bound one entry is held to now; the component folder's files are
/// copied off the share under it too.
int64_t PacketEntryLimit();

/// Why an unpacking wrote nothing, or stopped.
enum class PacketStop
{
    None,
    NotWhole,   ///< not proven whole: cut short (still being uploaded), its directory or an entry damaged
    TooLarge,   ///< its entries together claim more than the archive may unpack to
    Cancelled,  ///< the user ended the wait
    NotWritten  ///< a file of it could not be written whole (a full disk): the unpacking ended there
};

/// Whether the archive open at `archive` (-1: none) is whole and within its
/// bounds, before anything is written for it: its end record closes the
/// file, its directory holds the entries the end record counts, and every
/// entry's data reads through to the size and checksum the directory gives.
/// The user may end the reading in `wait` (Cancelled). `directoryEntries`
/// gets the count of the directory's entries.
PacketStop CheckPacketArchive(int archive, CLocalWorkWait& wait, uint64_t& directoryEntries);

/// An entry of a job jacket that was not taken, named as the archive names
/// it (or the target it could not be written to), and why, as a phrase:
/// "its name is a folder's".
struct PacketNotTaken
{
    wxString name;
    wxString why;
};

/// Which names of a job jacket's entries the unpacking writes and the
/// component import takes: why `name` (the entry's name without its folders)
/// is not taken, empty when it is.
wxString PacketEntryNameRefusal(const wxString& name);

/// The one history row of the entries an archive's import did not take:
/// how many, the first few named with why.
wxString PacketNotTakenText(const std::vector<PacketNotTaken>& notTaken);

/// Logs what was not taken: the first few each with why, then how many more.
void LogPacketNotTaken(const std::vector<PacketNotTaken>& notTaken, const wxString& archivePath);

/// Unpacks the archive into its targets, writing a history row for each
/// copy, and renders a preview from the ad's final output when a proof
/// packet brings none. Each entry is streamed to its targets through part
/// files beside them, put in place only once the entry is whole, so nothing
/// is left half-written. An entry whose own size is over its bound is
/// refused before it is read and the rest unpacked; an entry that comes out
/// larger than it claimed, or one that takes the archive over its bound,
/// ends the unpacking, and the history names every file left behind.
/// Before anything is written or removed the archive is read through once:
/// one not proven whole (its own end record does not close the file, as when
/// it is cut short; its directory cannot be read to its end or counts other
/// entries; an entry's data is damaged or comes out larger than its
/// directory says) writes nothing, no history and no status, and `stop` says
/// NotWhole; one whose entries together claim more than PacketAllowedBytes
/// of its size does the same with TooLarge. The reading lets the thread's
/// wait show and be ended (Cancelled): ended before the unpacking, nothing is
/// written; during it, the files already written stay and the rest are not
/// written. An archive whole but empty gets the corrupted row, and a proof
/// whose page is too large to draw a row saying so. True when at least
/// one file entry was read and written where it belongs (or had nowhere to
/// go); `statusSet` when at least one history row, and so the status, was
/// written; `everyEntryCopied` when the archive was read whole and every
/// entry reached every target it has, so that nothing is lost with it.
/// `historyFailureTold` as for WriteJobJacketHistory. An empty file entry
/// has nothing to put anywhere and is not written (it would replace the ad's
/// document or a proof with an empty file): its name goes to `emptyEntries`.
/// Entries not copied (a name PacketEntryNameRefusal refuses, one too large,
/// a target that could not be written, those left when the unpacking
/// ended) write no row each, however many: they go to `notTaken` when given,
/// for the caller's one row and box; else one row (PacketNotTakenText) ends
/// the unpacking. An unpacking the user ended writes none.
bool UnZipJobJacketPacket(const wxString& adFolder, const wxString& archivePath, const wxString& reason,
                          const wxString& adNumber, const wxString& customerName, bool preprint, const wxString& adId,
                          int32_t statusId, bool colour, bool internet, uint32_t campaignUnitId, bool& statusSet,
                          bool& everyEntryCopied, bool* historyFailureTold = nullptr,
                          PacketStop* stop = nullptr, std::vector<wxString>* emptyEntries = nullptr,
                          std::vector<PacketNotTaken>* notTaken = nullptr);

/// Sets the ad's status to `statusId` and records `comment` ("Importing
/// JobJacket Success" when empty) in its history. False without a status
/// (below 1), when the service refused it, or when its answer got lost and
/// the ad's history does not hold the entry ("Unable to Update Comments in
/// Database" is shown then). A lost answer whose entry the history holds is
/// written, and nothing is shown. One import's entries share
/// `historyFailureTold`, when given: its failure is told once.
bool WriteJobJacketHistory(const wxString& adId, const wxString& preprintText, int32_t statusId,
                           const wxString& comment, bool internet, uint32_t campaignUnitId,
                           bool* historyFailureTold = nullptr);
