#pragma once
/// JPEG reading and writing through libjpeg for the colour checks and the
/// previews: the colour space of a JPEG, RGB copies of CMYK JPEGs, and JPEG
/// files written from RGB pictures.
/// Files are local names taken as they stand (the program's own files, the
/// import's private copy, the name CShareFileReader holds): nothing here
/// turns a share path into a local one.
#include <wx/string.h>

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include <jpeglib.h>

/// Colour content of a JPEG from its header: 2 grey, 3 RGB (YCbCr and RGB
/// files), 4 CMYK (CMYK and YCCK files), -2 unreadable or another space.
int GetJpegColorContent(const wxString& path);

/// Re-encodes a CMYK JPEG as an RGB JPEG in a new temporary file whose name
/// is left in target, also when the source is no CMYK JPEG or fails to read.
/// One with more pixels than a picture may have (PictureBounds.h) is not
/// converted: false, logged, and its line given in `*tooLarge` when asked for.
bool ConvertCmykJpegToRgb(const wxString& source, wxString& target, wxString* tooLarge = nullptr);

/// Decodes the JPEG in the bytes to RGB (three bytes a pixel, rows top to
/// bottom) at the smallest of the library's scales (n/8) that still covers
/// the picture fitted into `fitWidth` x `fitHeight`, or at a smaller one
/// when that has more pixels than a picture may have: a picture too large to
/// be decoded whole is still shown in a window's room. False when it is
/// damaged, cut short, or too large even at an eighth.
bool DecodeJpegToFit(const unsigned char* bytes, size_t length, int fitWidth, int fitHeight,
                     std::vector<unsigned char>& rgb, int& width, int& height);

enum class JpegDecoded
{
    Whole,
    /// Damaged, cut short, more pixels or scans than a picture may have.
    Failed,
    /// Its decoding would take the library more than the memory it was given
    /// (a progressive file keeps every coefficient of the picture).
    OverMemory
};
/// Decodes the JPEG in the bytes whole to RGB (three bytes a pixel, rows top
/// to bottom) into the buffer `target(width, height)` gives once its size
/// is known (null: not decoded), the library's own buffers held within
/// `libraryMemory` bytes, whatever the file asks for.
JpegDecoded DecodeJpegWhole(const unsigned char* bytes, size_t length, uint64_t libraryMemory,
                            const std::function<unsigned char*(int, int)>& target);

/// Writes width x height pixels of three bytes each (rows top to bottom) as
/// a JPEG with the library's default settings; false when nothing usable was
/// written.
bool WriteRgbJpeg(const wxString& path, int width, int height, const unsigned char* rgb);

/// The error manager the JPEG routines install: the library's own fields
/// followed by the caller's recovery point.
struct KvJpegErrorMgr
{
    jpeg_error_mgr pub;
    jmp_buf setjmpBuffer;
};

/// Error exit for libjpeg (KvJpegErrorMgr::pub.error_exit): prints the
/// library's message and jumps with 1 to KvJpegErrorMgr::setjmpBuffer.
[[noreturn]] void JpegErrorExit(j_common_ptr info);
