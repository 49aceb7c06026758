/*
 * Reads and writes JPEG data through libjpeg: it tells a file's colour kind, turns a CMYK file
 * into an RGB one, decodes bytes in memory to RGB rows and encodes such rows to a file. Each
 * function that uses the library installs the same error manager and a setjmp point, so a fatal
 * error at any depth lands there, destroys the library objects and becomes a return value. The
 * error manager goes in before the object is created; memory bound, progress monitor and source
 * follow, because creation clears the struct. Both in-memory decoders share DecodeJpegRgb and
 * differ in the scale they choose. Both writers collect the picture in an EncodedJpeg, so the
 * target is written only once encoding has finished.
 */
#include "Common/Graphics/CJpegCodec.h"

#include "Common/Graphics/PictureBounds.h"
#include "Common/Log/CLogWriter.h"
#include "Common/Text/CUtils.h"
#include "platform/AtomicFile.h"
#include "platform/SystemPaths.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <new>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

void JpegErrorExit(j_common_ptr info)
{
    // The library hands back only the pointer to pub that InstallErrors returned. The cast is
    // valid only while pub is the first member of KvJpegErrorMgr.
    KvJpegErrorMgr* err = reinterpret_cast<KvJpegErrorMgr*>(info->err);
    (*info->err->output_message)(info);
    // The library requires that error_exit does not return. The jump lands in the function whose
    // setjmp filled this buffer, so that function must still be running.
    std::longjmp(err->setjmpBuffer, 1);
}

namespace
{
// Coefficient buffers of progressive files grow with the picture; a crafted
// header must not make the library ask for more than this.
const long kMaxJpegMemory = 512L * 1024 * 1024;

// A file whose picture data ends early or is damaged is a damaged file, not
// a picture to be completed in grey.
void EmitMessage(j_common_ptr cinfo, int level)
{
    // Negative levels are warnings about the data; other levels are trace messages and are
    // dropped.
    if (level < 0)
    {
        switch (cinfo->err->msg_code)
        {
        case JWRN_JPEG_EOF:
        case JWRN_HIT_MARKER:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_MUST_RESYNC:
            // This does not come back. The warning's code stays in msg_code, so DecodeJpegRgb
            // reports such a file as Failed and not as OverMemory.
            cinfo->err->error_exit(cinfo);
            break;
        default:
            cinfo->err->num_warnings++;
            break;
        }
    }
}

// Each scan of a progressive file is a pass over the whole picture: a file
// of more scans than a picture may take is ended as a damaged one.
void CountScans(j_common_ptr common)
{
    if (!common->is_decompressor)
        return;
    const auto* info = reinterpret_cast<j_decompress_ptr>(common);
    // The scan number is signed, so it is held at 0 or above before the cast; a negative one would
    // become a huge count.
    if (!JpegScansAllowed(uint64_t(std::max(info->input_scan_number, 0)), info->image_width, info->image_height))
    {
        common->err->msg_code = JERR_BAD_PROGRESSION;
        common->err->error_exit(common);
    }
}

// The library keeps the pointer, so the caller's progress struct must live as long as the
// decompressor. Assign the result only after jpeg_create_decompress, which would clear it.
jpeg_progress_mgr* ScanCounter(jpeg_progress_mgr& progress)
{
    progress = jpeg_progress_mgr();
    progress.progress_monitor = CountScans;
    return &progress;
}

// jpeg_std_error fills in every handler, so the two replacements must come after it.
jpeg_error_mgr* InstallErrors(KvJpegErrorMgr& err)
{
    jpeg_std_error(&err.pub);
    err.pub.error_exit = JpegErrorExit;
    err.pub.emit_message = EmitMessage;
    return &err.pub;
}

FILE* Open(const wxString& path, const char* mode)
{
    return std::fopen(path.fn_str(), mode);
}

/// A picture encoded in memory, put in its file whole by the one module that
/// writes the program's files (which checks every write and tells a full
/// disk by its folder).
struct EncodedJpeg
{
    jpeg_destination_mgr pub;
    std::vector<JOCTET> bytes;

    // The three callbacks are plain C function pointers and capture nothing; they find their
    // object through client_data, which Into sets.
    EncodedJpeg()
    {
        pub.init_destination = [](j_compress_ptr c) {
            auto* self = static_cast<EncodedJpeg*>(c->client_data);
            self->Grow(c, 0);
        };
        pub.empty_output_buffer = [](j_compress_ptr c) -> boolean {
            auto* self = static_cast<EncodedJpeg*>(c->client_data);
            // When this is called the whole buffer is full, whatever free_in_buffer says, so the
            // used length is the full size.
            self->Grow(c, self->bytes.size());
            return TRUE;
        };
        pub.term_destination = [](j_compress_ptr c) {
            auto* self = static_cast<EncodedJpeg*>(c->client_data);
            // Cuts off the unused tail: with 131072 bytes of room and 31072 free, 100000 remain.
            // Before jpeg_finish_compress has run this, the vector still ends in filler.
            self->bytes.resize(self->bytes.size() - self->pub.free_in_buffer);
        };
    }
    // The library holds pointers to this object and into its bytes, so a copy would leave them
    // aimed at the old one.
    EncodedJpeg(const EncodedJpeg&) = delete;
    EncodedJpeg& operator=(const EncodedJpeg&) = delete;

    /// The library's buffer full up to `used`: twice as much room.
    void Grow(j_compress_ptr c, size_t used)
    {
        bool grown = true;
        try
        {
            // The first call has used = 0 and gives 65536 bytes; when those are full the size
            // becomes 131072, with the second half free.
            bytes.resize(std::max<size_t>(used * 2, 64 * 1024));
        }
        catch (const std::bad_alloc&)
        {
            grown = false;
        }
        // Raised outside the catch block, because the error leaves by longjmp and would skip the
        // end of the exception's handling. The exception itself must not travel through the
        // library's C code either.
        if (!grown)
            ERREXIT1(c, JERR_OUT_OF_MEMORY, 10);
        // The resize may have moved the bytes, so the write position is worked out again from the
        // new start.
        pub.next_output_byte = bytes.data() + used;
        pub.free_in_buffer = bytes.size() - used;
    }
    void Into(j_compress_ptr c)
    {
        c->client_data = this;
        c->dest = &pub;
    }
    // Call only after jpeg_finish_compress, which trims the bytes to their real length.
    bool WriteTo(const wxString& path) const { return !bytes.empty() && FillLocalFile(path, bytes.data(), bytes.size()); }
};
}

int GetJpegColorContent(const wxString& path)
{
    FILE* volatile file = Open(path, "rb");
    if (!file)
        return -2;
    jpeg_decompress_struct cinfo;
    KvJpegErrorMgr err;
    cinfo.err = InstallErrors(err);
    if (setjmp(err.setjmpBuffer))
    {
        jpeg_destroy_decompress(&cinfo);
        std::fclose(file);
        return -2;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    // Only the header is read. It also sets the default output space used below: YCbCr files count
    // as RGB and YCCK files as CMYK.
    jpeg_read_header(&cinfo, TRUE);
    int result = -2;
    switch (cinfo.out_color_space)
    {
    case JCS_GRAYSCALE:
        result = 2;
        break;
    case JCS_CMYK:
        result = 4;
        break;
    case JCS_RGB:
        result = 3;
        break;
    default:
        break;
    }
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    return result;
}

bool ConvertCmykJpegToRgb(const wxString& source, wxString& target, wxString* tooLarge)
{
    // Set before anything can fail, so a false return may still leave a name in target.
    target = CSystemPaths::NewTempFileName("CL");
    FILE* volatile in = Open(source, "rb");
    if (!in)
        return false;
    EncodedJpeg out;

    jpeg_decompress_struct dinfo;
    jpeg_compress_struct cinfo;
    // Both objects share one error manager, so one recovery point serves.
    KvJpegErrorMgr err;
    dinfo.err = InstallErrors(err);
    cinfo.err = &err.pub;
    jpeg_progress_mgr scanCounter;
    // Tells the recovery point whether cinfo has been initialised and may be destroyed. It changes
    // after setjmp, so it must be volatile to have a defined value after the jump.
    volatile bool compressorMade = false;
    std::vector<JSAMPLE> cmykRow, rgbRow;

    if (setjmp(err.setjmpBuffer))
    {
        if (compressorMade)
            jpeg_destroy_compress(&cinfo);
        jpeg_destroy_decompress(&dinfo);
        std::fclose(in);
        return false;
    }
    jpeg_create_decompress(&dinfo);
    dinfo.mem->max_memory_to_use = kMaxJpegMemory;
    dinfo.progress = ScanCounter(scanCounter);
    jpeg_stdio_src(&dinfo, in);
    jpeg_read_header(&dinfo, TRUE);
    // A picture its viewer would refuse is not converted first: that took
    // seconds and more memory than the viewer's bound.
    const bool allowed = PictureSizeAllowed(dinfo.image_width, dinfo.image_height);
    // Only a CMYK picture is reported as too large; another colour space returns false with
    // tooLarge untouched, as there was nothing to convert.
    if (!allowed && dinfo.out_color_space == JCS_CMYK)
    {
        const uint64_t width = dinfo.image_width, height = dinfo.image_height;
        const wxString line = PictureTooLargeText(width, height, width * height);
        KVLOG("A picture is not shown", source + ": " + line);
        if (tooLarge)
            *tooLarge = line;
    }
    if (dinfo.out_color_space != JCS_CMYK || target.empty() || !allowed)
    {
        jpeg_destroy_decompress(&dinfo);
        std::fclose(in);
        return false;
    }
    jpeg_create_compress(&cinfo);
    compressorMade = true;
    out.Into(&cinfo);
    cinfo.image_width = dinfo.image_width;
    cinfo.image_height = dinfo.image_height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Needs in_color_space, and resets colour space, density and quality, so those are set after
    // it.
    jpeg_set_defaults(&cinfo);
    // Stores RGB as it is instead of the default YCbCr, which avoids the loss of colour conversion
    // and of coarser chroma sampling.
    jpeg_set_colorspace(&cinfo, JCS_RGB);
    cinfo.optimize_coding = TRUE;
    cinfo.density_unit = dinfo.density_unit;
    cinfo.X_density = dinfo.X_density ? dinfo.X_density : 96;
    cinfo.Y_density = dinfo.Y_density ? dinfo.Y_density : 96;
    jpeg_set_quality(&cinfo, 100, TRUE);

    jpeg_start_decompress(&dinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // output_width is valid only once decompression has started.
    cmykRow.resize(size_t(dinfo.output_width) * 4);
    rgbRow.resize(size_t(dinfo.output_width) * 3);
    while (dinfo.output_scanline < dinfo.output_height)
    {
        JSAMPROW inRow = cmykRow.data();
        jpeg_read_scanlines(&dinfo, &inRow, 1);
        // Adobe's CMYK JPEGs hold inverted inks, so the product is the colour.
        for (size_t x = 0; x < dinfo.output_width; ++x)
        {
            const unsigned c = cmykRow[x * 4], m = cmykRow[x * 4 + 1], y = cmykRow[x * 4 + 2],
                           k = cmykRow[x * 4 + 3];
            // With c = 200 and k = 128 the result is 25600 / 255 = 100; k = 255 leaves the colour
            // as it is and k = 0 gives black.
            rgbRow[x * 3] = JSAMPLE(c * k / 255);
            rgbRow[x * 3 + 1] = JSAMPLE(m * k / 255);
            rgbRow[x * 3 + 2] = JSAMPLE(y * k / 255);
        }
        JSAMPROW outRow = rgbRow.data();
        jpeg_write_scanlines(&cinfo, &outRow, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    compressorMade = false;
    // Reads on to the end of the file's data, so a late error still returns false before anything
    // is written to target.
    jpeg_finish_decompress(&dinfo);
    jpeg_destroy_decompress(&dinfo);
    std::fclose(in);
    return out.WriteTo(target);
}

namespace
{
// Decodes the JPEG at `eighths(width, height)` / 8 of its size (0: not at
// all) to RGB rows in the buffer `target(width, height)` gives (null: none),
// the library's own buffers held within `libraryMemory`.
JpegDecoded DecodeJpegRgb(const unsigned char* bytes, size_t length, long libraryMemory,
                          const std::function<unsigned(uint64_t, uint64_t)>& eighthsOf,
                          const std::function<unsigned char*(int, int)>& target)
{
    if (!bytes || length == 0 || libraryMemory <= 0)
        return JpegDecoded::Failed;
    jpeg_decompress_struct dinfo;
    KvJpegErrorMgr err;
    dinfo.err = InstallErrors(err);
    jpeg_progress_mgr scanCounter;
    std::vector<JSAMPLE> row;
    if (setjmp(err.setjmpBuffer))
    {
        // Without a backing store, a picture whose buffers pass the bound
        // asks for one.
        const bool overMemory = err.pub.msg_code == JERR_NO_BACKING_STORE || err.pub.msg_code == JERR_OUT_OF_MEMORY;
        jpeg_destroy_decompress(&dinfo);
        return overMemory ? JpegDecoded::OverMemory : JpegDecoded::Failed;
    }
    jpeg_create_decompress(&dinfo);
    dinfo.mem->max_memory_to_use = libraryMemory;
    dinfo.progress = ScanCounter(scanCounter);
    jpeg_mem_src(&dinfo, bytes, static_cast<unsigned long>(length));
    jpeg_read_header(&dinfo, TRUE);
    // The callback sees the full size from the header and decides before any row buffer exists; 0
    // refuses the picture.
    const unsigned eighths = eighthsOf(dinfo.image_width, dinfo.image_height);
    if (eighths == 0)
    {
        jpeg_destroy_decompress(&dinfo);
        return JpegDecoded::Failed;
    }
    // Scale and output space must be set between reading the header and starting. Each output side
    // is the scaled one rounded up.
    dinfo.scale_num = eighths;
    dinfo.scale_denom = 8;
    const bool cmyk = dinfo.jpeg_color_space == JCS_CMYK || dinfo.jpeg_color_space == JCS_YCCK;
    // The library cannot turn CMYK into RGB itself, so those files come out with four components
    // and are multiplied row by row below.
    dinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&dinfo);
    const int width = int(dinfo.output_width);
    const int height = int(dinfo.output_height);
    unsigned char* rgb = nullptr;
    try
    {
        // The buffer must hold width * height * 3 bytes without row padding and stays the
        // caller's. An error later on leaves it partly filled. An allocation failure in the
        // callback is caught here and ends as Failed.
        rgb = target(width, height);
        row.resize(size_t(width) * size_t(dinfo.output_components));
    }
    catch (const std::bad_alloc&)
    {
        rgb = nullptr;
    }
    if (!rgb)
    {
        jpeg_destroy_decompress(&dinfo);
        return JpegDecoded::Failed;
    }
    while (dinfo.output_scanline < dinfo.output_height)
    {
        unsigned char* out = rgb + size_t(dinfo.output_scanline) * size_t(width) * 3;
        JSAMPROW in = row.data();
        jpeg_read_scanlines(&dinfo, &in, 1);
        for (size_t x = 0; x < size_t(width); ++x)
        {
            if (cmyk)
            {
                // Adobe's CMYK JPEGs hold inverted inks, as the converter reads them.
                const unsigned k = row[x * 4 + 3];
                for (size_t c = 0; c < 3; ++c)
                    out[x * 3 + c] = JSAMPLE(row[x * 4 + c] * k / 255);
            }
            else
                for (size_t c = 0; c < 3; ++c)
                    out[x * 3 + c] = row[x * 3 + c];
        }
    }
    jpeg_finish_decompress(&dinfo);
    jpeg_destroy_decompress(&dinfo);
    return JpegDecoded::Whole;
}
}  // namespace

bool DecodeJpegToFit(const unsigned char* bytes, size_t length, int fitWidth, int fitHeight,
                     std::vector<unsigned char>& rgb, int& width, int& height)
{
    if (fitWidth <= 0 || fitHeight <= 0)
        return false;
    const auto eighthsOf = [&](uint64_t w, uint64_t h) -> unsigned {
        // The eighths that cover the fitted picture: the smallest n with
        // n/8 >= min(fitWidth/w, fitHeight/h, 1).
        unsigned eighths = 8;
        // For 4000 x 3000 into 800 x 600, 4000 * 2 >= 6400 allows 2 eighths but 4000 * 1 does not,
        // so the result is 1000 x 750. One side reaching its limit is enough, as the fitted
        // picture keeps its proportions. A picture smaller than the box stays at 8 and is never
        // enlarged.
        while (eighths > 1 &&
               (w * (eighths - 1) >= uint64_t(fitWidth) * 8 || h * (eighths - 1) >= uint64_t(fitHeight) * 8))
            --eighths;
        // Rounds up as the library does, so the size checked is the size decoded: 1001 at 2
        // eighths is 251.
        auto scaled = [](uint64_t side, unsigned n) { return (side * n + 7) / 8; };
        // The size bound wins over the fit, so a very large picture may come out smaller than the
        // box asks; if even one eighth is too large, 0 refuses it.
        while (eighths > 1 && !PictureSizeAllowed(scaled(w, eighths), scaled(h, eighths)))
            --eighths;
        return PictureSizeAllowed(scaled(w, eighths), scaled(h, eighths)) ? eighths : 0;
    };
    const auto target = [&](int w, int h) {
        // The caller gets the decoded size, which is usually not the fitted one, and has to do any
        // remaining scaling.
        width = w;
        height = h;
        rgb.assign(size_t(w) * size_t(h) * 3, 0);
        return rgb.data();
    };
    return DecodeJpegRgb(bytes, length, kMaxJpegMemory, eighthsOf, target) == JpegDecoded::Whole;
}

JpegDecoded DecodeJpegWhole(const unsigned char* bytes, size_t length, uint64_t libraryMemory,
                            const std::function<unsigned char*(int, int)>& target)
{
    const auto whole = [](uint64_t w, uint64_t h) -> unsigned { return PictureSizeAllowed(w, h) ? 8 : 0; };
    // The library's limit is a signed long; a larger value is clipped, since it could turn
    // negative and be refused as no memory at all.
    return DecodeJpegRgb(bytes, length, long(std::min<uint64_t>(libraryMemory, uint64_t(LONG_MAX))), whole, target);
}

bool WriteRgbJpeg(const wxString& path, int width, int height, const unsigned char* rgb)
{
    // Checked here so that the narrowing to JDIMENSION and the row offsets below work on positive
    // sizes the library accepts.
    if (width <= 0 || height <= 0 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION)
        return false;
    EncodedJpeg out;
    jpeg_compress_struct cinfo;
    KvJpegErrorMgr err;
    cinfo.err = InstallErrors(err);
    if (setjmp(err.setjmpBuffer))
    {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    out.Into(&cinfo);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Quality and colour space stay at the library's defaults, unlike in the CMYK converter, which
    // asks for quality 100.
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height)
    {
        // Rows are read packed, width * 3 bytes each. The cast only satisfies the library's
        // parameter type; the compressor does not write to its input rows.
        JSAMPROW row = const_cast<JSAMPROW>(rgb + size_t(cinfo.next_scanline) * size_t(width) * 3);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return out.WriteTo(path);
}
