#pragma once
/// The TIFF preview that a DOS EPS file (one with the binary header C5 D0 D3
/// C6) may carry beside its PostScript: the picture shown when Ghostscript
/// cannot render the file.
/// Files are local names taken as they stand (the program's own files, the
/// import's private copy, the name CShareFileReader holds): nothing here
/// turns a share path into a local one.
#include <wx/string.h>

#include <cstddef>
#include <cstdint>

/// Writes the TIFF preview section of `epsPath` (offset at byte 20, length
/// at byte 24, little-endian) into a new temporary file named in `tiffPath`.
/// False, and no file, when the file is no DOS EPS, is shorter than its
/// 30-byte header, has no preview, names a section that does not lie
/// wholly within the file, or one larger than a picture a pane shows
/// (kSharePictureBound); also when the user ended the read in the wait of
/// the window's thread (ShareCancelled tells it).
bool ExtractEpsTiffPreview(const wxString& epsPath, wxString& tiffPath);

/// The unsigned 32-bit little-endian value at `bytes`.
uint32_t ReadUInt32LE(const unsigned char* bytes);
/// Where the TIFF preview of a whole DOS EPS file held in memory lies. False
/// for no DOS EPS (under 30 bytes or another magic), no preview, or a
/// section that does not lie wholly within the `size` bytes.
bool FindEpsTiffSection(const unsigned char* bytes, size_t size, size_t& offset, size_t& length);
