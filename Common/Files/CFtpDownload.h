#pragma once
/// Job jackets from the outsourcers' FTP folders: fetching the newest
/// archive, and marking archives on the server by renaming them.
#include <wx/string.h>

/// Downloads the newest archive matching `pattern` (a name part, "_*" and
/// ".zip"; archive names carry their date after their last "_") from
/// `serverFolder` into `localFolder`, then renames every other listed archive
/// to "old_" + its name. True only when the whole archive arrived; `newest`
/// holds its name once it is known. `unused` plays no part.
bool DownloadZipFromFtp(const wxString& localFolder, const wxString& pattern, const wxString& host,
                        const wxString& user, const wxString& password, const wxString& port,
                        const wxString& serverFolder, const wxString& unused, wxString& newest);

/// Renames `name` in `serverFolder` to `prefix` + `name`; true when the
/// server did it.
bool RenameZipOnFtp(const wxString& prefix, const wxString& host, const wxString& user,
                    const wxString& password, const wxString& port, const wxString& serverFolder,
                    const wxString& name);

/// Sets up the toolkit's sockets. Call once on the main thread at start-up:
/// wx only allows that there, and a download runs on a worker.
void InitialiseSockets();

/// How long, in seconds, any wait on the server may last before the
/// operation counts as failed. Process-wide; 60 unless set.
void SetFtpTimeoutSeconds(int seconds);
int FtpTimeoutSeconds();
