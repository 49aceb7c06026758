#pragma once
// What each reader's fuzz target shares: the input as a text, and as a file
// of the process's own for the readers that take a path.
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

inline std::string FuzzText(const uint8_t* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The input written to a file named with `extension`, removed when it goes.
class FuzzFile
{
public:
    FuzzFile(const uint8_t* data, size_t size, const char* extension)
        : m_path("/tmp/kv-fuzz-" + std::to_string(::getpid()) + "." + extension)
    {
        if (FILE* f = std::fopen(m_path.c_str(), "wb"))
        {
            if (size)
                std::fwrite(data, 1, size, f);
            std::fclose(f);
        }
    }
    ~FuzzFile() { std::remove(m_path.c_str()); }
    FuzzFile(const FuzzFile&) = delete;
    FuzzFile& operator=(const FuzzFile&) = delete;
    wxString Path() const { return wxString::FromUTF8(m_path.c_str()); }

private:
    std::string m_path;
};
