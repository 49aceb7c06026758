#pragma once
/// Job jackets from the outsourcers' FTP folders: fetching the newest
/// archive, and marking archives on the server by renaming them.
#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <vector>

struct addrinfo;

/// Every wait on the server is bounded (the look-up of its name and a reply
/// within the time-out, a listing or transfer that brings less than 64 KB in
/// a time-out no longer, an archive by the size the server gives and at most
/// 2 GiB) and, on a thread with a call wait installed (the UI thread), shown
/// and ended by the user through it (IWsCallWait): an ended wait fails the
/// operation with nothing written or renamed after it, and shows no box of a
/// failure.

/// Downloads the newest archive matching `pattern` (a name part, "_*" and
/// ".zip"; archive names carry their date after their last "_") from
/// `serverFolder` into `localFolder`, then renames every other listed archive
/// to "old_" + its name; those it could not rename are told in one box, as is
/// what it refused of the server (a listing or an archive too large). True
/// only when the whole archive arrived and the user did not end the work;
/// `newest` holds its name once it is known. `unused` plays no part.
/// Before it is fetched the archive is claimed: renamed on the server to
/// "claimed_" + its name, which of two imports only one gets; it stays so
/// for RenameZipOnFtp, and is given back its name when the transfer fails
/// or is ended. An archive claimed already (one as new as any other listed:
/// another import has it, or one that was killed or did not take every file
/// left it) is not taken, and is told as `whyClaimed` (when given) says.
/// `failureTold` (when given) is set when a failure was told in a box of its
/// own (a refusal, a connection or a claim that failed, an archive not given
/// back): the caller then adds no box of its own for it.
/// What the caller's records say of an archive found claimed, asked with
/// its name before that is told.
enum class ClaimedArchive
{
    /// Nothing says it was left: another import has it, or one that ended
    /// before it was done left it so.
    NotLeft,
    /// An import that did not take every file of it left it claimed, as
    /// its closing box said, until those files are dealt with.
    LeftWithFilesNotTaken,
    /// The records could not be read: either may be true.
    NotKnown
};
using ClaimedArchiveLookup = std::function<ClaimedArchive(const wxString& name)>;

bool DownloadZipFromFtp(const wxString& localFolder, const wxString& pattern, const wxString& host,
                        const wxString& user, const wxString& password, const wxString& port,
                        const wxString& serverFolder, const wxString& unused, wxString& newest,
                        bool* failureTold = nullptr, const ClaimedArchiveLookup& whyClaimed = {});

/// The date in an archive's name, as year * 10000 + month * 100 + day: the
/// text after the last "_" read as month, day and year ("12-03-2014.zip",
/// "12/03/2014"), or with dots as day, month and year ("28.11.2026.zip");
/// -1, earlier than any date, when it reads otherwise.
long long ArchiveNameDate(const wxString& name);

/// Which of the listed archive `names` is the newest, by ArchiveNameDate
/// (the last listed among equal dates): the one a download takes. Every other
/// is older, whether its date could be read or not, and is renamed old_.
/// None (npos) of no names.
size_t NewestArchive(const std::vector<wxString>& names);

/// Renames the archive `name` that a download claimed (it stands as
/// "claimed_" + `name` in `serverFolder`) to `prefix` + `name`: an empty
/// prefix gives it back under its own name, or, when an archive of that
/// name was uploaded again meanwhile, puts it aside as "old_" + `name`. Named by the bytes the server
/// lists for it (a name listed in the Windows code page); true when the
/// server did it. A rename whose answer was lost or held is read back on a
/// new connection, never sent again; one whose wait the user ended is not,
/// and sets `cancelled` (when given).
bool RenameZipOnFtp(const wxString& prefix, const wxString& host, const wxString& user,
                    const wxString& password, const wxString& port, const wxString& serverFolder,
                    const wxString& name, bool* cancelled = nullptr);

/// Gives the archive `name` that a download claimed back its name, even
/// after the user ended the work's wait; true when the server did it.
bool GiveBackZipOnFtp(const wxString& host, const wxString& user, const wxString& password, const wxString& port,
                      const wxString& serverFolder, const wxString& name);

/// How long, in seconds, any wait on the server may last before the
/// operation counts as failed. Process-wide; 60 unless set.
void SetFtpTimeoutSeconds(int seconds);
int FtpTimeoutSeconds();

/// Test seam: the host-name look-up (getaddrinfo's contract) the download
/// uses for a name that is no address; null: getaddrinfo again. Returns the
/// previous one.
using FtpNameLookup = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
FtpNameLookup ReplaceFtpNameLookup(FtpNameLookup lookup);
