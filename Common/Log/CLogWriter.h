#pragma once
/// The main log: one text file per weekday ("Kestrovan_Monday.txt") in the
/// log folder, each entry a framed block of eight lines.
#include "Common/Base/CSingleton.h"
#include <wx/string.h>
#include <cstdint>

class CLogWriter : public CSingleton
{
public:
    /// Creates the writer on the first call with its file in `folder` (a
    /// Windows-style folder as the preferences hold it); later calls ignore
    /// the argument. Returns the writer.
    static CLogWriter* Instance(const wxString& folder);
    /// The writer, or null before Instance(folder) and after Reset().
    static CLogWriter* Get();
    static void Reset();

    virtual ~CLogWriter() = default;

    /// Appends one entry; failures to write are silent.
    void Write(const wxChar* message, int32_t optionalInt, wxString optionalString,
               const wxChar* file, int32_t line, const char* function);

    /// The log file as the program names it (Windows form). Its folder may
    /// lie on the share: it is reached as the share's files are, without
    /// following a link below its root, and no entry goes through a link at
    /// the file's name.
    const wxString& GetPath() const { return m_path; }

    /// The eight lines of one entry, each closed by a line feed. A control
    /// character in a value is escaped ("\n", "\r", "\t", "\x1B"), so that
    /// whatever an entry records stays on its own line.
    static wxString ComposeEntry(const wxString& message, int32_t optionalInt,
                                 const wxString& optionalString, const wxString& file,
                                 int32_t line, const wxString& function);

private:
    explicit CLogWriter(const wxString& folder);
    wxString m_path;
};

/// `text` on one line: a line break or another control character (C0, DEL
/// and the C1 range, which some readers take for a line break too) becomes
/// its escape. What an entry records, and a name a message lists one to a
/// line, never spans lines.
wxString OnOneLine(const wxString& text);

/// The shorthand every call site uses: message, -5, detail, source position.
/// Entries made before the writer exists (at most 100) are written first
/// when it is created.
void KvLogEntry(const wxString& message, const wxString& detail, const char* file, int line);
#define KVLOG(message, detail) KvLogEntry((message), (detail), __FILE__, __LINE__)
