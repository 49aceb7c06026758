#pragma once
/// Replacing a file whole: the new content goes to a temporary file beside it,
/// is flushed to disk and then renamed over the old one, so a crash or a full
/// disk mid-write leaves the old file as it was.
#include <wx/string.h>
#include <string>

class CAtomicFile
{
public:
    /// Replaces (or creates) the local file `path` with `bytes`. On failure the
    /// old file is untouched, `error` (when given) says why, and the result is false.
    static bool Write(const wxString& path, const std::string& bytes, wxString* error = nullptr);
    /// As Write, but a file that already holds exactly `bytes` is left as it
    /// is: the preference files are written several times at each start,
    /// nearly always with what they hold, and each flush to disk waits.
    static bool WriteIfChanged(const wxString& path, const std::string& bytes, wxString* error = nullptr);
};
