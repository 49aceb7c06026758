#include "Common/Text/CUtils.h"
#include "platform/SystemPaths.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif
#include <wx/base64.h>
#include <wx/intl.h>
#include <wx/tokenzr.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

// ---------------------------------------------------------------------------
// Numbers and units
// ---------------------------------------------------------------------------

namespace
{
// Numbers in SQL, files and size texts always use the full stop, whatever the
// user's locale says; the buffer holds any double in fixed notation.
/// An integer's decimal digits, written directly: read for every row of an
/// answer, the toolkit's printf cost ten times the digits.
template <class Integer>
wxString& DigitsInto(wxString& out, Integer value)
{
    char digits[16];
    const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    wchar_t wide[16];
    size_t n = 0;
    for (const char* c = digits; c != end; ++c)
        wide[n++] = static_cast<wchar_t>(*c);
    out.assign(wide, n);
    return out;
}

wxString FixedText(double value, int decimals)
{
    std::array<char, 400> buf{};
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                   std::chars_format::fixed, decimals);
    return wxString::FromAscii(buf.data(), static_cast<size_t>(res.ptr - buf.data()));
}
}

wxString& LongToString(wxString& out, int32_t value)
{
    return DigitsInto(out, value);
}

wxString JoinWindowsPath(const wxString& folder, const wxString& name)
{
    return folder.EndsWith("\\") ? folder + name : folder + "\\" + name;
}

wxString DecimalText(int32_t value)
{
    wxString out;
    return LongToString(out, value);
}

wxString& ULongToString(wxString& out, uint32_t value)
{
    return DigitsInto(out, value);
}

wxString& DoubleToString8(wxString& out, double value)
{
    out = FixedText(static_cast<float>(value), 8);
    return out;
}

wxString& DoubleToString8Raw(wxString& out, double value)
{
    out = FixedText(value, 8);
    return out;
}

wxString& DoubleToString4(wxString& out, double value)
{
    out = FixedText(static_cast<float>(value), 4);
    return out;
}

double RoundToDecimalsFloat(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    const double m = std::trunc(std::pow(10.0, decimals));
    // The sum is narrowed before the floor: 1.005 at 2 decimals gives 1.01.
    const float s = static_cast<float>(m * value + 0.5);
    const float f = static_cast<float>(std::floor(s));
    return static_cast<double>(f / static_cast<float>(m));
}

double ToTwips(int unit, double value)
{
    switch (unit)
    {
    case KV_UNIT_CENTIMETERS: return value / 2.54 * 1440;
    case KV_UNIT_INCHES: return value * 1440;
    case KV_UNIT_POINTS: return value / 72 * 1440;
    case KV_UNIT_PICAS: return value / 6 * 1440;
    case KV_UNIT_MILLIMETERS: return value / 25.4 * 1440;
    case KV_UNIT_PIXELS: return value * 15;
    default: return 0;
    }
}

double FromTwips(double twips, int unit)
{
    switch (unit)
    {
    case KV_UNIT_CENTIMETERS: return twips * 2.54 / 1440;
    case KV_UNIT_INCHES: return twips / 1440;
    case KV_UNIT_POINTS: return twips * 72 / 1440;
    case KV_UNIT_PICAS: return twips * 6 / 1440;
    case KV_UNIT_MILLIMETERS: return twips * 25.4 / 1440;
    default: return twips;
    }
}

// ---------------------------------------------------------------------------
// Checksums, base64 and UTF conversions
// ---------------------------------------------------------------------------

namespace
{
int Base64Index(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}
}

unsigned char* Base64DecodeQuantum(unsigned char out[3], const char in[4])
{
    uint32_t acc = 0;
    for (int i = 0; i < 4; ++i)
    {
        const int index = Base64Index(in[i]);
        if (index >= 0)
            acc = (acc << 6) + static_cast<uint32_t>(index);
        else if (in[i] == '=')
            acc <<= 6;
    }
    out[0] = static_cast<unsigned char>((acc >> 16) & 0xFF);
    out[1] = static_cast<unsigned char>((acc >> 8) & 0xFF);
    out[2] = static_cast<unsigned char>(acc & 0xFF);
    return out;
}

namespace
{
/// The 24 bits one character gives at each of the four places of a group,
/// already shifted there; a character outside the alphabet sets bit 24 and up.
struct CBase64Tables
{
    std::array<uint32_t, 256> place[4];
    CBase64Tables()
    {
        for (int c = 0; c < 256; ++c)
        {
            const int index = Base64Index(static_cast<char>(c));
            for (int k = 0; k < 4; ++k)
                place[k][static_cast<size_t>(c)] =
                    index < 0 ? 0xFF000000u : static_cast<uint32_t>(index) << (18 - 6 * k);
        }
    }
};

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define KV_BASE64_SSSE3 1
/// Decodes whole blocks of 16 characters, 12 bytes each, with vector
/// instructions (a picture's megabytes take a third of the table's time), up
/// to the first block holding a character outside the alphabet. Each block
/// stores 16 bytes: `out` needs four bytes of room beyond the decoded ones.
/// Gives the number of characters decoded.
__attribute__((target("ssse3"))) size_t DecodeBase64Blocks(const unsigned char* in, size_t n, unsigned char* out)
{
    // Per character: its low and high nibble each pick a class mask, and
    // only the alphabet's characters give masks with no bit in common; the
    // high nibble (and "/") then picks what to add to reach its 6 bits.
    const __m128i lowClass =
        _mm_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A);
    const __m128i highClass =
        _mm_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10);
    const __m128i shift = _mm_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m128i slash = _mm_set1_epi8(0x2F);
    const __m128i pack = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    size_t done = 0;
    for (; done + 16 <= n; done += 16, out += 12)
    {
        __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done));
        // 0x2F keeps the nibble and a bit the byte shuffle ignores.
        const __m128i high = _mm_and_si128(_mm_srli_epi32(chars, 4), slash);
        const __m128i classes = _mm_and_si128(_mm_shuffle_epi8(lowClass, _mm_and_si128(chars, slash)),
                                              _mm_shuffle_epi8(highClass, high));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(classes, _mm_setzero_si128())) != 0xFFFF)
            break;
        chars = _mm_add_epi8(chars, _mm_shuffle_epi8(shift, _mm_add_epi8(_mm_cmpeq_epi8(chars, slash), high)));
        // Four 6-bit values to 24 bits per 32-bit lane, then the bytes in order.
        chars = _mm_madd_epi16(_mm_maddubs_epi16(chars, _mm_set1_epi32(0x01400140)), _mm_set1_epi32(0x00011000));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(chars, pack));
    }
    return done;
}
#endif

/// Decodes `n` characters of the alphabet (a multiple of four but for the
/// last group, whose padding is left off) into `out`, which has four bytes of
/// room beyond: by vector where the processor can, by table a whole group per
/// step for the rest, many times faster than the general decoder, for what
/// nearly all texts are. False, `out` part written, at a character outside
/// the alphabet.
bool DecodeWellFormedBase64(const char* text, size_t n, unsigned char* out)
{
#ifdef KV_BASE64_SSSE3
    static const bool vector = __builtin_cpu_supports("ssse3");
    if (vector)
    {
        const size_t done = DecodeBase64Blocks(reinterpret_cast<const unsigned char*>(text), n, out);
        text += done;
        n -= done;
        out += done / 4 * 3;
    }
#endif
    static const CBase64Tables tables;
    const auto& t0 = tables.place[0];
    const auto& t1 = tables.place[1];
    const auto& t2 = tables.place[2];
    const auto& t3 = tables.place[3];
    const auto* in = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* const whole = in + n / 4 * 4;
    uint32_t bad = 0;
    for (; in != whole; in += 4, out += 3)
    {
        const uint32_t bits = t0[in[0]] | t1[in[1]] | t2[in[2]] | t3[in[3]];
        // Checked once at the end: a bad group only spoils bytes the
        // general decoder writes again.
        bad |= bits;
        out[0] = static_cast<unsigned char>(bits >> 16);
        out[1] = static_cast<unsigned char>(bits >> 8);
        out[2] = static_cast<unsigned char>(bits);
    }
    const size_t rest = n % 4;
    if (rest == 1)
        return false;
    if (rest != 0)
    {
        const uint32_t bits = t0[in[0]] | t1[in[1]] | (rest == 3 ? t2[in[2]] : 0);
        bad |= bits;
        out[0] = static_cast<unsigned char>(bits >> 16);
        if (rest == 3)
            out[1] = static_cast<unsigned char>(bits >> 8);
    }
    return (bad & 0xFF000000u) == 0;
}
}  // namespace

namespace
{
/// The text as base64 and nothing else: the alphabet, then at most two "="
/// completing the last group. Decodes into `alloc(size)` (room for `size`
/// bytes and four more, or null) and gives the bytes decoded; 0 for any other
/// text, `well` then false. One table pass over the text: no scan before it.
template <class Alloc>
size_t DecodeWellFormed(const char* text, size_t length, Alloc alloc, bool& well)
{
    well = false;
    size_t n = length;
    while (n > 0 && length - n < 2 && text[n - 1] == '=')
        --n;
    const size_t pad = length - n;
    if (length % 4 != 0 || length == 0)
        return 0;
    const size_t size = length / 4 * 3 - pad;
    unsigned char* const buffer = alloc(size);
    if (!buffer || !DecodeWellFormedBase64(text, n, buffer))
        return 0;
    well = true;
    return size;
}

/// Decodes into `alloc(size)`, which gives room for `size` bytes and four
/// more, or null; the bytes decoded, 0 when nothing decodes. A later call of
/// `alloc` replaces the buffer of an earlier one.
template <class Alloc>
size_t DecodeBase64(const char* text, Alloc alloc)
{
    if (!text)
        return 0;
    const size_t length = std::strlen(text);
    bool well = false;
    const size_t fast = DecodeWellFormed(text, length, alloc, well);
    if (well)
        return fast;
    // The data ends at the first "=" or at the end of the text.
    const void* const equals = std::memchr(text, '=', length);
    const size_t n = equals ? static_cast<size_t>(static_cast<const char*>(equals) - text) : length;
    size_t pad = 0;
    if (text[n] == '=')
        pad = text[n + 1] == '=' ? 2 : 1;
    const size_t groups = (n + pad) / 4;
    if (groups == 0)
        return 0;
    const size_t size = groups * 3 - pad;
    unsigned char* const buffer = alloc(size);
    if (!buffer)
        return 0;
    // Only whole groups count; characters outside the alphabet are skipped.
    const size_t decoded = wxBase64Decode(buffer, size + 4, text, groups * 4, wxBase64DecodeMode_Relaxed);
    if (decoded == wxCONV_FAILED)
        return 0;
    return decoded < size ? decoded : size;
}
}  // namespace

size_t Base64Decode(const char* text, unsigned char** out)
{
    if (!out)
        return 0;
    *out = nullptr;
    unsigned char* buffer = nullptr;
    const size_t length = DecodeBase64(text, [&buffer](size_t size) {
        std::free(buffer);
        return buffer = static_cast<unsigned char*>(std::malloc(size + 4));
    });
    if (length == 0)
    {
        std::free(buffer);
        return 0;
    }
    *out = buffer;
    buffer[length] = 0;
    return length;
}

namespace
{
/// Room for `size` bytes and four more, in `bytes`.
struct CByteRoom
{
    std::vector<unsigned char>& bytes;
    unsigned char* operator()(size_t size) const
    {
        bytes.resize(size + 4);
        return bytes.data();
    }
};
}  // namespace

std::vector<unsigned char> Base64DecodeBytes(const char* text)
{
    std::vector<unsigned char> bytes;
    bytes.resize(DecodeBase64(text, CByteRoom{bytes}));
    return bytes;
}

bool Base64DecodeWellFormed(const char* text, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    bool well = false;
    if (text)
        bytes.resize(DecodeWellFormed(text, std::strlen(text), CByteRoom{bytes}, well));
    return well;
}

size_t ConvertUtf16ToUtf8(const unsigned char* src, size_t srcBytes, unsigned char* dst,
                          size_t dstBytes, bool swap)
{
    if (!src || !dst)
        return 0;
    const size_t units = srcBytes / 2;
    auto unitAt = [&](size_t i) -> uint32_t {
        const unsigned char lo = src[2 * i], hi = src[2 * i + 1];
        return swap ? (uint32_t(lo) << 8) | hi : (uint32_t(hi) << 8) | lo;
    };
    size_t written = 0;
    size_t i = 0;
    while (i < units && written < dstBytes)
    {
        uint32_t cp = unitAt(i);
        size_t used = 1;
        if (cp >= 0xD800 && cp <= 0xDBFF)
        {
            if (i + 1 >= units)
                break;
            const uint32_t w = unitAt(i + 1);
            if (w >= 0xDC00 && w <= 0xDFFF)
            {
                cp = ((cp - 0xD800) << 10) + (w - 0xDC00) + 0x10000;
                used = 2;
            }
        }
        unsigned char seq[4];
        size_t len;
        if (cp < 0x80)
        {
            seq[0] = static_cast<unsigned char>(cp);
            len = 1;
        }
        else if (cp < 0x800)
        {
            seq[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
            seq[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
            len = 2;
        }
        else if (cp < 0x10000)
        {
            seq[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
            seq[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
            seq[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
            len = 3;
        }
        else
        {
            seq[0] = static_cast<unsigned char>(0xF0 | (cp >> 18));
            seq[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
            seq[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
            seq[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
            len = 4;
        }
        if (written + len > dstBytes)
            break;
        std::memcpy(dst + written, seq, len);
        written += len;
        i += used;
    }
    return written;
}

bool IsLegalUtf8Sequence(const unsigned char* bytes, int length)
{
    if (!bytes || length < 1 || length > 4)
        return false;
    const unsigned char b0 = bytes[0];
    auto cont = [&](int k, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return bytes[k] >= lo && bytes[k] <= hi;
    };
    switch (length)
    {
    case 1:
        return b0 < 0x80;
    case 2:
        return b0 >= 0xC2 && b0 <= 0xDF && cont(1);
    case 3:
        if (b0 == 0xE0)
            return cont(1, 0xA0) && cont(2);
        if (b0 == 0xED)
            return cont(1, 0x80, 0x9F) && cont(2);
        return b0 >= 0xE1 && b0 <= 0xEF && cont(1) && cont(2);
    default:
        if (b0 == 0xF0)
            return cont(1, 0x90) && cont(2) && cont(3);
        if (b0 == 0xF4)
            return cont(1, 0x80, 0x8F) && cont(2) && cont(3);
        return b0 >= 0xF1 && b0 <= 0xF3 && cont(1) && cont(2) && cont(3);
    }
}

size_t ConvertUtf8ToUtf16(const unsigned char* src, size_t srcBytes, uint16_t* dst,
                          size_t dstBytes)
{
    static const uint32_t kOffsets[4] = {0x00000000u, 0x00003080u, 0x000E2080u, 0x03C82080u};
    if (!src || !dst)
        return 0;
    const size_t capacity = dstBytes / 2;
    size_t written = 0;
    size_t pos = 0;
    while (pos < srcBytes)
    {
        const unsigned char b0 = src[pos];
        const size_t t = b0 < 0xC0 ? 0 : b0 < 0xE0 ? 1 : b0 < 0xF0 ? 2 : b0 < 0xF8 ? 3 : b0 < 0xFC ? 4 : 5;
        if (pos + t >= srcBytes)
            break;
        if (!IsLegalUtf8Sequence(src + pos, static_cast<int>(t + 1)))
            break;
        uint32_t cp = 0;
        for (size_t k = 0; k <= t; ++k)
        {
            cp += src[pos + k];
            if (k < t)
                cp <<= 6;
        }
        cp -= kOffsets[t];
        if (written >= capacity)
            break;
        if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            dst[written++] = 0xFFFD;
        else if (cp > 0xFFFF)
        {
            if (written + 2 > capacity)
                break;
            cp -= 0x10000;
            dst[written++] = static_cast<uint16_t>(0xD800 + (cp >> 10));
            dst[written++] = static_cast<uint16_t>(0xDC00 + (cp & 0x3FF));
        }
        else
            dst[written++] = static_cast<uint16_t>(cp);
        pos += t + 1;
    }
    return written;
}

char* GetTempDirUtf8(char* buffer, size_t size)
{
    if (!buffer)
        return nullptr;
    const std::string utf8 = (CSystemPaths::TempFolder() + "/").utf8_string();
    // Too small a buffer gives no path rather than a cut one.
    if (utf8.length() + 1 > size)
        return nullptr;
    std::memcpy(buffer, utf8.data(), utf8.length());
    buffer[utf8.length()] = '\0';
    return buffer;
}

std::string& AssignUtf8Text(const wxString& text, std::string& narrow)
{
    narrow = text.utf8_string();
    return narrow;
}

// ---------------------------------------------------------------------------
// Text and file utilities
// ---------------------------------------------------------------------------

namespace
{
bool IsRfc822Special(signed char c)
{
    return c != '\0' && std::strchr("()<>@,;:\\\"[]", c) != nullptr;
}
}

bool IsValidEmailAddress(const char* address)
{
    if (!address || *address == '\0')
        return false;
    // Bytes are signed here on purpose: anything from 0x80 on is below the blank.
    const signed char* const start = reinterpret_cast<const signed char*>(address);
    const signed char* c = start;
    for (; *c != '\0'; ++c)
    {
        if (*c == '"' && (c == start || c[-1] == '.' || c[-1] == '"'))
        {
            while (*++c != '\0')
            {
                if (*c == '"')
                    break;
                if (*c == '\\' && *++c == ' ')
                    continue;
                if (*c < ' ' || *c >= 127)
                    return false;
            }
            if (*c++ == '\0')
                return false;
            if (*c == '@')
                break;
            if (*c != '.')
                return false;
            continue;
        }
        if (*c == '@')
            break;
        if (*c <= ' ' || *c >= 127 || IsRfc822Special(*c))
            return false;
    }
    if (*c != '@' || c == start || c[-1] == '.')
        return false;
    const signed char* const domain = ++c;
    if (*domain == '\0')
        return false;
    int dots = 0;
    for (; *c != '\0'; ++c)
    {
        if (*c == '.')
        {
            if (c == domain || c[-1] == '.')
                return false;
            ++dots;
        }
        if (*c <= ' ' || *c >= 127 || IsRfc822Special(*c))
            return false;
    }
    return dots >= 1;
}

const unsigned char* FindBytes(const unsigned char* data, unsigned dataLength,
                               const unsigned char* pattern, unsigned patternLength)
{
    if (!data || !pattern || patternLength == 0 || patternLength > dataLength)
        return nullptr;
    // Every start position is tried, so "xy" is found in "xxy".
    for (unsigned start = 0; start + patternLength <= dataLength; ++start)
    {
        unsigned i = 0;
        while (i < patternLength && (pattern[i] == 0 || pattern[i] == data[start + i]))
            ++i;
        if (i == patternLength)
            return data + start;
    }
    return nullptr;
}

void SplitCommaListInto(const wxString& text, wxArrayString& out)
{
    out.Empty();
    wxStringTokenizer tokens(text, ",");
    while (tokens.HasMoreTokens())
        out.Add(tokens.GetNextToken());
}

void SanitizeFileName(wxString& name)
{
    name.Trim(true).Trim(false);
    for (const char* bad : {"/", "\\", ":", "*", "?", "\"", "<", ">", "|"})
        name.Replace(bad, "");
    if (!name.empty() && (name.StartsWith(".") || name.EndsWith(".")))
        name.Replace(".", "");
}

wxString& ArchiveStateText(wxString& out, int state)
{
    switch (state)
    {
    case 0: out = wxGetTranslation("Present"); break;
    case 1: out = wxGetTranslation("Archived"); break;
    case 2: out = wxGetTranslation("Purged"); break;
    default: out.clear(); break;
    }
    return out;
}

void SplitAdNumberSuffix(const wxString& number, wxString& base, wxString& suffix)
{
    if (number.BeforeFirst('-') == number.BeforeLast('-'))
    {
        base = number;
        return;
    }
    base = number.BeforeLast('-');
    suffix = number.AfterLast('-');
}

bool HasAdNumberSuffix(const wxString& number)
{
    return number.Freq('-') >= 2;
}
