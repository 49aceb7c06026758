#include "tests/support/StartupGolden.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

std::vector<std::string> GoldenLines(const std::vector<TestServiceProcess::LoggedRequest>& log)
{
    std::vector<std::string> lines;
    for (const auto& entry : log)
    {
        std::string text;
        bool blank = false;
        for (char c : entry.text)
        {
            const bool isBlank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
            if (isBlank)
            {
                blank = true;
                continue;
            }
            if (blank && !text.empty())
                text += ' ';
            blank = false;
            text += c;
        }
        lines.push_back(entry.operation + "\t" + text);
    }
    return lines;
}

std::string CompareWithGolden(const std::vector<std::string>& lines, const std::string& name)
{
    const std::string path = std::string(KV_SOURCE_DIR) + "/tests/golden/" + name;
    const char* update = std::getenv("KV_UPDATE_GOLDEN");
    if (update && std::string(update) == "1")
    {
        std::ofstream out(path, std::ios::binary);
        for (const auto& line : lines)
            out << line << "\n";
        return out ? "" : "could not write " + path;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "missing golden list " + path;
    std::vector<std::string> expected;
    for (std::string line; std::getline(in, line);)
        expected.push_back(line);
    for (size_t i = 0; i < std::max(expected.size(), lines.size()); ++i)
    {
        const std::string want = i < expected.size() ? expected[i] : "(end)";
        const std::string got = i < lines.size() ? lines[i] : "(end)";
        if (want != got)
        {
            std::ostringstream message;
            message << name << " call " << i + 1 << ":\n  expected " << want << "\n  sent     " << got;
            return message.str();
        }
    }
    return "";
}

bool HasDatabaseWrites(const std::vector<TestServiceProcess::LoggedRequest>& log)
{
    for (const auto& entry : log)
        if (entry.operation == "WS_DoDatabaseWrite" || entry.operation == "WS_ExecuteProcedureRequest")
            return true;
    return false;
}
