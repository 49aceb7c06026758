#include "webservice/WsReplyText.h"

namespace
{
/// Folds in place from `text` to `out` (which may be the same buffer): a
/// two-byte sequence for U+0080..U+00FF (lead byte C2 or C3) becomes its one
/// byte; everything else, longer sequences included, is copied byte by byte.
size_t Fold(const char* text, size_t length, char* out)
{
    size_t o = 0;
    for (size_t i = 0; i < length; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c == 0xC2 || c == 0xC3) && i + 1 < length && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80)
        {
            out[o++] = static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F));
            ++i;
        }
        else
            out[o++] = static_cast<char>(c);
    }
    return o;
}
}  // namespace

void KeepReplyBytes(std::string& text)
{
    text.resize(Fold(text.data(), text.size(), text.data()));
}

void KeepReplyBytes(const char* utf8, size_t length, std::string& out)
{
    out.resize(length);
    out.resize(Fold(utf8, length, out.data()));
}
