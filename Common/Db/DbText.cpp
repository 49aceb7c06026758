#include "Common/Db/DbText.h"

#include "webservice/WsReplyText.h"

#include <cstring>

namespace
{
/// The length of the well-formed UTF-8 sequence at `p` (a byte above 127)
/// and its character in `c`, or 0.
size_t Utf8Sequence(const unsigned char* p, size_t left, uint32_t& c)
{
    size_t n = 0;
    if (p[0] >= 0xC2 && p[0] <= 0xDF)
        n = 2, c = p[0] & 0x1F;
    else if (p[0] >= 0xE0 && p[0] <= 0xEF)
        n = 3, c = p[0] & 0x0F;
    else if (p[0] >= 0xF0 && p[0] <= 0xF4)
        n = 4, c = p[0] & 0x07;
    if (n == 0 || n > left)
        return 0;
    for (size_t i = 1; i < n; ++i)
    {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (p[i] & 0x3F);
    }
    const bool shortest = (n == 2) || (n == 3 && c >= 0x800) || (n == 4 && c >= 0x10000);
    const bool scalar = c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
    return shortest && scalar ? n : 0;
}

/// The length of a UTF-8 sequence at `p` for a character above U+00FF, or 0.
size_t WideSequence(const unsigned char* p, size_t left)
{
    uint32_t c = 0;
    const size_t n = p[0] >= 0xC4 ? Utf8Sequence(p, left, c) : 0;
    return c > 0xFF ? n : 0;
}

/// Values of up to this many characters are widened on the stack.
constexpr size_t kShortValue = 128;
/// `length` for a value that ends at its NUL byte.
constexpr size_t kUpToNul = static_cast<size_t>(-1);

/// Most values are short and well-formed UTF-8, most of them ASCII: such a
/// value is widened into `wide` (kShortValue characters) in one pass, so
/// that its text is then allocated once. Answers the count of characters, or
/// kShortValue + 1 when the value is longer or not well-formed; the full
/// conversion then decides alone how such bytes read.
size_t WidenShortUtf8(const char* bytes, size_t length, wchar_t* wide)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    size_t count = 0;
    for (size_t i = 0; i < length; ++count)
    {
        if (p[i] < 0x80)
        {
            if (p[i] == 0 && length == kUpToNul)
                break;
            if (count == kShortValue)
                return kShortValue + 1;
            wide[count] = p[i++];
            continue;
        }
        uint32_t c = 0;
        const size_t n = Utf8Sequence(p + i, length - i, c);
        if (n == 0 || count == kShortValue)
            return kShortValue + 1;
        wide[count] = static_cast<wchar_t>(c);
        i += n;
    }
    return count;
}

/// Bytes that are not UTF-8 as a whole: the one-byte characters of the
/// answer (Latin-1) with, between them, characters above U+00FF kept whole
/// as their UTF-8 bytes.
void DecodeMixed(const char* bytes, size_t length, wxString& out)
{
    out.clear();
    out.reserve(length);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < length;)
    {
        if (const size_t n = WideSequence(p + i, length - i))
        {
            out += wxString::FromUTF8(bytes + i, n);
            i += n;
        }
        else
            out += wxUniChar(static_cast<unsigned>(p[i++]));
    }
}

/// A value that is long or not well-formed UTF-8.
void DecodeLongOrMixed(const char* bytes, size_t length, wxString& out)
{
    bool ascii = true;
    for (size_t i = 0; i < length && ascii; ++i)
        ascii = static_cast<unsigned char>(bytes[i]) < 0x80;
    if (ascii)
    {
        // Widened here: the toolkit's ASCII conversion would end the value
        // at a NUL byte, where UTF-8 (and every other road here) keeps it.
        wxStringBufferLength buffer(out, length);
        wxChar* wide = buffer;
        for (size_t i = 0; i < length; ++i)
            wide[i] = static_cast<wxChar>(bytes[i]);
        buffer.SetLength(length);
        return;
    }
    // Well-formed by the program's own rule, which the toolkit's conversion
    // is not: it takes a four-byte form past U+10FFFF as one character that
    // no conversion back takes, so the value would be written back empty.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < length;)
    {
        uint32_t c = 0;
        const size_t n = p[i] < 0x80 ? 1 : Utf8Sequence(p + i, length - i, c);
        if (n == 0)
        {
            DecodeMixed(bytes, length, out);
            return;
        }
        i += n;
    }
    out = wxString::FromUTF8(bytes, length);
}

/// `length` may be kUpToNul.
void DecodeInto(const char* bytes, size_t length, wxString& out)
{
    if (!bytes || length == 0)
    {
        out.clear();
        return;
    }
    wchar_t wide[kShortValue];
    const size_t count = WidenShortUtf8(bytes, length, wide);
    if (count <= kShortValue)
        out.assign(wide, count);
    else
        DecodeLongOrMixed(bytes, length == kUpToNul ? std::strlen(bytes) : length, out);
}
}  // namespace

std::string EncodeSqlText(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

std::string SevenBitText(const wxString& text)
{
    std::string out;
    out.reserve(text.length());
    for (wxUniChar c : text)
        out += c.GetValue() > 127 ? '_' : static_cast<char>(c.GetValue());
    return out;
}

void DecodeDbTextInto(const char* bytes, size_t length, wxString& out)
{
    DecodeInto(bytes, length, out);
}

void DecodeReplyTextInto(const char* utf8, wxString& out)
{
    const size_t length = utf8 ? std::strlen(utf8) : 0;
    size_t i = 0;
    while (i < length && static_cast<unsigned char>(utf8[i]) < 0x80)
        ++i;
    if (i == length)
    {
        DecodeDbTextInto(utf8, length, out);
        return;
    }
    thread_local std::string bytes;
    KeepReplyBytes(utf8, length, bytes);
    DecodeDbTextInto(bytes.data(), bytes.size(), out);
}

void DecodeDbTextInto(const char* bytes, wxString& out)
{
    DecodeInto(bytes, kUpToNul, out);
}

void AppendDbText(const char* bytes, std::vector<wxString>& texts)
{
    wchar_t wide[kShortValue];
    const size_t count = bytes ? WidenShortUtf8(bytes, kUpToNul, wide) : 0;
    if (count <= kShortValue)
        texts.emplace_back(wide, count);
    else
    {
        texts.emplace_back();
        DecodeLongOrMixed(bytes, std::strlen(bytes), texts.back());
    }
}

wxString DecodeDbText(const char* bytes, size_t length)
{
    wxString text;
    DecodeDbTextInto(bytes, length, text);
    return text;
}

wxString DecodeDbText(const char* bytes)
{
    wxString text;
    DecodeInto(bytes, kUpToNul, text);
    return text;
}

wxString WidenBytes(const char* bytes)
{
    return bytes ? wxString(bytes, wxConvISO8859_1) : wxString();
}
