#pragma once
/// Reader for Photoshop documents (version 1): draws the merged image of a
/// document into a 24-bit RGB picture, converting its colour mode on the way.
/// Layers are skipped. One object serves one load.
/// Files are local names taken as they stand (the program's own files, the
/// import's private copy, the name CShareFileReader holds): nothing here
/// turns a share path into a local one.
#include <wx/string.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

/// The drawn picture: rows top to bottom, three bytes (red, green, blue) per
/// pixel, plus the resolution the document asked for.
struct CPsdBitmap
{
    int width = 0;
    int height = 0;
    int xPixelsPerMetre = 3780;
    int yPixelsPerMetre = 3780;
    std::vector<unsigned char> rgb;
};

class CPSDDevice
{
public:
    /// Most the reader holds at once, in bytes: the samples of the channels
    /// drawn and the picture drawn from them. Anything bigger is treated like
    /// a failed allocation (-6).
    static const int64_t kMaxImageBytes;

    CPSDDevice();
    ~CPSDDevice();
    CPSDDevice(const CPSDDevice&) = delete;
    CPSDDevice& operator=(const CPSDDevice&) = delete;

    /// Reads the document; 0 when the image data was processed (a picture is
    /// then available unless the data was short or its mode is not drawn),
    /// otherwise a negative failure code.
    int Load(const wxString& path);
    /// The file is no whole Photoshop document: its header or sections
    /// cannot be read, or its picture data is cut short (a mode that is not
    /// drawn is no damage).
    bool Damaged() const { return m_damaged; }
    /// Why the picture is too large to be read, as the other readers say it
    /// (PictureTooLargeText): its size in its header, or its data past the
    /// reader's bound; empty when it was not refused for its size.
    const wxString& TooLarge() const { return m_tooLarge; }
    /// Hands the picture to the caller (null when none was drawn).
    std::unique_ptr<CPsdBitmap> DetachBitmap();

    /// Folds n big-endian bytes (1, 2 or 4) into an integer.
    static int32_t ReadBigEndian(const unsigned char* bytes, int n);
    static void CmykToRgb(double c, double m, double y, double k, int& r, int& g, int& b);
    static void LabToRgb(int L, int a, int b, int& red, int& green, int& blue);
    static void XyzToRgb(double X, double Y, double Z, int& red, int& green, int& blue);

    struct HeaderInfo
    {
        int16_t nChannels = -1;
        int32_t nHeight = -1;
        int32_t nWidth = -1;
        int16_t nBitsPerPixel = -1;
        int16_t nColourMode = -1;
    };
    struct ColourModeData
    {
        int32_t nLength = -1;
        std::vector<unsigned char> ColourData;
    };
    struct PSDResourceBlock
    {
        int32_t nLength = -1;
        char OSType[4] = {0, 0, 0, 0};
        int16_t nID = -1;
        std::string strName;
        int32_t nSize = -1;
    };
    struct ResolutionInfo
    {
        int16_t hRes = -1;
        int32_t hResUnit = -1;
        int16_t widthUnit = -1;
        int16_t vRes = -1;
        int32_t vResUnit = -1;
        int16_t heightUnit = -1;
    };
    struct ObsoleteHeader
    {
        int16_t nChannels = -1;
        int16_t nRows = -1;
        int16_t nColumns = -1;
        int16_t nDepth = -1;
        int16_t nMode = -1;
        bool bValid = false;
    };
    struct DisplayInfo
    {
        int16_t ColourSpace = -1;
        int16_t Colour[4] = {0, 0, 0, 0};
        int16_t Opacity = -1;
        bool kind = false;
        unsigned char padding = 48;
        bool bValid = false;
    };
    struct ThumbNail
    {
        int32_t nFormat = 0;
        int32_t nWidth = 0;
        int32_t nHeight = 0;
        int32_t nWidthBytes = 0;
        int32_t nSize = 0;
        int32_t nCompressedSize = 0;
        int16_t nBitPerPixel = 0;
        int16_t nPlanes = 0;
        bool bValid = false;
    };

    const HeaderInfo& GetHeader() const { return header_info; }
    const ResolutionInfo& GetResolution() const { return m_resolution; }
    bool HasResolution() const { return m_hasResolution; }
    int16_t GetColourCount() const { return mnColourCount; }
    int16_t GetTransparentIndex() const { return m_transparentIndex; }
    int32_t GetGlobalAngle() const { return m_globalAngle; }
    const ObsoleteHeader& GetObsoleteHeader() const { return m_obsoleteHeader; }
    const DisplayInfo& GetDisplayInfo() const { return display_info; }
    const ThumbNail& GetThumbnail() const { return m_thumbnail; }
    bool GetCopyright() const { return m_copyright; }
    const std::vector<std::string>& GetAlphaChannelNames() const { return m_alphaNames; }

private:
    bool ReadHeader();
    bool ReadColourModeData();
    bool ReadImageResources();
    void SkipLayerAndMaskInfo();
    int ReadImageData();
    /// Refuses image data of `bytes`, past kMaxImageBytes, saying why.
    int DataTooLarge(int64_t bytes);
    bool CreateBitmap(int width, int height, int xppm, int yppm, int bitsPerPixel);
    void DrawImageData(const std::vector<unsigned char>& buffer, int sampleSize);

    /// Marks the document cut short; the image data's "no picture" (0).
    int Cut();
    bool ReadBytes(unsigned char* out, size_t n);
    bool ReadValue(int n, int32_t& value);
    int64_t BytesLeft();
    bool ReadResourceData(int64_t dataEnd);
    /// Decodes the run-length planes of `channels` channels of `b`-byte
    /// samples into `buffer`, keeping the first `sampleSize` bytes of each
    /// sample of the first `kept` channels, one pixel's samples together.
    bool DecodeRle(std::vector<unsigned char>& buffer, int64_t pixels, int channels, int kept, int b,
                   int sampleSize);

    std::unique_ptr<CPsdBitmap> mhBitmap;
    HeaderInfo header_info;
    ColourModeData colour_mode_data;
    int16_t mnColourCount = -1;
    int16_t m_transparentIndex = -1;
    PSDResourceBlock m_block;
    int32_t m_globalAngle = 30;
    ResolutionInfo m_resolution;
    bool m_hasResolution = false;
    ObsoleteHeader m_obsoleteHeader;
    DisplayInfo display_info;
    ThumbNail m_thumbnail;
    bool m_copyright = false;
    std::vector<std::string> m_alphaNames;

    FILE* m_file = nullptr;
    bool m_damaged = false;
    wxString m_tooLarge;
};

/// Writes the Photoshop file as a JPEG into a new temporary file whose name
/// is left in jpegPath, also when the conversion fails; `*damaged` tells
/// whether it failed because the file is no whole document (CPSDDevice::Damaged),
/// `*tooLarge` the line of a picture refused for its size (CPSDDevice::TooLarge).
bool ConvertPsdToJpeg(const wxString& psdPath, wxString& jpegPath, bool* damaged = nullptr,
                      wxString* tooLarge = nullptr);

/// Colour content from the header alone: 2 grey, 3 RGB, 4 CMYK, 0 another
/// mode, -2 unreadable or not a Photoshop document.
int GetPsdColorContent(const wxString& path);

/// Whether the file is no whole Photoshop document (CPSDDevice::Damaged);
/// read only where its conversion failed.
bool PsdDocumentDamaged(const wxString& path);
