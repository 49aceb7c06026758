#pragma once
// Bytes compressed as a web server or an archive writer compresses them.
#include <string>

#include <zlib.h>

/// `bytes` deflated whole: gzip (windowBits 15 + 16), zlib (15) or raw (-15).
inline std::string Deflated(const std::string& bytes, int windowBits)
{
    z_stream z{};
    std::string out(compressBound(uLong(bytes.size())) + 64, '\0');
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::string();
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}
