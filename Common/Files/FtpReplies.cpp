#include "Common/Files/FtpReplies.h"

#include "Common/Text/NumberText.h"

#include <algorithm>

int FtpReplyCode(std::string_view line)
{
    // Three digits, then a blank, a '-' (a reply of several lines) or nothing:
    // "2131048576" is no reply 213.
    if (line.size() < 3 || !std::all_of(line.begin(), line.begin() + 3, [](char c) { return c >= '0' && c <= '9'; }) ||
        (line.size() > 3 && line[3] != ' ' && line[3] != '-'))
        return -1;
    int code = -1;
    ReadLeadingNumber(line.substr(0, 3), code);
    return code;
}

bool FtpPassivePort(std::string_view reply, uint16_t& port)
{
    const size_t first = reply.find_first_of("0123456789", std::min<size_t>(3, reply.size()));
    if (first == std::string_view::npos)
        return false;
    reply.remove_prefix(first);
    int parts[6];
    for (int i = 0; i < 6; ++i)
    {
        size_t used = 0;
        if (!ReadLeadingNumber(reply, parts[i], &used) || parts[i] < 0 || parts[i] > 255)
            return false;
        reply.remove_prefix(used);
        if (i < 5)
        {
            if (reply.empty() || reply.front() != ',')
                return false;
            reply.remove_prefix(1);
        }
    }
    port = static_cast<uint16_t>(parts[4] << 8 | parts[5]);
    return true;
}

long long FtpReplySize(std::string_view reply)
{
    // "213 " and the size, whole: "213 1e6" or "213 12 34" gives none.
    if (FtpReplyCode(reply) != 213 || reply.size() < 4 || reply[3] != ' ')
        return -1;
    std::string_view digits = reply.substr(4);
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\r' || digits.back() == '\n'))
        digits.remove_suffix(1);
    long long size = -1;
    if (!ReadWholeNumber(digits, size) || size < 0)
        return -1;
    return size;
}

std::vector<std::string> FtpListingLines(const std::string& listing)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < listing.size())
    {
        size_t end = listing.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = listing.size();
        if (end > start)
            lines.push_back(listing.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}
