#include "Common/Text/CodePage.h"

#include <cstdint>
#include <utility>

namespace
{
// 0x80-0x9F; the five bytes Windows leaves unassigned map to the C1 controls
// of the same value, as Windows itself converts them.
const wchar_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The length of the well-formed UTF-8 sequence at `i` (no overlong forms,
// no surrogates, nothing past U+10FFFF), before `end`; 1 for a byte that
// begins none.
size_t Utf8Length(const std::string& bytes, size_t i, size_t end)
{
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    size_t more;
    unsigned long v;
    if (b >= 0xC2 && b <= 0xDF)
        more = 1, v = b & 0x1F;
    else if (b >= 0xE0 && b <= 0xEF)
        more = 2, v = b & 0x0F;
    else if (b >= 0xF0 && b <= 0xF4)
        more = 3, v = b & 0x07;
    else
        return 1;
    if (end - i <= more)
        return 1;
    for (size_t k = 1; k <= more; ++k)
    {
        const unsigned char c = static_cast<unsigned char>(bytes[i + k]);
        if ((c & 0xC0) != 0x80)
            return 1;
        v = (v << 6) | (c & 0x3F);
    }
    const unsigned long least = more == 2 ? 0x800 : more == 3 ? 0x10000 : 0x80;
    if (v < least || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
        return 1;
    return more + 1;
}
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
    for (size_t i = 0; i < bytes.size();)
    {
        const size_t n = Utf8Length(bytes, i, bytes.size());
        if (n == 1 && static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
        i += n;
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
                // Compared byte by byte: a name with other bytes is none of these.
                std::string name = declaration.substr(open + 1, close - open - 1);
                for (char& c : name)
                    if (c >= 'A' && c <= 'Z')
                        c = char(c - 'A' + 'a');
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
    // A file this program wrote is UTF-8, which a stray byte (a hand edit,
    // a damaged sector) does not make another encoding; a file an older
    // client wrote in Windows-1252 holds its accented letters as single
    // bytes, of which hardly any pair happens to form a UTF-8 sequence. So
    // the file is UTF-8 when its well-formed sequences of more than one byte
    // are at least as many as its bytes that belong to none.
    size_t sequences = 0, stray = 0;
    for (size_t i = 0; i < whole;)
    {
        const size_t n = Utf8Length(bytes, i, whole);
        if (n > 1)
            ++sequences;
        else if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            ++stray;
        i += n;
    }
    return stray == 0 || sequences >= stray ? FileTextEncoding::Utf8 : FileTextEncoding::WindowsCodePage;
}

wxString FromFileText(const std::string& bytes, FileTextEncoding encoding)
{
    if (encoding == FileTextEncoding::WindowsCodePage)
        return FromSystemCodePage(bytes);
    // Each well-formed sequence as UTF-8, each byte of none as the
    // Windows-1252 character it was most likely written as.
    wxString text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();)
    {
        const size_t n = Utf8Length(bytes, i, bytes.size());
        if (n > 1 || static_cast<unsigned char>(bytes[i]) < 0x80)
            text += wxString::FromUTF8(bytes.data() + i, n);
        else
            text += FromSystemCodePage(bytes.substr(i, 1));
        i += n;
    }
    return text;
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

namespace
{
bool IsXmlChar(uint32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}
}  // namespace

bool HoldsOnlyXmlCharacters(std::string_view xml)
{
    for (size_t i = 0; i < xml.size(); ++i)
    {
        const unsigned char byte = static_cast<unsigned char>(xml[i]);
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r')
            return false;
        // U+FFFE and U+FFFF: EF BF BE and EF BF BF.
        if (byte == 0xEF && xml.substr(i + 1, 1) == "\xBF" && i + 2 < xml.size() &&
            (xml[i + 2] == '\xBE' || xml[i + 2] == '\xBF'))
            return false;
        // Where markup holds text as it is written, "&#" names nothing.
        if (byte == '<')
        {
            for (const auto& [open, close] : {std::pair<std::string_view, std::string_view>{"<![CDATA[", "]]>"},
                                              {"<!--", "-->"},
                                              {"<?", "?>"}})
                if (xml.substr(i, open.size()) == open)
                {
                    const size_t end = xml.find(close, i + open.size());
                    if (end == std::string_view::npos)
                        return false;
                    // Its own bytes are checked as any others.
                    for (size_t k = i; k < end; ++k)
                    {
                        const unsigned char b = static_cast<unsigned char>(xml[k]);
                        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r')
                            return false;
                    }
                    i = end + close.size() - 1;
                    break;
                }
            continue;
        }
        if (byte != '&' || xml.substr(i + 1, 1) != "#")
            continue;
        // A character reference: decimal, or hexadecimal after an "x".
        size_t k = i + 2;
        const bool hex = k < xml.size() && xml[k] == 'x';
        if (hex)
            ++k;
        uint32_t code = 0;
        size_t digits = 0;
        for (; k < xml.size() && xml[k] != ';'; ++k, ++digits)
        {
            const char c = xml[k];
            int value = -1;
            if (c >= '0' && c <= '9')
                value = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                value = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                value = c - 'A' + 10;
            if (value < 0)
                return false;
            // Past the last character there is: no character, however written.
            code = code * (hex ? 16 : 10) + static_cast<uint32_t>(value);
            if (code > 0x10FFFF)
                return false;
        }
        if (k == xml.size() || digits == 0 || !IsXmlChar(code))
            return false;
        i = k;
    }
    return true;
}
