#pragma once
/// How large a picture the program decodes or has drawn: bounded by its
/// pixels, whatever its file's size, as the Photoshop reader bounds its
/// own. A picture's size is read from its header before anything is
/// decoded, so a small file that unpacks to gigabytes is refused at once.
#include <wx/string.h>

#include <cstddef>
#include <cstdint>

/// The longest side, in pixels.
constexpr uint64_t kMaxPictureSide = 30000;
/// The memory decoding a picture may take at its peak: 768 MB.
constexpr uint64_t kMaxPictureBytes = uint64_t(768) * 1024 * 1024;
/// What a pixel costs at that peak: the toolkit's PNG and TIFF readers fill
/// a buffer of their own at four bytes a pixel before the picture's colour
/// and transparency (four more) are made from it.
constexpr uint64_t kPeakBytesPerPixel = 8;
constexpr uint64_t kMaxPicturePixels = kMaxPictureBytes / kPeakBytesPerPixel;

/// Whether a width x height picture may be decoded or drawn.
bool PictureSizeAllowed(uint64_t width, uint64_t height);

/// A progressive JPEG's reader passes over the whole picture once for each
/// of its scans, and a scan may take a few bytes: a small file of thousands
/// of scans took minutes. The passes are bounded as the pixels are, and
/// their number too: 32 passes over the largest picture a picture may be,
/// more over a smaller one (its writers use ten or twenty).
constexpr uint64_t kMaxJpegScans = 1000;
constexpr uint64_t kMaxJpegScanPixels = 32 * kMaxPicturePixels;

/// Whether a JPEG of `scans` scans over width x height may be decoded.
bool JpegScansAllowed(uint64_t scans, uint64_t width, uint64_t height);

/// The one line that tells why a picture is not shown: "The picture is
/// 40000 x 40000 pixels (1600000000 in all), more than a picture may have
/// (30000 pixels a side, 100663296 in all)."
wxString PictureTooLargeText(uint64_t width, uint64_t height, uint64_t pixels);
/// The line for a picture within those bounds whose file asks more memory of
/// its decoder than the peak above (a progressive JPEG keeps every
/// coefficient of the picture while it is read).
wxString PictureOverMemoryText(uint64_t width, uint64_t height);

/// The formats whose size ReadPictureSize knows.
enum class PictureFormat
{
    Unknown,
    Png,
    Jpeg,
    Gif,
    Bmp,
    Tiff,
    Ico
};

/// The format of the bytes, told by their first bytes.
PictureFormat SniffPictureFormat(const unsigned char* bytes, size_t length);

/// What a picture's header declares.
struct PictureSize
{
    PictureFormat format = PictureFormat::Unknown;
    /// The largest width and height of any of its pictures (every frame of
    /// a GIF, every entry of an icon, the first directory of a TIFF, which
    /// is the one decoded).
    uint64_t width = 0;
    uint64_t height = 0;
    /// The pixels a decoder holds for all of them at once.
    uint64_t pixels = 0;

    bool Allowed() const;
};

/// Reads the header of the bytes. False when the format is not known or its
/// header is cut short.
bool ReadPictureSize(const unsigned char* bytes, size_t length, PictureSize& size);

/// The same for a local file, reading no more than its first `readBound`
/// bytes. False when it cannot be read or its header is not found there,
/// and when the user ended the read in the wait of the window's thread
/// (ShareCancelled tells it).
bool ReadPictureFileSize(const wxString& path, uint64_t readBound, PictureSize& size);

/// Whether the bytes are a whole picture of `format`: its header sound and
/// its data all there. A PNG's chunks run to its end chunk, a JPEG's data
/// past its frame header to its end-of-image marker, a GIF's blocks to its
/// trailer, a BMP's pixel rows as its header declares them, a TIFF's strips
/// or tiles within the bytes. A JPEG of more scans than JpegScansAllowed
/// takes is none either. A file cut short or damaged is no picture,
/// though a reader would finish it in grey or garbage. Icons are left to
/// their reader (true); an unknown format is no picture.
bool PictureDataComplete(const unsigned char* bytes, size_t length, PictureFormat format);

/// The same for a local file of any format named here, walked through a
/// small window of it without decoding it. False also when the file cannot
/// be read or is of no format named here, and when the user ended the walk
/// in the wait of the window's thread (ShareCancelled tells it).
bool PictureFileWhole(const wxString& path);

/// How many of the bytes of a GIF run to the end of its first image, the
/// extensions before it included; 0 when they hold no whole image. Its
/// reader decodes every frame, each at a cost of its own however small:
/// the one shown is the first.
size_t GifFirstFrameLength(const unsigned char* bytes, size_t length);
