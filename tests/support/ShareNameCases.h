#pragma once
// Names from outside that the share, a Windows file server, cannot hold as
// they stand or that would show as something else, each with words of the
// reason every road gives: asked of the rule itself and of each road a name
// comes in by (a web address, a dropped or requested file, a job jacket's
// entry, an FTP listing).
#include <string>
#include <vector>

struct ShareNameCase
{
    std::string name;  ///< UTF-8
    const char* why;   ///< words of the reason
};

inline const std::vector<ShareNameCase>& RefusedShareNames()
{
    static const std::vector<ShareNameCase> cases = {
        {"zero\xE2\x80\x8Bwidth.jpg", "shows as nothing"},
        {"\xE2\x80\x8B.jpg", "shows as nothing"},
        {"\xE2\x80\x8E.jpg", "shows as nothing"},
        {"logo\xE2\x80\x8F.jpg", "shows as nothing"},
        {"\xEF\xBB\xBFlogo.jpg", "shows as nothing"},
        {"\xE3\x85\xA4.jpg", "shows as nothing"},
        {"logo\xCD\x8F.jpg", "shows as nothing"},
        {"logo\xEF\xB8\x8F.jpg", "shows as nothing"},
        {"\xC2\xA0", "leaves no name"},
        {"\xE3\x80\x80\xE2\xA0\x80", "leaves no name"},
        {"...", "only dots"},
        {"logo.jpg.", "ends in a dot or a blank"},
        {"logo.jpg ", "ends in a dot or a blank"},
        {"CON", "a device"},
        {"nul.jpg", "a device"},
        {"Lpt1 .eps", "a device"},
        {"COM9.pdf", "a device"},
        {"com\xC2\xB9", "a device"},
        {"con .txt", "a device"},
        {"nul.tar.gz", "a device"},
        {"a:b.jpg", "\":\""},
        {"what?.jpg", "\"?\""},
        {"a|b<c>.jpg", "\"|\""},
        {"star*.jpg", "\"*\""},
        {"say \"x\".jpg", "\"\"\""},
    };
    return cases;
}

/// Names the rule takes that are near those above.
inline const std::vector<std::string>& TakenShareNames()
{
    static const std::vector<std::string> names = {"a..b.zip", " x.jpg", "CONSOLE.jpg", "COM10.jpg", "logo.con",
                                                   "LPT.pdf", ".hidden.jpg",
                                                   "a\xC2\xA0" "b.jpg", "\xE2\x9D\xA4.jpg"};
    return names;
}
