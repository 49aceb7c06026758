#pragma once
/// When a file was made. Linux keeps a birth time only on some file systems
/// and only statx reports it; where it is missing the last modification
/// stands in, which for proof files written once is the same moment.
#include <wx/datetime.h>
#include <wx/string.h>
#include <cstdint>

class wxFileName;

/// Nanoseconds since 1970-01-01 UTC of the file's birth (else its last
/// modification); false when the file can't be read.
bool GetFileCreationTime(const wxString& localPath, int64_t& nanoseconds);

/// The file's last access, modification and change (or creation) times as
/// the toolkit reads them, each made the service's wall time (CClock): what
/// the program shows and stores of a file's times is on the service's
/// calendar, like every time it holds. A time not asked for is null; one not
/// read is invalid. False when none could be read.
bool GetFileTimesOnServiceClock(const wxFileName& file, wxDateTime* accessed, wxDateTime* modified,
                                wxDateTime* created);
