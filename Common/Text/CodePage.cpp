#include "Common/Text/CodePage.h"
#include "platform/AsciiCase.h"

namespace
{
// 0x80-0x9F; the five bytes Windows leaves unassigned map to the C1 controls
// of the same value, as Windows itself converts them.
const wchar_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}

std::string ToSystemCodePage(const wxString& text)
{
    std::string out;
    out.reserve(text.length());
    for (wxUniChar c : text)
    {
        const unsigned long v = c.GetValue();
        if (v < 0x80 || (v >= 0xA0 && v <= 0xFF))
        {
            out += static_cast<char>(v);
            continue;
        }
        char byte = '?';
        for (int i = 0; i < 32; ++i)
        {
            if (static_cast<unsigned long>(kHighControls[i]) == v)
            {
                byte = static_cast<char>(0x80 + i);
                break;
            }
        }
        out += byte;
    }
    return out;
}

wxString FromSystemCodePage(const std::string& bytes)
{
    wxString out;
    out.reserve(bytes.size());
    for (unsigned char b : bytes)
    {
        if (b >= 0x80 && b < 0xA0)
            out += wxUniChar(kHighControls[b - 0x80]);
        else
            out += wxUniChar(static_cast<unsigned int>(b));
    }
    return out;
}

bool IsUtf8(const std::string& bytes)
{
    size_t i = 0;
    const size_t n = bytes.size();
    while (i < n)
    {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        size_t more;
        unsigned long v;
        if (b < 0x80)
        {
            ++i;
            continue;
        }
        if (b >= 0xC2 && b <= 0xDF)
            more = 1, v = b & 0x1F;
        else if (b >= 0xE0 && b <= 0xEF)
            more = 2, v = b & 0x0F;
        else if (b >= 0xF0 && b <= 0xF4)
            more = 3, v = b & 0x07;
        else
            return false;
        if (n - i <= more)
            return false;
        for (size_t k = 1; k <= more; ++k)
        {
            const unsigned char c = static_cast<unsigned char>(bytes[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            v = (v << 6) | (c & 0x3F);
        }
        const unsigned long least = more == 2 ? 0x800 : more == 3 ? 0x10000 : 0x80;
        if (v < least || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

FileTextEncoding XmlFileEncoding(const std::string& bytes)
{
    if (bytes.compare(0, 5, "<?xml") == 0)
    {
        const std::string declaration = bytes.substr(0, bytes.find("?>"));
        const size_t at = declaration.find("encoding");
        if (at != std::string::npos)
        {
            const size_t open = declaration.find_first_of("\"'", at);
            const size_t close = open == std::string::npos ? open : declaration.find(declaration[open], open + 1);
            if (close != std::string::npos)
            {
                const wxString name = AsciiLower(wxString::FromAscii(declaration.substr(open + 1, close - open - 1).c_str()));
                if (name == "windows-1252" || name == "cp1252" || name == "iso-8859-1" || name == "latin1" ||
                    name == "iso_8859-1")
                    return FileTextEncoding::WindowsCodePage;
            }
        }
    }
    // A file cut partway may end inside a character: the bytes before that
    // character decide, or a UTF-8 file read for what it still holds would
    // turn every non-ASCII letter into two.
    size_t whole = bytes.size();
    for (size_t back = 1; back <= 3 && back <= bytes.size(); ++back)
    {
        const unsigned char b = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((b & 0xC0) == 0x80)
            continue;
        const size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 1;
        if (length > back)
            whole = bytes.size() - back;
        break;
    }
    return IsUtf8(bytes.substr(0, whole)) ? FileTextEncoding::Utf8 : FileTextEncoding::WindowsCodePage;
}

wxString FromFileText(const std::string& bytes, FileTextEncoding encoding)
{
    if (encoding == FileTextEncoding::Utf8)
        return wxString::FromUTF8(bytes.data(), bytes.size());
    return FromSystemCodePage(bytes);
}

std::string XmlCharactersOnly(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i)
    {
        const unsigned char byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r')
            continue;
        // U+FFFE and U+FFFF: EF BF BE and EF BF BF.
        if (byte == 0xEF && utf8.compare(i + 1, 1, "\xBF") == 0 && i + 2 < utf8.size() &&
            (utf8[i + 2] == '\xBE' || utf8[i + 2] == '\xBF'))
        {
            i += 2;
            continue;
        }
        out += utf8[i];
    }
    return out;
}
