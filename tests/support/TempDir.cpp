#include "tests/support/TempDir.h"

#include <wx/filename.h>

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <string>
#include <system_error>
#include <algorithm>

TempDir::TempDir()
{
    std::string tmpl = (wxFileName::GetTempDir() + "/kvtest-XXXXXX").ToStdString();
    if (char* made = mkdtemp(tmpl.data()))
        m_path = wxString::FromUTF8(made);
}

TempDir::~TempDir()
{
    // By bytes: a case may leave a name that is no text in the file system's
    // encoding, which a removal by text names cannot reach. Links are removed,
    // not followed.
    if (!m_path.empty())
    {
        std::error_code ignored;
        std::filesystem::remove_all(std::string(m_path.fn_str()), ignored);
    }
}

wxString TempDir::File(const wxString& name) const
{
    return m_path + "/" + name;
}

std::string ReadFileBytes(const wxString& path)
{
    std::string out;
    FILE* f = std::fopen(path.fn_str(), "rb");
    if (!f)
        return out;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    std::fclose(f);
    return out;
}

bool WriteFileBytes(const wxString& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.fn_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

std::vector<wxString> TempDir::Entries() const
{
    std::vector<wxString> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(m_path.fn_str()), error))
        names.push_back(wxString(entry.path().filename().string().c_str(), *wxConvFileName));
    std::sort(names.begin(), names.end());
    return names;
}
