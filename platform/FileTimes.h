#pragma once
/// When a file was made. Linux keeps a birth time only on some file systems
/// and only statx reports it; where it is missing the last modification
/// stands in, which for proof files written once is the same moment.
#include <wx/string.h>
#include <cstdint>

/// Nanoseconds since 1970-01-01 UTC of the file's birth (else its last
/// modification); false when the file can't be read.
bool GetFileCreationTime(const wxString& localPath, int64_t& nanoseconds);
