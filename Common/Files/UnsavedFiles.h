#pragma once
/// The program's own settings files (the preference files, the registry
/// stand-in) are written as they change. One that could not be written keeps
/// its old content, and what was changed is lost when the program ends: the
/// user hears of it once per file, by the file's name and the cause, until
/// one of its writes lands again.
#include "platform/AtomicFile.h"

#include <wx/string.h>

/// After a write of `path`: `landed`, or not, with `why` naming the cause.
/// A failed write is logged with `logText`; the first one since the file was
/// last written is told as `message` (a format of the file and the cause).
void SettingsFileWritten(const wxString& path, bool landed, const wxString& why, const char* logText,
                         const wxString& message);

/// The sentence that tells why a write of the program's files failed, for
/// the road's own box, note or history: a full disk as one ("There is no room
/// left in FOLDER (CAUSE)."), anything else by the folder and the cause.
wxString WriteFailureText(const CWriteFailure& failure);
/// The same as a phrase, for a road whose message says "NAME: why.".
wxString WriteFailurePhrase(const CWriteFailure& failure);
