#include "Common/Db/DbText.h"

#include <cstring>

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
        out = wxString(bytes, wxConvISO8859_1, length);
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
