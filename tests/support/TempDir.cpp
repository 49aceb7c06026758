#include "tests/support/TempDir.h"

#include <wx/dir.h>
#include <wx/filename.h>

#include <cstdio>
#include <cstdlib>
#include <string>

TempDir::TempDir()
{
    std::string tmpl = (wxFileName::GetTempDir() + "/kvtest-XXXXXX").ToStdString();
    if (char* made = mkdtemp(tmpl.data()))
        m_path = wxString::FromUTF8(made);
}

TempDir::~TempDir()
{
    if (!m_path.empty())
        wxFileName::Rmdir(m_path, wxPATH_RMDIR_RECURSIVE);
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
