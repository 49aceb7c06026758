#include "Common/Db/DbText.h"

#include "webservice/WsReplyText.h"

#include <cstring>

namespace
{
/// The length of a UTF-8 sequence at `p` for a character above U+00FF, or 0.
size_t WideSequence(const unsigned char* p, size_t left)
{
    size_t n = 0;
    uint32_t c = 0;
    if (p[0] >= 0xC4 && p[0] <= 0xDF)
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
    if (!bytes || length == 0)
    {
        out.clear();
        return;
    }
    bool ascii = true;
    for (size_t i = 0; i < length && ascii; ++i)
        ascii = static_cast<unsigned char>(bytes[i]) < 0x80;
    if (ascii)
    {
        // Most values are short ASCII: widen on the stack, allocate once.
        wchar_t wide[128];
        if (length <= sizeof(wide) / sizeof(wide[0]))
        {
            for (size_t i = 0; i < length; ++i)
                wide[i] = static_cast<wchar_t>(bytes[i]);
            out.assign(wide, length);
        }
        else
            out = wxString::FromAscii(bytes, length);
        return;
    }
    out = wxString::FromUTF8(bytes, length);
    if (out.empty())
        DecodeMixed(bytes, length, out);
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
    DecodeDbTextInto(bytes, bytes ? std::strlen(bytes) : 0, out);
}

wxString DecodeDbText(const char* bytes, size_t length)
{
    wxString text;
    DecodeDbTextInto(bytes, length, text);
    return text;
}

wxString DecodeDbText(const char* bytes)
{
    return bytes ? DecodeDbText(bytes, std::strlen(bytes)) : wxString();
}

wxString WidenBytes(const char* bytes)
{
    return bytes ? wxString(bytes, wxConvISO8859_1) : wxString();
}
