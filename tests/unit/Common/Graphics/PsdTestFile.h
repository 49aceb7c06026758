/*
 * Serialises a document description into the bytes of a Photoshop file: a 26-byte header, three
 * length-prefixed sections and the image data. A test sets the public fields, fills the planes and
 * calls Bytes(), which takes samples through Row() and, for compression 1, packs them with
 * PackBits(). Nothing is validated, so tests can declare depths, modes or versions a reader should
 * refuse. The planes must nevertheless hold at least width x height samples, since Row() indexes
 * them without a check.
 */
#pragma once
// Writes small Photoshop documents for the reader's tests: any mode, depth,
// channel count, raw or run-length encoded, with optional resources.
#include <cstdint>
#include <string>
#include <vector>

struct PsdTestFile
{
    int mode = 3;
    int depth = 8;
    int width = 2;
    int height = 2;
    int compression = 0;
    // One plane per channel, width x height samples each (8 or 16 bits used).
    std::vector<std::vector<uint16_t>> planes;
    // The section's content without its length, which Bytes() puts in front.
    std::string colourModeData;
    std::string resources; // complete resource blocks
    int version = 1;

    // Appends the low n bytes of v, highest first: Put(s, 300, 2) adds 01 2C. Bits above them are
    // dropped, and n may be at most 4, as a 32-bit value cannot be shifted further.
    static void Put(std::string& s, uint32_t v, int n)
    {
        for (int i = n - 1; i >= 0; --i)
            s += char((v >> (8 * i)) & 0xFF);
    }

    /// One resource block with the "8BIM" signature and an empty name.
    static std::string Resource(int id, const std::string& data)
    {
        // The size field holds the length before padding: for "abc" it says 3 while the data takes
        // 4 bytes, and a reader has to add the pad byte itself.
        std::string s = "8BIM";
        Put(s, uint32_t(id), 2);
        s += std::string(2, '\0'); // empty name, padded to even
        Put(s, uint32_t(data.size()), 4);
        s += data;
        if (data.size() % 2)
            s += '\0';
        return s;
    }

    static std::string PackBits(const std::string& row)
    {
        std::string out;
        size_t i = 0;
        while (i < row.size())
        {
            // A run is capped at 128 bytes and written as 257 minus its length, giving 129 to 255.
            // Four equal bytes become 253 and the byte.
            size_t run = 1;
            while (i + run < row.size() && run < 128 && row[i + run] == row[i])
                ++run;
            if (run >= 2)
            {
                out += char(257 - run);
                out += row[i];
                i += run;
                continue;
            }
            // Literal bytes are collected until a pair of equal ones begins, which is left to the
            // next round as a run. "ABCC" becomes 1, A, B, then 255, C. The length byte is one
            // less than the count, 0 to 127, so 128 is not produced.
            size_t lit = 1;
            while (i + lit < row.size() && lit < 128 &&
                   !(i + lit + 1 < row.size() && row[i + lit] == row[i + lit + 1]))
                ++lit;
            out += char(lit - 1);
            out += row.substr(i, lit);
            i += lit;
        }
        return out;
    }

    // One row of one channel, depth / 8 bytes a sample. At 8 bits the upper half of the stored
    // value is dropped; at 32 bits two zero bytes come first.
    std::string Row(size_t c, int y) const
    {
        std::string row;
        for (int x = 0; x < width; ++x)
            Put(row, planes[c][size_t(y * width + x)], depth / 8);
        return row;
    }

    std::string Bytes() const
    {
        std::string s = "8BPS";
        Put(s, uint32_t(version), 2);
        s += std::string(6, '\0');
        Put(s, uint32_t(planes.size()), 2);
        Put(s, uint32_t(height), 4);
        Put(s, uint32_t(width), 4);
        Put(s, uint32_t(depth), 2);
        Put(s, uint32_t(mode), 2);
        Put(s, uint32_t(colourModeData.size()), 4);
        s += colourModeData;
        Put(s, uint32_t(resources.size()), 4);
        s += resources;
        Put(s, 0, 4); // no layers
        Put(s, uint32_t(compression), 2);
        // Values other than 1 are written to the field as they are and followed by raw rows, so a
        // test can claim zip without having to compress.
        if (compression == 1)
        {
            // The row lengths of all channels come before the first packed row, so both are
            // gathered side by side in one pass and joined at the end.
            std::string counts, data;
            for (size_t c = 0; c < planes.size(); ++c)
                for (int y = 0; y < height; ++y)
                {
                    const std::string packed = PackBits(Row(c, y));
                    Put(counts, uint32_t(packed.size()), 2);
                    data += packed;
                }
            s += counts + data;
        }
        else
        {
            for (size_t c = 0; c < planes.size(); ++c)
                for (int y = 0; y < height; ++y)
                    s += Row(c, y);
        }
        return s;
    }

    /// Every channel filled with its own value.
    static std::vector<std::vector<uint16_t>> Flat(std::vector<uint16_t> values, int pixels)
    {
        std::vector<std::vector<uint16_t>> planes;
        for (uint16_t v : values)
            planes.emplace_back(size_t(pixels), v);
        return planes;
    }
};
